#include "platform/core/files.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

/// An open file whose failures are reported under the name that the caller knows.
class File {
public:
    File(int descriptor, std::string_view action, const Path& name)
        : m_descriptor(descriptor), m_action(action), m_name(name) {
        Check(descriptor);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { close(m_descriptor); }

    int Descriptor() const { return m_descriptor; }

    size_t Check(ssize_t result) const {
        if (result < 0 && errno != EINTR) {
            throw Error("cannot {} {}: {}", m_action, m_name.string(), std::generic_category().message(errno));
        }
        return result < 0 ? 0 : result;
    }

private:
    int m_descriptor;
    std::string_view m_action;
    const Path& m_name;
};

void SyncFolder(const Path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

}  // namespace

Bytes ReadFile(const Path& path) {
    const File file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK), "read", path);
    struct stat status {};
    file.Check(fstat(file.Descriptor(), &status));
    if (!S_ISREG(status.st_mode)) {
        throw Error("cannot read {}: not a file", path.string());
    }
    Bytes data(status.st_size);
    for (size_t done = 0; done < data.size();) {
        const ssize_t count = read(file.Descriptor(), data.data() + done, data.size() - done);
        if (count == 0) {
            data.resize(done);
        }
        done += file.Check(count);
    }
    return data;
}

std::string ReadTextFile(const Path& path) {
    return std::string(AsText(ReadFile(path)));
}

std::optional<Bytes> TryReadFile(const Path& path) {
    try {
        return ReadFile(path);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void WriteFile(const Path& path, ByteView data, WriteOptions options) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);

    // A fixed name, so that what a kill leaves behind is replaced by the next write.
    const Path temporary = path.string() + ".part";
    unlink(temporary.c_str());
    // Everything the app stores is the player's: saves, the account, pictures fetched for them. Other users of the
    // machine have no business reading any of it.
    const File file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600), "write", path);
    try {
        while (!data.empty()) {
            const size_t size = std::min(data.size(), options.pieceSize);
            data = data.subspan(file.Check(write(file.Descriptor(), data.data(), size)));
        }
        if (options.sync) {
            file.Check(fsync(file.Descriptor()));
        }
        file.Check(rename(temporary.c_str(), path.c_str()));
    } catch (const Error&) {
        unlink(temporary.c_str());
        throw;
    }
    if (options.sync) {
        SyncFolder(path.parent_path());
    }
}

bool IsInside(const Path& path, const Path& folder) {
    const Path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

Path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace quillora::inline platform

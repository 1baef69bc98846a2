#include "platform/core/files.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/stop_signals.h"

namespace quillora::inline platform {
namespace {

namespace fs = std::filesystem;

constexpr mode_t OWN_FOLDER_MODE = 0700;

/// An open file or folder whose failures are reported under the name that the caller knows.
class File {
public:
    File(int descriptor, std::string_view action, Path name)
        : m_descriptor(descriptor), m_action(action), m_name(std::move(name)) {
        Check(descriptor);
    }
    File(File&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1)), m_action(other.m_action), m_name(other.m_name) {}
    File& operator=(File&& other) noexcept {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        if (m_descriptor >= 0) {
            close(m_descriptor);
        }
    }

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
    Path m_name;
};

/// The running app's folder that holds `path`, or is it.
std::optional<Path> OwnFolderOf(const Path& path) {
    if (!Runtime::Exists()) {
        return std::nullopt;
    }
    const RuntimeOptions& options = Runtime::Options();
    for (const Path& root : {options.dataFolder, options.cacheFolder}) {
        if (!root.empty() && (IsInside(path, root) || path.lexically_normal() == root.lexically_normal())) {
            return root;
        }
    }
    return std::nullopt;
}

/// The nearest folder at or above `folder` that exists, as the system finds it, links and all.
Path ExistingAncestor(const Path& folder) {
    Path ancestor = folder.empty() ? Path(".") : folder;
    std::error_code ignored;
    while (!fs::is_directory(ancestor, ignored) && ancestor.has_relative_path()) {
        ancestor = ancestor.parent_path().empty() ? Path(".") : ancestor.parent_path();
    }
    return ancestor;
}

/// Opens `folder`, which is `anchor` or lies below it. The anchor is opened as the system finds it; each step below it
/// is taken without following a link. With `make`, what is missing is created for its owner alone, a link or a file in
/// the way is removed first, and a folder that others may enter is made the owner's alone; without it such a step
/// fails.
File OpenFolderBelow(const Path& anchor, const Path& folder, bool make, std::string_view action) {
    File current(open(anchor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), action, folder);
    const Path relative = folder.lexically_normal().lexically_relative(anchor.lexically_normal());
    Path reached = anchor;
    for (const Path& step : relative) {
        if (step.empty() || step == ".") {
            continue;
        }
        if (step == "..") {
            throw Error("cannot {} {}: it leads out of {}", action, folder.string(), anchor.string());
        }
        reached /= step;
        for (int attempt = 0;; ++attempt) {
            const int next =
                openat(current.Descriptor(), step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next >= 0) {
                current = File(next, action, folder);
                break;
            }
            const int reason = errno;
            if (!make || attempt == 3 || (reason != ENOENT && reason != ELOOP && reason != ENOTDIR)) {
                errno = reason == ELOOP ? ENOTDIR : reason;
                current.Check(-1);
            }
            if (reason != ENOENT) {
                Log::Warning("{}: a folder belongs here; the link or file that lies here instead is removed",
                             reached.string());
                current.Check(unlinkat(current.Descriptor(), step.c_str(), 0));
            }
            if (mkdirat(current.Descriptor(), step.c_str(), OWN_FOLDER_MODE) != 0 && errno != EEXIST) {
                current.Check(-1);
            }
        }
        struct stat status {};
        if (make && fstat(current.Descriptor(), &status) == 0 && (status.st_mode & 0777) != OWN_FOLDER_MODE) {
            fchmod(current.Descriptor(), OWN_FOLDER_MODE);
        }
    }
    return current;
}

/// Opens the folder that holds `path`: below the app's own folders without following a link.
File OpenParent(const Path& path, bool make, std::string_view action) {
    const Path folder = path.parent_path().empty() ? Path(".") : path.parent_path();
    if (const std::optional<Path> root = OwnFolderOf(folder)) {
        const Path anchor = make ? ExistingAncestor(*root) : *root;
        return OpenFolderBelow(anchor, folder, make, action);
    }
    return OpenFolderBelow(make ? ExistingAncestor(folder) : folder, folder, make, action);
}

}  // namespace

Bytes ReadFile(const Path& path) {
    const File folder = OpenParent(path, false, "read");
    const File file(
        openat(folder.Descriptor(), path.filename().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW), "read",
        path);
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
    // After a stop signal the process has little time left, and on a busy disk a wait for it can take most of a
    // second. The system writes the file out all the same, also when it is shutting down itself.
    options.sync = options.sync && !StopSignalled();
    const File folder = OpenParent(path, true, "write");
    const int at = folder.Descriptor();
    const std::string name = path.filename();
    // A fixed name, so that what a kill leaves behind is replaced by the next write.
    const std::string temporary = name + ".part";
    unlinkat(at, temporary.c_str(), 0);
    // Everything the app stores is the player's: saves, the account, pictures fetched for them. Other users of the
    // machine have no business reading any of it.
    const File file(openat(at, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600), "write",
                    path);
    try {
        while (!data.empty()) {
            const size_t size = std::min(data.size(), options.pieceSize);
            data = data.subspan(file.Check(write(file.Descriptor(), data.data(), size)));
        }
        if (options.sync) {
            file.Check(fsync(file.Descriptor()));
        }
        // A link in the file's place is replaced, not followed.
        file.Check(renameat(at, temporary.c_str(), at, name.c_str()));
    } catch (const Error&) {
        unlinkat(at, temporary.c_str(), 0);
        throw;
    }
    if (options.sync) {
        fsync(at);
    }
}

void MakeFolders(const Path& folder) {
    const std::optional<Path> root = OwnFolderOf(folder);
    OpenFolderBelow(ExistingAncestor(root.value_or(folder)), folder, true, "make the folder");
}

void PrepareOwnFolder(const Path& root) {
    MakeFolders(root);
    std::error_code ignored;
    fs::permissions(root, fs::perms(OWN_FOLDER_MODE), ignored);
    std::error_code failure;
    for (fs::recursive_directory_iterator it(root, failure), end; !failure && it != end; it.increment(failure)) {
        const fs::file_status status = it->symlink_status(ignored);
        if (fs::is_symlink(status)) {
            Log::Warning("{}: the app makes no links, so this one is removed", it->path().string());
            fs::remove(it->path(), ignored);
        } else if (fs::is_directory(status) && status.permissions() != fs::perms(OWN_FOLDER_MODE)) {
            // Before the walk enters it, so that a folder left closed to its owner can be walked too.
            fs::permissions(it->path(), fs::perms(OWN_FOLDER_MODE), ignored);
        }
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

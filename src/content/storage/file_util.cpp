#include "content/storage/file_util.h"

#include <algorithm>

#include "platform/codec/charset.h"
#include "platform/core/log.h"
#include "platform/scene/resources.h"
#include "platform/scene/world.h"

namespace quillora::content::FileUtil {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";

/// The UTF-32 marks come first because one of them begins like a UTF-16 mark.
constexpr std::pair<std::string_view, Charset> BYTE_ORDER_MARKS[] = {
    {"\xFF\xFE\0\0"sv, Charset::UTF32_LE},
    {"\0\0\xFE\xFF"sv, Charset::UTF32_BE},
    {"\xFF\xFE", Charset::UTF16_LE},
    {"\xFE\xFF", Charset::UTF16_BE},
    {UTF8_MARK, Charset::UTF8},
};

/// Sorted by name; empty when the folder cannot be listed.
std::vector<fs::directory_entry> List(const Path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error); it != fs::directory_iterator(); it.increment(error)) {
        entries.push_back(*it);
    }
    std::ranges::sort(entries);
    return entries;
}

bool IsRealFolder(const Path& path) {
    std::error_code ignored;
    return fs::is_directory(fs::symlink_status(path, ignored));
}

/// It is the folder's permissions that keep a file from being deleted.
void MakeFoldersWritable(const Path& path) {
    if (IsRealFolder(path)) {
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
        std::ranges::for_each(List(path), MakeFoldersWritable);
    }
}

}  // namespace

std::string CombinePath(const std::vector<std::optional<std::string>>& paths) {
    Path combined;
    for (const auto& part : paths) {
        if (part && !part->empty()) {
            combined /= *part;
        }
    }
    return combined;
}

std::string GetDirectoryPath(std::string_view path) {
    const size_t separator = path.find_last_of("/\\");
    if (separator == std::string_view::npos && path.find('.') != std::string_view::npos) {
        return {};
    }
    return std::string(path.substr(0, separator));
}

std::string GetPathWithoutExtension(std::string_view path) {
    const size_t dot = path.rfind('.');
    return std::string(dot == 0 ? path : path.substr(0, dot));
}

std::string GetExtension(const Path& path) {
    const std::string name = path.filename().string();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot + 1 == name.size() ? std::string() : name.substr(dot);
}

Path GetCurrentScenePath() {
    const std::optional<Path> file = Resources::Find("Scenes/" + Shared<World>().ActiveScene().Name(), {".xml"});
    return file ? file->parent_path() : ProgramFolder();
}

bool CreateDirectoryIfNotExist(const Path& path) {
    try {
        if (path.has_parent_path()) {
            MakeFolders(path.parent_path());
        }
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool Delete(const Path& targetDirectoryPath) {
    std::error_code error;
    if (!fs::is_directory(targetDirectoryPath, error)) {
        return true;
    }
    MakeFoldersWritable(targetDirectoryPath);
    fs::remove_all(targetDirectoryPath, error);
    return !error;
}

bool RemoveUnlessFile(const Path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (fs::is_regular_file(status)) {
        return true;
    }
    if (fs::exists(status)) {
        Log::Warning("{}: a file belongs here; what lies here instead is removed", path.string());
        MakeFoldersWritable(path);
        fs::remove_all(path, error);
    }
    return false;
}

std::vector<Path> GetFiles(const Path& path, const std::vector<std::string>& extensions) {
    std::vector<Path> files;
    std::vector<Path> nested;
    for (const Path& entry : List(path)) {
        if (IsRealFolder(entry)) {
            std::ranges::move(GetFiles(entry, extensions), std::back_inserter(nested));
        } else {
            files.insert(files.end(), std::ranges::count(extensions, GetExtension(entry)), entry);
        }
    }
    std::ranges::move(nested, std::back_inserter(files));
    return files;
}

std::string CalcMd5(const Path& path) {
    return ToHex(Md5OfFile(path));
}

std::string CalcMd5(ByteView bytes) {
    return ToHex(Md5(bytes));
}

Md5Digest GetHash(std::string_view text) {
    return Md5(AsBytes(text));
}

std::string GetHashString(std::string_view text) {
    return ToHex(GetHash(text));
}

std::string GetTextWithoutBOM(ByteView bytes) {
    Charset charset = Charset::UTF8;
    for (const auto& [mark, marked] : BYTE_ORDER_MARKS) {
        if (AsText(bytes).starts_with(mark)) {
            bytes = bytes.subspan(mark.size());
            charset = marked;
            break;
        }
    }
    std::string text = DecodeText(bytes, charset);
    text.erase(text.find_last_not_of('\0') + 1);
    return text;
}

bool WriteClassData(const JsonItem& data, const Path& path) {
    try {
        WriteFile(path, std::string(UTF8_MARK) + data.ToJson().ToJson());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ReadClassData(const Path& path, JsonItem& data) {
    const std::optional<Bytes> bytes = TryReadFile(path);
    if (!bytes) {
        return false;
    }
    try {
        data.FromJson(Json::Parse(AsText(*bytes)));
        return true;
    } catch (const std::exception& failure) {
        Log::Warning("{} does not hold the object it should: {}", path.string(), failure.what());
        return false;
    }
}

}  // namespace quillora::content::FileUtil

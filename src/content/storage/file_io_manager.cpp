#include "content/storage/file_io_manager.h"

#include "content/storage/file_util.h"
#include "platform/scene/component_type.h"

namespace quillora::content {
namespace {

constexpr std::string_view APP_FOLDER = "app";

bool Succeeds(const Action& action) {
    try {
        action();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

REGISTER_COMPONENT(FileIOManager, Component);

Path FileIOManager::PersistentDataPath() {
    return Runtime::Options().dataFolder / APP_FOLDER;
}

Path FileIOManager::TemporaryCachePath() {
    return Runtime::Options().cacheFolder / APP_FOLDER;
}

bool FileIOManager::Write(const Path& path, ByteView bytes) {
    return Succeeds([&] { WriteFile(path, bytes, {.pieceSize = maxWorkBufferSize}); });
}

bool FileIOManager::WriteBinary(const Path& path, const WriteCallback& callbackWrite) {
    return Succeeds([&] { WriteFile(path, BinaryUtil::BinaryWrite(callbackWrite)); });
}

bool FileIOManager::WriteBinary(const IBinaryIOItem& item) {
    return WriteBinary(item.Path(), [&item](BinaryWriter& writer) { item.Write(writer); });
}

bool FileIOManager::ReadBinary(const Path& path, const ReadCallback& callbackRead) {
    return Succeeds([&] { BinaryUtil::BinaryRead(ReadFile(path), callbackRead); });
}

bool FileIOManager::ReadBinary(const Bytes& bytes, const ReadCallback& callbackRead) {
    return Succeeds([&] { BinaryUtil::BinaryRead(bytes, callbackRead); });
}

bool FileIOManager::ReadBinary(IBinaryIOItem& item) {
    return ReadBinary(Path(item.Path()), [&item](BinaryReader& reader) { item.Read(reader); });
}

bool FileIOManager::Exists(const Path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool FileIOManager::Delete(const Path& path) {
    return Succeeds([&] { std::filesystem::remove(path); });
}

std::string FileIOManager::CalculateMD5(const Path& filename) {
    return FileUtil::CalcMd5(filename);
}

bool FileIOManager::CreateDirectory(const Path& path) {
    return FileUtil::CreateDirectoryIfNotExist(path);
}

bool FileIOManager::DeleteDirectory(const Path& path) {
    return FileUtil::Delete(path.parent_path());
}

}  // namespace quillora::content

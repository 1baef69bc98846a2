#pragma once

#include <string>

#include "content/storage/binary_io.h"
#include "foundation/scene_singleton.h"
#include "platform/core/files.h"

namespace quillora::content {

/// The app's two data roots, and its files of bytes and of binary records. It keeps no state, so its operations need no
/// instance. Those that answer a bool raise nothing, and a write that fails leaves the old file as it was.
class FileIOManager : public SceneSingleton<FileIOManager> {
public:
    /// The largest piece that Write hands to the system at once.
    static constexpr size_t maxWorkBufferSize = 262144;

    /// User files and saves.
    static Path PersistentDataPath();
    /// Whatever can be fetched again.
    static Path TemporaryCachePath();

    /// The number whose four bytes, as a record stores them, are these characters.
    static constexpr std::int32_t ToMagicID(char id0, char id1, char id2, char id3) {
        return std::bit_cast<std::int32_t>(std::array{id0, id1, id2, id3});
    }

    /// These create the file's folders.
    static bool Write(const Path& path, ByteView bytes);
    static bool WriteBinary(const Path& path, const WriteCallback& callbackWrite);
    static bool WriteBinary(const IBinaryIOItem& item);

    static bool ReadBinary(const Path& path, const ReadCallback& callbackRead);
    static bool ReadBinary(const Bytes& bytes, const ReadCallback& callbackRead);
    static bool ReadBinary(IBinaryIOItem& item);

    /// False for a folder.
    static bool Exists(const Path& path);
    /// Answers whether the file is gone.
    static bool Delete(const Path& path);

    /// These raise an Error.
    static Bytes FileReadAllBytes(const Path& path) { return ReadFile(path); }
    static void FileWriteAllBytes(const Path& path, ByteView bytes) { WriteFile(path, bytes); }
    static std::string CalculateMD5(const Path& filename);

    /// These act on the folder that holds `path`, not on `path` itself.
    static bool CreateDirectory(const Path& path);
    static bool DeleteDirectory(const Path& path);
};

/// The operations that another kind of file store would have to offer.
class FileIOManagerBase : public SceneSingleton<FileIOManagerBase> {
public:
    virtual bool Write(const Path& path, ByteView bytes) = 0;
    virtual bool ReadBinary(const Path& path, const ReadCallback& callbackRead) = 0;
    virtual bool WriteBinary(const Path& path, const WriteCallback& callbackWrite) = 0;
    virtual void CreateDirectory(const Path& path) = 0;
    virtual void DeleteDirectory(const Path& path) = 0;
    virtual bool Exists(const Path& path) = 0;
    virtual void Delete(const Path& path) = 0;
};

}  // namespace quillora::content

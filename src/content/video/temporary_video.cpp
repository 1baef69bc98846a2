/*
 * Hashes video bytes into a cache path, then hashes whatever file is already there, so that a
 * damaged or cut-short copy is written again, not returned.
 */
#include "content/video/temporary_video.h"

#include "content/storage/file_util.h"
#include "platform/core/runtime.h"

namespace quillora::content {

Path TemporaryVideoFile(ByteView data) {
    const std::string name = FileUtil::CalcMd5(data);
    Path path = Runtime::Options().cacheFolder / (name + ".mp4");
    const std::optional<Bytes> existing = TryReadFile(path);
    if (!existing || FileUtil::CalcMd5(*existing) != name) {
        WriteFile(path, data, {.sync = false});
    }
    return path;
}

}  // namespace quillora::content

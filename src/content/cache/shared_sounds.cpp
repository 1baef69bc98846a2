/*
 * Loads a sound's bytes and decodes them; missing data, a decoding exception or a null clip answer
 * false, and after a first load the base cache keeps that null.
 */
#include "content/cache/shared_sounds.h"

#include "content/resources/resources_provider.h"
#include "platform/core/log.h"

namespace quillora::content {

bool SharedSounds::ResourceLoad(const std::string& name, std::shared_ptr<const AudioClip>& clip) {
    std::optional<Bytes> data = ResourcesProvider::LoadData(name);
    if (!data) {
        return false;
    }
    try {
        clip = AudioClip::Decode(name, std::move(*data));
    } catch (const std::exception& failure) {
        Log::Warning("{}", failure.what());
        return false;
    }
    return clip != nullptr;
}

}  // namespace quillora::content

/*
 * Decodes picture files at a bounded size and keeps a running total of their estimated bytes;
 * passing the budget evicts the least recently used.
 */
#include "content/cache/picture_budget.h"

#include <fmt/format.h>

#include "content/cache/shared_textures.h"
#include "platform/core/log.h"

namespace quillora::content {

TexturePtr PictureBudget::Load(const Path& file, int maxWidth, int maxHeight) {
    // The same file shown at another size is another picture.
    const std::string name = fmt::format("{}@{}x{}", file.string(), maxWidth, maxHeight);
    if (TexturePtr* held = Use(name)) {
        return *held;
    }
    const std::optional<Bytes> data = TryReadFile(file);
    if (!data) {
        return nullptr;
    }
    TexturePtr texture;
    try {
        texture = Texture::Decode(*data, maxWidth, maxHeight);
    } catch (const std::exception& failure) {
        Log::Warning("The picture {} cannot be read: {}", file.string(), failure.what());
        return nullptr;
    }
    texture->SetName(name);
    // OnDropped subtracts this same estimate, so the total matches the pictures held.
    m_bytes += SharedTextures::GetMemSize(texture);
    Add(name, texture);
    UnloadLeastUsed();
    return texture;
}

void PictureBudget::SetBudget(std::int64_t bytes) {
    m_budget = bytes;
    UnloadLeastUsed();
}

bool PictureBudget::IsCacheFull() const {
    // The newest picture stands last in eviction order, so stopping at one entry is what spares
    // it.
    return m_bytes > m_budget && Count() > 1;
}

void PictureBudget::OnDropped(TexturePtr& texture) {
    m_bytes -= SharedTextures::GetMemSize(texture);
}

}  // namespace quillora::content

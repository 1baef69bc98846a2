#pragma once

#include <cstdint>

#include "content/cache/lru_cache.h"
#include "platform/core/files.h"
#include "platform/render/texture/texture.h"

namespace quillora::content {

/// The pictures that lists show, each decoded no larger than it is shown and all held under one budget of memory:
/// a picture that would pass it lets go of those used least recently first. A list asks again for a row that it
/// shows once more, and gets the picture back from its file.
class PictureBudget : public LruCache<TexturePtr> {
public:
    /// Room for a few screens of rows with their pictures, on a dense display.
    static constexpr std::int64_t DEFAULT_BUDGET_BYTES = std::int64_t{48} << 20;

    /// The picture of the file, fitted within `maxWidth` x `maxHeight` pixels; null when the file is missing or is no
    /// picture. The newest picture is kept even when it alone passes the budget.
    TexturePtr Load(const Path& file, int maxWidth, int maxHeight);

    /// The estimated bytes of the pictures held.
    std::int64_t HeldBytes() const { return m_bytes; }
    std::int64_t Budget() const { return m_budget; }
    void SetBudget(std::int64_t bytes);

protected:
    bool IsCacheFull() const override;
    void OnDropped(TexturePtr& texture) override;

private:
    std::int64_t m_bytes = 0;
    std::int64_t m_budget = DEFAULT_BUDGET_BYTES;
};

}  // namespace quillora::content

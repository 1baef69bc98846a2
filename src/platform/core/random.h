#pragma once

#include <utility>
#include <vector>

// The app's seedable source of chance. Not for secrets.
namespace quillora::inline platform {

/// From `min` up to but excluding `max`; `min` when the range is empty.
int RandomInt(int min, int max);
float RandomFloat(float min = 0.0f, float max = 1.0f);

template <class T>
void Shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
        std::swap(items[i], items[RandomInt(0, i + 1)]);
    }
}

}  // namespace quillora::inline platform

#pragma once

#include "platform/skeletal/inverse_kinematics.h"
#include "platform/skeletal/timeline.h"
#include "platform/skeletal/triangle_list.h"

namespace quillora::inline platform::skeletal::dragonbones {

/// Blends what several animations say about one value. Those of one layer make a weighted mean, which covers
/// the layers beneath by the sum of their weights.
template <typename T>
class LayerBlend {
public:
    void Reset(T rest) {
        m_beneath = std::move(rest);
        m_weight = 0.0f;
    }

    /// Layers come lowest first; `weight` is above 0.
    void Add(int layer, float weight, T value) {
        if (m_weight > 0.0f && layer != m_layer) {
            Reset(Result());
        }
        m_mean = m_weight > 0.0f ? Mix(m_mean, value, weight / (m_weight + weight)) : std::move(value);
        m_weight += weight;
        m_layer = layer;
    }

    T Result() const {
        if (m_weight <= 0.0f) {
            return m_beneath;
        }
        return m_weight >= 1.0f ? m_mean : Mix(m_beneath, m_mean, m_weight);
    }

private:
    T m_beneath{};
    T m_mean{};
    float m_weight = 0.0f;
    int m_layer = 0;
};

}  // namespace quillora::inline platform::skeletal::dragonbones

#pragma once

#include <functional>

#include "platform/scene/component_type.h"
#include "platform/widgets/text.h"

namespace quillora::inline platform {

/// The screen of a simulated ad: it covers everything and takes every press, counts its seconds down on the real
/// clock, offers Skip meanwhile and Close at the end, and then says whether it was watched through.
class SimulatedAdScreen : public Component {
public:
    static void Describe(ComponentType<SimulatedAdScreen>& type);

    void Begin(std::string network, std::string title, double seconds, std::function<void(bool)> done);
    void Skip();
    void Close();

    Handle<Text> m_network;
    Handle<Text> m_title;
    Handle<Text> m_countdown;
    Handle<Object> m_skip;
    Handle<Object> m_close;

protected:
    void OnUpdate() override;

private:
    void End(bool finished);

    double m_endsAt = 0.0;
    std::function<void(bool)> m_done;
};

}  // namespace quillora::inline platform

/*
 * Counts a simulated ad down on the real clock and gives one verdict to whoever began it. Begin
 * fixes the end time and keeps the callback, OnUpdate redraws the count and swaps Skip for Close,
 * and both buttons lead to End, which destroys the screen and reports whether the time had run
 * out. The widgets are optional, so each handle is tested before use.
 */
#include "platform/services/ad_screen.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/scene/object.h"
#include "platform/services/service_texts.h"

namespace quillora::inline platform {

void SimulatedAdScreen::Describe(ComponentType<SimulatedAdScreen>& type) {
    type.Field("m_network", &SimulatedAdScreen::m_network)
        .Field("m_title", &SimulatedAdScreen::m_title)
        .Field("m_countdown", &SimulatedAdScreen::m_countdown)
        .Field("m_skip", &SimulatedAdScreen::m_skip)
        .Field("m_close", &SimulatedAdScreen::m_close)
        .Method("Skip", &SimulatedAdScreen::Skip)
        .Method("Close", &SimulatedAdScreen::Close);
}
REGISTER_COMPONENT(SimulatedAdScreen, Component);

void SimulatedAdScreen::Begin(std::string network, std::string title, double seconds, std::function<void(bool)> done) {
    m_endsAt = Clock::RealTime() + seconds;
    m_done = std::move(done);
    if (m_network) {
        m_network->SetText(std::move(network));
    }
    if (m_title) {
        m_title->SetText(std::move(title));
    }
    // Fills in the count and the buttons at once instead of waiting for the next update; with zero
    // seconds Close is offered straight away.
    OnUpdate();
}

void SimulatedAdScreen::OnUpdate() {
    const double left = m_endsAt - Clock::RealTime();
    const bool over = left <= 0.0;
    if (m_countdown) {
        const ServiceTexts& words = Shared<ServiceTexts>();
        m_countdown->SetText(
            over ? words.Get("SIMULATED_AD_OVER", "The video is over")
                 : Substitute(words.Get("SIMULATED_AD_SECONDS", "{0} s"), static_cast<int>(std::ceil(left))));
    }
    if (m_skip) {
        m_skip->SetActive(!over);
    }
    if (m_close) {
        m_close->SetActive(over);
    }
}

// The clock decides, not the button: a press on Skip that lands after the end but before the next
// update still counts as watched.
void SimulatedAdScreen::Skip() {
    End(Clock::RealTime() >= m_endsAt);
}

void SimulatedAdScreen::Close() {
    End(Clock::RealTime() >= m_endsAt);
}

void SimulatedAdScreen::End(bool finished) {
    if (!m_done) {
        return;
    }
    // Emptying m_done first makes a second press return above, so the answer is given once, and
    // the local copy no longer depends on the component being destroyed.
    auto done = std::exchange(m_done, {});
    Destroy(Owner());
    done(finished);
}

}  // namespace quillora::inline platform

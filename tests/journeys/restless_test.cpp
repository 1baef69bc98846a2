#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "lobby/sign_in_test.h"
#include "platform/core/clock.h"
#include "platform/scene/world.h"
#include "support/controls.h"

namespace quillora::test {
namespace {

/// How long a run of every test run lasts, in simulated minutes; QUILLORA_RESTLESS_MINUTES sets another.
constexpr double SHORT_MINUTES = 2.0;
constexpr std::uint32_t DEFAULT_SEED = 20261229;
constexpr double FRAMES_PER_SECOND = 60.0;
/// The longest that a screen may offer nothing to click, as while something loads.
constexpr double LOADING_BOUND_SECONDS = 30.0;
/// What the failure message recalls of the player's last doings.
constexpr size_t RECALLED_ACTIONS = 25;

/// Window sizes that a player drags the corner to: the drama's shape at several sizes, the other way round, and a
/// cramped one.
constexpr std::array<glm::ivec2, 6> WINDOW_SIZES{{
    {720, 1280},
    {540, 960},
    {1080, 1920},
    {1280, 720},
    {900, 1000},
    {320, 480},
}};
/// The keys that a player hits, Escape the most, as the way back.
constexpr std::array<std::pair<Key, std::string_view>, 7> KEYS{{
    {Key::Escape, "Escape"},
    {Key::Escape, "Escape"},
    {Key::Return, "Return"},
    {Key::Space, "Space"},
    {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
    {Key::Up, "Up"},
}};
constexpr std::array<std::string_view, 5> TYPED{"Mio", "ミオ", "a name far too long for any box on the screen", "",
                                                "<b>&amp;</b>{0}%s"};

double EnvironmentNumber(const char* name, double fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atof(value) : fallback;
}

/// A player who does anything at all, for a while: clicks, more often on a control that is shown than anywhere, and
/// sometimes several in a hurry; drags, turns the wheel, hits keys, types, resizes, minimises and closes the window.
/// After each whim it checks that the app logged no error and that the screen still offers a way on. Seeded, so a fault
/// comes back with its seed.
class RestlessPlayer {
public:
    RestlessPlayer(AppDriver& app, LogRecorder& log, std::uint32_t seed) : m_app(app), m_log(log), m_random(seed) {}

    /// Plays until `minutes` of the app's time have passed or something is wrong, which fails the test.
    void PlayFor(double minutes) {
        while (Minutes() < minutes && !testing::Test::HasFailure()) {
            Act();
            Pause();
            Check();
        }
    }

    /// The app's time over all its runs.
    double Minutes() const {
        return static_cast<double>(m_earlierFrames + Clock::FrameCount()) / FRAMES_PER_SECOND / 60.0;
    }
    int Restarts() const { return m_restarts; }
    const std::map<std::string, int>& Clicked() const { return m_clicked; }
    const std::set<std::string>& Scenes() const { return m_scenes; }

private:
    using Action = void (RestlessPlayer::*)();

    struct Whim {
        int weight;
        Action action;
    };

    void Act() {
        static constexpr std::array<Whim, 11> WHIMS{{
            {50, &RestlessPlayer::ClickAControl},
            {6, &RestlessPlayer::ClickInAHurry},
            {12, &RestlessPlayer::ClickAnywhere},
            {8, &RestlessPlayer::DragAnywhere},
            {4, &RestlessPlayer::TurnTheWheel},
            {5, &RestlessPlayer::PressAKey},
            {3, &RestlessPlayer::TypeSomething},
            {4, &RestlessPlayer::ResizeTheWindow},
            {4, &RestlessPlayer::MinimiseForAWhile},
            {1, &RestlessPlayer::CloseAndStartAgain},
            {4, &RestlessPlayer::StandBack},
        }};
        int total = 0;
        for (const Whim& whim : WHIMS) {
            total += whim.weight;
        }
        int pick = Uniform(0, total - 1);
        for (const Whim& whim : WHIMS) {
            if ((pick -= whim.weight) < 0) {
                (this->*whim.action)();
                return;
            }
        }
    }

    void ClickAControl() {
        const std::vector<Handle<Object>> controls = m_app.ReachableControls();
        if (controls.empty()) {
            return ClickAnywhere();
        }
        const Handle<Object> control = controls[Uniform(0, static_cast<int>(controls.size()) - 1)];
        const std::string name = control->Name();
        Recall("click {}", name);
        ++m_clicked[name];
        m_app.ClickAt(*ScreenCenterOf(*control));
    }

    /// Clicks a few of the controls shown now one right after another, as fast as a mouse allows, before what the
    /// first one opens has settled; now and then the same one twice.
    void ClickInAHurry() {
        std::vector<Handle<Object>> controls = m_app.ReachableControls();
        if (controls.empty()) {
            return;
        }
        std::shuffle(controls.begin(), controls.end(), m_random);
        controls.resize(std::min<size_t>(controls.size(), Uniform(2, 4)));
        if (Uniform(0, 2) == 0) {
            controls.resize(1);
            controls.push_back(controls.front());
        }
        std::vector<std::string> names;
        std::vector<Vec2> places;
        for (const Handle<Object>& control : controls) {
            names.push_back(control->Name());
            places.push_back(*ScreenCenterOf(*control));
        }
        Recall("click in a hurry {}", names);
        for (const Vec2& place : places) {
            m_app.ClickAt(place);
        }
    }

    void ClickAnywhere() {
        const Vec2 at = AnyPoint();
        Recall("click at {:.0f},{:.0f}", at.x, at.y);
        m_app.ClickAt(at);
    }

    void DragAnywhere() {
        const Vec2 from = AnyPoint();
        const Vec2 to = AnyPoint();
        Recall("drag {:.0f},{:.0f} to {:.0f},{:.0f}", from.x, from.y, to.x, to.y);
        m_app.Drag(from, to);
    }

    void TurnTheWheel() {
        const Vec2 at = AnyPoint();
        const auto notches = static_cast<float>(Uniform(-5, 5));
        Recall("wheel {} at {:.0f},{:.0f}", notches, at.x, at.y);
        m_app.TurnWheel(at, notches);
    }

    void PressAKey() {
        const auto& [key, name] = KEYS[Uniform(0, static_cast<int>(KEYS.size()) - 1)];
        Recall("key {}", name);
        m_app.PressKey(key);
    }

    void TypeSomething() {
        const std::string_view text = TYPED[Uniform(0, static_cast<int>(TYPED.size()) - 1)];
        Recall("type \"{}\"", text);
        m_app.Type(text);
        if (Uniform(0, 1) == 0) {
            m_app.PressKey(Key::Return);
        }
    }

    void ResizeTheWindow() {
        const glm::ivec2 size = WINDOW_SIZES[Uniform(0, static_cast<int>(WINDOW_SIZES.size()) - 1)];
        Recall("resize to {}x{}", size.x, size.y);
        m_app.ResizeWindow(size.x, size.y);
    }

    void MinimiseForAWhile() {
        const double seconds = Uniform(0, 1) == 0 ? 0.5 : Uniform(1, 20);
        Recall("minimise for {} s", seconds);
        m_app.Minimise();
        m_app.RunSeconds(seconds);
        m_app.Restore();
    }

    void CloseAndStartAgain() {
        Recall("close the window and start again");
        m_app.CloseWindow();
        StartAgain();
    }

    void StandBack() {
        const double seconds = Uniform(2, 15);
        Recall("watch for {} s", seconds);
        m_app.RunSeconds(seconds);
    }

    /// A player's hesitation between two whims: mostly short.
    void Pause() {
        const double seconds = Uniform(0, 4) == 0 ? Uniform(10, 60) / 20.0 : Uniform(1, 10) / 20.0;
        m_app.RunSeconds(seconds);
    }

    void Check() {
        m_scenes.insert(std::string(Shared<World>().ActiveScene().Name()));
        if (const std::string errors = m_log.TakeErrors(); !errors.empty()) {
            return Fail(fmt::format("errors were logged:\n{}", errors));
        }
        if (m_app.QuitRequested()) {
            // The app's own exit, or a closed window: the player starts it again.
            Recall("the app ended; start it again");
            StartAgain();
        }
        if (!m_app.ReachableControls().empty()) {
            return;
        }
        const bool wayOn = m_app.RunUntil([&] { return !m_app.ReachableControls().empty(); }, LOADING_BOUND_SECONDS);
        if (!wayOn) {
            m_app.Screenshot("restless_no_way_on");
            Fail(fmt::format("nothing took a click for {} seconds; shown: {}", LOADING_BOUND_SECONDS,
                             testing::PrintToString(m_app.Texts())));
        }
    }

    void StartAgain() {
        m_earlierFrames += Clock::FrameCount();
        m_app.Restart();
        ++m_restarts;
    }

    void Fail(const std::string& what) {
        ADD_FAILURE() << "at minute " << fmt::format("{:.2f}", Minutes()) << ", " << what
                      << "\nthe last doings, oldest first:\n  " << fmt::format("{}", fmt::join(m_recent, "\n  "));
    }

    template <class... Args>
    void Recall(fmt::format_string<Args...> format, Args&&... args) {
        m_recent.push_back(fmt::format("{:7.2f} min  {}", Minutes(), fmt::format(format, std::forward<Args>(args)...)));
        if (m_recent.size() > RECALLED_ACTIONS) {
            m_recent.pop_front();
        }
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    Vec2 AnyPoint() {
        const Vec2 size = m_app.WindowSize();
        return {std::uniform_real_distribution<float>(0.0f, size.x - 1.0f)(m_random),
                std::uniform_real_distribution<float>(0.0f, size.y - 1.0f)(m_random)};
    }

    AppDriver& m_app;
    LogRecorder& m_log;
    std::mt19937 m_random;
    /// The frames of the app's runs before this one.
    std::int64_t m_earlierFrames = 0;
    int m_restarts = 0;
    std::deque<std::string> m_recent;
    std::map<std::string, int> m_clicked;
    std::set<std::string> m_scenes;
};

using RestlessJourney = SignInTest;

TEST_F(RestlessJourney, ARandomPlayerNeverCrashesNeverMeetsAnErrorAndAlwaysHasAWayOn) {
    const double minutes = EnvironmentNumber("QUILLORA_RESTLESS_MINUTES", SHORT_MINUTES);
    const auto seed = static_cast<std::uint32_t>(EnvironmentNumber("QUILLORA_RESTLESS_SEED", DEFAULT_SEED));
    RecordProperty("seed", std::to_string(seed));
    app.Start();
    RestlessPlayer player(app, log, seed);
    player.PlayFor(minutes);
    fmt::print("seed {}: {:.1f} simulated minutes, {} restarts, scenes {}, {} controls clicked: {}\n", seed,
               player.Minutes(), player.Restarts(), player.Scenes(), player.Clicked().size(), player.Clicked());
}

}  // namespace
}  // namespace quillora::test

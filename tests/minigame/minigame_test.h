#pragma once

#include <memory>

#include "driver/app_driver.h"
#include "minigame/minigames_ui_manager.h"
#include "minigame/slot_machine.h"
#include "minigame/slot_machine_slider.h"
#include "server/local_server.h"
#include "support/runtime_test.h"

namespace quillora::test {

/// The whole app against a local server of the test's own, signed in and in the minigame's scene, once the scene
/// has faded in. The server's prizes can be queued.
class MinigameTest : public testing::Test {
protected:
    void SetUp() override;

    static minigame::SlotMachine& Machine() { return *minigame::SlotMachine::Instance(); }
    static minigame::MinigamesUIManager& Host() { return *minigame::MinigamesUIManager::Instance(); }
    static minigame::SlotMachineSlider& Reel(int index) { return *Machine().sliders.at(index); }
    /// Taps the screen away from every control: the machine pushes the next running reel.
    void Tap() const;
    /// Taps until no reel runs.
    void StopReels() const;
    bool BackShown() const { return app.IsShown(minigame::MinigamesUIManager::BTN_BACK); }

    LogRecorder log;
    TemporaryFolder serverFolder;
    std::unique_ptr<server::LocalServer> server;
    AppDriver app;
};

}  // namespace quillora::test

#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "api/api_manager.h"
#include "data/user/user_data_manager.h"
#include "platform/services/service_record.h"
#include "platform/services/store.h"
#include "server/local_server.h"
#include "support/controls.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::commerce::test {

using quillora::test::ClickControl;
using quillora::test::FindShownControl;
using quillora::test::RunFrames;
using quillora::test::RunSeconds;
using quillora::test::RunUntil;

/// The text of the named label while it is shown, or "(hidden)".
std::string ShownText(std::string_view name);

/// The app's managers and its lobby in a portrait window, signed in to a real local server that serves a copy of the
/// sample drama. The store, the ad networks and the trackers are the desktop's stand-ins.
class CommerceTest : public quillora::test::RuntimeTest {
protected:
    static constexpr const char* SECRET = "Test0secret0for0the0local0server00000042";

    CommerceTest();
    ~CommerceTest() override;

    /// Ends the app and starts it again, signed in, on the same folders and server.
    void RestartApp();
    /// Waits until `condition` holds; the test fails when it never does.
    void WaitFor(const std::function<bool()>& condition, const char* what, double seconds = 20.0);
    /// The codes of each API batch that reached the server since the start, in order, joined by "+".
    std::vector<std::string> BatchCodes() const;
    /// Writes the screen to screenshots/<name>.png.
    void Screenshot(const std::string& name) const;

    data::UserStatusData& Status() const { return data::UserDataManager::Instance()->UserStatus(); }
    SimulatedStore& Store() const { return *FindSimulatedStore(); }
    ServiceRecord& Record() const { return Shared<ServiceRecord>(); }

    std::unique_ptr<server::LocalServer> server;

private:
    void StartApp();
};

}  // namespace quillora::commerce::test

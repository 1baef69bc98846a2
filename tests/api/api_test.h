#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/api_manager.h"
#include "api/signin/login_manager.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "server/local_server.h"
#include "support/runtime_test.h"
#include "ui/hosts/modal_interface.h"

namespace quillora::api::test {

using quillora::test::RunFrames;
using quillora::test::RunUntil;

/// Renders MessagePack bytes with a decoder of its own, so that a fault of the app's codec cannot hide here. Texts
/// are quoted, integers and booleans bare, nil is null, other numbers end in "f" or "d", bytes are bin(N), and maps
/// keep the order of the wire: [{"id":"050001"},{"id":"080002","drama_id":7}].
std::string WireText(std::string_view bytes);

/// A dialog host that only records what it was asked to show, so that a test can press OK.
class RecordingHost : public Component, public ui::IModalInterface {
public:
    struct Message {
        std::string text;
        Action cbOk;
    };

    void ShowMessageModal(const std::string& message, const std::string& title, Action cbOk, Action cbCancel,
                          bool hideOtherModals) override;
    void ShowShop(ui::Params) override {}
    Handle<ui::KSUIBase> ShowLoading(bool) override { return {}; }
    Handle<ui::KSUIBase> ShowModal(const std::string&, ui::Params, ui::ResultCallback, bool) override { return {}; }

    /// Presses OK on the oldest open message, and answers its text.
    std::string Confirm();
    std::vector<std::string> Texts() const;

    std::vector<Message> open;
    int shown = 0;
};

/// The episode play as the story operations see it, keeping what they asked of it.
class TestPlay : public EpisodePlay {
public:
    std::int32_t CurrentEpisodeId() const override { return episodeId; }
    void ResponseSaveData(const MsgPack& reply) override;
    void DeleteBackupData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot) override;
    void DeleteSaveData(std::int32_t dramaId, std::int32_t episodeId, std::int32_t slot) override;

    std::int32_t episodeId = 0;
    std::vector<std::string> calls;
};

/// The store's side of purchases, keeping the orders that were confirmed.
class TestStore : public StorePurchases {
public:
    void InitializePurchasing() override { ++initialisations; }
    void CompleteReceipt(const std::string& transactionId) override { confirmed.push_back(transactionId); }

    int initialisations = 0;
    std::vector<std::string> confirmed;
};

/// The app's managers against a real local server on a copy of the tiny drama, over real sockets.
class ApiTest : public quillora::test::RuntimeTest {
protected:
    static constexpr const char* SECRET = "Test0secret0for0the0local0server00000042";

    ApiTest();
    ~ApiTest() override;

    /// Makes the managers afresh, as a start of the app does.
    void StartManagers();
    /// Ends the app and starts it again on the same folders and server.
    void RestartApp();
    /// Gets a token; the test fails without one.
    void SignIn();
    /// Waits until `done` is set, running frames.
    void RunUntilSet(const bool& done);

    /// The API batches that reached the server with this code, as wire text.
    std::vector<std::string> Batches(std::string_view code = {}) const;
    std::string LastBatch(std::string_view code = {}) const;
    int CountRequests(std::string_view target) const;

    std::unique_ptr<server::LocalServer> server;
    Handle<NetworkManager> network;
    Handle<ApiManager> api;
    Handle<LoginManager> login;
    Handle<data::MasterDataManager> master;
    Handle<data::UserDataManager> user;
    Handle<RecordingHost> host;
    std::shared_ptr<TestPlay> play;
    std::shared_ptr<TestStore> store;

private:
    void Configure();
};

}  // namespace quillora::api::test

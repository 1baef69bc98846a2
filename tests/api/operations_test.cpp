/*
 * Runs the API operations from the app's side to the local server and back, checking both what
 * went over the wire and what the app kept. The fixture signs in and logs in before each test, and
 * StartKeeper puts an episode in play for those that need one. Wait starts an operation and runs
 * frames until the expected callback comes; the other callback is usually Fail(). Injected
 * replies, delays and stops of the server bring about the failures. Where a failure opens a
 * dialog, the test waits for it and presses OK before it looks at the outcome.
 */
#include <chrono>

#include "api/api_test.h"
#include "platform/codec/json.h"
#include "platform/device/credential_store.h"

namespace quillora::api::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::int32_t DRAMA = 7;
constexpr std::int32_t KEEPER = 102;

class OperationsTest : public ApiTest {
protected:
    OperationsTest() {
        SignIn();
        // The login comes second, since the token must be there first.
        Wait([&](Action done) { api->RequestLogin(done, Fail()); });
    }

    /// Runs an operation to its end, which must come through `done`.
    void Wait(const std::function<void(Action done)>& operation) {
        bool done = false;
        // To wait for an expected failure, a test hands this action over as the failure callback
        // and Fail() as the success one.
        operation([&] { done = true; });
        RunUntilSet(done);
    }

    static Action Fail() {
        // Nothing is recorded until the returned action is called. It does not end a Wait, which
        // then runs until its time is up.
        return [] { ADD_FAILURE() << "the call failed"; };
    }

    void StartKeeper() {
        // CurrentEpisodeId answers with this, so it is set before the request goes out.
        play->episodeId = KEEPER;
        Wait([&](Action done) { api->RequestEpisodeStart(DRAMA, KEEPER, 1, 1, done, Fail()); });
    }

    static std::shared_ptr<UserSaveData> KeeperSave() {
        auto save = std::make_shared<UserSaveData>();
        save->DramaId = DRAMA;
        save->EpisodeId = KEEPER;
        save->StoryId = 2;
        save->ChapterId = 1;
        save->CommandId = 9;
        save->SaveSlot = 1;
        // Marked as changed by hand, so that the tests can watch an upload clear the flag.
        save->SetDirty(true);
        return save;
    }

    static std::string Receipt(const std::string& orderId, const std::string& sku) {
        const std::string order = Json::Map({{"orderId", orderId}, {"productId", sku}}).ToJson();
        // JSON inside JSON inside JSON: the order is a string within the payload, and the payload
        // is a string within the receipt. The order's quotes are therefore escaped twice.
        return Json::Map({{"Payload", Json::Map({{"json", order}}).ToJson()}}).ToJson();
    }
};

TEST_F(OperationsTest, AnEpisodeStartAppliesProductsStatusAndSaves) {
    StartKeeper();
    EXPECT_THAT(play->calls, ElementsAre("saves 1"));
    const data::LocalProductMasterDataPtr letter = master->GetLocalProduct(KEEPER, "letter");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->Rubies, 4);
    EXPECT_FALSE(master->IsPurchasedProduct(KEEPER, "letter"));
    EXPECT_NE(master->GetLocalProduct(101, "letter"), nullptr) << "episode 0 asks for every episode's products";

    // Without its products the reply cannot be applied, and nothing of it is.
    play->calls.clear();
    // The null takes the products' entry out of the reply, while the rest of it still arrives.
    server->Inject({.target = "050008", .patch = R"({"080001": null})"});
    bool failed = false;
    api->RequestEpisodeStart(DRAMA, KEEPER, 1, 1, Fail(), [&] { failed = true; });
    ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
    // The failure callback waits for OK, and has run by the time Confirm returns.
    host->Confirm();
    EXPECT_TRUE(failed);
    // The saves came with the same reply, and an empty list shows that they were not handed to the
    // play.
    EXPECT_TRUE(play->calls.empty());
}

TEST_F(OperationsTest, LeavingAStoryUploadsTheSaveSilentlyAndAgainAfterAFailure) {
    StartKeeper();
    const auto save = KeeperSave();
    Wait([&](Action done) { api->RequestSaveUserData(save, nullptr, done, Fail()); });
    // The pattern must match the whole batch: the upload comes first and 011006 closes it, in the
    // same request.
    EXPECT_THAT(LastBatch("050004"), testing::MatchesRegex(R"(\[\{"id":"050004",.*\},\{"id":"011006",.*\}\])"));
    EXPECT_FALSE(save->IsDirty());
    EXPECT_EQ(server->PlayerSave(KEEPER)->command, 9);

    save->CommandId = 12;
    save->SetDirty(true);
    server->Stop();
    // The callbacks change places here: success would be the fault, and the wait ends with the
    // failure.
    Wait([&](Action done) { api->RequestSaveUserData(save, nullptr, Fail(), done); });
    EXPECT_EQ(host->shown, 0);
    // The flag outlives the failed upload, and so the next request sends the save again.
    EXPECT_TRUE(save->IsDirty());

    server->Restart();
    Wait([&](Action done) { api->RequestSaveUserData(save, nullptr, done, Fail()); });
    // The new position, not the one from the first upload, and sent as text rather than as a
    // number.
    EXPECT_THAT(LastBatch("050004"), HasSubstr(R"("command_id":"12")"));
    EXPECT_EQ(server->PlayerSave(KEEPER)->command, 12);
    EXPECT_FALSE(save->IsDirty());
}

// A reply may clear the flag just for what was actually sent. The story save is left alone during
// the delay and ends clean, while the drama record is changed meanwhile and has to stay dirty.
TEST_F(OperationsTest, ARecordChangedWhileItsUploadIsOnTheWayStaysDirty) {
    StartKeeper();
    const auto save = KeeperSave();
    auto drama = std::make_shared<UserDramaSaveData>();
    drama->DramaId = DRAMA;
    drama->NickName = "Ann";
    drama->SetDirty(true);
    // Holds the reply back long enough for the record to be changed in between.
    server->Inject({.target = "050015", .delay = 300ms});
    bool done = false;
    api->RequestSaveUserData(
        save, drama, [&] { done = true; }, Fail());
    // Two frames let the request leave with "Ann" before the name changes.
    RunFrames(2);
    drama->NickName = "Bea";
    drama->SetDirty(true);
    RunUntilSet(done);
    EXPECT_FALSE(save->IsDirty());
    EXPECT_TRUE(drama->IsDirty()) << "the second name was never sent";

    // Its own upload fails, so it goes up with the next one.
    server->Inject({.target = "050015", .status = 2});
    // The refusal must not clear the flag either; the next call, with nothing injected, carries
    // "Bea".
    Wait([&](Action end) { api->RequestSaveUserData(nullptr, drama, Fail(), end); });
    EXPECT_TRUE(drama->IsDirty());
    Wait([&](Action end) { api->RequestSaveUserData(nullptr, drama, end, Fail()); });
    EXPECT_THAT(LastBatch("050015"), HasSubstr(R"("nickname":"Bea")"));
    EXPECT_EQ(server->Player().nickname, "Bea");
}

TEST_F(OperationsTest, AResetDeletesTheBackupsThenTheSave) {
    StartKeeper();
    play->calls.clear();
    Wait([&](Action done) { api->RequestUserStoryReset(*KeeperSave(), done, Fail()); });
    // ElementsAre checks the order too: the backup goes before the save.
    EXPECT_THAT(play->calls, ElementsAre("delete backup 7 102 1", "delete save 7 102 1"));
    EXPECT_FALSE(server->PlayerSave(KEEPER).has_value());
}

// Follows one purchase through validation, the store's confirmation and the completion call, then
// a refused one that must stop after validation.
TEST_F(OperationsTest, AStorePurchaseIsValidatedConfirmedCompletedAndCredited) {
    const std::int32_t rubies = user->UserStatus().Ruby;
    StoreProduct product{.sku = "ruby_20",
                         .receipt = Receipt("GPA.0001", "ruby_20"),
                         .transactionId = "GPA.0001",
                         .isoCurrencyCode = "EUR",
                         .localizedPrice = 4.99};
    Wait([&](Action done) { api->RequestPurchase(product, done, Fail()); });
    EXPECT_THAT(store->confirmed, ElementsAre("GPA.0001"));
    // The credit is what the server grants for the product, 25 here, and not a number read from
    // its name.
    EXPECT_EQ(user->UserStatus().Ruby, rubies + 25);
    const std::vector<std::string> batches = Batches();
    // Must be fatal: with fewer than two batches, the index below would wrap round.
    ASSERT_GE(batches.size(), 2u);
    // The leading quote closes the receipt's text. The status request travels in the same batch as
    // the validation, which is how the new balance arrives.
    EXPECT_THAT(batches[batches.size() - 2],
                HasSubstr(R"(","currency_code":"EUR","localized_price":"4.99"},{"id":"050001"}])"));
    EXPECT_EQ(batches.back(), R"([{"id":"060008","transaction_ids":["GPA.0001"]}])");

    // A receipt that the server refuses is left pending with the store.
    product.receipt = Receipt("GPA.0002", "no_such_product");
    bool failed = false;
    api->RequestPurchase(product, Fail(), [&] { failed = true; });
    ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
    host->Confirm();
    EXPECT_TRUE(failed);
    // Still the first order alone, so the store is not told that the second was completed.
    EXPECT_THAT(store->confirmed, ElementsAre("GPA.0001"));
    // One completion call in all, from the first purchase.
    EXPECT_EQ(CountRequests("060008"), 1);
    EXPECT_EQ(user->UserStatus().Ruby, rubies + 25);
}

TEST_F(OperationsTest, ADummyPurchaseWhoseCompletionFailsFailsOnce) {
    // The purchase itself goes through, and the call that follows it is refused.
    server->Inject({.target = "060008", .status = 2});
    data::ShopProductMasterData product;
    product.ShopProductId = 13;
    int failures = 0;
    api->RequestDummyPurchase(product, Fail(), [&] { ++failures; });
    ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
    host->Confirm();
    // Gives a second failure callback time to turn up before the count is checked.
    RunFrames(10);
    EXPECT_EQ(failures, 1);
    // The failed completion does not cause the purchase to be sent again.
    EXPECT_EQ(CountRequests("060003"), 1);
}

TEST_F(OperationsTest, AChoiceUnlockedByAVideoIsOwnedBeforeTheCallerHears) {
    StartKeeper();
    ASSERT_FALSE(master->IsPurchasedProduct(KEEPER, "letter"));
    std::vector<std::string> unlocked;
    bool ownedWhenTold = false;
    bool done = false;
    api->RequestGetPChoiceVideoBonus({"letter", "vault"}, [&](const std::vector<std::string>& keys) {
        unlocked = keys;
        // Ownership is looked up inside the callback. A check after the wait would also pass if
        // the products were marked later than the caller was told.
        ownedWhenTold = master->IsPurchasedProduct(KEEPER, "letter") && master->IsPurchasedProduct(KEEPER, "vault");
        done = true;
    });
    RunUntilSet(done);
    EXPECT_THAT(unlocked, ElementsAre("letter", "vault"));
    EXPECT_TRUE(ownedWhenTold);
    EXPECT_FALSE(master->IsPurchasedProduct(101, "letter")) << "only the episode in play has these choices";
}

TEST_F(OperationsTest, AnEmailIsAcceptedOrRefusedWithTheServersTextAndAFailureIsSilent) {
    std::string message;
    Wait([&](Action done) {
        // `done` is copied, because it is a parameter of the enclosing lambda, which has returned
        // by the time the reply comes. The test's own variables outlive the wait and can be held
        // by reference.
        api->RequestUpdateEmail("not an address", Fail(), [&, done](const std::string& text) {
            message = text;
            done();
        });
    });
    EXPECT_FALSE(message.empty());
    // The failure callback is left out here, as the operation allows.
    Wait([&](Action done) { api->RequestUpdateEmail("ann@example.org", done); });
    EXPECT_EQ(user->UserStatus().email, "ann@example.org");

    server->Inject({.target = "050012", .drop = true});
    Wait([&](Action done) {
        api->RequestUpdateEmail("bea@example.org", Fail(), [&, done](const std::string& text) {
            message = text;
            done();
        });
    });
    // The connection failure gives a fixed text of the app's own, which replaces the server's
    // refusal from above.
    EXPECT_EQ(message, "Update fail. Please try again later or check your connection.");
    EXPECT_EQ(host->shown, 0);
}

TEST_F(OperationsTest, RepliesWithoutTheirEntryApplyTheStatusOnlyWhereTheyShould) {
    // A bonus that was not granted leaves the status alone, and still succeeds.
    server->Inject({.target = "050018", .patch = R"({"050018": false, "050001": {"point": 999}})"});
    Wait([&](Action done) { api->RequestVideoBonus(done, Fail()); });
    EXPECT_NE(user->UserStatus().Point, 999);

    // A spin without its result is a failure, though the status came.
    server->Inject({.target = "013001", .patch = R"({"013001": null, "050001": {"point": 777}})"});
    // No dialog has to be confirmed here: the failure reaches the callback while frames run.
    Wait([&](Action done) { api->RequestMiniGameStart([](auto) { ADD_FAILURE(); }, done); });
    EXPECT_EQ(user->UserStatus().Point, 777);

    std::shared_ptr<data::UserMinigameResult> spin;
    server->Inject({.target = "013001", .patch = R"({"013001": {"point": 50, "prize": 3}})"});
    Wait([&](Action done) {
        api->RequestMiniGameStart(
            [&, done](auto result) {
                spin = result;
                done();
            },
            Fail());
    });
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->Point, 50);
    // Neither number is what the server would be sure to draw by itself, so the patch fixes both.
    EXPECT_EQ(spin->PrizeID, 3);
}

TEST_F(OperationsTest, ABadResourceOrSearchReplyFailsAndKeepsTheLastGoodOne) {
    Wait([&](Action done) { api->RequestDramaSearch("lamp", done, Fail()); });
    ASSERT_NE(master->DramaSearchResponseData, nullptr);
    EXPECT_EQ(master->DramaSearchResponseData->DramaList.size(), 1u);
    const auto found = master->DramaSearchResponseData;
    Wait([&](Action done) { api->RequestDramaSearch("nothing like it", done, Fail()); });
    // Finding nothing is a valid answer: it replaces the earlier result with an empty list instead
    // of failing.
    EXPECT_TRUE(master->DramaSearchResponseData->DramaList.empty());

    // An empty array in place of the search entry makes the reply unusable.
    server->Inject({.target = "020005", .patch = R"({"020005": []})"});
    bool failed = false;
    api->RequestDramaSearch("lamp", Fail(), [&] { failed = true; });
    ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
    host->Confirm();
    EXPECT_TRUE(failed);

    const data::DramaMasterDataPtr drama = master->GetDramaMasterData(DRAMA);
    ASSERT_NE(drama, nullptr);
    const std::string hash = drama->ManifestList.at(0).hash;
    Wait([&](Action done) { api->RequestDramaResource(DRAMA, server->Package(), {hash}, done, Fail()); });
    const auto resources = master->DramaResourceResponseData;
    ASSERT_NE(resources, nullptr);
    EXPECT_TRUE(resources->resources.contains(hash));
    // Two descriptors arrive where one hash was asked for, and the call has to fail.
    server->Inject({.target = "020002", .patch = R"({"020002": [["u", "p", "h", "k", 1], ["u", "p", "h", "k", 1]]})"});
    Wait([&](Action done) { api->RequestDramaResource(DRAMA, server->Package(), {hash}, Fail(), done); });
    // Compares the pointers, so even an equal but newly built response would be noticed.
    EXPECT_EQ(master->DramaResourceResponseData, resources);
    // The one dialog is from the failed search above.
    EXPECT_EQ(host->shown, 1) << "the resource call fails silently";

    // Descriptors are appended, not merged.
    const size_t manifests = drama->ManifestList.size();
    Wait([&](Action done) { api->RequestArchivedManifest(DRAMA, 1, done, Fail()); });
    Wait([&](Action done) { api->RequestArchivedManifest(DRAMA, 1, done, Fail()); });
    // Asking twice for the same version adds two entries, one for each call.
    EXPECT_EQ(drama->ManifestList.size(), manifests + 2);
    EXPECT_NE(drama->GetManifestData(1), nullptr);
}

TEST_F(OperationsTest, TheOperationsThatNothingCallsYetAnswerWithWhatTheServerSaid) {
    std::string url;
    Wait([&](Action done) {
        api->RequestStoreUrl(
            [&, done](const std::string& answer) {
                url = answer;
                done();
            },
            Fail());
    });
    EXPECT_EQ(url, "https://store.example/tiny");

    std::vector<std::string> packages;
    Wait([&](Action done) {
        api->RequestDebugPackageList(
            [&, done](const std::vector<std::string>& answer) {
                packages = answer;
                done();
            },
            Fail());
    });
    EXPECT_THAT(packages, ElementsAre(server->Package()));

    StartKeeper();
    // Starts without a value, so an answer that did not come cannot be mistaken for false.
    std::optional<bool> available;
    Wait([&](Action done) {
        api->RequestCheckPChoiceVideoBonus(
            {"letter"},
            [&, done](bool answer) {
                available = answer;
                done();
            },
            Fail());
    });
    EXPECT_EQ(available, true);

    UserChoiceRequest choice;
    choice.drama_id = DRAMA;
    choice.key = "letter";
    Wait([&](Action done) { api->RequestUserChoice(choice, done, Fail()); });
    // The text was not filled in, and it goes out as null rather than being left out.
    EXPECT_THAT(LastBatch("011001"), HasSubstr(R"("key":"letter","choice_text":null,)"));

    Wait([&](Action done) { api->RequestDebugAssetGrant(7, 5, done, Fail()); });
    // Compared with the server's own count, so the test does not depend on how many tickets there
    // were before.
    EXPECT_EQ(user->UserStatus().TicketNum, server->Player().money.tickets);
    Wait([&](Action done) { api->RequestDebugAssetInit(done, Fail()); });
    Wait([&](Action done) { api->RequestDebugInit(done, Fail()); });
    // The reset also undoes the grant above, as the status in the app shows.
    EXPECT_EQ(user->UserStatus().TicketNum, 3);

    // Emptied first, so that the two languages counted below must come from this reply.
    master->LanguageList().clear();
    Wait([&](Action done) { api->RequestLanguageList(done, Fail()); });
    EXPECT_EQ(master->LanguageList().size(), 2u);
    Wait([&](Action done) { api->RequestI18nMaster(1, done, Fail()); });
    EXPECT_NE(master->GetI18nMaster(1), nullptr);
}

// Makes the app handle its sensitive values in ordinary calls and in one failing call, then
// searches the whole log for them.
TEST_F(OperationsTest, AfterAPlayTheLogHoldsNoTokenCredentialSecretOrKey) {
    StartKeeper();
    Wait([&](Action done) { api->RequestUpdateEmail("ann@example.org", done); });
    const data::DramaMasterDataPtr drama = master->GetDramaMasterData(DRAMA);
    const data::ManifestData manifest = drama->ManifestList.at(0);
    Wait([&](Action done) { api->RequestDramaResource(DRAMA, server->Package(), {manifest.hash}, done, Fail()); });
    const auto save = KeeperSave();
    Wait([&](Action done) { api->RequestSaveUserData(save, nullptr, done, Fail()); });
    Wait([&](Action done) { api->RequestStoryEnd(*save, done, Fail()); });
    // Failures write to the log too, so one is provoked before the search.
    server->Inject({.target = "050001", .status = 2});
    bool failed = false;
    api->RequestUserStatus(Fail(), [&] { failed = true; });
    ASSERT_TRUE(RunUntil([&] { return !host->open.empty(); }));
    host->Confirm();
    RunUntilSet(failed);

    // The token is read from a request that really went out, which also proves that it was in use;
    // 7 is the length of "Bearer ".
    std::string bearer = server->Requests("/api").back().Header("Authorization");
    ASSERT_TRUE(bearer.starts_with("Bearer "));
    const std::vector<std::string> secrets = {
        bearer.substr(7),
        Shared<CredentialStore>().Get("uuid").value(),
        Shared<CredentialStore>().Get("guid").value(),
        SECRET,
        // The manifest's own customer key, which the drama record and this reply both carry.
        master->DramaResourceResponseData->resources.at(manifest.hash)->EncryptionKey,
        "ann@example.org",
    };
    for (size_t i = 0; i < secrets.size(); ++i) {
        // An empty text is found in any string, so a missing value would make the search below
        // fail for the wrong reason.
        ASSERT_FALSE(secrets[i].empty()) << i;
    }
    // Guards against passing on a log that recorded next to nothing.
    ASSERT_GT(log.Entries().size(), 10u);
    for (const LogEntry& entry : log.Entries()) {
        for (const std::string& secret : secrets) {
            EXPECT_THAT(entry.message + entry.trace, testing::Not(HasSubstr(secret))) << "secret " << secret;
        }
    }
}

}  // namespace
}  // namespace quillora::api::test

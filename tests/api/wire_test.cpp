/*
 * Compares the batches that the app's request methods put on the wire with the exact text
 * expected. The tests start operations through one helper, which waits for the answer and returns
 * the last batch recorded under the operation's code. Because whole batches are compared, the
 * order of entries and keys counts, and so does whether a value travels as text, number or
 * boolean. The fixture signs in first, since a call without a token sends nothing.
 */
#include "api/api_test.h"
#include "api/messages/misc_messages.h"
#include "content/audio/audio_manager.h"
#include "platform/device/device_info.h"

namespace quillora::api::test {
namespace {

/// What reached the server is read back with the test's own decoder, so a wrong kind or order cannot hide in a
/// shared codec.
class WireTest : public ApiTest {
protected:
    WireTest() { SignIn(); }

    /// Runs an operation and waits until its batch has been answered.
    std::string Sent(const std::string& code, const std::function<void(Action done)>& send) {
        bool done = false;
        // The cases pass this one callback for success and for failure, so the wait ends either
        // way and the wire text alone is judged.
        send([&] { done = true; });
        EXPECT_TRUE(RunUntil([&] { return done; })) << code;
        return LastBatch(code);
    }
};

TEST_F(WireTest, EachOperationSendsItsKeysInOrderWithTheirOwnKinds) {
    auto save = std::make_shared<UserSaveData>();
    save->DramaId = 7;
    save->EpisodeId = 102;
    save->StoryId = 2;
    save->ChapterId = 1;
    save->CommandId = 4;
    save->SaveSlot = 1;
    save->Point = 0;
    // This value is JSON itself, so it has to come out as one string with escaped quotes, not as a
    // nested map.
    save->Data = R"({"fvar":{},"svar":{}})";
    data::LocalProductMasterData letter;
    letter.Key = "letter";
    letter.DramaId = 7;
    letter.EpisodeId = 102;
    letter.ChapterId = 1;

    struct Case {
        const char* code;
        std::function<void(Action)> send;
        const char* wire;
    };
    // The quotes in the expected text matter: 050008 sends drama_id as the text "7", while 080002
    // sends the number 7. Neighbouring raw strings join into one, so a line break in the table
    // adds nothing to the batch.
    const Case cases[] = {
        {"050008", [&](Action done) { api->RequestEpisodeStart(7, 102, 1, 1, done, done); },
         R"([{"id":"050008","drama_id":"7","episode_id":"102","chapter_id":"1","save_slot":"1"},{"id":"050001"},)"
         R"({"id":"080001","drama_id":"7","episode_id":"0"},{"id":"050005","drama_id":"7"},)"
         R"({"id":"050014","drama_id":"7"}])"},
        {"050019", [&](Action done) { api->RequestUserStoryJump(7, 102, 1, 1, done, done); },
         R"([{"id":"050019","drama_id":"7","episode_id":"102","chapter_id":"1","save_slot":"1"},{"id":"050001"},)"
         R"({"id":"050005","drama_id":"7","episode_id":"102"},{"id":"050014","drama_id":"7"}])"},
        {"050017", [&](Action done) { api->RequestStoryEnd(*save, done, done); },
         R"([{"id":"050017","drama_id":"7","episode_id":"102","chapter_id":"1"},)"
         R"({"id":"050004","drama_id":"7","episode_id":"102","story_id":"2","point":"0","chapter_id":"1",)"
         R"("command_id":"4","save_slot":"1","data":"{\"fvar\":{},\"svar\":{}}"},{"id":"050001"}])"},
        {"080002", [&](Action done) { api->RequestLocalPurchase(letter, 1, done, done); },
         R"([{"id":"080002","product_key":"letter","drama_id":7,"episode_id":102,"chapter_id":1,"product_num":1},)"
         R"({"id":"080001","episode_id":102,"drama_id":7},{"id":"050001"}])"},
        {"020002", [&](Action done) { api->RequestDramaResource(7, "com.example.tiny", {}, done, done); },
         R"([{"id":"020002","hash_list":[],"drama_id":7,"package_name":"com.example.tiny"}])"},
        {"050021",
         [&](Action done) {
             // This success callback receives a value, so a small lambda drops it. It copies done,
             // because the parameter is gone by the time the reply comes.
             api->RequestGetPChoiceVideoBonus(
                 {"letter", "vault"}, [done](auto&) { done(); }, done);
         },
         R"([{"id":"050021","product_keys":["letter","vault"],"drama_id":0,"episode_id":0,"language_id":0},)"
         R"({"id":"080001","episode_id":0,"drama_id":0},{"id":"050001"}])"},
        {"050010", [&](Action done) { api->UpdateTimeStamp(ApiManager::TimeStampType::LOCAL_PURCHASE, done, done); },
         R"([{"id":"050010","last_login":false,"last_ticket_consumed":false,"last_local_purchase":true,)"
         R"("last_remote_purchase":false}])"},
        {"090001", [&](Action done) { api->RequestSubscribeEvent("spring", "", true, done, done); },
         R"([{"id":"090001","key":"spring","token":"","regist":true}])"},
        {"012003", [&](Action done) { api->RequestDebugAssetGrant(7, -3, done, done); },
         R"([{"id":"012003","asset_id":"7","asset_num":"-3"},{"id":"050001"}])"},
        {"060003",
         [&](Action done) {
             // The id is the one field that the batch carries, so the rest of the product stays
             // unset.
             data::ShopProductMasterData product;
             product.ShopProductId = 13;
             api->RequestDummyPurchase(product, done, done);
         },
         R"([{"id":"060003","shop_product_id":"13"},{"id":"050001"}])"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sent(c.code, c.send), c.wire) << c.code;
    }
}

TEST_F(WireTest, ASurveySendsItsAnswersBetweenTheIdsAndTheDescription) {
    SurveyRequest survey;
    survey.drama_id = 7;
    survey.episode_id = 101;
    survey.chapter_id = 1;
    // Each answer's name becomes a key of the map and its number is sent as text. The 0 for art
    // must be sent too, not left out as if it were empty.
    survey.data = {{"story", 5}, {"art", 0}};
    EXPECT_EQ(
        Sent("011003", [&](Action done) { api->RequestSurvey(survey, done, done); }),
        R"([{"id":"011003","drama_id":"7","episode_id":"101","chapter_id":"1","story":"5","art":"0","desc":""}])");
    // The map ends with a desc key of its own, so an answer of that name would clash with it.
    // Packing throws before anything is sent.
    survey.data = {{"desc", 1}};
    EXPECT_THROW(survey.packed(), std::exception) << "an answer may not take a key of the map's own";
}

TEST_F(WireTest, AnUploadSendsOnlyWhatIsDirtyAndTheVolumesAsText) {
    auto save = std::make_shared<UserSaveData>();
    save->DramaId = 7;
    save->EpisodeId = 101;
    save->ChapterId = 1;
    save->SaveSlot = 1;
    auto drama = std::make_shared<UserDramaSaveData>();
    drama->DramaId = 7;
    drama->NickName = "Mio";
    // This flag is what brings the nickname entry 050015 into the batch.
    drama->SetDirty(true);
    // The system volume is sent as a share of the maximum: 3 of 4 gives "0.75".
    Shared<DeviceInfo>().musicVolume = 3.0f;
    Shared<DeviceInfo>().maxMusicVolume = 4.0f;
    // The app's volume is the master group's, as the play sets it from the stored setting; the group keeps decibels,
    // so a half comes back a hair below.
    Object::Create("AudioManager").AddComponent<content::AudioManager>();
    quillora::test::RunFrames(1);
    content::AudioManager::SetVolume(content::AudioManager::GroupType::Master, 0.5f);
    EXPECT_EQ(
        Sent("050015", [&](Action done) { api->RequestSaveUserData(save, drama, done, done); }),
        R"([{"id":"050015","drama_id":"7","nickname":"Mio"},)"
        R"({"id":"011006","drama_id":"7","episode_id":"101","chapter_id":"1","systemvol":"0.75","appvol":"0.49999997"}])");
    // Forgets the first upload, so that the count at the end covers the second one alone.
    server->ClearRequests();
    bool done = false;
    // The same objects are passed again. The first upload has cleared the dirty mark, and the
    // volumes alone do not cause a request.
    api->RequestSaveUserData(save, drama, [&] { done = true; });
    // No frame has run yet, so the success callback must come from within the call.
    EXPECT_TRUE(done) << "nothing dirty is nothing to send";
    // Lets a request that should not exist reach the server before the count.
    RunFrames(3);
    EXPECT_EQ(CountRequests("/api"), 0);
}

}  // namespace
}  // namespace quillora::api::test

/*
 * Shows house ads by placement name and checks both ends of the path: what the player sees and
 * opens, and what the server is later told. Displays and jumps are not looked for at once; they
 * are read from the batch of the next user status request.
 */
#include "commerce/ads/ad_manager.h"
#include "commerce/commerce_test.h"
#include "platform/device/link_opener.h"
#include "platform/widgets/image.h"

namespace quillora::commerce::test {
namespace {

using HouseAds = CommerceTest;

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(HouseAds, TheDownloadedAdWaitsForItsCloseAndReportsOneDisplayAndOneJump) {
    // A reference to the user data's own list, so erasing here changes what the ad manager can
    // draw from.
    auto& ads = data::UserDataManager::Instance()->AdDataList();
    // Only the ad with a package of its own, so that the draw cannot pass it over.
    std::erase_if(ads, [](const auto& ad) { return ad->PackageName != "com.quillora.tearoom"; });
    ASSERT_EQ(ads.size(), 1u);

    int closed = 0;
    AdManager::Instance()->ShowAdData("menu", [&] { ++closed; });
    WaitFor(
        [] {
            const Handle<Object> image = FindShownControl("AdImage");
            return image && image->GetComponent<Image>()->sprite != nullptr;
        },
        "the ad's picture");
    RunFrames(30);
    Screenshot("house_ad");
    EXPECT_EQ(closed, 0);

    // Three clicks open the link three times, yet the report further down holds a single jump for
    // them.
    for (int i = 0; i < 3; ++i) {
        ClickControl("BtnLink");
        RunFrames(2);
    }
    EXPECT_EQ(Shared<LinkOpener>().Opened(), std::vector<std::string>(3, "https://quillora.example/tea-room"));
    ClickControl("close");
    WaitFor([&] { return closed > 0; }, "the ad's close");
    // The wait ended at the first callback; one more second would let a second one show.
    RunSeconds(1.0);
    EXPECT_EQ(closed, 1);

    // Both callbacks end the wait, so a failed request is noticed by the counts below and not by a
    // timeout. Clearing first keeps earlier batches out of those counts.
    server->ClearRequests();
    bool done = false;
    api::ApiManager::Instance()->RequestUserStatus([&] { done = true; }, [&] { done = true; });
    WaitFor([&] { return done; }, "a request that carries the records");
    std::string sent;
    for (const server::Request& request : server->Requests("011002")) {
        sent += request.batchJson;
    }
    EXPECT_EQ(Occurrences(sent, "com.quillora.tearoom;disp;menu"), 1) << sent;
    EXPECT_EQ(Occurrences(sent, "com.quillora.tearoom;jump;menu"), 1) << sent;
}

TEST_F(HouseAds, APlacementWithoutAnAdToShowAnswersAtOnce) {
    auto& ads = data::UserDataManager::Instance()->AdDataList();
    int answered = 0;
    // The sample's third ad names no package.
    std::erase_if(ads, [](const auto& ad) { return !ad->PackageName.empty(); });
    AdManager::Instance()->ShowAdData("menu", [&] { ++answered; });
    // No frame has run since the call, so the callback must have been called before ShowAdData
    // returned.
    EXPECT_EQ(answered, 1);
    AdManager::Instance()->ShowAdData("launch", [&] { ++answered; });
    EXPECT_EQ(answered, 2);
    // The app's pause handling asks without a callback.
    AdManager::Instance()->ShowAdData("menu", {});
    RunFrames(3);
    EXPECT_FALSE(FindShownControl("AdImage"));
}

}  // namespace
}  // namespace quillora::commerce::test

/*
 * Checks how analytics records are queued, stored and sent. Records enter through the push
 * functions into the user store's list, which a restart writes out and reads back from the user's
 * analytics file. From there a batch is picked as JSON, and the server's reply takes the
 * acknowledged ids out again. Some tests skip the push functions and write the file byte by byte
 * as hexadecimal, so that the reader meets damaged or foreign content. Such a file must be in
 * place before RestartStores, because the stores read it as they start.
 */
#include <gmock/gmock.h>

#include "data/analytics/analytics_helper.h"
#include "data_test.h"

namespace quillora::data::test {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

/// The hexadecimal form of ASCII text, for the names inside a file.
std::string TextHex(std::string_view text) {
    return ToHex(AsBytes(text));
}

// Without an id the record goes in unnamed, and AnalyticsHelper::PushData gives it one. Tests that
// compare bytes or JSON pass a fixed id instead.
std::shared_ptr<ReviewAnalyticsData> Review(int star, std::string id = {}) {
    auto review = std::make_shared<ReviewAnalyticsData>();
    review->star = star;
    review->id = std::move(id);
    return review;
}

class Analytics : public DataTest {
protected:
    Analytics() { StartStores(); }

    // Reads the live list in queue order. The ids are copied out, so a result taken before
    // RestartStores can still be compared afterwards, when the store has been replaced.
    std::vector<std::string> QueuedIds() {
        std::vector<std::string> ids;
        for (const AnalyticsRecord& record : user->Analytics().list) {
            ids.push_back(record->id);
        }
        return ids;
    }

    // The value's length sets the record's size, which is how the batch and storage limits are
    // reached. The record goes through the forced route, so it is queued even after Diactivate.
    static void PushMetric(size_t valueLength) { MetricsAnalyticsData::PushData("k", std::string(valueLength, 'v')); }
};

TEST_F(Analytics, TheQueueFileAndTheJsonFormMatchWhatIsWrittenByHand) {
    // Fields left unset, such as eid and order, stay zero and are still written, both to the file
    // and to the JSON.
    auto click = std::make_shared<UserClickBehavior>();
    click->id = "c1";
    click->did = 7;
    click->thtype = 5;
    click->group = "TOP";
    auto download = std::make_shared<AssetDownloadAnalyticsData>();
    download->id = "d1";
    download->asset_num = 3;
    download->ms = 1500.0;
    const AnalyticsData queue{{Review(5, "abcdefgh"), click, download}};

    const Bytes bytes = content::BinaryUtil::BinaryWrite([&](content::BinaryWriter& writer) { queue.Write(writer); });
    // After a version word and the record count, a record is its type name with a length byte, a
    // block length, and the block. The block length leaves itself out: for the review, 4 bytes of
    // version, 1 + 8 of id and 4 of star make 17, hence 11000000 in little-endian order. The id
    // comes before the kind's own fields.
    EXPECT_EQ(ToHex(bytes),
              "00000000"
              "03000000"
              "1c" +
                  TextHex("Quillora.ReviewAnalyticsData") +
                  "11000000"
                  "00000000"
                  "08" +
                  TextHex("abcdefgh") +
                  "05000000"
                  "1a" +
                  TextHex("Quillora.UserClickBehavior") +
                  "1b000000"
                  "00000000"
                  "02" +
                  TextHex("c1") +
                  "07000000"
                  "00000000"
                  "05000000"
                  "00000000"
                  "03" +
                  TextHex("TOP") + "23" + TextHex("Quillora.AssetDownloadAnalyticsData") +
                  "1f000000"
                  "00000000"
                  "02" +
                  TextHex("d1") +
                  "00000000"
                  "00000000"
                  "00000000"
                  "03000000"
                  "0000000000709740");

    std::string json;
    ASSERT_TRUE(queue.ToJson(json));
    // The JSON order differs from the file's: the kind's own fields come first, then V and id. A
    // short type tag replaces the class name, and a whole double keeps its decimal point, as in
    // 1500.0.
    EXPECT_EQ(json, R"({"list":[{"type":"review","star":5,"V":0,"id":"abcdefgh"},)"
                    R"({"type":"click","did":7,"eid":0,"thtype":5,"order":0,"group":"TOP","V":0,"id":"c1"},)"
                    R"({"type":"asset_download","drama_id":0,"episode_id":0,"chapter_id":0,"asset_num":3,)"
                    R"("ms":1500.0,"V":0,"id":"d1"}],"V":0})");
}

TEST_F(Analytics, ReadingDropsRecordsOfAnotherVersionOrADamagedBodyAndKeepsTheOthers) {
    // The block is 19 bytes, hexadecimal 13: version 4, id 1 + 2, two numbers of 4 each, key 1 + 1
    // and value 1 + 1.
    const std::string metric = "1d" + TextHex("Quillora.MetricsAnalyticsData") +
                               "13000000"
                               "00000000"
                               "02" +
                               TextHex("m1") +
                               "02000000"
                               "03000000"
                               "01" +
                               TextHex("k") + "01" + TextHex("v");
    // The same intact metric stands before and after the two bad records. The last one is found
    // only if the reader moves on by block length, however far it got inside the block.
    WriteFile(UserFile("analytics"), FromHex("00000000"
                                             "04000000" +
                                             metric +
                                             // A review of version 1.
                                             "1c" + TextHex("Quillora.ReviewAnalyticsData") +
                                             "0b000000"
                                             "01000000"
                                             "02" +
                                             TextHex("r1") + "05000000" +
                                             // A choice whose block ends inside its fields.
                                             "1c" + TextHex("Quillora.ChoiceAnalyticsData") +
                                             "0b000000"
                                             "00000000"
                                             "02" +
                                             TextHex("c1") + "01000000" + metric));
    RestartStores();
    // Both copies stay although they share an id, so reading does not merge duplicates.
    EXPECT_THAT(QueuedIds(), ElementsAre("m1", "m1"));
    const auto& first = static_cast<const MetricsAnalyticsData&>(*user->Analytics().list[0]);
    EXPECT_EQ(first.episode_id, 2);
    EXPECT_EQ(first.chapter_id, 3);
    EXPECT_EQ(first.value, "v");
    // The text is matched exactly as the store logs it, so the two must change together.
    EXPECT_TRUE(log.Contains("unkown version"));
}

TEST_F(Analytics, AnUnknownKindANewerFileOrACutFileStartsWithWhatCanBeTrusted) {
    const std::string review = "1c" + TextHex("Quillora.ReviewAnalyticsData") +
                               "0b000000"
                               "00000000"
                               "02" +
                               TextHex("r1") + "05000000";
    // Unlike a bad body, these faults concern the frame around the records. An unknown type name
    // empties the queue even though a good review precedes it, while a cut keeps what was read
    // before it. The cut leaves 20 bytes of the second review, which ends inside its type name.
    const struct {
        const char* what;
        std::string hex;
        size_t kept;
    } cases[] = {
        {"an unknown kind",
         "00000000"
         "02000000" +
             review + "05" + TextHex("Other") + "00000000",
         0},
        {"a newer file",
         "01000000"
         "01000000" +
             review,
         0},
        {"a file cut inside its second record",
         "00000000"
         "02000000" +
             review + review.substr(0, 40),
         1},
        {"a count beyond the file",
         "00000000"
         "ffffff7f" +
             review,
         0},
    };
    // The file is replaced before the restart, so the fresh store reads this case and not the one
    // before.
    for (const auto& [what, hex, kept] : cases) {
        WriteFile(UserFile("analytics"), FromHex(hex));
        RestartStores();
        EXPECT_EQ(user->Analytics().list.size(), kept) << what;
    }
}

TEST_F(Analytics, QueuedRecordsSurviveARestartWithTheirIds) {
    AnalyticsHelper::PushData(Review(4));
    MetricsAnalyticsData::PushData("ch_end", "jump");
    const std::vector<std::string> ids = QueuedIds();
    ASSERT_EQ(ids.size(), 2u);
    // MatchesRegex must match the whole string, so an id is exactly eight characters.
    EXPECT_THAT(ids[0], MatchesRegex("[a-z0-9]{8}"));
    EXPECT_NE(ids[0], ids[1]);

    RestartStores();
    EXPECT_EQ(QueuedIds(), ids);
    const auto& metric = static_cast<const MetricsAnalyticsData&>(*user->Analytics().list[1]);
    EXPECT_EQ(metric.key, "ch_end");
    EXPECT_EQ(metric.episode_id, 0);
    EXPECT_EQ(metric.chapter_id, 0);
}

TEST_F(Analytics, ABatchTakesRecordsUntilItsTotalIsPastTheBudget) {
    // Each record is a little over 4000 bytes of JSON: the third one carries the total past 10000 and still goes.
    for (int i = 0; i < 4; ++i) {
        PushMetric(3950);
    }
    const Json batch = Json::Parse(AnalyticsHelper::PickData());
    // Two records come to about 8000, still under the budget, so a third is taken. The fourth
    // waits.
    ASSERT_EQ(batch.GetArray("list").size(), 3u);
    EXPECT_EQ(batch.GetArray("list")[0].GetString("id"), QueuedIds()[0]);
    // Picking copies and removes nothing. Records leave when the server names them.
    EXPECT_EQ(user->Analytics().list.size(), 4u);

    // A first record that is past the budget by itself must still go, alone, or it would block the
    // queue for good.
    user->Analytics().list.clear();
    PushMetric(20000);
    PushMetric(10);
    EXPECT_EQ(Json::Parse(AnalyticsHelper::PickData()).GetArray("list").size(), 1u);
}

TEST_F(Analytics, OnlyAcknowledgedRecordsLeaveAndOneBatchAtATime) {
    // An empty queue offers nothing to send.
    EXPECT_FALSE(AnalyticsHelper::IsPickable());
    AnalyticsHelper::PushData(Review(1));
    AnalyticsHelper::PushData(Review(2));
    const std::vector<std::string> ids = QueuedIds();

    ASSERT_TRUE(AnalyticsHelper::IsPickable());
    AnalyticsHelper::SyncStart();
    // Records are still queued, but a running sync closes the queue until SyncEnd, so the same
    // batch is not sent twice at once.
    EXPECT_FALSE(AnalyticsHelper::IsPickable());
    // The request failed: nothing is acknowledged, and the next one may take the batch again.
    AnalyticsHelper::SyncEnd();
    EXPECT_TRUE(AnalyticsHelper::IsPickable());

    AnalyticsHelper::SyncStart();
    // A reply without the 011002 entry acknowledges nothing. In the next one, an id that is not
    // queued is passed over and the known one is still removed.
    AnalyticsHelper::Unpack(MsgPack::Map({{"050001", MsgPack::Map()}}));
    AnalyticsHelper::Unpack(MsgPack::Map({{"011002", MsgPack::Array({ids[1], "gone0000"})}}));
    AnalyticsHelper::SyncEnd();
    EXPECT_THAT(QueuedIds(), ElementsAre(ids[0]));
    // The removal must reach the file too, or the restart would bring the record back to be sent
    // again.
    RestartStores();
    EXPECT_THAT(QueuedIds(), ElementsAre(ids[0]));
}

TEST_F(Analytics, AfterTheServerSaysNoOnlyForcedRecordsAreQueued) {
    EXPECT_TRUE(AnalyticsHelper::IsEnble());
    AnalyticsHelper::Diactivate();
    EXPECT_FALSE(AnalyticsHelper::IsEnble());
    AnalyticsHelper::PushData(Review(5));
    // The ordinary push is dropped silently, while the metric below is forced past the switch and
    // can still be sent.
    EXPECT_TRUE(user->Analytics().list.empty());
    MetricsAnalyticsData::PushData("click", "fb");
    EXPECT_EQ(user->Analytics().list.size(), 1u);
    EXPECT_TRUE(AnalyticsHelper::IsPickable());

    // Queuing is off for this run only.
    RestartStores();
    EXPECT_TRUE(AnalyticsHelper::IsEnble());
}

TEST_F(Analytics, AStoredQueueOfTooManyBytesIsDroppedAtStart) {
    // The 24 values hold 96000 characters and survive. One more brings the values alone to 100000,
    // and the next start drops the whole queue, not just the newest record.
    for (int i = 0; i < 24; ++i) {
        PushMetric(4000);
    }
    RestartStores();
    EXPECT_EQ(user->Analytics().list.size(), 24u);
    PushMetric(4000);
    RestartStores();
    EXPECT_TRUE(user->Analytics().list.empty());
}

}  // namespace
}  // namespace quillora::data::test

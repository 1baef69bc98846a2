// The player's files of records: the same bytes read as an episode save, a drama save, the user status and the
// analytics queue, as the app reads its files; and as the local settings, which are JSON.

#include "content/storage/file_io_manager.h"
#include "data/analytics/analytics_data.h"
#include "data/user/user_records.h"
#include "episode/saves/save_records.h"
#include "fuzz/fuzz_app.h"
#include "platform/codec/json.h"

namespace {

template <class Record>
bool ReadRecord(const quillora::Bytes& bytes, Record& record) {
    return quillora::content::FileIOManager::ReadBinary(
        bytes, [&](quillora::content::BinaryReader& reader) { record.Read(reader); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    fuzz::App();
    const Bytes bytes = ToBytes(fuzz::Input(data, size));
    episode::UserSaveData save;
    save.EnableHistoryLog();
    if (ReadRecord(bytes, save)) {
        save.PrepareUpload();
    }
    episode::UserDramaSaveData dramaSave;
    (void)ReadRecord(bytes, dramaSave);
    data::UserStatusData status;
    (void)ReadRecord(bytes, status);
    data::AnalyticsData analytics;
    if (ReadRecord(bytes, analytics)) {
        std::string json;
        (void)analytics.ToJson(json);
    }
    fuzz::Reads([&] { (void)data::UserLocalData::FromJson(Json::Parse(AsText(bytes))).ToJson(); });
    return 0;
}

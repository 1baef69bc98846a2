/*
 * Converts the user's records between memory and their outside forms: a binary file for the
 * status, JSON and the device preferences for the settings, and MessagePack maps for the replies.
 * Each Unpack starts from a fresh record, so a key that the reply lacks gives the default and not
 * the former value. The settings are split: most are fields of the record, but three volumes live
 * in the preferences and are merged in by ToJson and written back by FromJson. Write and Read of
 * the status, like ToJson and the table of readers, have to be changed together.
 */
#include "data/user/user_records.h"

#include <functional>
#include <unordered_map>
#include <vector>

#include "data/master/master_records.h"
#include "platform/core/error.h"
#include "platform/device/preferences.h"

namespace quillora::data {
namespace {

// Used while the preferences hold no value for a volume.
constexpr float DEFAULT_VOLUME = 1.0f;

float GetVolume(const char* key) {
    return Shared<Preferences>().GetFloat(key, DEFAULT_VOLUME);
}

void SetVolume(const char* key, float volume) {
    Shared<Preferences>().SetFloat(key, volume);
}

/// Reads one member of the settings file into a record, or into the volumes that wait for the end of the file.
struct SettingsReader {
    // Both members refer to locals of FromJson, so a reader must not outlive that call.
    UserLocalData& record;
    std::vector<std::pair<const char*, float>>& volumes;
};

using MemberReader = std::function<void(SettingsReader&, const Json&)>;

// Maps each name that ToJson writes to the code that reads it. The table is built once, on the
// first call, and shared afterwards. A new setting needs an entry here as well as in ToJson, or it
// is saved and then ignored on loading. A null "DefaultName" becomes empty text, while "LangCode"
// may stay absent. SFXVolume goes straight into the record; the other three volumes are put aside.
const std::unordered_map<std::string, MemberReader>& SettingReaders() {
    static const std::unordered_map<std::string, MemberReader> readers{
        {"LastLoginAt", [](SettingsReader& in, const Json& v) { in.record.LastLoginAt = v.AsDouble(); }},
        {"LastPopupReviewAt", [](SettingsReader& in, const Json& v) { in.record.LastPopupReviewAt = v.AsDouble(); }},
        {"IsReviewed", [](SettingsReader& in, const Json& v) { in.record.IsReviewed = v.AsBool(); }},
        {"IsPlayed", [](SettingsReader& in, const Json& v) { in.record.IsPlayed = v.AsBool(); }},
        {"DefaultName",
         [](SettingsReader& in, const Json& v) { in.record.DefaultName = v.AsOptionalString().value_or(""); }},
        {"IsChoiced", [](SettingsReader& in, const Json& v) { in.record.IsChoiced = v.AsBool(); }},
        {"InGame", [](SettingsReader& in, const Json& v) { in.record.InGame = v.AsBool(); }},
        {"MainVolume",
         [](SettingsReader& in, const Json& v) { in.volumes.emplace_back(UserLocalData::MAIN_VOLUME, v.AsFloat()); }},
        {"BGMVolume",
         [](SettingsReader& in, const Json& v) { in.volumes.emplace_back(UserLocalData::BGM_VOLUME, v.AsFloat()); }},
        {"VoiceVolume",
         [](SettingsReader& in, const Json& v) { in.volumes.emplace_back(UserLocalData::VOICE_VOLUME, v.AsFloat()); }},
        {"SFXVolume", [](SettingsReader& in, const Json& v) { in.record.SFXVolume = v.AsFloat(); }},
        {"DialogBoxAlpha", [](SettingsReader& in, const Json& v) { in.record.DialogBoxAlpha = v.AsFloat(); }},
        {"AutoDialogSpeed", [](SettingsReader& in, const Json& v) { in.record.AutoDialogSpeed = v.AsFloat(); }},
        {"LangCode", [](SettingsReader& in, const Json& v) { in.record.LangCode = v.AsOptionalString(); }},
        {"LangCodeFirstSelection",
         [](SettingsReader& in, const Json& v) { in.record.LangCodeFirstSelection = v.AsBool(); }},
        {"LastPlayedEpisodeId", [](SettingsReader& in, const Json& v) { in.record.LastPlayedEpisodeId = v.AsInt32(); }},
        {"LastPlayedDramaId", [](SettingsReader& in, const Json& v) { in.record.LastPlayedDramaId = v.AsInt32(); }},
    };
    return readers;
}

}  // namespace

// The file has no field names, so the order here is the format: the version, then four numbers
// that Read takes back in the same order. Any change of order or number needs a new Version. The
// time stamps, the email and the identifier are not written, so after a start they are known only
// once a status reply has come.
void UserStatusData::Write(content::BinaryWriter& writer) const {
    writer.WriteInt32(Version);
    writer.WriteInt32(Point);
    writer.WriteInt32(TicketNum);
    writer.WriteInt32(Ruby);
    writer.WriteInt32(LanguageId);
}

void UserStatusData::Read(content::BinaryReader& reader) {
    // Checked before any field is assigned, so a file of another version leaves the status as it
    // was.
    if (reader.ReadInt32() != Version) {
        throw Error("unkown version");
    }
    Point = reader.ReadInt32();
    TicketNum = reader.ReadInt32();
    Ruby = reader.ReadInt32();
    LanguageId = reader.ReadInt32();
}

// The result replaces the whole status in UserDataManager, so it depends on the reply being
// complete: without "ruby", Ruby falls back to its default. Unknown keys are skipped.
std::shared_ptr<UserStatusData> UserStatusData::Unpack(const MsgPack& value) {
    auto status = std::make_shared<UserStatusData>();
    ForEachMember(value, [&](const std::string& key, const MsgPack& member) {
        if (key == "point") {
            status->Point = member.AsInt32();
        } else if (key == "ticket") {
            status->TicketNum = member.AsInt32();
        } else if (key == "ruby") {
            status->Ruby = member.AsInt32();
        } else if (key == "lang") {
            status->LanguageId = member.AsInt32();
        } else if (key == "free_ticket_time_stamp") {
            status->NextTicketTimeStamp = member.AsInt32();
        } else if (key == "video_bonus_time_stamp") {
            status->NextVideoBonusTimeStamp = member.AsInt32();
        } else if (key == "email") {
            status->email = member.AsString();
        } else if (key == "identifier") {
            status->identifier = member.AsString();
        }
    });
    return status;
}

// The volumes are read from the preferences at each call and are not part of the record, so
// replacing or copying a UserLocalData does not change them.
float UserLocalData::MainVolume() {
    return GetVolume(MAIN_VOLUME);
}
void UserLocalData::SetMainVolume(float volume) {
    SetVolume(MAIN_VOLUME, volume);
}
float UserLocalData::BGMVolume() {
    return GetVolume(BGM_VOLUME);
}
void UserLocalData::SetBGMVolume(float volume) {
    SetVolume(BGM_VOLUME, volume);
}
float UserLocalData::VoiceVolume() {
    return GetVolume(VOICE_VOLUME);
}
void UserLocalData::SetVoiceVolume(float volume) {
    SetVolume(VOICE_VOLUME, volume);
}

// The three volumes are fetched from the preferences at this moment, so the file holds what
// applies at the time of saving.
Json UserLocalData::ToJson() const {
    return Json::Map({
        {"LastLoginAt", LastLoginAt},
        {"LastPopupReviewAt", LastPopupReviewAt},
        {"IsReviewed", IsReviewed},
        {"IsPlayed", IsPlayed},
        {"DefaultName", DefaultName},
        {"IsChoiced", IsChoiced},
        {"InGame", InGame},
        {"MainVolume", MainVolume()},
        {"BGMVolume", BGMVolume()},
        {"VoiceVolume", VoiceVolume()},
        {"SFXVolume", SFXVolume},
        {"DialogBoxAlpha", DialogBoxAlpha},
        {"AutoDialogSpeed", AutoDialogSpeed},
        {"LangCode", LangCode},
        {"LangCodeFirstSelection", LangCodeFirstSelection},
        {"LastPlayedEpisodeId", LastPlayedEpisodeId},
        {"LastPlayedDramaId", LastPlayedDramaId},
    });
}

// Has an effect beyond its result: it also sets the volumes found in the file, overwriting those
// in the preferences. Settings that the file lacks keep the defaults of a new record, and a
// missing volume leaves the preference alone.
UserLocalData UserLocalData::FromJson(const Json& value) {
    UserLocalData record;
    std::vector<std::pair<const char*, float>> volumes;
    SettingsReader reader{record, volumes};
    for (const auto& [name, member] : value.AsMap()) {
        // Names without a reader are passed over, so a file with extra settings still loads.
        if (const MemberReader* read = FindValue(SettingReaders(), name)) {
            (*read)(reader, member);
        }
    }
    // Waits until every member has been read. If "MainVolume" is 0.4 and a later member raises an
    // error, the 0.4 is not applied, and the caller falls back to default settings with the
    // volumes unchanged.
    for (const auto& [key, volume] : volumes) {
        SetVolume(key, volume);
    }
    return record;
}

// Starts from defaults and fills in the keys that are present; others in the reply are ignored.
std::shared_ptr<UserMinigameResult> UserMinigameResult::Unpack(const MsgPack& value) {
    auto result = std::make_shared<UserMinigameResult>();
    ForEachMember(value, [&](const std::string& key, const MsgPack& member) {
        if (key == "point") {
            result->Point = member.AsInt32();
        } else if (key == "prize") {
            result->PrizeID = member.AsInt32();
        } else if (key == "ad") {
            result->Ad = member.AsInt32();
        } else if (key == "adnetwork") {
            result->AdNetwork = member.AsString();
        } else if (key == "show_ad") {
            result->showAdByTries = member.AsBool();
        }
    });
    return result;
}

std::shared_ptr<UserMinigameStatus> UserMinigameStatus::Unpack(const MsgPack& value) {
    auto status = std::make_shared<UserMinigameStatus>();
    // An entry that is not a map gives a record of defaults here, whereas the other Unpack methods
    // pass their value on unchecked.
    if (value.IsMap()) {
        ForEachMember(value, [&](const std::string& key, const MsgPack& member) {
            if (key == "game") {
                status->Game = member.AsString();
            } else if (key == "badge") {
                status->Badge = member.AsBool();
            }
        });
    }
    return status;
}

// Takes the points alone and ignores whatever else the reply carries.
std::shared_ptr<UserAdBonusResult> UserAdBonusResult::Unpack(const MsgPack& value) {
    auto result = std::make_shared<UserAdBonusResult>();
    ForEachMember(value, [&](const std::string& key, const MsgPack& member) {
        if (key == "point") {
            result->Point = member.AsInt32();
        }
    });
    return result;
}

}  // namespace quillora::data

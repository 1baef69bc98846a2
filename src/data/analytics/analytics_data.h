#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/storage/binary_io.h"
#include "platform/codec/json.h"

// The app's own analytics records, which wait in a queue on the device until the server acknowledges them.
namespace quillora::data {

/// One record. Its binary body is int32 0, the id, then the kind's fields; its JSON form has "type" first, then the
/// fields by name, "V" and "id".
class AnalyticsDataBase {
public:
    /// Of a record's body.
    static constexpr std::int32_t V = 0;

    virtual ~AnalyticsDataBase() = default;

    /// What the server calls this kind.
    virtual std::string_view type() const = 0;
    /// The name under which the queue file stores the kind. It is part of the file's format.
    virtual std::string_view KindName() const = 0;

    void Write(content::BinaryWriter& writer) const;
    /// Raises "unkown version" for a body of another version, and for one cut short.
    void Read(content::BinaryReader& reader);
    Json ToTree() const;
    /// False, with the empty text, when the record cannot be written.
    bool ToJson(std::string& json) const;

    /// Eight lower-case letters and digits, given when the record is queued.
    std::string id;

protected:
    virtual void WriteFields(content::BinaryWriter& writer) const = 0;
    virtual void ReadFields(content::BinaryReader& reader) = 0;
    virtual void AddFields(Json& json) const = 0;
};

using AnalyticsRecord = std::shared_ptr<AnalyticsDataBase>;

/// A key and a value from the story or the menus, with where in the story the player was.
class MetricsAnalyticsData : public AnalyticsDataBase {
public:
    std::string_view type() const override { return "metrics"; }
    std::string_view KindName() const override { return "Quillora.MetricsAnalyticsData"; }

    /// Queues a metric of the loaded save's episode and chapter, or of 0 and 0 without one. Always queued.
    static void PushData(std::string key, std::string value);

    std::int32_t episode_id = 0;
    std::int32_t chapter_id = 0;
    std::string key;
    std::string value;

protected:
    void WriteFields(content::BinaryWriter& writer) const override;
    void ReadFields(content::BinaryReader& reader) override;
    void AddFields(Json& json) const override;
};

/// How long the missing files of a chapter took to download.
class AssetDownloadAnalyticsData : public AnalyticsDataBase {
public:
    std::string_view type() const override { return "asset_download"; }
    std::string_view KindName() const override { return "Quillora.AssetDownloadAnalyticsData"; }

    std::int32_t drama_id = 0;
    std::int32_t episode_id = 0;
    std::int32_t chapter_id = 0;
    std::int32_t asset_num = 0;
    /// Whole milliseconds.
    double ms = 0.0;

protected:
    void WriteFields(content::BinaryWriter& writer) const override;
    void ReadFields(content::BinaryReader& reader) override;
    void AddFields(Json& json) const override;
};

/// The stars of the review prompt.
class ReviewAnalyticsData : public AnalyticsDataBase {
public:
    std::string_view type() const override { return "review"; }
    std::string_view KindName() const override { return "Quillora.ReviewAnalyticsData"; }

    std::int32_t star = 0;

protected:
    void WriteFields(content::BinaryWriter& writer) const override;
    void ReadFields(content::BinaryReader& reader) override;
    void AddFields(Json& json) const override;
};

/// A tap on an item of the portal.
class UserClickBehavior : public AnalyticsDataBase {
public:
    std::string_view type() const override { return "click"; }
    std::string_view KindName() const override { return "Quillora.UserClickBehavior"; }

    std::int32_t did = 0;
    std::int32_t eid = 0;
    std::int32_t thtype = 0;
    std::int32_t order = 0;
    std::string group;

protected:
    void WriteFields(content::BinaryWriter& writer) const override;
    void ReadFields(content::BinaryReader& reader) override;
    void AddFields(Json& json) const override;
};

/// A choice that the player made.
class ChoiceAnalyticsData : public AnalyticsDataBase {
public:
    std::string_view type() const override { return "choice"; }
    std::string_view KindName() const override { return "Quillora.ChoiceAnalyticsData"; }

    std::int32_t drama_id = 0;
    std::int32_t episode_id = 0;
    std::int32_t chapter_id = 0;
    std::int32_t choice_id = 0;
    std::int32_t question_id = 0;

protected:
    void WriteFields(content::BinaryWriter& writer) const override;
    void ReadFields(content::BinaryReader& reader) override;
    void AddFields(Json& json) const override;
};

/// The queue, oldest first. Its file:
///
///     int32 0 | int32 count | count times: text kind name, int32 N, N bytes of the record's body
struct AnalyticsData {
    static constexpr std::int32_t V = 0;

    std::vector<AnalyticsRecord> list;

    void Write(content::BinaryWriter& writer) const;
    /// A file of a newer version reads as empty. A record of another version, or whose body is damaged, is dropped
    /// and the others are kept; a kind that is not known raises.
    void Read(content::BinaryReader& reader);
    Json ToTree() const;
    bool ToJson(std::string& json) const;

    /// A new record of the kind that the file names, or null.
    static AnalyticsRecord Create(std::string_view kindName);
};

/// The keys and values of the metrics that the app sends itself.
struct Metrics {
    struct CHAPTER_END_METRICS {
        static constexpr const char* KEY = "ch_end";
        struct VALUE {
            static constexpr const char* JUMP_DRAMA_LINK = "jump";
        };
    };
    struct CLICK_METRICS {
        static constexpr const char* KEY = "click";
        struct VALUE {
            static constexpr const char* GLOBAL_JUMP_DRAMA_LINK = "gl_url";
            static constexpr const char* CHAPTER_END_DRAMA_LINK = "ch_end_url";
            static constexpr const char* DRAMA_END_DRAMA_LINK = "dr_end_url";
            static constexpr const char* FACEBOOK_LINK = "fb";
            static constexpr const char* TWITTER_LINK = "twitter";
            static constexpr const char* VK_LINK = "vk";
            static constexpr const char* INSTAGRAM_LINK = "instagram";
            static constexpr const char* NEWS_FACEBOOK_LINK = "newsfb";
            static constexpr const char* NEWS_VK_LINK = "newsvk";
        };
    };
    /// An ad's value is its package name, ";disp;" or ";jump;", and the placement.
    struct AD_METRICS {
        static constexpr const char* KEY = "ad";
        struct BEHAVIOUR {
            static constexpr const char* JUMP = "jump";
            static constexpr const char* DISPLAY = "disp";
        };
        struct AT {
            static constexpr const char* MENU = "menu";
            static constexpr const char* LAUNCH = "launch";
            static constexpr const char* BACK = "back";
            static constexpr const char* START = "start";
            static constexpr const char* SLOT = "slot";
        };
    };
};

}  // namespace quillora::data

/*
 * Converts languages and text tables between the server's replies, the cache file and memory. The
 * two Unpack functions and FromJson build records from a reply, while Write and Read store a whole
 * table and bring it back. Write and Read have to agree on every field and its order, so a change
 * to one needs the same change in the other and a new format number. Bad input raises an error in
 * Read, which leaves it to the caller to do without the cache.
 */
#include "data/i18n/i18n_records.h"

#include "data/master/master_records.h"
#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::data {
namespace {

constexpr size_t PAIR = 2;
/// An entry's length, its version and two empty texts.
constexpr size_t SMALLEST_ENTRY = 4 + 4 + 1 + 1;

}  // namespace

std::shared_ptr<LanguageMasterData> LanguageMasterData::Unpack(const MsgPack& value) {
    auto language = std::make_shared<LanguageMasterData>();
    // Members may come in any order. One that is absent leaves its default: id 0, or no value for
    // the texts.
    ForEachMember(value, [&](const std::string& key, const MsgPack& member) {
        if (key == "id") {
            language->LanguageId = member.AsInt32();
        } else if (key == "title") {
            language->Title = member.AsString();
        } else if (key == "version") {
            language->Version = member.AsString();
        } else if (key == "iso") {
            language->isoName = member.AsString();
        }
    });
    return language;
}

std::shared_ptr<LanguageMasterData> LanguageMasterData::FromJson(const Json& value) {
    value.AsMap();
    auto language = std::make_shared<LanguageMasterData>();
    // Going through text lets 8 and "8" both become the id 8, while a text such as "ja" raises
    // below.
    const std::string id = value.At("id").ToText();
    const std::optional<int> parsed = ParseInt(id);
    if (!parsed) {
        throw Error("the language id \"{}\" is not a whole number", id);
    }
    language->LanguageId = *parsed;
    language->Title = value.At("title").AsString();
    language->Version = value.At("version").AsString();
    language->isoName = value.At("iso").AsString();
    return language;
}

I18nMasterData I18nMasterData::Unpack(const MsgPack& value) {
    // The size alone is not enough, because a map can have two members as well.
    if (value.Size() != PAIR || !value.IsArray()) {
        throw Error("a text entry is not a pair of key and text");
    }
    // Keys are later compared exactly, so a stray space left around one would make its text
    // impossible to find.
    return {std::string(Trim(value.At(0).AsString())), std::string(Trim(value.At(1).AsString()))};
}

void I18nMaster::Write(content::BinaryWriter& writer) const {
    writer.WriteInt32(V);
    writer.WriteString(Version);
    writer.WriteInt32(LanguageId);
    writer.WriteInt32(static_cast<std::int32_t>(I18nDict.size()));
    for (const auto& [key, entry] : I18nDict) {
        // WriteBuffer puts the block's byte length before it, which is what lets Read step from
        // entry to entry.
        content::BinaryIOExtensions::WriteBuffer(writer, [&entry](content::BinaryWriter& block) {
            block.WriteInt32(I18nMasterData::Version);
            block.WriteString(entry.I18nKey);
            block.WriteString(entry.I18nValue);
        });
    }
}

I18nMaster I18nMaster::Read(content::BinaryReader& reader) {
    // The format is checked before anything else, since the fields after it can only be understood
    // in a known layout.
    if (const std::int32_t format = reader.ReadInt32(); format != V) {
        throw Error("a text table of the unknown format {}", format);
    }
    I18nMaster master;
    master.Version = reader.ReadString();
    master.LanguageId = reader.ReadInt32();
    // The smallest entry takes 10 bytes, so 50 remaining bytes cannot hold more than 5 entries.
    // Passing that size lets the count be judged against the data before the loop trusts it.
    for (size_t count = reader.ReadCount(SMALLEST_ENTRY); count > 0; --count) {
        // The block's length decides where the next entry starts, whatever its body holds. The shared block reader
        // forgives a damaged block, which a text table must not.
        const size_t length = reader.CheckCount(reader.ReadInt32());
        content::BinaryReader block(reader.Take(length));
        if (block.ReadInt32() != I18nMasterData::Version) {
            throw Error("unkown version");
        }
        // The braces matter: they guarantee that the key is read before the text, which the
        // arguments of an ordinary call would not.
        I18nMasterData entry{block.ReadString(), block.ReadString()};
        // Emplace keeps the first entry and reports the repeat. A table saved from
        // ResponseI18NList has unique keys, so a repeat means a damaged file.
        if (!master.I18nDict.emplace(entry.I18nKey, entry).second) {
            throw Error("the key {} is listed twice", entry.I18nKey);
        }
    }
    return master;
}

}  // namespace quillora::data

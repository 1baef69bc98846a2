// The languages and text tables of MasterDataManager.

#include <algorithm>

#include "content/storage/file_io_manager.h"
#include "data/i18n/built_in_texts.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "platform/core/error.h"
#include "platform/device/device_info.h"

namespace quillora::data {
namespace {

/// The device languages that preselect a language of the same code. Any other leaves the choice to the list's order.
constexpr std::array<std::string_view, 7> RECOGNISED_DEVICE_LANGUAGES{"en", "fr", "de", "ja", "pt", "es", "ru"};

}  // namespace

// Without user data the answer is 0, the same as for a user who has not chosen a language.
std::int32_t MasterDataManager::UserLanguageId() {
    const Handle<UserDataManager> user = UserDataManager::Instance();
    return user ? user->UserStatus().LanguageId : 0;
}

// Null when the list has no such id, which includes the time before the list has arrived.
LanguageMasterDataPtr MasterDataManager::GetLanguageMasterData(std::int32_t languageId) const {
    const auto found = std::ranges::find(m_languages, languageId, &LanguageMasterData::LanguageId);
    return found == m_languages.end() ? nullptr : *found;
}

LanguageMasterDataPtr MasterDataManager::CurrentLanguage() const {
    return GetLanguageMasterData(UserLanguageId());
}

// Tries the user's language, then the device's, then the first of the list; null only for an empty
// list. With "en" and "fr" on offer and no choice made, a French device gets "fr" and a Dutch one
// gets "en".
LanguageMasterDataPtr MasterDataManager::GetDefaultLanguage() const {
    if (LanguageMasterDataPtr current = CurrentLanguage()) {
        return current;
    }
    std::string wanted;
    // The device is asked only when nothing was chosen. A chosen language that is no longer
    // offered leaves the wanted code empty, and the choice normally falls to the first of the
    // list.
    if (UserLanguageId() == 0) {
        const std::string& device = Shared<DeviceInfo>().language;
        if (std::ranges::find(RECOGNISED_DEVICE_LANGUAGES, device) != RECOGNISED_DEVICE_LANGUAGES.end()) {
            wanted = device;
        }
    }
    const auto match =
        std::ranges::find_if(m_languages, [&](const auto& language) { return language->isoName == wanted; });
    if (match != m_languages.end()) {
        return *match;
    }
    return m_languages.empty() ? nullptr : m_languages.front();
}

// The new list replaces the old one and keeps the server's order, which GetDefaultLanguage relies
// on when it falls back to the first entry.
void MasterDataManager::ResponseLanguageList(const MsgPack& value) {
    m_languages.clear();
    for (const MsgPack& item : value.AsArray()) {
        m_languages.push_back(LanguageMasterData::Unpack(item));
    }
}

void MasterDataManager::ResponseLanguageList(const Json& langList) {
    m_languages.clear();
    for (const Json& item : langList.AsArray()) {
        m_languages.push_back(LanguageMasterData::FromJson(item));
    }
}

void MasterDataManager::ResponseI18NList(const MsgPack& value) {
    const MsgPack* languageId = value.Find("language_id");
    const MsgPack* version = languageId ? value.Find("version") : nullptr;
    // Each lookup depends on the one before, so a reply that lacks any of the three members is
    // ignored and the installed table stays.
    const MsgPack* entries = version ? value.Find("i18n") : nullptr;
    if (!entries) {
        return;
    }
    auto master = std::make_shared<I18nMaster>();
    master->LanguageId = languageId->AsInt32();
    master->Version = version->AsString();
    for (const MsgPack& item : entries->AsArray()) {
        I18nMasterData entry = I18nMasterData::Unpack(item);
        // The key is copied out first, because the entry that holds it is moved away in the next
        // call.
        std::string key = entry.I18nKey;
        // For a repeated key the last text wins: "A" with "x" and then "A" with "y" leaves "y".
        // This also keeps the keys unique, as I18nMaster::Read demands of the cache file.
        master->I18nDict.insert_or_assign(std::move(key), std::move(entry));
    }
    SaveI18nMaster(*master);
    // Installed even when the file could not be written, since SaveI18nMaster then only logs; the
    // texts work for this run and are missing from the cache at the next.
    m_texts[master->LanguageId] = master;
}

// One file for each language, named by its id, so saving one table leaves the others alone.
Path MasterDataManager::ToI18nMasterPath(std::int32_t languageId) {
    return content::FileIOManager::TemporaryCachePath() / MASTER_DATA_DIRECTORY / MASTER_LANGUAGE_DIRECTORY /
           std::to_string(languageId);
}

void MasterDataManager::SaveI18nMaster(const I18nMaster& master) {
    const Path path = ToI18nMasterPath(master.LanguageId);
    if (!content::FileIOManager::WriteBinary(path,
                                             [&master](content::BinaryWriter& writer) { master.Write(writer); })) {
        Log::Warning("The texts of language {} could not be cached in {}", master.LanguageId, path.string());
    }
}

// Installs the cached table of a language and tells whether it could. A missing file is an
// ordinary case and is not logged. The table is installed only after it has been read completely,
// so a damaged file leaves the one already in memory untouched.
bool MasterDataManager::LoadI18nMaster(std::int32_t languageId) {
    const Path path = ToI18nMasterPath(languageId);
    if (!content::FileIOManager::Exists(path)) {
        return false;
    }
    try {
        const Bytes bytes = ReadFile(path);
        content::BinaryReader reader(bytes);
        auto master = std::make_shared<I18nMaster>(I18nMaster::Read(reader));
        // The file's name decides the language, whatever the table says inside.
        m_texts[languageId] = std::move(master);
        return true;
    } catch (const std::exception& error) {
        Log::Warning("The cached texts in {} are unreadable: {}", path.string(), error.what());
        return false;
    }
}

// The caller shares ownership of the table, so it stays valid even if a new reply replaces it
// meanwhile.
I18nMasterPtr MasterDataManager::GetI18nMaster(std::int32_t languageId) const {
    const auto found = m_texts.find(languageId);
    return found == m_texts.end() ? nullptr : found->second;
}

// True means that the cached table is current and need not be fetched. The language list has to be
// there first, because it supplies the version to compare with: a cached "3" against a listed "4"
// gives false, and so does a language that is not listed. In both cases the cached texts are in
// use already.
bool MasterDataManager::LoadLocalI18n(std::int32_t languageId) {
    if (!LoadI18nMaster(languageId)) {
        return false;
    }
    const LanguageMasterDataPtr language = GetLanguageMasterData(languageId);
    // An outdated table stays installed, so that its texts serve until the server's arrives.
    return language && GetI18nMaster(languageId)->Version == language->Version;
}

// Looks in the language's table, then among the built-in texts, and finally returns the key
// itself. With no table loaded, "CLOSE" in language 1 gives "Close", and an unknown "MY_KEY" gives
// "MY_KEY", so a label with plain text keeps it. An entry whose text is empty counts as found.
std::string MasterDataManager::FindText(std::string_view key, std::int32_t languageId) const {
    if (const I18nMasterPtr master = GetI18nMaster(languageId)) {
        if (const I18nMasterData* entry = FindValue(master->I18nDict, std::string(key))) {
            return entry->I18nValue;
        }
    }
    return std::string(BuiltInTexts::Find(key, languageId).value_or(key));
}

std::string MasterDataManager::I18N(std::string_view key) {
    return I18N(key, UserLanguageId());
}

std::string MasterDataManager::I18N(std::string_view key, std::int32_t languageId) {
    const Handle<MasterDataManager> store = Instance();
    // Without a store even the built-in texts are passed over and the key comes back as it is.
    return store ? store->FindText(key, languageId) : std::string(key);
}

// Looks only in the installed table of the user's language. A key that just the built-in texts
// know gives false here, although I18N finds a text for it.
bool MasterDataManager::ExistI18NKey(std::string_view key) {
    const Handle<MasterDataManager> store = Instance();
    const I18nMasterPtr master = store ? store->GetI18nMaster(UserLanguageId()) : nullptr;
    return master && master->I18nDict.contains(std::string(key));
}

}  // namespace quillora::data

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/i18n/i18n_records.h"
#include "data/master/master_records.h"
#include "data/master/replies.h"
#include "foundation/scene_singleton.h"
#include "platform/core/files.h"

namespace quillora::data {

/// The app's one store of what the server says about its content: the server's constants, cached on disk between
/// runs, the dramas, episodes and in-story products, the portal's groups, the last shop, resource and search replies,
/// the languages and their text tables. The API client fills it from replies, and every screen reads it. Nothing is
/// ever removed.
class MasterDataManager : public SceneSingleton<MasterDataManager> {
public:
    static constexpr const char* MASTER_DATA_DIRECTORY = "ms";
    static constexpr const char* MASTER_LANGUAGE_DIRECTORY = "lang";
    static constexpr const char* CONSTANTS_DATA_KEY = "constants";

    /// Values of a JSON null in the cache are absent.
    using ConstantMap = OrderedMap<std::string, std::optional<std::string>>;

    // What the store holds. The collections are there from the start, so readers never meet a missing one.
    ConstantMap& ConstantList() { return m_constants; }
    std::vector<DramaGroupDataPtr>& TopDramaList() { return m_topDramas; }
    OrderedMap<std::int32_t, DramaMasterDataPtr>& DramaList() { return m_dramas; }
    OrderedMap<std::int32_t, EpisodeMasterDataPtr>& EpisodeList() { return m_episodes; }
    /// Set by the API client, one entry for each product of its reply.
    OrderedMap<std::int32_t, LocalProductMasterDataPtr>& LocalProducts() { return m_localProducts; }

    // The last replies, set by the API client.
    std::shared_ptr<DramaResourceResponse> DramaResourceResponseData;
    std::shared_ptr<ShopProductResponse> ShopProductResponseData;
    std::shared_ptr<DramaSearchResponse> DramaSearchResponseData;

    /// The constants' cache file. Creates its folder.
    static Path ConstantsPath();

    // Replies.
    /// The portal's groups and further dramas.
    void ResponseDramaList(const MsgPack& reply);
    /// Replaces the constants unless the reply is empty, and caches a set that has a "constants_version".
    void ResponseConstantList(const MsgPack& reply);
    /// Also stores the drama's episodes.
    void SetDramaMasterData(DramaMasterDataPtr dmd);
    void SetEpisodeMasterData(EpisodeMasterDataPtr emd);
    /// Moves the drama, or a new entry for it, to the front of the group of the app's own dramas.
    void PutTopToQuillora(std::int32_t dramaId);

    // Lookups; null when nothing matches.
    /// The first stored drama of that package.
    DramaMasterDataPtr GetDramaMasterData(std::string_view packageName) const;
    DramaMasterDataPtr GetDramaMasterData(std::int32_t dramaId) const;
    EpisodeMasterDataPtr GetEpisodeMasterData(std::int32_t episodeId) const;
    EpisodeMasterDataPtr GetEpisodeMasterDataByTitle(std::string_view title) const;
    LocalProductMasterDataPtr GetLocalProduct(std::int32_t episodeId, std::string_view key) const;
    /// Whether the product exists and the user owns at least one.
    bool IsPurchasedProduct(std::int32_t episodeId, std::string_view key) const;

    // Constants. A missing key gives the default; a stored text that does not parse gives 0.
    int GetIntConstant(std::string_view key, int def) const;
    double GetDoubleConstant(std::string_view key, double def) const;
    std::string GetStringConstant(std::string_view key, std::string_view def) const;
    void LoadConstants();

    // Languages and texts.
    std::vector<LanguageMasterDataPtr>& LanguageList() { return m_languages; }
    OrderedMap<std::int32_t, I18nMasterPtr>& I18nList() { return m_texts; }
    LanguageMasterDataPtr GetLanguageMasterData(std::int32_t languageId) const;
    /// The record of the user's language.
    LanguageMasterDataPtr CurrentLanguage() const;
    /// The language to offer first: the user's, else the device's, else the first.
    LanguageMasterDataPtr GetDefaultLanguage() const;
    /// A list of language maps.
    void ResponseLanguageList(const MsgPack& value);
    /// The token reply's list of language objects. A bad element raises, and those before it stay.
    void ResponseLanguageList(const Json& langList);
    /// Builds one language's table from its "language_id", "version" and "i18n", caches it and installs it. A
    /// malformed entry raises and changes nothing.
    void ResponseI18NList(const MsgPack& value);
    static Path ToI18nMasterPath(std::int32_t languageId);
    /// Silent: a table that cannot be written is still used.
    static void SaveI18nMaster(const I18nMaster& master);
    /// Installs the cached table as that language's; false, changing nothing, when it is missing or unreadable.
    bool LoadI18nMaster(std::int32_t languageId);
    I18nMasterPtr GetI18nMaster(std::int32_t languageId) const;
    /// Installs the cached table, and answers whether it is the server's current one.
    bool LoadLocalI18n(std::int32_t languageId);

    /// The key's text in the user's language: the catalogue's, else the built-in one, else the key itself.
    static std::string I18N(std::string_view key);
    static std::string I18N(std::string_view key, std::int32_t languageId);
    /// Whether the user's language has a table that holds the key.
    static bool ExistI18NKey(std::string_view key);

    /// The user's language, 0 while none is chosen.
    static std::int32_t UserLanguageId();

protected:
    void OnCreate() override;

private:
    std::string FindText(std::string_view key, std::int32_t languageId) const;

    ConstantMap m_constants;
    std::vector<DramaGroupDataPtr> m_topDramas;
    OrderedMap<std::int32_t, DramaMasterDataPtr> m_dramas;
    OrderedMap<std::int32_t, EpisodeMasterDataPtr> m_episodes;
    OrderedMap<std::int32_t, LocalProductMasterDataPtr> m_localProducts;
    std::vector<LanguageMasterDataPtr> m_languages;
    OrderedMap<std::int32_t, I18nMasterPtr> m_texts;
};

}  // namespace quillora::data

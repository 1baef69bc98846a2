/*
 * Builds the batches that fetch the language list, fetch one text table, or select a language.
 */
#include "api/messages/language_messages.h"

#include "api/api_define.h"
#include "app/device_util.h"
#include "data/master/master_data_manager.h"

namespace quillora::api {

CallMaps LanguageListRequest::packed() const {
    return {CallMap(ApiDefine::MS_LANGUAGES, {{"app_type_id", app::DeviceUtil::GetAppType()}})};
}

CallMaps I18nMasterRequest::packed() const {
    return {CallMap(ApiDefine::MS_I18N, {{"language_id", DecimalText(LangugeId)}})};
}

CallMaps LanguageSelectRequest::packed() const {
    CallMaps maps;
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    // The manager is tested first because LoadLocalI18n is called on it. If either test fails, the
    // batch has three maps with the table first, otherwise two. Each read repeats the attempt, so
    // two reads can differ.
    if (!master || !master->LoadLocalI18n(language_id)) {
        maps.push_back(CallMap(ApiDefine::MS_I18N, {{"language_id", DecimalText(language_id)}}));
    }
    maps.push_back(CallMap(ApiDefine::US_LANGUAGE_SELECT, {{"language_id", DecimalText(language_id)}}));
    maps.push_back(CallMap(ApiDefine::US_STATUS));
    return maps;
}

}  // namespace quillora::api

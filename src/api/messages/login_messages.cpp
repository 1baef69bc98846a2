/*
 * Builds the login batch of eleven calls and hands the reply out to the stores. LoginResponse
 * walks the reply once and routes each code it knows to MasterDataManager or UserDataManager.
 * MiniGameStatusResponse picks GM_STATUS out of a reply separately and returns it as a record
 * instead of storing it.
 */
#include "api/messages/login_messages.h"

#include "api/api_define.h"
#include "api/signin/login_manager.h"
#include "app/device_util.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"

namespace quillora::api {

CallMaps LoginRequest::packed() const {
    const std::string package = app::DeviceUtil::GetPakcageName();
    std::string constantsVersion;
    // The version parameter is sent with or without a manager, which only supplies the stored
    // value.
    if (const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance()) {
        constantsVersion = master->GetStringConstant("constants_version", "");
    }
    return {
        CallMap(ApiDefine::CM_LOGIN, {{"account_id", LoginManager::GetPlatformAccountId()}}),
        CallMap(ApiDefine::DR_DETAIL, {{"package_name", package}}),
        CallMap(ApiDefine::CM_AD_URL),
        CallMap(ApiDefine::CM_CONSTANTS, {{"version", constantsVersion}}),
        CallMap(ApiDefine::US_STATUS),
        CallMap(ApiDefine::GM_STATUS),
        CallMap(ApiDefine::MS_LANGUAGES, {{"app_type_id", app::DeviceUtil::GetAppType()}}),
        CallMap(ApiDefine::SH_PRODUCT_LIST),
        CallMap(ApiDefine::SH_EXCHANGE_LIST),
        CallMap(ApiDefine::CM_INVITE, {{"package_name", package}}),
        CallMap(ApiDefine::CM_VIDEO_BONUS),
    };
}

void LoginResponse::Unpack(const MsgPack& reply) {
    // Both managers must exist by this point; packed() can do without the master data, but this
    // cannot.
    auto& master = *data::MasterDataManager::Instance();
    auto& user = *data::UserDataManager::Instance();
    // A code without a branch has no effect here, as with SH_PRODUCT_LIST and SH_EXCHANGE_LIST, so
    // a call added to the batch needs a branch or a reader of its own. Stores change as their
    // entries are reached: if a later entry raises, the earlier ones stay applied.
    data::ForEachMember(reply, [&](const std::string& code, const MsgPack& value) {
        if (code == ApiDefine::CM_LOGIN) {
            user.ResponseLoginBonus(value);
        } else if (code == ApiDefine::CM_AD_URL) {
            user.ResponseAdURL(value);
        } else if (code == ApiDefine::DR_LIST) {
            master.ResponseDramaList(value);
        } else if (code == ApiDefine::US_STATUS) {
            user.ResponseUserStatusRequest(value);
        } else if (code == ApiDefine::MS_LANGUAGES) {
            master.ResponseLanguageList(value);
        } else if (code == ApiDefine::DR_DETAIL) {
            master.SetDramaMasterData(data::DramaMasterData::Unpack(value));
        } else if (code == ApiDefine::CM_INVITE) {
            user.ResponseInviteData(value);
        } else if (code == ApiDefine::CM_CONSTANTS) {
            master.ResponseConstantList(value);
        } else if (code == ApiDefine::CM_VIDEO_BONUS) {
            user.ResponseVideoBonus(value);
        }
    });
}

std::shared_ptr<data::UserMinigameStatus> MiniGameStatusResponse::Unpack(const MsgPack& reply) {
    const MsgPack* status = FindEntry(reply, ApiDefine::GM_STATUS);
    return status ? data::UserMinigameStatus::Unpack(*status) : nullptr;
}

}  // namespace quillora::api

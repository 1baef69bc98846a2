/*
 * Keeps the user's state in memory and moves it between the server's replies, the user files and
 * the screen. OnCreate loads the files first, because the language in the status file decides
 * which texts are loaded. Afterwards the Response methods overwrite parts of that state, and the
 * announcements and time queries work on what they left. A bonus stays stored from its reply until
 * an announcement turns its rubies into a dialog. The ticket countdown shares the status with the
 * replies and reads it anew at each look, so it must not hold on to a copy.
 */
#include "data/user/user_data_manager.h"

#include "api/api_manager.h"
#include "data/master/master_data_manager.h"
#include "engine/state/scene_state.h"
#include "episode/game_manager.h"
#include "foundation/time_util.h"
#include "gameui/game_ui_manager.h"
#include "platform/core/text.h"
#include "platform/device/local_notifications.h"
#include "platform/scene/component_type.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::data {
namespace {

/// The ids of the app's local notifications.
struct NotificationsDefine {
    // Cancel and Schedule have to be given the same id, since that is how a pending reminder is
    // found and replaced.
    static constexpr int TK_FREE = 10001;
    static constexpr int REMIND_A_WEEK = 10002;
};

// In seconds, 604800; ScheduleNotification turns it into 604800000 milliseconds.
constexpr std::int64_t REMINDER_DELAY_SECONDS = 7 * 24 * 60 * 60;
constexpr double COUNTDOWN_POLL_SECONDS = 0.5;
constexpr std::int64_t MILLISECONDS = 1000;

// Whole seconds, with the fraction cut off, so that it can be subtracted from the server's time
// stamps.
std::int64_t Now() {
    return static_cast<std::int64_t>(TimeUtil::SecondsSinceEpoch());
}

// Takes the delay in seconds, while the notification wants milliseconds; the product is formed in
// 64 bits.
void ScheduleNotification(int id, std::string title, std::string message, std::int64_t delaySeconds) {
    Shared<LocalNotifications>().Schedule(
        {.id = id, .delayMs = delaySeconds * MILLISECONDS, .title = std::move(title), .message = std::move(message)});
}

/// A bonus map's "bonus" member: its keys that are present replace the old values, and the others stay.
void ReadBonus(const MsgPack& value, UserDataManager::BonusAsset& bonus) {
    const MsgPack* map = value.Find("bonus");
    if (!map || !map->IsMap()) {
        return;
    }
    // The amounts are set, not added: {ruby 5} read over a waiting {ruby 2, ticket 1} gives {ruby
    // 5, ticket 1}.
    if (const MsgPack* ticket = map->Find("ticket")) {
        bonus.ticket = ticket->AsInt32();
    }
    if (const MsgPack* ruby = map->Find("ruby")) {
        bonus.ruby = ruby->AsInt32();
    }
}

constexpr const char* LOGIN_BONUS_TITLE = "LOGIN_BONUS_TITLE";

}  // namespace

REGISTER_COMPONENT(UserDataManager, Component);

void UserDataManager::OnCreate() {
    // A second instance has to leave before it reads files or touches the notifications, which
    // belong to the first.
    if (RemoveIfDuplicate()) {
        return;
    }
    LoadUserStatusData();
    LoadUserLocalData();
    LoadAnalyticsData();

    // The store of texts may not have started yet; its tables are there from the first read.
    if (const Handle<MasterDataManager> master = MasterDataManager::Instance()) {
        // Needs the status loaded above, as the language id comes from there.
        master->LoadI18nMaster(UserStatus().LanguageId);
    }
    LocalNotifications& notifications = Shared<LocalNotifications>();
    // Each start withdraws the old reminder and sets a new one seven days ahead, so it appears
    // after a week without a start. The cancelling does not depend on the texts; the scheduling
    // needs both of them.
    notifications.Cancel(NotificationsDefine::REMIND_A_WEEK);
    if (MasterDataManager::ExistI18NKey("REMIND_USER_IN_A_WEEK_TITLE") &&
        MasterDataManager::ExistI18NKey("REMIND_USER_IN_A_WEEK")) {
        ScheduleNotification(NotificationsDefine::REMIND_A_WEEK, MasterDataManager::I18N("REMIND_USER_IN_A_WEEK_TITLE"),
                             MasterDataManager::I18N("REMIND_USER_IN_A_WEEK"), REMINDER_DELAY_SECONDS);
    }
}

// Creates an empty status on first use, so callers need no null check. The reference is good until
// the next status reply swaps the object.
UserStatusData& UserDataManager::UserStatus() {
    if (!m_status) {
        m_status = std::make_shared<UserStatusData>();
    }
    return *m_status;
}

// Also fills in for a reply without a mini-game entry, which leaves the pointer null: the next
// read then gets a record of defaults.
UserMinigameStatus& UserDataManager::MiniGameStatus() {
    if (!m_miniGameStatus) {
        m_miniGameStatus = std::make_shared<UserMinigameStatus>();
    }
    return *m_miniGameStatus;
}

// Looks the product up without inserting, so asking for one that is not owned adds no entry with a
// count of 0.
std::int32_t UserDataManager::GetLocalProductNum(const LocalProductMasterData* product) const {
    if (!product) {
        return 0;
    }
    const auto found = m_localProducts.find(product->ID);
    return found == m_localProducts.end() ? 0 : found->second;
}

void UserDataManager::ResponseUserStatusRequest(const MsgPack& value) {
    // Has to be read before the status is replaced, or there would be nothing to compare with.
    // Going from 120 to 150 points gives a gain of 30; an equal or lower number shows no message.
    const std::int32_t oldPoint = UserStatus().Point;
    m_status = UserStatusData::Unpack(value);
    // Widened before subtracting, so that two distant 32-bit values cannot overflow.
    const std::int64_t gained = static_cast<std::int64_t>(m_status->Point) - oldPoint;
    const Handle<ui::GlobalSceneManager> scenes = ui::GlobalSceneManager::Instance();
    // Inside the mini-game scene the gain is not announced here, but the new status is still
    // stored and saved.
    const bool inMinigame = scenes && scenes->IsCurrentScene(ui::SceneName::MINI_GAMES_SCENE);
    if (gained > 0 && !inMinigame && MasterDataManager::ExistI18NKey("POINT_GET_COMPLETE")) {
        ui::GlobalSceneManager::ShowMessageModal(
            Substitute(MasterDataManager::I18N("POINT_GET_COMPLETE"), gained), "", [] {}, {}, true);
    }
    SaveUserStatusData();
}

void UserDataManager::ResponseLoginBonus(const MsgPack& value) {
    ReadBonus(value, loginBonus);
}

void UserDataManager::ResponseEpisodeBonus(const MsgPack& value) {
    ReadBonus(value, episodeBonus);
}

void UserDataManager::ResponseVideoBonus(const MsgPack& value) {
    // Both values are reset first, so a reply that is not a map, or lacks a key, leaves no bonus
    // and the default network instead of the previous ones.
    videoBonus = 0;
    videoAdNetwork = "engineads";
    if (!value.IsMap()) {
        return;
    }
    if (const MsgPack* bonus = value.Find("bonus")) {
        videoBonus = bonus->AsInt32();
    }
    // The network travels under this key.
    if (const MsgPack* network = value.Find("deeplink")) {
        videoAdNetwork = network->AsString();
    }
}

void UserDataManager::ResponseEpisodeSchedule(const MsgPack& reply) {
    // Without a schedule entry the story counts as available, unlike in a fresh StoryStatus, where
    // available is false. Keys absent from the entry keep these values too.
    storyStatus = {.ruby = 0, .day = 0, .available = true, .nextTimestamp = 0};
    reply.AsMap();
    const MsgPack* schedule = reply.Find("040002");
    if (!schedule) {
        return;
    }
    ForEachMember(*schedule, [this](const std::string& key, const MsgPack& member) {
        if (key == "available") {
            storyStatus.available = member.AsBool();
        } else if (key == "ruby") {
            storyStatus.ruby = member.AsInt32();
        } else if (key == "day") {
            storyStatus.day = member.AsInt32();
        } else if (key == "next_ts") {
            storyStatus.nextTimestamp = member.AsInt32();
        }
    });
}

void UserDataManager::ResponseMiniGameStatus(const MsgPack& reply) {
    const MsgPack* status = reply.Find("013003");
    // The old record is dropped even when the entry is absent; MiniGameStatus() then makes a
    // default one.
    m_miniGameStatus = status ? UserMinigameStatus::Unpack(*status) : nullptr;
}

void UserDataManager::ResponseAdURL(const MsgPack& reply) {
    if (!reply.IsMap()) {
        return;
    }
    // A reply that is a map empties the list even if it has no "dramas", while any other reply
    // leaves the earlier ads in place.
    adDataList.clear();
    ForEachMember(reply, [this](const std::string& key, const MsgPack& dramas) {
        if (key != "dramas") {
            return;
        }
        for (const MsgPack& item : dramas.AsArray()) {
            auto ad = std::make_shared<AdData>();
            ForEachMember(item, [&ad](const std::string& name, const MsgPack& member) {
                if (name == "image") {
                    ad->Image = member.AsString();
                } else if (name == "package_name") {
                    ad->PackageName = member.AsString();
                } else if (name == "url") {
                    ad->Url = member.AsString();
                } else if (name == "at") {
                    for (const MsgPack& at : member.AsArray()) {
                        ad->AtList.push_back(at.AsString());
                    }
                } else if (name == "weight") {
                    ad->Weight = member.AsInt32();
                }
            });
            // Moved only after all members are read, because the inner reader fills the ad through
            // a reference.
            adDataList.push_back(std::move(ad));
        }
    });
}

void UserDataManager::ResponseInviteData(const MsgPack& reply) {
    inviteData = nullptr;
    if (!reply.IsMap()) {
        return;
    }
    auto invite = std::make_shared<data::InviteData>();
    inviteData = invite;
    // Tells an invitation from a map with no known key. For {"other": 1} it stays false and the
    // invitation is dropped again, so ExistInviteData() answers false.
    bool found = false;
    ForEachMember(reply, [&](const std::string& key, const MsgPack& member) {
        if (key == "title") {
            invite->Title = member.AsString();
        } else if (key == "message") {
            invite->Text = member.AsString();
        } else if (key == "action_text") {
            invite->ActionText = member.AsString();
        } else if (key == "deeplink") {
            invite->DeepLink = member.AsString();
        } else if (key == "referrer") {
            // Made present before the type is checked: a "referrer" that is not a map counts as
            // named, with no entries.
            invite->Referrer.emplace();
            if (member.IsMap()) {
                for (const auto& [name, text] : member.AsMap()) {
                    invite->Referrer->insert_or_assign(name, text.AsString());
                }
            }
        } else {
            // Leaves before found is set, so unknown keys do not make an invitation.
            return;
        }
        found = true;
    });
    if (!found) {
        inviteData = nullptr;
    }
}

// True for tickets alone as well. AnnounceLoginBonus then just runs its callback and keeps the
// bonus, so do not repeat the announcement until this turns false.
bool UserDataManager::HasLoginBonus() const {
    return loginBonus.ticket > 0 || loginBonus.ruby > 0;
}

bool UserDataManager::HasEpisodeBonus() const {
    return episodeBonus.ticket > 0 || episodeBonus.ruby > 0;
}

// Decides who runs the callback. With no rubies it is run here and null is returned, so the caller
// must simply stop; otherwise it travels in the parameters as "cbOk" and the dialog runs it.
std::optional<ui::Params> UserDataManager::PrizeParams(BonusAsset& bonus, const BonusTexts& texts, Action cb) {
    if (bonus.ruby <= 0) {
        // Tickets are never announced, and the bonus waits.
        CallIfSet(cb);
        return std::nullopt;
    }
    // One ruby has a text of its own; for 5 rubies the number is put into the plural text.
    const std::string message = bonus.ruby == 1 ? MasterDataManager::I18N(texts.oneRuby)
                                                : Substitute(MasterDataManager::I18N(texts.rubies), bonus.ruby);
    ui::Params params{{"cbOk", std::move(cb)}, {"title", MasterDataManager::I18N(texts.title)}, {"message", message}};
    // Cleared only after the message has been built from it. The tickets go with the rubies, so a
    // later call finds nothing to announce.
    bonus = {};
    return params;
}

void UserDataManager::AnnounceLoginBonus(Action cb) {
    // The callback is passed as a copy, since it is needed again below if no dialog opens.
    const std::optional<ui::Params> params =
        PrizeParams(loginBonus, {LOGIN_BONUS_TITLE, "LOGIN_BONUS_RUBY_MESSAGE", "LOGIN_BONUS_RUBIES_MESSAGE"}, cb);
    if (!params) {
        return;
    }
    const Handle<ui::UIManager> lobby = ui::UIManager::Instance();
    if (!lobby || !lobby->ShowModal(ui::ModalName::MODAL_RUBY_PRIZE(), *params, {}, true)) {
        // Without its dialog the flow that waits for the confirmation goes on at once.
        Log::Warning("The login bonus could not be shown");
        CallIfSet(cb);
    }
}

void UserDataManager::AnnounceEpisodeBonus(Action cb) {
    const std::optional<ui::Params> params =
        PrizeParams(episodeBonus,
                    {"CHAPTER_COMPLETE_BONUS_TITLE", "CHAPTER_COMPLETE_BONUS_RUBY_MESSAGE",
                     "CHAPTER_COMPLETE_BONUS_RUBIES_MESSAGE"},
                    cb);
    if (!params) {
        return;
    }
    // The chapter ends in the story, whose own host shows the prize; elsewhere wherever dialogs go.
    const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance();
    const Handle<ui::KSUIBase> shown =
        story ? story->ShowModal(ui::ModalName::MODAL_RUBY_PRIZE(), *params, {}, true)
              : ui::GlobalSceneManager::ShowModal(ui::ModalName::MODAL_RUBY_PRIZE(), *params, {}, true);
    if (!shown) {
        Log::Warning("The chapter bonus could not be shown");
        CallIfSet(cb);
    }
}

void UserDataManager::SetCharacterName(const std::string& newName) {
    // The settings are changed and saved first, so the name is kept even when no game is running
    // and the method ends early.
    UserLocal().DefaultName = newName;
    SaveUserLocalData();
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    if (!game) {
        return;
    }
    if (game->LoadedDramaSaveData) {
        // The loaded save carries its own copy of the name and must have it before the save is
        // written and the stage is rebuilt.
        game->LoadedDramaSaveData->NickName = newName;
        game->LoadedDramaSaveData->SetDirty(true);
        episode::SaveFiles::WriteData(*game->LoadedDramaSaveData);
    }
    game->UpdateRemoteUserData();
    // The lines on the stage were written with the old name.
    if (const Handle<engine::CommandEngine> engine = game->Engine()) {
        engine::SceneStateManager::ReapplyState(engine);
    }
}

// Only sets the mark and writes nothing; without a loaded drama it does nothing.
void UserDataManager::SetEpisodeSaveDirty(bool isDirty) {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    if (game && game->LoadedDramaSaveData) {
        game->LoadedDramaSaveData->SetDirty(isDirty);
    }
}

void UserDataManager::ActivateAllTimer() {
    StartTicketCountdown();
}

void UserDataManager::ActivateTicketRefillTimer() {
    StartTicketCountdown();
}

void UserDataManager::StartTicketCountdown() {
    // Every sign-in starts the countdown, and a language change signs in again: two countdowns of one ticket would
    // each ask for it.
    m_ticketCountdown.Stop();
    m_ticketCountdown = StartRoutine(GiftTicketCountDownTimer());
}

// A time stamp of 0 means that no refill is pending. One in the past still counts as refilling.
bool UserDataManager::IsRefillingTicket() {
    return UserStatus().NextTicketTimeStamp > 0;
}

std::int64_t UserDataManager::GetTimeTillRefillTicekt() {
    return static_cast<std::int64_t>(UserStatus().NextTicketTimeStamp) - Now();
}

std::int64_t UserDataManager::GetTimeTillVideoBonus() {
    return static_cast<std::int64_t>(UserStatus().NextVideoBonusTimeStamp) - Now();
}

// Waits for the time stamp in the status, then asks for the ticket and emits the signal. With a
// stamp 60 seconds ahead it looks about 120 times, half a second apart. If no refill is pending at
// the start, it ends without a request.
Routine UserDataManager::GiftTicketCountDownTimer() {
    if (!IsRefillingTicket()) {
        co_return;
    }
    LocalNotifications& notifications = Shared<LocalNotifications>();
    notifications.Cancel(NotificationsDefine::TK_FREE);
    // A time that has passed already is handed on as it is.
    ScheduleNotification(NotificationsDefine::TK_FREE, MasterDataManager::I18N("TICKET_REFILL_TITLE"),
                         MasterDataManager::I18N("TICKET_REFILL_MESSAGE"), GetTimeTillRefillTicekt());
    // The status may change meanwhile: a new time stamp moves the end, and 0 ends the wait at the next look.
    while (GetTimeTillRefillTicekt() > 0) {
        co_await RealSeconds(COUNTDOWN_POLL_SECONDS);
    }
    if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
        api->RequestTicketRefill();
    }
    // Emitted even when there is no API client to send the request.
    onTicketRefillDue.Emit();
}

}  // namespace quillora::data

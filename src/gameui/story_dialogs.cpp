// The story log and the two input dialogs of the interface manager.

#include <set>

#include "data/master/constants.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "engine/command_thread.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "foundation/text/string_util.h"
#include "gameui/game_ui_manager.h"
#include "gameui/text/game_text_ui.h"
#include "platform/widgets/text.h"
#include "ui/dialogs/modal_input.h"
#include "ui/dialogs/modal_scrolled_text.h"
#include "ui/templates/template_paths.h"

namespace quillora::gameui {
namespace {

using data::MasterDataManager;
using ui::ModalName;

constexpr std::string_view ENTRY_GAP = "\n\n";
// Used without master data, and handed to the lookup as its fallback.
constexpr int DEFAULT_MAX_NAME_SIZE = 10;

int MaxNameSize() {
    const Handle<MasterDataManager> master = MasterDataManager::Instance();
    return master ? master->GetIntConstant("max_name_size", DEFAULT_MAX_NAME_SIZE) : DEFAULT_MAX_NAME_SIZE;
}

}  // namespace

// Builds the log from the game's history and the line on screen, then opens it in the scrolling
// dialog. Without a game manager or a history, the log holds at most the line on screen.
void GameUIManager::ShowStoryLog() {
    std::vector<std::string> lines;
    std::set<std::string> seen;
    // Every resume appends the lines once more, so a line is kept only where it first came.
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    std::optional<std::vector<std::string>> history = game ? game->GetHistoryLog() : std::nullopt;
    for (std::string& line : history.value_or(std::vector<std::string>{})) {
        // A history of A, B, A, B, C gives A, B, C, because the insertion reports false for a line
        // already there. The set takes its own copy before the line is moved out, so it can still
        // be searched further down.
        if (seen.insert(line).second) {
            lines.push_back(std::move(line));
        }
    }
    // The line on screen ends the log in the form of every other entry, its speaker included, and one blank line
    // parts each entry from the next. Under a choice it has been read already, and so stands in the log once.
    if (const std::string shown = GameText ? GameText->DisplayedText() : ""; !shown.empty()) {
        // StoryLogLine has to give the same form as the entries of the history, or the search
        // below would not recognise a line that is already there.
        std::string current = episode::GameManager::StoryLogLine(GameText->DisplayedSpeaker(), shown);
        if (!seen.contains(current)) {
            lines.push_back(std::move(current));
        }
    }
    const std::string log = Join(lines, ENTRY_GAP);
    const Handle<ui::ModalScrolledText> modal =
        ShowModal<ui::ModalScrolledText>(ModalName::MODAL_SCROLLED_TEXT(), {}, {}, true);
    // The text is set before OpenAtEnd below, so that the end it goes to is that of the full log.
    if (const Handle<Text> content = modal ? Child<Text>(modal->Owner(), "Content") : nullptr) {
        content->SetText(log);
    }
    // The newest line is the one that the player wants to read back.
    if (modal) {
        modal->OpenAtEnd();
    }
}

// Asks for the character's name and ends when the dialog has gone. The member waitForName is both
// the guard against a second dialog and the flag the routine waits on, so each way out after
// setting it must clear it.
Routine GameUIManager::OpenInputNickName(bool allowHide) {
    // The routine goes on over many frames and the manager may be destroyed meanwhile, so the wait
    // and the dialog's callback test this handle before they touch a member.
    const Handle<GameUIManager> self(*this);
    // A call while the dialog is open ends after one frame. It does not wait for the name that the
    // first call asked for.
    if (waitForName) {
        co_await NextFrame();
        co_return;
    }
    waitForName = true;
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    // The suggested name is the first that is not empty: the one in the game, then the default in
    // the user's data, then a translated one that goes by the drama's Sex. Without a game or its
    // loaded data that last one is the female name.
    std::string defaultValue = game ? game->InGameName() : "";
    if (defaultValue.empty()) {
        const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
        defaultValue = user ? user->UserLocal().DefaultName : "";
    }
    if (defaultValue.empty()) {
        const bool male = game && game->LoadedDramaData && game->LoadedDramaData->Sex == data::Constants::SEX_MALE;
        defaultValue = MasterDataManager::I18N(male ? "DEFAULT_MALE_NAME" : "DEFAULT_FEMALE_NAME");
    }
    const ui::Params params{
        {"allowHide", allowHide},
        {"title", MasterDataManager::I18N("SETTING_NAME")},
        {"message", MasterDataManager::I18N("INPUT_NAME")},
        {"placeholder", MasterDataManager::I18N("NAME")},
        {"cbOk", ui::TextCallback([](const std::string& name) {
             // Only stores the name. The routine is released by the callback passed to ShowModal.
             if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
                 user->SetCharacterName(name);
             }
         })},
        {"defaultValue", defaultValue},
        {"validateFunc", ui::TextPredicate([max = MaxNameSize()](const std::string& text) {
             return StringUtil::NickNameValidae(text, max);
         })},
    };
    const Handle<ui::ModalInput> dialog =
        ShowModal<ui::ModalInput>(ModalName::MODAL_INPUT(), params, [self](const ui::Params&) {
            if (self) {
                self->waitForName = false;
            }
        });
    if (!dialog) {
        // No dialog means no callback to clear the flag, and a flag left set would turn away each
        // later request.
        waitForName = false;
        co_return;
    }
    while (self && self->waitForName) {
        co_await NextFrame();
    }
}

// Asks for a command id and resumes the game there. It waits like OpenInputNickName, but on a flag
// of its own, so it neither blocks that dialog nor is blocked by it.
Routine GameUIManager::OpenInputJumpCommand() {
    const Handle<GameUIManager> self(*this);
    // Shared with the dialog's callback, which may run after this routine has been destroyed.
    auto waiting = std::make_shared<bool>(true);
    const ui::Params params{
        {"message", "Please input command id"},
        {"placeholder", "COMMAND ID"},
        {"cbOk", ui::TextCallback([](const std::string& text) {
             // The text is parsed again because the callback gets it as typed; text that is not a
             // number is ignored.
             if (const std::optional<int> id = ParseInt(text)) {
                 if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
                     game->ResumeGame(*id);
                 }
             }
         })},
        {"defaultValue", "1"},
        {"validateFunc", ui::TextPredicate([](const std::string& text) {
             const Handle<episode::GameManager> game = episode::GameManager::Instance();
             const Handle<engine::CommandThread> thread = game ? game->ActiveThread() : nullptr;
             const std::optional<int> id = ParseInt(text);
             // Valid ids are positions in the running thread's commands: with 120 of them, 0 to
             // 119 pass and 120 does not. Without a running thread no id is valid.
             return thread && id && *id >= 0 && *id < thread->Commands().Count();
         })},
    };
    const Handle<ui::ModalInput> dialog =
        ShowModal<ui::ModalInput>(ModalName::MODAL_INPUT(), params, [waiting](const ui::Params&) { *waiting = false; });
    if (!dialog) {
        co_return;
    }
    // The flag lives outside the manager, so the handle is tested too; otherwise the wait could go
    // on after the manager is gone.
    while (self && *waiting) {
        co_await NextFrame();
    }
}

}  // namespace quillora::gameui

/*
 * Gives every script command two written forms, a JSON map of its fields and a one-line text, and
 * lets conditions and choices step into their bodies. Commands link to one another by plain
 * pointers, and the JSON writes a linked command out in full instead of giving its id, so the end
 * of a block appears again under each branch that points to it. This nesting ends because the end
 * commands hold no links of their own. Script gathers the commands' JSON into one list and
 * resolves labels through stored ids.
 */
#include "engine/script/commands.h"

#include "engine/command_engine.h"
#include "platform/core/text.h"

namespace quillora::engine {
namespace {

Json ArgsJson(const std::vector<std::string>& args) {
    Json list = Json::Array();
    for (const std::string& arg : args) {
        list.Add(arg);
    }
    return list;
}

// Expands the linked command in place; a null link becomes a default Json value, so the field is
// still present. Any new link from an end command back to its block would make this recursion
// endless.
Json Reference(const Command* command) {
    return command ? command->ToJson() : Json();
}

}  // namespace

// Ends with a space so that callers can append directly: id 7 gives "ID : 7 ".
std::string Command::Prefix() const {
    return fmt::format("ID : {} ", Id);
}

Json ContentCommand::ToJson() const {
    return Json::Map({{"Id", Id}, {"NickName", NickName}, {"Text", Text}});
}

// An empty NickName shows as NARRATOR here only, while the JSON keeps it empty. Id 3 with the text
// Hello gives "ID : 3 NARRATOR:Hello".
std::string ContentCommand::ToString() const {
    return Prefix() + (NickName.empty() ? "NARRATOR:" : NickName + ":") + Text;
}

Json CharacterCommand::ToJson() const {
    return Json::Map({{"Id", Id}, {"Name", Name}, {"FuncName", FuncName}, {"Args", ArgsJson(Args)}});
}

// Arguments are joined without quotes, so one argument "a,b" looks the same as two, "a" and "b".
// The JSON list keeps them apart.
std::string CharacterCommand::ToString() const {
    return Prefix() + "@" + Name + " " + FuncName + "(" + Join(Args, ",") + ")";
}

Json FuncCommand::ToJson() const {
    return Json::Map({{"Id", Id}, {"Name", Name}, {"Args", ArgsJson(Args)}});
}

std::string FuncCommand::ToString() const {
    return Prefix() + Name + "(" + Join(Args, ",") + ")";
}

Json WaitCommand::ToJson() const {
    return Json::Map({{"Id", Id}, {"Time", Time}, {"WaitForInput", WaitForInput}});
}

std::string WaitCommand::ToString() const {
    return Prefix() + "WAIT " + FormatNumber(Time) + (WaitForInput ? " (WAIT FOR INPUT)" : "");
}

Json SetExpressionCommand::ToJson() const {
    return Json::Map({{"Id", Id}, {"Expression", Expression}});
}

std::string SetExpressionCommand::ToString() const {
    return Prefix() + "SET EXPRESSION : " + Expression + " ";
}

Json PurchaseCommand::ToJson() const {
    return Json::Map({{"Id", Id}, {"Time", Time}, {"key", key}});
}

std::string PurchaseCommand::ToString() const {
    return Prefix() + "PURCHASE " + key;
}

Json JumpLabelCommand::ToJson() const {
    return Json::Map({{"Id", Id}, {"Label", Label}});
}

std::string JumpLabelCommand::ToString() const {
    // The label stands where the other commands show their id.
    return "ID : " + Label + " JUMP LABEL";
}

Json JumpToCommand::ToJson() const {
    return Json::Map({{"Id", Id}, {"Label", Label}});
}

std::string JumpToCommand::ToString() const {
    return "ID : " + Label + " JUMP TO";
}

Json JumpToChapter::ToJson() const {
    return Json::Map({{"Id", Id}, {"EpisodeName", EpisodeName}, {"ChapterName", ChapterName}});
}

std::string JumpToChapter::ToString() const {
    return "JUMP TO EPISODE: " + EpisodeName + " CHAPTER: " + ChapterName;
}

Json JumpToEpisodeEnd::ToJson() const {
    return Json::Map({{"Id", Id}});
}

std::string JumpToEpisodeEnd::ToString() const {
    return "JUMP TO EPISODE END";
}

Json ConditionEndCommand::ToJson() const {
    return Json::Map({{"Id", Id}, {"Clear", Clear}});
}

std::string ConditionEndCommand::ToString() const {
    return Prefix() + "CONDITION END" + (Clear ? "(CLEAR)" : "");
}

Json ConditionCommand::ToJson() const {
    return Json::Map({{"Id", Id}, {"Expression", Expression}, {"conditionEnd", Reference(conditionEnd)}});
}

// An absent expression prints like an empty one.
std::string ConditionCommand::ToString() const {
    return Prefix() + "CONDITION : " + Expression.value_or("") + " ";
}

// Enters the branch by id arithmetic: condition 12 continues at command 13. The first command of
// the body must therefore be numbered directly after its condition. Without a current play nothing
// happens.
void ConditionCommand::Execute(CommandEngine& engine) const {
    if (StoryPlay* play = engine.Play()) {
        play->JumpCommand(Id + 1);
    }
}

// The shared end is written once for the block and once more inside each condition, so a block
// with two linked branches holds it three times.
Json ConditionStartCommand::ToJson() const {
    Json list = Json::Array();
    for (const ConditionCommand* condition : conditions) {
        list.Add(condition->ToJson());
    }
    return Json::Map({{"Id", Id}, {"conditions", std::move(list)}, {"conditionEnd", Reference(conditionEnd)}});
}

std::string ConditionStartCommand::ToString() const {
    return Prefix() + "CONDITION START";
}

Json ChoiceEndCommand::ToJson() const {
    return Json::Map({{"Id", Id}, {"Clear", Clear}});
}

std::string ChoiceEndCommand::ToString() const {
    return Prefix() + "CHOICE END" + (Clear ? "(CLEAR)" : "");
}

Json ChoiceCommand::ToJson() const {
    return Json::Map(
        {{"Id", Id}, {"Text", Text}, {"Key", Key}, {"Condition", Condition}, {"choiceEnd", Reference(choiceEnd)}});
}

std::string ChoiceCommand::ToString() const {
    return Prefix() + "CHOICE : " + Text + " KEY : " + Key.value_or("") + " CONDITION : " + Condition.value_or("");
}

// The same step as for a condition: picking option 20 goes on at 21, so the option's body has to
// start at the next id.
void ChoiceCommand::Execute(CommandEngine& engine) const {
    if (StoryPlay* play = engine.Play()) {
        play->JumpCommand(Id + 1);
    }
}

Json ChoiceStartCommand::ToJson() const {
    Json list = Json::Array();
    for (const ChoiceCommand* choice : choices) {
        list.Add(choice->ToJson());
    }
    return Json::Map({{"Id", Id},
                      {"choices", std::move(list)},
                      {"useObjects", useObjects},
                      {"looped", looped},
                      {"choiceEnd", Reference(choiceEnd)}});
}

std::string ChoiceStartCommand::ToString() const {
    return Prefix() + "CHOICE START";
}

// Writes out the whole choice block, options included, for each restart, so restarts in a large
// block lengthen the output quickly.
Json ChoiceRestartCommand::ToJson() const {
    return Json::Map({{"Id", Id}, {"choiceStart", Reference(choiceStart)}});
}

std::string ChoiceRestartCommand::ToString() const {
    return Prefix() + "CHOICE RESTART";
}

Json ClearCommand::ToJson() const {
    return Json::Map({{"Id", Id}});
}

std::string ClearCommand::ToString() const {
    return Prefix() + "CLEAR";
}

// The map holds ids, not pointers, and Get turns the id into a command. The static_cast checks
// nothing, so every id put into m_labels must belong to a JumpLabelCommand.
const JumpLabelCommand* Script::FindLabel(std::string_view label) const {
    const auto found = m_labels.find(std::string(label));
    return found == m_labels.end() ? nullptr : static_cast<const JumpLabelCommand*>(Get(found->second));
}

std::string Script::ToJson() const {
    Json list = Json::Array();
    for (const auto& command : m_commands) {
        // The class name wraps the fields as a single key, because the fields alone do not tell
        // the type; the list keeps script order.
        list.Add(Json::Map({{std::string(command->ClassName()), command->ToJson()}}));
    }
    return list.ToJson();
}

}  // namespace quillora::engine

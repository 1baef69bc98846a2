#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/codec/json.h"

namespace quillora::engine {

class CommandEngine;
class ConditionCommand;
class ConditionEndCommand;
class ChoiceCommand;
class ChoiceEndCommand;
class ChoiceStartCommand;

/// The arguments of a call, as the script gives them.
using Args = std::span<const std::string>;

/// The exact class of a command, for the interpreter's dispatch.
enum class CommandKind {
    CONTENT,
    CHARACTER,
    FUNC,
    WAIT,
    SET_EXPRESSION,
    PURCHASE,
    JUMP_LABEL,
    JUMP_TO,
    JUMP_TO_CHAPTER,
    JUMP_TO_EPISODE_END,
    CONDITION_START,
    CONDITION,
    CONDITION_END,
    CHOICE_START,
    CHOICE,
    CHOICE_END,
    CHOICE_RESTART,
    CLEAR,
};

/// One numbered step of a chapter script. Saves hold these numbers, so the parser must never renumber a script.
class Command {
public:
    virtual ~Command() = default;

    virtual CommandKind Kind() const = 0;
    /// The name under which the developer tools list the command.
    virtual std::string_view ClassName() const = 0;
    /// The command's fields, by name.
    virtual Json ToJson() const = 0;
    /// One line for the developer tools' command list.
    virtual std::string ToString() const = 0;
    virtual void Execute(CommandEngine& /*engine*/) const {}
    /// Whether the command has done its waiting; no command waits on its own.
    virtual bool Wait(CommandEngine& /*engine*/) const { return true; }

    /// The 1-based position in the script.
    int Id = 0;

protected:
    /// "ID : <Id> ", the start of most text forms.
    std::string Prefix() const;
};

/// A line of dialogue or narration.
class ContentCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::CONTENT; }
    std::string_view ClassName() const override { return "ContentCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    /// Empty for narration.
    std::string NickName;
    std::string Text;
};

/// An "@name function(args)" line.
class CharacterCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::CHARACTER; }
    std::string_view ClassName() const override { return "CharacterCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    std::string Name;
    std::string FuncName;
    std::vector<std::string> Args;
};

/// Any call that the parser does not know itself; the stage modules read it.
class FuncCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::FUNC; }
    std::string_view ClassName() const override { return "FuncCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    std::string Name;
    std::vector<std::string> Args;
};

class WaitCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::WAIT; }
    std::string_view ClassName() const override { return "WaitCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    float Time = 0.0f;
    bool WaitForInput = false;
};

class SetExpressionCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::SET_EXPRESSION; }
    std::string_view ClassName() const override { return "SetExpressionCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    std::string Expression;
};

class PurchaseCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::PURCHASE; }
    std::string_view ClassName() const override { return "PurchaseCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    float Time = 0.0f;
    std::string key;
};

class JumpLabelCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::JUMP_LABEL; }
    std::string_view ClassName() const override { return "JumpLabelCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    std::string Label;
};

class JumpToCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::JUMP_TO; }
    std::string_view ClassName() const override { return "JumpToCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    std::string Label;
};

class JumpToChapter final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::JUMP_TO_CHAPTER; }
    std::string_view ClassName() const override { return "JumpToChapter"; }
    Json ToJson() const override;
    std::string ToString() const override;

    std::string EpisodeName;
    std::string ChapterName;
};

class JumpToEpisodeEnd final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::JUMP_TO_EPISODE_END; }
    std::string_view ClassName() const override { return "JumpToEpisodeEnd"; }
    Json ToJson() const override;
    std::string ToString() const override;
};

class ConditionEndCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::CONDITION_END; }
    std::string_view ClassName() const override { return "ConditionEndCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    bool Clear = true;
};

/// The head of one branch of an if/else block.
class ConditionCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::CONDITION; }
    std::string_view ClassName() const override { return "ConditionCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;
    void Execute(CommandEngine& engine) const override;

    /// Absent makes the branch never true.
    std::optional<std::string> Expression;
    const ConditionEndCommand* conditionEnd = nullptr;
};

class ConditionStartCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::CONDITION_START; }
    std::string_view ClassName() const override { return "ConditionStartCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    std::vector<const ConditionCommand*> conditions;
    const ConditionEndCommand* conditionEnd = nullptr;
};

class ChoiceEndCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::CHOICE_END; }
    std::string_view ClassName() const override { return "ChoiceEndCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    bool Clear = true;
};

/// One option of a choice block.
class ChoiceCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::CHOICE; }
    std::string_view ClassName() const override { return "ChoiceCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;
    /// The choice menu calls this on the option the player picked.
    void Execute(CommandEngine& engine) const override;

    /// The label, or the name of the canvas object to tap.
    std::string Text;
    /// The product of a paid option.
    std::optional<std::string> Key;
    /// Shown only when this holds.
    std::optional<std::string> Condition;
    const ChoiceEndCommand* choiceEnd = nullptr;
};

class ChoiceStartCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::CHOICE_START; }
    std::string_view ClassName() const override { return "ChoiceStartCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    std::vector<const ChoiceCommand*> choices;
    /// The options are picked by tapping canvas objects.
    bool useObjects = false;
    bool looped = false;
    const ChoiceEndCommand* choiceEnd = nullptr;
};

class ChoiceRestartCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::CHOICE_RESTART; }
    std::string_view ClassName() const override { return "ChoiceRestartCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;

    /// The innermost choice block open at this line; null outside of one.
    const ChoiceStartCommand* choiceStart = nullptr;
};

class ClearCommand final : public Command {
public:
    CommandKind Kind() const override { return CommandKind::CLEAR; }
    std::string_view ClassName() const override { return "ClearCommand"; }
    Json ToJson() const override;
    std::string ToString() const override;
};

/// Where a character's outfit, expression and position key stand among its arguments, counted from 1.
namespace CommandParam::Chara {
inline constexpr int OUTFIT = 1;
inline constexpr int EXPRESSION = 2;
inline constexpr int POSITION_KEY = 3;
}  // namespace CommandParam::Chara

/// A parsed script: its commands in order, command `n` at index n - 1. It is read-only once parsed.
class Script {
public:
    /// Null for an id outside the script. Not a search: ids are positions.
    const Command* Get(int id) const {
        return id >= 1 && id <= Count() ? m_commands[static_cast<size_t>(id - 1)].get() : nullptr;
    }
    int Count() const { return static_cast<int>(m_commands.size()); }
    const std::vector<std::unique_ptr<Command>>& Commands() const { return m_commands; }
    /// The first label of that name, or null.
    const JumpLabelCommand* FindLabel(std::string_view label) const;

    /// The developer tools' JSON list: [{"<class name>":{fields}}, ...].
    std::string ToJson() const;

private:
    friend class CommandParser;

    std::vector<std::unique_ptr<Command>> m_commands;
    std::unordered_map<std::string, int> m_labels;
};

}  // namespace quillora::engine

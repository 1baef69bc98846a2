/*
 * Turns script text into a flat list of commands. Parse first cuts the block comments, splits the
 * rest into lines and works out their original numbers for the warnings, then hands each line to
 * ParseCommands. Lines with a block below them call ParseBody, which comes back to ParseCommands,
 * so conditions and choices nest by recursion. All these steps share one line index by reference
 * and leave it on the last line they used. Start, branch and option commands are linked to their
 * end command once that has been added.
 */
#include "engine/script/command_parser.h"

#include <algorithm>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/text.h"

namespace quillora::engine {
namespace {

// The sign takes two bytes in UTF-8, so the code compares and skips by its size and not by one
// character.
constexpr std::string_view YEN_SIGN = "\xC2\xA5";
/// A script that is broken throughout says so this often, and then only how many more lines it lost.
constexpr int MAX_DROP_WARNINGS = 20;

/// Where cutting the comments took line breaks out of a script.
struct CommentCut {
    /// The place in the text without comments.
    size_t at;
    // Added to the number of every line that starts at or after this place.
    size_t lineBreaks;
};

struct UncommentedScript {
    std::string text;
    std::vector<CommentCut> cuts;
    /// Where, in the script as written, a comment opens that never closes.
    std::optional<size_t> unclosedAt;
};

/// Cuts each "/*" up to the next "*/", or to the end of the text, and notes where line breaks went with them.
UncommentedScript CutComments(std::string_view text) {
    UncommentedScript script;
    std::string& out = script.text;
    // Cutting only ever shortens the text, so one reservation is enough.
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find("/*", at);
        // Cutting a comment can join a "/" before it and a "*" after it into a new opening.
        if (at > 0 && !out.empty() && out.back() == '/' && text[at] == '*') {
            out.pop_back();
            open = at - 1;
        } else {
            if (open == std::string_view::npos) {
                out.append(text.substr(at));
                break;
            }
            out.append(text.substr(at, open - at));
        }
        const size_t close = text.find("*/", open + 2);
        const size_t end = close == std::string_view::npos ? text.size() : close + 2;
        // Comments within one line are not noted, as they shift no line numbers.
        if (const auto breaks = static_cast<size_t>(std::count(text.begin() + open, text.begin() + end, '\n'))) {
            script.cuts.push_back({out.size(), breaks});
        }
        if (close == std::string_view::npos) {
            script.unclosedAt = open;
            break;
        }
        at = end;
    }
    return script;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// Blanks after the quote are allowed, so an argument may have spaces before its comma.
bool EndsWithQuote(std::string_view text) {
    const std::string_view trimmed = TrimEnd(text);
    return !trimmed.empty() && trimmed.back() == '"';
}

/// "\n" written out, or after a yen sign, is a line break in dialogue.
std::string LineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (text.substr(i, YEN_SIGN.size()) == YEN_SIGN && i + YEN_SIGN.size() < text.size() &&
                   text[i + YEN_SIGN.size()] == 'n') {
            // The marker and the "n" become one line break; the loop's own step skips the second
            // of them. A marker without an "n" after it is copied as it is.
            out += '\n';
            i += YEN_SIGN.size();
        } else {
            out += text[i];
        }
    }
    return out;
}

// Takes off all quotes at both ends, and the two ends need not match.
std::string StripQuotes(std::string_view text) {
    while (!text.empty() && text.front() == '"') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == '"') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

/// The trimmed text inside the parentheses after `tag`, when it has both.
std::optional<std::string> TagValue(std::string_view line, std::string_view tag) {
    const size_t at = line.find(tag);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const size_t open = line.find('(', at);
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    const size_t close = line.find(')', open);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(Trim(line.substr(open + 1, close - open - 1)));
}

}  // namespace

Script CommandParser::Parse(std::string_view text, const ParseOptions& options) {
    const UncommentedScript uncommented = CutComments(text);
    // The lines are views into this string, so it must stay alive and unchanged until the parsing
    // is done.
    const std::string& clean = uncommented.text;
    std::vector<std::string_view> lines;
    lines.reserve(clean.size() / 24 + 1);
    for (size_t start = 0;;) {
        const size_t end = clean.find('\n', start);
        if (end == std::string::npos) {
            // Text after the last break is a line of its own, so a script that ends in a break has
            // an empty last line.
            lines.push_back(std::string_view(clean).substr(start));
            break;
        }
        lines.push_back(std::string_view(clean).substr(start, end - start));
        start = end + 1;
    }
    std::vector<size_t> lineNumbers;
    lineNumbers.reserve(lines.size());
    size_t cut = 0;
    size_t cutBreaks = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto offset = static_cast<size_t>(lines[i].data() - clean.data());
        for (; cut < uncommented.cuts.size() && uncommented.cuts[cut].at <= offset; ++cut) {
            cutBreaks += uncommented.cuts[cut].lineBreaks;
        }
        lineNumbers.push_back(1 + i + cutBreaks);
    }
    Script script;
    script.m_commands.reserve(lines.size());
    CommandParser parser(lines, lineNumbers, options, script);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The call may move the index over a whole block; it stops on the last line used, and the
        // loop steps past that.
        parser.ParseCommands(i);
    }
    if (parser.m_dropped > MAX_DROP_WARNINGS) {
        Log::Warning("{}: {} more lines are left out", parser.FileName(), parser.m_dropped - MAX_DROP_WARNINGS);
    }
    if (const std::optional<size_t> open = uncommented.unclosedAt) {
        Log::Warning("{}, line {}: a comment opens here and never closes, so the rest of the script is left out",
                     parser.FileName(), 1 + std::count(text.begin(), text.begin() + *open, '\n'));
    }
    return script;
}

std::string CommandParser::RemoveMultilineComments(std::string_view text) {
    return CutComments(text).text;
}

std::string_view CommandParser::RemoveLineComment(std::string_view line) {
    // Without a "//" the search gives npos, and the substring is the whole line.
    return line.substr(0, line.find("//"));
}

// Splits at commas first and then joins the pieces of quoted arguments again. The text a, "b, c",
// d is split in four and comes out as three arguments: a, then b, c without its quotes, then d.
// Blanks before an argument are dropped, and quotes count only at its start.
std::vector<std::string> CommandParser::ParseArgs(std::string_view text) {
    const std::vector<std::string> pieces = Split(text, ',');
    std::vector<std::string> args;
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::string_view piece = TrimStart(pieces[i]);
        if (piece.empty() || piece.front() != '"') {
            args.emplace_back(piece);
            continue;
        }
        piece.remove_prefix(1);
        if (EndsWithQuote(piece)) {
            args.emplace_back(piece.substr(0, piece.rfind('"')));
            continue;
        }
        // The quote goes on over the commas that follow it.
        std::string joined(piece);
        // Moves the outer index along, so joined pieces are not read again as arguments. A quote
        // that never closes takes in all pieces that are left.
        while (++i < pieces.size()) {
            const std::string_view next = pieces[i];
            joined += ',';
            if (EndsWithQuote(next)) {
                joined.append(next.substr(0, next.rfind('"')));
                break;
            }
            joined.append(next);
        }
        args.push_back(std::move(joined));
    }
    return args;
}

void CommandParser::Drop(size_t i, std::string_view reason) {
    // The count goes on after the warnings stop, as Parse reports the rest: 25 dropped lines give
    // 20 warnings and a note of 5 more.
    if (++m_dropped <= MAX_DROP_WARNINGS) {
        Log::Warning("{}, line {}: {}; the line is left out", FileName(), m_lineNumbers[i], reason);
    }
}

std::string_view CommandParser::FileName() const {
    if (m_options.fileName.empty()) {
        return "the script";
    }
    return m_options.fileName;
}

bool CommandParser::NextLineOpensBlock(size_t i) const {
    // The brace must stand alone on the very next line; an empty line between means that there is
    // no block.
    return i + 1 < m_lines.size() && Trim(m_lines[i + 1]) == "{";
}

void CommandParser::ParseBody(size_t& i) {
    // Starts on the head line, so adding 2 skips it and the brace. It ends on the closing brace,
    // or past the last line when there is none. Inner blocks are used up by ParseCommands, so
    // their closing braces are not mistaken for this one.
    for (i += 2; i < m_lines.size() && Trim(m_lines[i]) != "}"; ++i) {
        ParseCommands(i);
    }
}

void CommandParser::ParseCommands(size_t& i) {
    const std::string_view s = Trim(RemoveLineComment(m_lines[i]));
    if (s.empty()) {
        return;
    }
    size_t p = 0;
    if (s.front() == '@') {
        // The search for the call starts after this space, so a character's name may hold a
        // parenthesis: "@anna(2) move(1)" is the character "anna(2)" with the call "move".
        p = s.find(' ');
        if (p == std::string_view::npos) {
            Drop(i, "a character's line needs a space between the name and the call");
            return;
        }
    }
    const size_t k = s.find('(', p);
    // A line that opens with a parenthesis is speech. Character lines can't get here, as their
    // search starts behind the name.
    if (k == 0) {
        ParseSpeaker(i, s);
        return;
    }
    std::string_view word = s;
    std::vector<std::string> args;
    if (k != std::string_view::npos) {
        // The last closing parenthesis ends the call, so arguments may hold pairs of their own:
        // f(g(1)) passes g(1).
        const size_t close = s.rfind(')');
        if (close != std::string_view::npos && close < k) {
            Drop(i, "its call closes before it opens");
            return;
        }
        // A call that is never closed is kept, but without arguments.
        if (close != std::string_view::npos) {
            args = ParseArgs(s.substr(k + 1, close - k - 1));
        }
        word = TrimEnd(s.substr(0, k));
    }

    if (s.front() == '@') {
        auto& command = Add<CharacterCommand>();
        command.Name = std::string(s.substr(1, p - 1));
        // In "@a (x)" the space is at 2, and the word is trimmed to "@a" with size 2, so a start
        // of 3 would make substr throw. The limit gives an empty function name instead.
        command.FuncName = std::string(TrimEnd(word.substr(std::min(p + 1, word.size()))));
        command.Args = std::move(args);
        return;
    }

    // The common way out for words that the parser has no command type for. It moves the arguments
    // away, so they can't be used after it.
    const auto call = [&] {
        auto& command = Add<FuncCommand>();
        command.Name = std::string(word);
        command.Args = std::move(args);
    };
    if (word == "wait_input") {
        Add<WaitCommand>().WaitForInput = true;
    } else if (word == "wait") {
        // A missing or unreadable time is a wait of zero.
        Add<WaitCommand>().Time = args.empty() ? 0.0f : ParseFloat(args[0]).value_or(0.0f);
    } else if (word == "purchase" && !args.empty() && !args[0].empty()) {
        // Without a key the word misses this branch and is added as a plain call.
        Add<PurchaseCommand>().key = args[0];
    } else if (word == "choice_restart") {
        // Refers to the innermost choice whose options are being parsed, or to none outside a
        // choice.
        Add<ChoiceRestartCommand>().choiceStart = m_openChoices.empty() ? nullptr : m_openChoices.back();
    } else if (word == "clear") {
        Add<ClearCommand>();
    } else if (word == "set_expression") {
        if (!args.empty()) {
            Add<SetExpressionCommand>().Expression = args[0];
        } else {
            Drop(i, "set_expression needs an expression");
        }
    } else if (word == "jump_label") {
        if (!args.empty()) {
            auto& label = Add<JumpLabelCommand>();
            label.Label = args[0];
            m_script.m_labels.emplace(label.Label, label.Id);
        } else {
            Drop(i, "jump_label needs a label");
        }
    } else if (word == "jump_to") {
        if (!args.empty()) {
            // Only the text is stored, so a jump may name a label that comes further down and is
            // not parsed yet.
            Add<JumpToCommand>().Label = args[0];
        } else {
            Drop(i, "jump_to needs a label");
        }
    } else if (word == "jump_to_chapter" && !m_options.editorMode) {
        // In editor mode the word does not reach this branch and becomes a plain call, whatever
        // its arguments.
        if (args.size() >= 2) {
            auto& jump = Add<JumpToChapter>();
            jump.EpisodeName = args[0];
            jump.ChapterName = args[1];
        } else {
            Drop(i, "jump_to_chapter needs an episode and a chapter");
        }
    } else if (word == "jump_to_episode_end" && !m_options.editorMode && !m_options.remotePlay) {
        // Editor mode and remote play both turn this word into a plain call.
        Add<JumpToEpisodeEnd>();
    } else if (word == "if") {
        ParseCondition(i, std::move(args));
    } else if (word == "choice") {
        ParseChoice(i, args);
    } else {
        call();
    }
}

void CommandParser::ParseSpeaker(size_t& i, std::string_view line) {
    std::string speaker;
    // Without a closing parenthesis the speaker stays empty and the whole line, with its opening
    // one, becomes the text.
    size_t c = line.find(')');
    if (c != std::string_view::npos) {
        const std::string_view name = TrimStart(line.substr(1, c - 1));
        if (!name.empty() && name.front() == '"') {
            const std::string_view trimmed = Trim(name);
            if (trimmed.size() < 2 || trimmed.back() == '"') {
                speaker = StripQuotes(trimmed);
            } else {
                // The quoted name holds a ")" of its own.
                const size_t open = line.find('"');
                // In ("A (b)") hi, the first closing parenthesis is the one after b. The quote
                // after it ends the name, and the next parenthesis ends the speaker part, which
                // gives the speaker A (b) and the text after it.
                const size_t close = line.find('"', c);
                c = close == std::string_view::npos ? close : line.find(')', close);
                if (c == std::string_view::npos) {
                    Drop(i, "the speaker's quoted name does not close");
                    return;
                }
                speaker = std::string(line.substr(open + 1, close - open - 1));
            }
        } else {
            speaker = std::string(name);
        }
    }

    if (NextLineOpensBlock(i)) {
        // Each line up to the closing brace becomes a line of dialogue by the same speaker, empty
        // lines included.
        for (i += 2; i < m_lines.size(); ++i) {
            const std::string_view text = Trim(m_lines[i]);
            if (text == "}") {
                break;
            }
            auto& command = Add<ContentCommand>();
            command.NickName = speaker;
            command.Text = LineBreaks(text);
        }
        return;
    }
    auto& command = Add<ContentCommand>();
    command.NickName = std::move(speaker);
    command.Text = LineBreaks(c == std::string_view::npos ? line : line.substr(c + 1));
}

// Adds a start, then each branch followed by its body, then an end. The pointers kept along the
// way need every command to stay at its address while more are added.
void CommandParser::ParseCondition(size_t& i, std::vector<std::string> args) {
    auto& start = Add<ConditionStartCommand>();
    std::vector<ConditionCommand*> branches;
    std::optional<std::string> expression;
    if (!args.empty()) {
        expression = std::move(args[0]);
    }
    for (;;) {
        auto& branch = Add<ConditionCommand>();
        // The branch takes the expression, and the next one starts with none.
        branch.Expression = std::exchange(expression, std::nullopt);
        branches.push_back(&branch);
        start.conditions.push_back(&branch);
        // Without a block the condition has just this branch with no body, and the end command
        // still follows.
        if (!NextLineOpensBlock(i)) {
            break;
        }
        ParseBody(i);
        // Looks past empty lines for an "else" with an index of its own. The real one moves only
        // when there is one; otherwise it stays on the closing brace, and the line found is parsed
        // next as an ordinary one.
        size_t next = i + 1;
        while (next < m_lines.size() && Trim(m_lines[next]).empty()) {
            ++next;
        }
        if (next >= m_lines.size()) {
            break;
        }
        const std::string_view head = Trim(m_lines[next]);
        if (!StartsWith(head, "else")) {
            break;
        }
        i = next;
        if (head == "else") {
            // A plain "else" is a branch whose expression is the constant 1.
            expression = "1";
        } else {
            const size_t open = head.find('(');
            const size_t close = head.rfind(')');
            // For else if("a > 1") this gives a > 1. When no pair of parentheses is found, the
            // branch is added without an expression.
            if (open != std::string_view::npos && open > 0 && close != std::string_view::npos && open < close) {
                expression = std::string(Trim(StripQuotes(head.substr(open + 1, close - open - 1))));
            }
        }
    }
    auto& end = Add<ConditionEndCommand>();
    start.conditionEnd = &end;
    for (ConditionCommand* branch : branches) {
        // The end is known only after all bodies have been parsed, so the branches get their link
        // to it here.
        branch->conditionEnd = &end;
    }
}

void CommandParser::ParseChoice(size_t& i, const std::vector<std::string>& args) {
    if (!NextLineOpensBlock(i)) {
        // Only the choice line itself is dropped; the index stays on it, so the lines below are
        // parsed as ordinary ones.
        Drop(i, "a choice needs its options between braces on the lines below");
        return;
    }
    auto& start = Add<ChoiceStartCommand>();
    // The word may stand at any place among the arguments.
    start.useObjects = std::find(args.begin(), args.end(), "objects") != args.end();
    // Opened before the options are read, so that a "choice_restart" in one of their bodies finds
    // this choice. It is taken off again after the last option, which brings back the choice
    // around it.
    m_openChoices.push_back(&start);
    std::vector<ChoiceCommand*> options;
    for (i += 2; i < m_lines.size(); ++i) {
        const std::string_view line = Trim(m_lines[i]);
        if (line == "}") {
            break;
        }
        if (line.empty()) {
            continue;
        }
        auto& option = Add<ChoiceCommand>();
        option.Key = TagValue(line, "@if");
        option.Condition = TagValue(line, "@cnd");
        // The text ends at whichever tag comes first. "Go home @if(key) @cnd(x > 1)" gives the
        // text "Go home", the key "key" and the condition "x > 1". Without tags both searches give
        // npos, and the whole line is the text.
        option.Text = std::string(Trim(line.substr(0, std::min(line.find("@if"), line.find("@cnd")))));
        options.push_back(&option);
        start.choices.push_back(&option);
        if (NextLineOpensBlock(i)) {
            // Leaves the index on the option's own closing brace, so the loop goes on with the
            // next option and the brace test above sees only the end of this choice.
            ParseBody(i);
        }
    }
    m_openChoices.pop_back();
    auto& end = Add<ChoiceEndCommand>();
    start.choiceEnd = &end;
    for (ChoiceCommand* option : options) {
        // As with conditions, the options can be linked only now, since their bodies lie between
        // them and the end.
        option->choiceEnd = &end;
    }
}

}  // namespace quillora::engine

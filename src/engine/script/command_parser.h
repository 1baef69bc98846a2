#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/script/commands.h"

namespace quillora::engine {

/// How the play around the script bends the language.
struct ParseOptions {
    /// Under the story editor, chapter and episode jumps stay plain calls, which show a notice instead.
    bool editorMode = false;
    /// A chapter from a development server keeps the episode end as a plain call.
    bool remotePlay = false;
    /// The script's file, as the warnings about dropped lines name it.
    std::string fileName;
};

/// Turns a chapter's script into its numbered commands. The parser never fails: a line it cannot read is dropped,
/// with a warning that gives its file and line, or becomes a call that no stage module takes. Every command id is
/// kept stable, quirks included, because saves hold them.
class CommandParser {
public:
    static Script Parse(std::string_view text, const ParseOptions& options = {});

    /// The arguments between a call's parentheses, quotes honoured.
    static std::vector<std::string> ParseArgs(std::string_view text);
    /// Cuts each "/*" up to the next "*/", or to the end of the text.
    static std::string RemoveMultilineComments(std::string_view text);
    /// Everything from the first "//", quotes or not.
    static std::string_view RemoveLineComment(std::string_view line);

private:
    CommandParser(const std::vector<std::string_view>& lines, const std::vector<size_t>& lineNumbers,
                  const ParseOptions& options, Script& script)
        : m_lines(lines), m_lineNumbers(lineNumbers), m_options(options), m_script(script) {}

    /// Parses the line at `i` and everything that belongs to it; `i` is then the last line consumed.
    void ParseCommands(size_t& i);
    void ParseSpeaker(size_t& i, std::string_view line);
    void ParseCondition(size_t& i, std::vector<std::string> args);
    void ParseChoice(size_t& i, const std::vector<std::string>& args);
    /// Parses the lines after a "{" on line `i` + 1 up to the line that is "}" alone, and leaves `i` on that line.
    void ParseBody(size_t& i);
    bool NextLineOpensBlock(size_t i) const;
    /// Warns that line `i` is left out, and why.
    void Drop(size_t i, std::string_view reason);
    /// The name of the script in warnings.
    std::string_view FileName() const;

    template <class T>
    T& Add() {
        auto command = std::make_unique<T>();
        T& added = *command;
        added.Id = static_cast<int>(m_script.m_commands.size()) + 1;
        m_script.m_commands.push_back(std::move(command));
        return added;
    }

    const std::vector<std::string_view>& m_lines;
    /// The line of the file on which each of `m_lines` begins, counting from 1; comments may span lines.
    const std::vector<size_t>& m_lineNumbers;
    const ParseOptions& m_options;
    int m_dropped = 0;
    Script& m_script;
    /// The choice blocks around the line being parsed, innermost last.
    std::vector<const ChoiceStartCommand*> m_openChoices;
};

}  // namespace quillora::engine

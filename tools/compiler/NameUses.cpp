#include "tools/compiler/NameUses.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "markup/MarkupCommand.h"

namespace velmora::compiler {

namespace {

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

// One command as the engine collects it: its characters from the letter on (a `{` is dropped
// unless it opens a `%{name}`), each with its offset in the paragraph text.
struct CommandText {
    std::string characters;
    std::vector<int> offsets;

    void clear() {
        characters.clear();
        offsets.clear();
    }
    void append(char c, int offset) {
        characters += c;
        offsets.push_back(offset);
    }
};

// The commands that read a paragraph number (a target), and those that read a variable
// number after a `%` (markup/MarkupEngineCommands.cpp).
bool readsTarget(std::optional<MarkupCommand> command) {
    using enum MarkupCommand;
    constexpr std::array kReaders = {GoTo,       SidePage,   MainSection,  SetFlag,    ClearFlag,
                                     SetValue,   AddValue,   Chance,       Percentage, Answer,
                                     NextTarget, PrevTarget, RestartButton};
    return command && std::ranges::find(kReaders, *command) != kReaders.end();
}

bool readsVariable(std::optional<MarkupCommand> command) {
    using enum MarkupCommand;
    constexpr std::array kReaders = {GoTo,     SidePage, MainSection, SetFlag, ClearFlag,
                                     SetValue, AddValue, ShowValue,   If,      ElseIf};
    return command && std::ranges::find(kReaders, *command) != kReaders.end();
}

// Finds the names in one command's arguments. A quoted label and an answer in parentheses of
// `S` are the author's text, read by the engine to their closing mark, so nothing in them is a
// name; a condition (`O`, `o`) has neither. Everywhere else in a command that reads targets an
// `@` starts a paragraph name, and in one that reads variables `%{` starts a variable name.
class CommandNames {
  public:
    CommandNames(const CommandText& command, std::vector<NameUse>& uses)
        : text_(command.characters), offsets_(command.offsets), uses_(uses) {}

    void collect() {
        const std::optional<MarkupCommand> command =
            text_.empty() ? std::nullopt : markupCommandFromLetter(text_[0]);
        const bool condition = command && evaluatesCondition(*command);
        char close = '\0';  // the mark that ends the label or answer being read
        for (std::size_t i = 1; i < text_.size(); ++i) {
            const char c = text_[i];
            if (close != '\0') {
                close = c == close ? '\0' : close;
            } else if (c == '"' && !condition) {
                close = '"';
            } else if (c == '(' && command == MarkupCommand::Answer) {
                close = ')';
            } else if (c == '@' && readsTarget(command)) {
                i = readParagraphName(i) - 1;
            } else if (c == '{') {  // always right after a `%`
                i = readVariableName(i, readsVariable(command)) - 1;
            }
        }
    }

  private:
    // The `@name` at `at`; returns where it ends.
    std::size_t readParagraphName(std::size_t at) {
        std::size_t end = at + 1;
        while (end < text_.size() && isNameCharacter(text_[end])) {
            ++end;
        }
        addUse(NameKind::Paragraph, at, end, text_.substr(at + 1, end - at - 1),
               NameUse::Problem::None);
        return end;
    }

    // The `{name}` at `open`; returns where it ends.
    std::size_t readVariableName(std::size_t open, bool wanted) {
        const std::size_t close = text_.find('}', open);
        if (close == std::string::npos) {
            addUse(NameKind::Variable, open, text_.size(), text_.substr(open + 1),
                   NameUse::Problem::Unclosed);
            return text_.size();
        }
        addUse(NameKind::Variable, open, close + 1, text_.substr(open + 1, close - open - 1),
               wanted ? NameUse::Problem::None : NameUse::Problem::Misplaced);
        return close + 1;
    }

    void addUse(NameKind kind, std::size_t start, std::size_t end, std::string name,
                NameUse::Problem problem) {
        const int textEnd = offsets_[end - 1] + 1;
        uses_.push_back({kind, offsets_[start], textEnd, std::move(name), problem});
    }

    const std::string& text_;
    const std::vector<int>& offsets_;
    std::vector<NameUse>& uses_;
};

}  // namespace

std::vector<NameUse> findNameUses(std::string_view text) {
    std::vector<NameUse> uses;
    CommandText command;
    bool inCommand = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            // A `<` inside a command starts it afresh; the names already written in it are
            // still put in, so that the checker meets the command as written (a `<` in a
            // condition is a slip it names) rather than braces it cannot explain.
            if (inCommand) {
                CommandNames(command, uses).collect();
            }
            inCommand = true;
            command.clear();
        } else if (!inCommand) {
            continue;
        } else if (c == '>') {
            inCommand = false;
            CommandNames(command, uses).collect();
        } else if (c == '}') {
            inCommand = false;  // the engine abandons the command
        } else if (c == '{') {
            if (i > 0 && text[i - 1] == '%') {
                // `%{name}` stays whole; without its `}` only the `{` is kept, to be reported.
                const std::size_t stop = text.find_first_of("<>{}", i + 1);
                const std::size_t end =
                    stop != std::string_view::npos && text[stop] == '}' ? stop + 1 : i + 1;
                for (; i < end; ++i) {
                    command.append(text[i], static_cast<int>(i));
                }
                --i;
            }
            // any other `{` is dropped from the command, as the engine drops it
        } else {
            command.append(c, static_cast<int>(i));
        }
    }
    return uses;
}

}  // namespace velmora::compiler

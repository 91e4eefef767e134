/*
 * Reads a play script into steps and writes steps back as script lines. The text is cut into
 * lines; blank lines and comments are skipped, and each other line has its first word looked up in
 * the action table and the rest read by a LineParser as that action requires. Parsing stops at the
 * first bad line, and the steps before it stay in the result beside the error. Reading and writing
 * share the same name tables, so an action or key is spelled alike in both directions.
 */
#include "tools/script/PlayScript.h"

#include "tools/script/ParseNumber.h"

namespace velmora {

namespace {

struct ActionName {
    std::string_view name;
    ScriptAction action;
};

// An action missing here can be neither read nor written, and scriptCommandNames lists these names
// in this order. Names are matched exactly, including case.
constexpr ActionName kActionNames[] = {
    {"command", ScriptAction::Command}, {"click", ScriptAction::Click},
    {"answer", ScriptAction::Answer},   {"key", ScriptAction::Key},
    {"timer", ScriptAction::Timer},     {"yes", ScriptAction::Yes},
    {"no", ScriptAction::No},           {"dump", ScriptAction::Dump},
    {"quit", ScriptAction::Quit},       {"seed", ScriptAction::Seed}};

struct KeyName {
    std::string_view name;
    Key key;
};

// Key::Other has no entry: it cannot be typed, and keyName gives "" for it.
constexpr KeyName kKeyNames[] = {{"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
                                 {"Home", Key::Home},     {"End", Key::End},
                                 {"Up", Key::Up},         {"Down", Key::Down}};

std::string_view actionName(ScriptAction action) {
    for (const ActionName& known : kActionNames) {
        if (known.action == action) {
            return known.name;
        }
    }
    return {};
}

std::string_view keyName(Key key) {
    for (const KeyName& known : kKeyNames) {
        if (known.key == key) {
            return known.name;
        }
    }
    return {};
}

bool isBlank(char c) {
    // Counting the carriage return as blank makes lines that end in CR LF read like those that end
    // in LF.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Takes the first word off `rest` (which stays trimmed) and returns it; "" when none is left.
std::string_view takeWord(std::string_view& rest) {
    // Expects `rest` to be trimmed, as a leading blank would give an empty word. "answer 12 old
    // owl" gives "answer" and leaves "12 old owl".
    std::size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end])) {
        ++end;
    }
    const std::string_view word = rest.substr(0, end);
    rest = trimmed(rest.substr(end));
    return word;
}

const ActionName* actionNamed(std::string_view word) {
    for (const ActionName& name : kActionNames) {
        if (word == name.name) {
            return &name;
        }
    }
    return nullptr;
}

// The view is passed by value, so the caller's own view is not shortened.
std::string firstWord(std::string_view content) {
    return std::string(takeWord(content));
}

// Reads the words of one script line after its action word; the first mistake is kept.
class LineParser {
  public:
    // Keeps only a view: the script's text must stay alive while the parser is used.
    explicit LineParser(std::string_view rest) : rest_(rest) {}

    int id(std::string_view action) {
        const std::string_view word = takeWord(rest_);
        if (word.empty()) {
            return fail(std::string(action) + " needs an id");
        }
        // The whole word must be a number, so "12x" is refused instead of being read as 12.
        const auto id = parseNumber(word);
        return id ? *id : fail("bad number '" + std::string(word) + "'");
    }
    std::uint32_t seed() {
        // A missing word, a minus sign and a value past 32 bits all fail to parse, so one message
        // covers them.
        const auto seed = parseNumber<std::uint32_t>(takeWord(rest_));
        return seed ? *seed : fail("seed needs a number from 0 to 4294967295");
    }
    Key key() {
        const std::string_view word = takeWord(rest_);
        for (const KeyName& known : kKeyNames) {
            if (word == known.name) {
                return known.key;
            }
        }
        fail("unknown key '" + std::string(word) +
             "': use PageUp, PageDown, Home, End, Up or Down");
        // Only fills the return value: the error is already recorded and the step will be dropped.
        return Key::Other;
    }
    // `dump` alone, or `dump text`.
    bool asText() {
        const std::string_view word = takeWord(rest_);
        if (!word.empty() && word != "text") {
            fail("unexpected '" + std::string(word) + "' after dump: write dump or dump text");
        }
        return word == "text";
    }
    // Everything left on the line, blanks inside it included.
    std::string text() {
        if (rest_.empty()) {
            fail("answer needs a text after the answer box id");
        }
        // Empties the rest as it hands it over; otherwise end() would report the answer's own text
        // as unexpected.
        return std::string(std::exchange(rest_, std::string_view()));
    }
    void end(std::string_view action) {
        // Refuses leftovers, so "click 12 13" fails with "unexpected '13' after click".
        if (!rest_.empty()) {
            fail("unexpected '" + std::string(rest_) + "' after " + std::string(action));
        }
    }
    int fail(std::string message) {
        // Later failures are ignored. In "click x 3" the bad 'x' is reported, although end() then
        // also finds the 3. The 0 returned lets a number reader fail and return in one expression.
        if (!error_) {
            error_ = std::move(message);
        }
        return 0;
    }
    const std::optional<std::string>& error() const { return error_; }

  private:
    std::string_view rest_;
    std::optional<std::string> error_;
};

// One line that is neither blank nor a comment: its step, or what is wrong with it.
std::optional<std::string> parseLine(std::string_view content, ScriptStep& step) {
    std::string_view rest = content;
    const std::string_view word = takeWord(rest);
    LineParser parser(rest);
    const ActionName* known = actionNamed(word);
    if (known == nullptr) {
        return "unknown command '" + std::string(word) + "'";
    }
    step.action = known->action;
    switch (step.action) {
        case ScriptAction::Command:
        case ScriptAction::Click:
            step.id = parser.id(word);
            break;
        case ScriptAction::Answer:
            step.id = parser.id(word);
            step.text = parser.text();
            break;
        case ScriptAction::Key:
            step.key = parser.key();
            break;
        case ScriptAction::Seed:
            step.seed = parser.seed();
            break;
        case ScriptAction::Dump:
            step.asText = parser.asText();
            break;
        // The remaining actions take no words, so anything after them is caught by end() below.
        default:
            break;
    }
    parser.end(word);
    return parser.error();
}

}  // namespace

// The line reads back as the same step when an answer's text is not empty, has no line break and
// has no blanks at its ends.
std::string scriptLine(const ScriptStep& step) {
    std::string line(actionName(step.action));
    switch (step.action) {
        case ScriptAction::Command:
        case ScriptAction::Click:
            return line + " " + std::to_string(step.id);
        case ScriptAction::Answer:
            return line + " " + std::to_string(step.id) + " " + step.text;
        case ScriptAction::Key:
            return line + " " + std::string(keyName(step.key));
        case ScriptAction::Seed:
            return line + " " + std::to_string(step.seed);
        case ScriptAction::Dump:
            return step.asText ? line + " text" : line;
        default:
            return line;
    }
}

std::vector<std::string> scriptCommandNames() {
    std::vector<std::string> names;
    for (const ActionName& known : kActionNames) {
        names.emplace_back(known.name);
    }
    return names;
}

// The text must be a single line, since only its first line gets the '#' that makes the parser
// skip it.
std::string scriptComment(std::string_view text) {
    return "# " + std::string(text);
}

ParsedScript parsePlayScript(std::string_view text) {
    ParsedScript script;
    int number = 0;
    while (!text.empty()) {
        // Blank and comment lines are counted too, so the numbers match those in an editor.
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view content = trimmed(text.substr(0, end));
        // The last line may lack a line break; then npos means that the whole remainder is
        // consumed, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        // Tested before the line is parsed, so even a misspelled command after quit gets this
        // message. Blank lines and comments were skipped above and may still follow.
        if (!script.steps.empty() && script.steps.back().step.action == ScriptAction::Quit) {
            script.error = ScriptError{
                number,
                "nothing can follow 'quit' (line " + std::to_string(script.steps.back().line) + ")",
                {}};
            return script;
        }
        ScriptStep step;
        if (std::optional<std::string> error = parseLine(content, step)) {
            script.error = ScriptError{number, std::move(*error), {}};
            // Tells an unknown command from a known one with bad arguments: "clik 5" sets
            // unknownCommand to "clik", while "click x" leaves it empty.
            if (actionNamed(firstWord(content)) == nullptr) {
                script.error->unknownCommand = firstWord(content);
            }
            return script;
        }
        script.steps.push_back({number, std::move(step)});
    }
    return script;
}

}  // namespace velmora

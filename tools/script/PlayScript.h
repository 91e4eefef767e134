// The `velmora play` script: one step a line (a menu or bar command, a click, a typed answer, a
// key, a splash-timer tick, the answer to the next Yes/No box, a dump of the page (JSON or text), a
// normal close, a seed for the next rolls), `#` comments and blank lines. `velmora play` reads
// it; `explore` and `verify` write it for every finding. Both go through this one module, so
// that what is written is always what is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PlatformTypes.h"

namespace velmora {

enum class ScriptAction { Command, Click, Answer, Key, Timer, Yes, No, Dump, Quit, Seed };

struct ScriptStep {
    ScriptAction action = ScriptAction::Dump;
    int id = 0;              // Command, Click, Answer: the command id
    std::uint32_t seed = 0;  // Seed
    Key key = Key::Other;    // Key
    std::string text;        // Answer: the text typed, blanks inside it included
    bool asText = false;     // Dump: the page as text (`dump text`) rather than JSON

    static ScriptStep of(ScriptAction action) {
        ScriptStep step;
        step.action = action;
        return step;
    }
    static ScriptStep command(int id) { return withId(ScriptAction::Command, id); }
    static ScriptStep click(int id) { return withId(ScriptAction::Click, id); }
    static ScriptStep answer(int id, std::string text) {
        ScriptStep step = withId(ScriptAction::Answer, id);
        step.text = std::move(text);
        return step;
    }
    static ScriptStep press(Key key) {
        ScriptStep step = of(ScriptAction::Key);
        step.key = key;
        return step;
    }
    static ScriptStep dumpAsText() {
        ScriptStep step = of(ScriptAction::Dump);
        step.asText = true;
        return step;
    }
    static ScriptStep seedWith(std::uint32_t seed) {
        ScriptStep step = of(ScriptAction::Seed);
        step.seed = seed;
        return step;
    }
    static ScriptStep withId(ScriptAction action, int id) {
        ScriptStep step = of(action);
        step.id = id;
        return step;
    }

    bool operator==(const ScriptStep&) const = default;
};

// The line that makes `step` ("click 5001", "answer 4000 river", "key PageDown", "seed 7",
// "dump text").
std::string scriptLine(const ScriptStep& step);

// A comment line: "# " and the text.
std::string scriptComment(std::string_view text);

// A step and the number of its line in the script, from 1.
struct NumberedStep {
    int line = 0;
    ScriptStep step;
};

// The first mistake of a script: its line and what is wrong there.
struct ScriptError {
    int line = 0;
    std::string message;
    std::string unknownCommand;  // the line's first word when it is no command, else empty
};

// The words a script line may start with, as scriptLine writes them.
std::vector<std::string> scriptCommandNames();

struct ParsedScript {
    std::vector<NumberedStep> steps;
    std::optional<ScriptError> error;  // when set, `steps` holds the lines before it
};

// The steps of a whole script, each line checked before anything runs: an unknown word, a
// missing or bad number, an unknown key, words left over, or a line after `quit` is an error.
ParsedScript parsePlayScript(std::string_view text);

}  // namespace velmora

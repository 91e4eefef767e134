/*
 * Turns a NAME=VALUE text into a change of one story variable, and a variable's present value into
 * text for the author. An assignment is checked in full before the story is written, so an error
 * at any step leaves the story untouched.
 */
#include "tools/velmora/StoryAssignment.h"

namespace velmora {

std::optional<std::string> assignVariable(const StoryLookup& lookup, std::string_view option,
                                          std::string_view text, StoryDatabase& story) {
    const std::string named = std::string(option) + " " + std::string(text);
    // The first '=' splits the text, so a later one belongs to the value: "a=b=c" names a and
    // gives it "b=c".
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == text.size()) {
        return std::string(option) + " needs NAME=VALUE, not '" + std::string(text) + "'";
    }
    const Lookup variable = lookup.variable(text.substr(0, equals));
    if (!variable.found()) {
        return named + ": " + variable.error;
    }
    // Needs the variable's number, so the name must be resolved first.
    const Lookup value = lookup.value(variable.number, text.substr(equals + 1));
    if (!value.found()) {
        return named + ": " + value.error;
    }
    story.setVariableValue(variable.number, value.number);
    return std::nullopt;
}

std::string valueDescription(const StoryLookup& lookup, const StoryVariable& variable, int number) {
    if (variable.kind() == VariableKind::Number) {
        return std::to_string(variable.number());
    }
    std::string text = std::to_string(variable.value);
    // A value at or past count() has no entry to look up, so it is shown as the bare number.
    if (variable.value < variable.count()) {
        // The entry as the author wrote it: a list's text, a picture list's file name.
        text += " " + lookup.entryText(number, variable.value);
    }
    return text;
}

}  // namespace velmora

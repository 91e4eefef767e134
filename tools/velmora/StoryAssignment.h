// `NAME=VALUE` as the author tool takes it (`dump --set`, `play --set`, the terminal's `set`):
// a story variable by number or name, and a value it can hold, as tools/preview/StoryLookup.h
// looks them up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "story/StoryDatabase.h"
#include "tools/preview/StoryLookup.h"

namespace velmora {

// Sets the variable `text` names to the value it names; or, leaving the story as it was, says
// what is wrong, after `option` ("--set owl=frendly: 'frendly' is not a value of ...").
std::optional<std::string> assignVariable(const StoryLookup& lookup, std::string_view option,
                                          std::string_view text, StoryDatabase& story);

// "2 friendly" for a list's entry, "7" for a number: a variable's value as the author reads it.
std::string valueDescription(const StoryLookup& lookup, const StoryVariable& variable, int number);

}  // namespace velmora

#pragma once

namespace velmora {

// True when the two texts are equal apart from blanks and the case of the letters a to z.
// Other characters, letters outside a to z included, must be equal as they are.
bool answersMatch(const char* answer, const char* typed);

// True when the text holds nothing but blanks (or nothing at all).
bool isBlankText(const char* text);

}  // namespace velmora

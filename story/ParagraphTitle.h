// The title a paragraph's page shows in its band, read from the paragraph's words without
// building the page: what another page says about where a button leads (the RESTART screen
// names each of its buttons by the title of the page it returns to).
#pragma once

#include "story/StoryDatabase.h"

namespace velmora {

// The longest title a page shows (a title is handed to the page whole at `<J>`), with its NUL.
inline constexpr int kTitleCapacity = 300;

// Copies the title of the paragraph of that page index into `out`: the prose between its first
// `<H>` and the `<J>` after it, with the blanks at its ends dropped and the commands and
// braces between left out (the book format wants only text there). Keeps at most
// capacity − 1 characters and a NUL; returns the characters kept, 0 when the paragraph has no
// text or no closed title.
int paragraphTitle(const StoryDatabase& story, int pageIndex, char* out, int capacity);

}  // namespace velmora

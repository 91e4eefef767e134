// The JSON pieces the author tool prints about a page: its items, controls, hotwords,
// targets, messages, sounds, the story state it changed, and what the last paint drew.
// `velmora dump` and `velmora play` print the same fields through these functions.
#pragma once

#include <array>
#include <cstddef>

#include <nlohmann/json.hpp>

#include "markup/MarkupEngine.h"
#include "markup/Navigation.h"
#include "page/PageControls.h"
#include "page/PageItems.h"
#include "page/Scroller.h"
#include "platform/headless/HeadlessPlatform.h"
#include "story/StoryDatabase.h"
#include "tools/compiler/BookNames.h"

namespace velmora {

// Fields keep the order in which they are written, the order of the records they show.
using OrderedJson = nlohmann::ordered_json;

OrderedJson itemsJson(const PageItemList& items);
// A button's id is 5000 + its slot, the id a paragraph's button has; with the platform it is
// the command id its control sends (built-in pages give some buttons ids of their own).
OrderedJson buttonsJson(const PageControls& controls, const HeadlessPlatform* platform = nullptr);
OrderedJson answerBoxesJson(const PageControls& controls);
OrderedJson hotwordsJson(const MarkupEngine& engine);
OrderedJson targetJson(const NavTarget& target);
// The source's name of the paragraph, or null for one without.
OrderedJson paragraphNameJson(const BookNames& names, int paragraph);

// The texts of the message boxes shown, from the `first`-th one on.
OrderedJson messagesJson(const HeadlessPlatform& platform, std::size_t first = 0);
// The sound requests, from the `first`-th one on.
OrderedJson soundsJson(const HeadlessPlatform& platform, std::size_t first = 0);

// The changing parts of the story state at one moment, to tell what changed since.
struct StoryBaseline {
    std::array<StoryVariable, kVariableCount> variables;
    std::array<RestartPoint, kRestartPointCount> restarts;

    explicit StoryBaseline(StoryDatabase& story);
};

OrderedJson changedVariablesJson(const StoryBaseline& before, StoryDatabase& story);
OrderedJson changedRestartPointsJson(const StoryBaseline& before, StoryDatabase& story);

// What the last paint drew on the page itself; word buttons draw their own labels.
OrderedJson drawnJson(const HeadlessPlatform& platform);
// Every live control: id, place, visibility and focus.
OrderedJson controlsJson(const HeadlessPlatform& platform);
OrderedJson scrollJson(const ScrollInfo& bar);

// Adds the fields of a laid-out page: drawn, controls, contentHeight and scroll.
void addLayoutJson(OrderedJson& page, const HeadlessPlatform& platform, const Scroller& scroller);

}  // namespace velmora

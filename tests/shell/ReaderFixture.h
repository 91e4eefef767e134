// A whole reader on the headless backend over a small fixture book, with its progress file in
// a fresh folder: for end-to-end tests driven by commands, clicks, answers, keys and timer
// ticks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessReader.h"

namespace velmora::test {

// Paragraphs 5 and 6 have no text, so the reader builds its own Information and hints pages.
inline constexpr const char* kFixtureBook = R"(
[book]
title: The Fixture Tale
author: A. Writer
contact: write@example.org
support: help@example.org
copyright: 2026 A. Writer
website: example.org
credits-note: Thanks for reading
logo: 0
cover: 1

[pictures]
0  1100  logo.bmp
1  1701  cover.bmp  alt: The tower on its hill

[sounds]
0  BELL  bell.wav

[variable 0]
name: Character
kind: list
detail: 20
values: a cartographer | a thief

[variable 1]
name: lamp
kind: list
detail: 21
values: lit | dark

[variable 2]
name: character
detail: 22

[variable 3]
name: coins
kind: number
detail: 23
count: 1000
minimum: -100

[restart 0]
paragraph: 10
name: "At the gate"

[paragraph 1]
<H>The road<J> A road runs north. <A 0> <M "Walk north" 10> <g "Read the sign" 12>
<N %1 "Take the lamp" 10> <n 11> <G>

[paragraph 2]
<H>Restart<J> <u *0 "Back to the gate">{<U>} <G>

[paragraph 3]
<H>Objective<J> Reach the tower. <G>

[paragraph 4]
<H>Credits<J> Written for the tests. <G>

[paragraph 10]
<H>The gate<J> <s *0> A gate. <M "Back" 1> <S (open) 11 13> <p 1> <G>

[paragraph 11]
<H>The tower<J> You made it. <G>

[paragraph 12]
<H>The sign<J> It reads TOWER. <R %3 5> <m "Walk on" 10> <G>

[paragraph 13]
<H>Locked<J> The gate stays shut. <G>

[paragraph 20]
<H>Who you are<J> A maker of maps. <G>

[paragraph 21]
<H>The lamp<J> Brass and glass. <G>

[paragraph 22]
<H>A character<J> Written in lower case. <G>

[paragraph 23]
<H>Coins<J> Money. <G>
)";

// Page indexes of the fixture (paragraph number + 1).
inline constexpr int kRoadPage = 2;
inline constexpr int kGatePage = 11;
inline constexpr int kTowerPage = 12;
inline constexpr int kSignPage = 13;
inline constexpr int kLockedPage = 14;

inline std::unique_ptr<CompiledBook> compileFixture(const std::string& text = kFixtureBook) {
    CompileResult result = compileBookText(text, ".", "book.txt", {.checkFiles = false});
    for (const Diagnostic& diagnostic : result.diagnostics) {
        ADD_FAILURE() << diagnostic.toString();
    }
    return std::move(result.book);
}

class ReaderFixture : public ::testing::Test {
  protected:
    ReaderFixture() : book_(compileFixture()) {}

    // A reader over the fixture whose progress file lives in `folder` (the test's own by
    // default). Not started.
    HeadlessReader& makeReader(std::optional<std::filesystem::path> folder = std::nullopt) {
        readers_.push_back(
            std::make_unique<HeadlessReader>(*book_, folder.value_or(folder_.path())));
        return *readers_.back();
    }
    // A started reader, the first made by this test.
    HeadlessReader& startReader() {
        HeadlessReader& made = makeReader();
        EXPECT_TRUE(made.reader.startUp());
        return made;
    }
    // A reader started past the splash pages, on the story's first page.
    HeadlessReader& startOnStory() {
        HeadlessReader& made = startReader();
        made.platform.fireTimer(1);
        made.platform.fireTimer(1);
        made.platform.click(kNextCommandId);
        return made;
    }

    // The command id of the page's button labelled `label`: a word button (drawn by the
    // reader, so its label is in the reader's button table) or a plain push button of a
    // built-in page. Fails the test when there is none.
    static int commandOf(HeadlessReader& run, const std::string& label) {
        const PageControls& controls = run.reader.page().controls;
        for (int i = 0; i < controls.buttonCount(); ++i) {
            const ControlRecord* control = run.platform.controlByHandle(controls.buttonHandle(i));
            if (controls.button(i).label == label && control != nullptr) {
                return control->settings.commandId;
            }
        }
        ADD_FAILURE() << "no button labelled '" << label << "'";
        return -1;
    }
    static bool click(HeadlessReader& run, const std::string& label) {
        return run.platform.click(commandOf(run, label));
    }
    // Texts drawn by the latest paint of the page, in order.
    static std::vector<std::string> drawnTexts(const HeadlessPlatform& platform) {
        std::vector<std::string> texts;
        const auto& drawn = platform.drawn();
        for (std::size_t i = platform.lastPaintBegin(); i < drawn.size(); ++i) {
            if (drawn[i].kind == DrawRecord::Kind::Text && drawn[i].commandId == 0) {
                texts.push_back(drawn[i].text);
            }
        }
        return texts;
    }
    // Labels of the page's buttons (word buttons and plain push buttons) in slot order.
    static std::vector<std::string> pageButtons(HeadlessReader& run) {
        std::vector<std::string> labels;
        const PageControls& controls = run.reader.page().controls;
        for (int i = 0; i < controls.buttonCount(); ++i) {
            labels.emplace_back(controls.button(i).label);
        }
        return labels;
    }
    static bool enabled(const HeadlessPlatform& platform, int commandId) {
        const ControlRecord* control = platform.control(commandId);
        return control != nullptr && control->enabled;
    }

    static constexpr int kNextCommandId = 511;

    std::unique_ptr<CompiledBook> book_;
    TempFolder folder_;
    std::vector<std::unique_ptr<HeadlessReader>> readers_;
};

}  // namespace velmora::test

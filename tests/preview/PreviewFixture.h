// A book folder written by the test, a preview session over it and a whole reader on the
// headless backend showing it, as the author's preview runs: the session compiles the folder,
// a reader is made over the session's book, and every later version comes through reload().
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "shell/Reader.h"
#include "tests/contract/BmpFiles.h"
#include "tools/harness/HeadlessReader.h"
#include "tools/harness/TemporaryFolder.h"
#include "tools/preview/HeadlessBookFiles.h"
#include "tools/preview/PreviewSession.h"
#include "tools/preview/ProgressLocation.h"

namespace velmora::test {

// The fixture book. The reader walks road → gate (a main page that records restart point 0,
// then sets the key's flag) → yard (a side page opened from the gate, whose markup counts the
// visits when it is built). Paragraphs 5 and 6 have no text: the reader builds its own
// Information and hints pages.
inline constexpr const char* kPreviewBook = R"([book]
title: The Preview Tale

[pictures]
1  1701  pictures/lamp.bmp

[variable 0 lamp]
name: lamp
values: lit | dim | dark

[variable 1 coins]
name: coins
kind: number
count: 100

[variable 2 visits]
name: visits
kind: number
count: 50

[variable 3 key]
name: brass key
detail: @key-page
values: in hand | lost

[restart 0]
paragraph: @road
name: the gate

[paragraph 1 road]
<H>The road<J> A road runs north to a gate. <M "Walk north" @gate> <G>

[paragraph 2]
<H>Restart<J> <u *0 "Back to">{<U>} <G>

[paragraph 3]
<H>Objective<J> Reach the yard. <G>

[paragraph 4]
<H>Credits<J> Written for the tests. <G>

[paragraph 10 gate]
<H>The gate<J> <s *0> A gate of iron bars. <N %{key}> <V 1> <P>
<g "Look into the yard" @yard> <M "Back to the road" @road> <G>

[paragraph 20 yard]
<H>The yard<J> <r %{visits} 1> The lamp is <l %{lamp}>. You have been here<l %{visits}> <a>
times and hold<l %{coins}> <a> coins. <P> <m "Back to the gate" @gate> <G>

[paragraph 30 key-page]
<H>The brass key<J> It is <l %{key}>. <G>
)";

// The folder's pictures: the lamp that the book shows, and a well that an edit may add.
inline constexpr int kLampPictureWidth = 24;
inline constexpr int kLampPictureHeight = 16;
inline constexpr int kWellPictureWidth = 40;
inline constexpr int kWellPictureHeight = 30;

// `text` with its first `from` replaced by `to`; fails the test when there is none.
inline std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the book holds no '" << from << "'";
        return text;
    }
    return text.replace(at, from.size(), to);
}

// The line (from 1) of the first `fragment` in `text`.
inline int lineOf(std::string_view text, std::string_view fragment) {
    const std::size_t at = text.find(fragment);
    if (at == std::string_view::npos) {
        ADD_FAILURE() << "the book holds no '" << fragment << "'";
        return 0;
    }
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

class PreviewRun {
  public:
    explicit PreviewRun(const std::string& text = kPreviewBook) {
        std::filesystem::create_directories(bookFolder() / "pictures");
        std::filesystem::create_directories(progressFolder());
        contract::writeBmp((bookFolder() / "pictures" / "lamp.bmp").string(), kLampPictureWidth,
                           kLampPictureHeight, {200, 180, 40});
        contract::writeBmp((bookFolder() / "pictures" / "well.bmp").string(), kWellPictureWidth,
                           kWellPictureHeight, {40, 60, 90});
        writeBook(text);
    }

    std::filesystem::path bookFolder() const { return folder.path() / "tale"; }
    std::filesystem::path progressFolder() const { return folder.path() / "progress"; }

    void writeBook(const std::string& text) const {
        std::ofstream(bookFolder() / "book.txt", std::ios::binary | std::ios::trunc) << text;
    }

    // Opens the session and starts a reader over its book, on the splash pages of a fresh
    // progress file. False (with the findings reported) when the book is not shown.
    bool start() {
        if (!session.open()) {
            for (const Finding& finding : session.findings()) {
                ADD_FAILURE() << finding.toString();
            }
            return false;
        }
        reader = std::make_unique<Reader>(session.book().book(), platform.roles(), progressFolder(),
                                          readerNameForFolder(kReaderClassName, bookFolder()));
        session.attach(*reader);
        return reader->startUp();
    }
    // Starts and takes the reader past the splash pages to the story's first page.
    bool startOnStory() {
        return start() && platform.fireTimer(kSplashTimer) && platform.fireTimer(kSplashTimer) &&
               platform.click(kNextCommand);
    }
    // Starts and walks road → gate → yard by the page's buttons.
    bool startInTheYard() {
        return startOnStory() && click("Walk north") && click("Look into the yard");
    }

    // Clicks the page's word button labelled `label`; false when there is none to click.
    bool click(std::string_view label) {
        const PageControls& controls = reader->page().controls;
        for (int i = 0; i < controls.buttonCount(); ++i) {
            const ControlRecord* control = platform.controlByHandle(controls.buttonHandle(i));
            if (controls.button(i).label == label && control != nullptr) {
                return platform.click(control->settings.commandId);
            }
        }
        ADD_FAILURE() << "no button labelled '" << label << "'";
        return false;
    }

    // The texts of the latest paint of the main window (titles and prose, not buttons) as one
    // line to search: the pieces joined, every run of blanks one blank.
    std::string shownText() const {
        std::string text;
        const std::vector<DrawRecord>& drawn = platform.drawn();
        for (std::size_t i = platform.lastPaintBegin(); i < drawn.size(); ++i) {
            if (drawn[i].kind != DrawRecord::Kind::Text || drawn[i].commandId != 0) {
                continue;
            }
            for (const char c : " " + drawn[i].text) {
                if (c != ' ' || (!text.empty() && text.back() != ' ')) {
                    text += c;
                }
            }
        }
        return text;
    }
    // The labels of the page's word and push buttons, in slot order.
    std::vector<std::string> buttons() const {
        std::vector<std::string> labels;
        const PageControls& controls = reader->page().controls;
        for (int i = 0; i < controls.buttonCount(); ++i) {
            labels.emplace_back(controls.button(i).label);
        }
        return labels;
    }

    // The bitmaps the latest paint of the main window drew, by resource and place.
    std::vector<DrawRecord> shownBitmaps() const {
        std::vector<DrawRecord> bitmaps;
        const std::vector<DrawRecord>& drawn = platform.drawn();
        for (std::size_t i = platform.lastPaintBegin(); i < drawn.size(); ++i) {
            if (drawn[i].kind == DrawRecord::Kind::Bitmap && drawn[i].commandId == 0) {
                bitmaps.push_back(drawn[i]);
            }
        }
        return bitmaps;
    }

    StoryDatabase& story() { return reader->page().story; }
    ReaderState& state() { return reader->state(); }
    int number(int variable) { return story().storyVariable(variable).number(); }

    TemporaryFolder folder{"velmora-preview", "a preview test"};
    HeadlessPlatform platform;
    HeadlessBookFiles files{platform};
    PreviewSession session{bookFolder(), files};
    std::unique_ptr<Reader> reader;
};

// Variables of the fixture book.
inline constexpr int kLamp = 0;
inline constexpr int kCoins = 1;
inline constexpr int kVisits = 2;
inline constexpr int kKey = 3;

}  // namespace velmora::test

// The pages that come from the reader itself rather than from a paragraph's markup: the three
// splash pages at start (presents, title, opening credits), the instructions, About and Sounds
// pages, and the Information and hints pages a book gets when its own paragraphs for them have
// no text. Each is a fixed sequence of page items and controls; the texts are the reader's own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "page/PageControls.h"
#include "page/PageItems.h"
#include "page/PageLayout.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "shell/ReaderState.h"
#include "story/StoryDatabase.h"

namespace velmora {

// Command ids of the reader's own controls.
inline constexpr int kInstructionsButtonCommand = 513;
inline constexpr int kSoundCheckBoxCommand = 518;
inline constexpr int kSoundsOkCommand = 519;

// What the Sounds page says when there is nothing to play sounds on.
inline constexpr const char* kNoSoundNotice = "Sound is not available on this computer.";

// The version the opening credits and About pages show.
inline constexpr const char* kReaderVersion = "v1.2";

// The roles the built-in pages use: the Sounds page's check box, its error box and the Close
// after it, the operating system version About shows and whether sound can be played at all.
struct BuiltInPagesPlatform {
    Window& window;
    Controls& controls;
    Dialogs& dialogs;
    System& system;
    const Sound& sound;
};

class BuiltInPages {
  public:
    BuiltInPages(const StoryDatabase& story, const BuiltInPagesPlatform& platform,
                 PageItemList& items, PageControls& pageControls, PageLayout& layout,
                 const PageMetrics& metrics, ReaderState& state, const std::uint8_t& soundSetting);

    void buildPresentsPage();
    void buildTitlePage();
    void buildOpeningCreditsPage();
    void buildInstructionsPage();
    void buildAboutPage();
    void buildSoundsPage();
    // A name button for every item the reader holds, and the character the reader plays.
    void buildInformationPage();
    void buildHintsPage();

    // The detail paragraph of the variable whose button on the Information page has this
    // command id; none when no button of that page has it.
    std::optional<int> informationItemParagraph(int commandId) const;

  private:
    void addBrandWord(const char* ending);
    void addValueText(const StoryVariable& variable);
    void addCharacterLine(int variable);

    const StoryDatabase& story_;
    Window& window_;
    Controls& controls_;
    Dialogs& dialogs_;
    System& system_;
    PageItemList& items_;
    PageControls& pageControls_;
    PageLayout& layout_;
    const PageMetrics& metrics_;
    ReaderState& state_;
    const Sound& sound_;
    const std::uint8_t& soundSetting_;
    // Per variable: the command id of its button on the Information page, or -1.
    std::array<std::int16_t, kVariableCount> informationItemIds_{};
};

}  // namespace velmora

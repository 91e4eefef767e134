// The markup engine: runs a paragraph's markup once per page build and carries out the page's
// hotwords when they are activated.
//
// runMarkup reads the paragraph text character by character: prose goes to the page item
// list in runs, each command between `<` and `>` is run by runCommand, and the braced block
// after a condition is shown or skipped. The engine owns the markup state, the hotword table,
// the condition stacks and the random generator; everything else it reaches through the
// references it is given. Building a page allocates nothing.
#pragma once

#include <cstdint>

#include "markup/Conditions.h"
#include "markup/HotwordActivation.h"
#include "markup/HotwordDeclarations.h"
#include "markup/Hotwords.h"
#include "markup/MarkupCommand.h"
#include "markup/MarkupObserver.h"
#include "markup/MarkupState.h"
#include "markup/Navigation.h"
#include "markup/Random.h"
#include "markup/SeedSource.h"
#include "markup/SoundRequests.h"
#include "page/PageControls.h"
#include "page/PageItems.h"
#include "story/MessageSink.h"
#include "story/StoryDatabase.h"

namespace velmora {

class MarkupEngine {
  public:
    // Messages about faults in the markup go to `messages`; the random generator is seeded
    // from `seedSource` at its first use.
    MarkupEngine(StoryDatabase& story, MessageSink& messages, SeedSource& seedSource,
                 PageItemList& items, PageControls& controls, Navigation& navigation,
                 SoundRequests& sound);
    MarkupEngine(const MarkupEngine&) = delete;
    MarkupEngine& operator=(const MarkupEngine&) = delete;

    // Scans one NUL-terminated paragraph text and builds the page from it. The caller has
    // emptied the page item list and destroyed the previous page's controls. Texts longer
    // than 32,767 characters are scanned up to there.
    void runMarkup(const char* text);
    // Hands the pending prose run to the page, if it holds anything.
    void flushPendingText();
    // Runs the command in state().commandText; true or false decides, with
    // state().conditionFollows, what happens to a following block.
    bool runCommand();
    // The condition of the O or o command in state().commandText.
    bool evaluateCondition() { return conditions_.evaluateCondition(); }

    // Carries out the hotword of this page whose control has this id (see HotwordActivation).
    void activateHotword(int controlId, const char* answerText) {
        activation_.activateHotword(controlId, answerText);
    }
    int nextRandom() { return random_.nextRandom(); }
    void seedRandom(std::uint32_t state) { random_.seed(state); }
    // The generator's state: a tool compares it before and after a build to learn whether the
    // build drew random values.
    std::uint32_t randomState() const { return random_.state(); }

    // Tells `observer` what the engine meets from now on (markup/MarkupObserver.h); null stops.
    void setObserver(MarkupObserver* observer) { state_.observer = observer; }

    MarkupState& state() { return state_; }
    const MarkupState& state() const { return state_; }
    int hotwordCount() const { return state_.hotwordCount; }
    const Hotword& hotword(int index) const { return hotwords_[index]; }

  private:
    // --- scanner ------------------------------------------------------------------------
    void scanRun();
    void scanProseRun();
    void scanCommandRun();
    int ordinaryRunEnd(int position, int room) const;
    void handleCharacter(char c);
    void openCommand();
    void closeCommand();
    void openBlock();
    void handleOther(char c);
    void appendPendingChar(char c);
    // Appends texts to the pending run (commands a, l, u): what does not fit is cut.
    void appendPendingText(const char* text, const char* tail = "");
    void appendPendingPart(const char* text);
    void appendCommandChar(char c);

    // --- commands -----------------------------------------------------------------------
    void runAction(MarkupCommand command);
    void runFormatting(MarkupCommand command);
    void reportWithoutEffect(char letter);
    bool runCondition(MarkupCommand command);
    void runFlagSetter(MarkupCommand command);
    void runValueSetter(MarkupCommand command);
    std::int32_t readSetterValue(MarkupCommand command, int variable);
    void runGoTo(MarkupCommand command);
    void runChance(MarkupCommand command);
    void runAnswer();
    void runTitleOff();
    void runBlank();
    void runShowValue();
    void runShowText(const char* text);
    void runRecordRestart();
    bool runRestartHotword();
    void nameRestartButton(int controlId, const RestartPoint& point);
    void declareButtonAtCursor();
    void countHotword();
    std::int32_t readArgument(MarkupNumber what);

    StoryDatabase& story_;
    MessageSink& messages_;
    PageItemList& items_;
    Navigation& navigation_;
    SoundRequests& sound_;

    MarkupState state_;
    std::int16_t textLength_ = 0;
    HotwordTable hotwords_;
    RandomGenerator random_;
    ConditionEvaluator conditions_;
    HotwordDeclarations declarations_;
    HotwordActivation activation_;
};

}  // namespace velmora

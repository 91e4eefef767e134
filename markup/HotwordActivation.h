// Carrying out a hotword when its control is clicked or its answer submitted: the jump, the
// chance or percentage roll, the setter, the answer comparison or the return to a restart
// point, always ending with one navigation call.
#pragma once

#include "markup/Hotwords.h"
#include "markup/MarkupState.h"
#include "markup/Navigation.h"
#include "markup/Random.h"
#include "story/StoryDatabase.h"

namespace velmora {

class HotwordActivation {
  public:
    HotwordActivation(const MarkupState& state, const HotwordTable& table, StoryDatabase& story,
                      RandomGenerator& random, Navigation& navigation);

    // Finds the first hotword of the page whose control has this id and carries it out.
    // `answerText` is what was typed into an answer box, empty for a button. An id that no
    // hotword has (a stale click, id 0) does nothing.
    void activateHotword(int controlId, const char* answerText);

  private:
    const Hotword* find(int controlId) const;
    int chanceTarget(const Hotword& hotword);
    int percentageTarget(const Hotword& hotword);
    int rollTarget(const Hotword& hotword, int sides, int bands);
    void tellRoll(const Hotword& hotword, int sides, int bands, int number, int outcome,
                  int target) const;
    static int answerTarget(const Hotword& hotword, const char* typed);

    const MarkupState& state_;
    const HotwordTable& table_;
    StoryDatabase& story_;
    RandomGenerator& random_;
    Navigation& navigation_;
};

}  // namespace velmora

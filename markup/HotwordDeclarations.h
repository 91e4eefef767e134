// Reading a hotword's arguments from the command text, creating its control and filling its
// record: the button forms of M g m N Q R r u, the chance and percentage bands of L and d, and
// the answers of S.
#pragma once

#include "markup/Hotwords.h"
#include "markup/MarkupState.h"
#include "page/PageControls.h"
#include "story/StoryDatabase.h"

namespace velmora {

// How declareButton finds the button's label.
enum class ButtonForm {
    Quoted,  // the caller has just stepped over an opening double quote
    Other,   // `$picture`, `%variable`, or no control at all
};

class HotwordDeclarations {
  public:
    HotwordDeclarations(MarkupState& state, HotwordTable& table, const StoryDatabase& story,
                        PageControls& controls);

    // Each fills the next free record (index state.hotwordCount), whose kind the caller has
    // set; counting it is the caller's part.
    void declareButton(ButtonForm form);
    // Names a declared word button for screen readers with the text that follows it.
    void nameButton(int controlId, const char* joiner, const char* following) {
        controls_.nameWordButton(controlId, joiner, following);
    }
    // Names a declared word button for screen readers with `lead` and `text` alone.
    void nameButtonAs(int controlId, const char* lead, const char* text) {
        controls_.nameWordButtonAs(controlId, lead, text);
    }
    // L and d, with the cursor just past the label's opening double quote.
    void declareChanceHotword();
    // S, with the cursor just past the first answer's opening parenthesis.
    void declareAnswerHotword();

  private:
    Hotword& record() { return table_.nextFree(state_.hotwordCount); }
    int declareVariableButton(int variable);
    // Copies the characters up to `close` into `out`, keeping at most capacity − 1 of them,
    // and steps over `close`; a missing `close` ends at the end of the command text. Returns
    // the number of characters kept.
    int readUntil(char close, char* out, int capacity);
    // `(n) target` of a further band: returns n, fills `target`.
    int readBand(std::int16_t& target);
    // `(answer) target` of a further answer: fills both, returns the answer's length.
    int readAnswer(char* answer, std::int16_t& target);
    std::int16_t readTarget();

    MarkupState& state_;
    HotwordTable& table_;
    const StoryDatabase& story_;
    PageControls& controls_;
    char label_[kLabelBufferSize] = {};
};

}  // namespace velmora

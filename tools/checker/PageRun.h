// One build of a page, or of a probe, heard through the engine's observer door and its
// message sink: turns what the scanner, the command set and the condition evaluator meet into
// findings, facts for the book-wide rules, and probes of what the build left unread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "markup/MarkupObserver.h"
#include "story/MessageSink.h"
#include "tools/checker/PageChecker.h"

namespace velmora::checker {

class PageRun final : public MarkupObserver, public MessageSink {
  public:
    // `base` is the offset in the paragraph text of the text the engine scans.
    PageRun(PageChecker& page, const Probe& probe);

    // Set once the page is made: the state the engine reads and writes.
    void attach(const MarkupState& state) { state_ = &state; }
    // A condition probe: the command in the state is evaluated alone.
    void beginCondition();
    // After runMarkup (or a condition probe): what the end of the text leaves.
    void finish(bool wholePage);

    // --- MarkupObserver -----------------------------------------------------------------
    void characterHandled(char c, int position, ScanState before) override;
    void numberRead(MarkupNumber what, int start, int end, std::int32_t value) override;
    void textRead(int start, int length, int kept) override;
    void noButtonForm(int position) override;
    void letterWithoutEffect(char letter) override;
    void conditionCharacterIgnored(int position) override;
    void conditionDigitDropped(int position) override;
    void conditionGroupJumped(int from, int to) override;
    void conditionVariable(int position, std::int32_t variable, bool isReference) override;
    void conditionTest(char op, std::int32_t variable, std::int32_t right,
                       bool rightIsVariable) override;
    void conditionEnded(int level, int operators, int operands, bool resultOnTop) override;

    // --- MessageSink --------------------------------------------------------------------
    void showMessage(const char* text) override;

  private:
    void error(int offset, const char* rule, const std::string& message);
    // "7 owl" for a variable the source names, "7" for another or one outside the table.
    std::string variableLabel(std::int32_t variable) const;
    char commandCharacter(int position) const;
    void warning(int offset, const char* rule, const std::string& message);

    // The scanner's markup characters.
    void openCommand(int offset, ScanState before);
    void closeCommand(int offset, ScanState before);
    void openBrace(int offset, ScanState before);
    void closeBrace(int offset, ScanState before);
    void ordinaryCharacter(char c, int offset, ScanState before);
    // What a command left once the scanner moves on.
    void endCommand();

    // Checks of the numbers commands read.
    bool hasDigits(int start, int end) const;
    void checkTarget(int offset, std::int32_t paragraph);
    void checkVariable(int offset, std::int32_t variable);
    void noteVariableNamed(std::int32_t variable);
    void checkRestartPoint(int offset, std::int32_t point);
    void checkPicture(int offset, std::int32_t picture);
    std::string pictureFileNote(const PictureEntry& entry) const;
    void checkSound(int offset, std::int32_t sound);
    void checkSetterValue(int offset, std::int32_t value);
    void checkFlagOfVariable(int offset, std::int32_t variable);
    void reportStrayClose(int offset);
    void reportMissingNumber(MarkupNumber what, int start);
    std::string nameHint(MarkupNumber what, int start) const;
    void randomValueDrawn(int count) override;

    // Slips in a condition's text that the evaluator reads as something else.
    void checkConditionText();
    bool operatorInsideCondition(int offset, char mark);
    void checkChances();
    void noteChange();
    void noteValueUse();
    void addValueUse(PageFacts::ValueUse::Kind kind, int variable, char op, std::int32_t amount);
    // What the blank after a command or block, which is never shown, glues together.
    enum class Glue { None, Value, Picture, Word, Block };
    void noteGlue();
    void checkGlue(int offset);
    // The place of the `}` of the block that follows the `>` at `close`, or `close`.
    int endOfBlockAfter(std::size_t close) const;

    int commandOffset(int position) const { return commandBase_ + position; }

    PageChecker& page_;
    const MarkupState* state_ = nullptr;
    int base_ = 0;
    int conditionAt_ = 0;  // a condition probe: where faults of the whole condition are told
    std::string when_;
    bool restartPointsReached_ = false;

    // The command being collected or run.
    int commandStart_ = -1;                 // its `<`
    int commandBase_ = 0;                   // its letter
    std::optional<MarkupCommand> command_;  // none for a letter that is no command
    std::string commandText_;
    bool commandRunning_ = false;
    bool conditionEvaluated_ = false;
    bool evaluating_ = false;
    bool labelRead_ = false;
    int jumps_ = 0;
    int lastIgnored_ = -2;  // the last character a condition ignored
    int setterVariable_ = -1;
    bool setterFromVariable_ = false;  // R or r takes another variable's value
    std::int32_t setterAmount_ = 0;    // the number R assigns or r adds
    bool showsTextValue_ = false;      // an `l` of a list or number variable

    // What the scanner went through.
    int conditionStart_ = -1;  // the `<` of the last command that a block must follow
    bool conditionTextReported_ = false;
    std::vector<int> openBlocks_;  // the `{` of the blocks open
    int skipStart_ = -1;           // the `{` of the block being skipped
    bool skipTitleMode_ = false;
    int lastCommandEnd_ = -1;  // the `>` of the last command run
    std::optional<MarkupCommand> lastCommand_;
    bool lastShowedTextValue_ = false;
    int proseAfterLastCommand_ = -1;
    int lastTitleStart_ = -1;
    std::set<std::string> messagesShown_;
    int hotwordsBefore_ = 0;  // when the command's `>` came
    bool drewRandom_ = false;
    int boldStart_ = -1;
    bool conditionTold_ = false;  // a slip of this condition was said; the rest follows from it
    int chanceSum_ = 0;
    int chanceBands_ = 0;
    int chanceAt_ = -1;
    Glue glue_ = Glue::None;
    int glueEnd_ = -1;
};

}  // namespace velmora::checker

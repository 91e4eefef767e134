#include "tools/checker/PageRun.h"

#include <cstring>
#include <string_view>

#include "tools/checker/Rules.h"

namespace velmora::checker {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string quoted(char c) {
    return std::string("'") + c + "'";
}

// Only commands make the faults these messages tell; `<>` would be the empty one.
std::string commandName(std::optional<MarkupCommand> command) {
    return command ? std::string("<") + letterOf(*command) + ">" : std::string("<>");
}

// Fixed-role paragraphs that the reader builds itself when they have no text.
bool isBuiltInWithoutText(int paragraph) {
    return paragraph == kInformationPage - 1 || paragraph == kHintsPage - 1;
}

// What a number stands for, in words, for the messages.
const char* numberName(MarkupNumber what) {
    switch (what) {
        case MarkupNumber::Paragraph:
            return "a paragraph number";
        case MarkupNumber::Variable:
            return "a variable number after '%'";
        case MarkupNumber::RestartPoint:
            return "a restart point number after '*'";
        case MarkupNumber::Picture:
            return "a picture number";
        case MarkupNumber::Sound:
            return "a sound number";
        case MarkupNumber::Alignment:
            return "an alignment (0, 1 or 2)";
        case MarkupNumber::Value:
            return "a value";
        case MarkupNumber::Chance:
            return "a chance";
    }
    return "a number";
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' || c == '-';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The word of name characters from `start`.
std::string wordAt(const std::string& text, std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && isNameCharacter(text[end])) {
        ++end;
    }
    return text.substr(start, end - start);
}

// Commands that show nothing of their own where they stand: the blank after them, which is
// dropped, was the only blank between the words around them.
bool showsNothingInline(MarkupCommand command) {
    switch (command) {
        case MarkupCommand::BoldOn:
        case MarkupCommand::BoldOff:
        case MarkupCommand::Align:
        case MarkupCommand::PlaySound:
        case MarkupCommand::StopSound:
        case MarkupCommand::RecordRestart:
        case MarkupCommand::NextTarget:
        case MarkupCommand::PrevTarget:
        case MarkupCommand::SetFlag:
        case MarkupCommand::ClearFlag:
        case MarkupCommand::SetValue:
        case MarkupCommand::AddValue:
            return true;
        default:
            return false;
    }
}

bool changesVariable(MarkupCommand command) {
    return command == MarkupCommand::SetFlag || command == MarkupCommand::ClearFlag ||
           command == MarkupCommand::SetValue || command == MarkupCommand::AddValue;
}

bool makesButton(MarkupCommand command) {
    return command == MarkupCommand::GoTo || command == MarkupCommand::SidePage ||
           command == MarkupCommand::MainSection || changesVariable(command) ||
           command == MarkupCommand::Chance || command == MarkupCommand::Percentage ||
           command == MarkupCommand::RestartButton;
}

// More `(` than `)` in the text.
bool parenthesisOpen(std::string_view text) {
    int level = 0;
    for (const char c : text) {
        level += c == '(' ? 1 : c == ')' ? -1 : 0;
    }
    return level > 0;
}

constexpr int kChanceSides = 20;       // the die of <L>
constexpr int kPercentageSides = 100;  // the die of <d>

}  // namespace

PageRun::PageRun(PageChecker& page, const Probe& probe)
    : page_(page),
      base_(probe.start),
      conditionAt_(probe.at),
      when_(probe.when),
      restartPointsReached_(probe.restartPointsReached) {
    if (probe.insideBlock) {
        openBlocks_.push_back(probe.start - 1);
    }
}

void PageRun::beginCondition() {
    commandBase_ = base_;
    commandStart_ = base_ - 1;
    conditionStart_ = conditionAt_;
    command_ = markupCommandFromLetter(state_->commandText[0]);
    commandText_ = state_->commandText;
    evaluating_ = true;
    conditionTold_ = false;
    checkConditionText();
}

void PageRun::error(int offset, const char* rule, const std::string& message) {
    page_.report(Severity::Error, offset, rule, message);
}

void PageRun::warning(int offset, const char* rule, const std::string& message) {
    page_.report(Severity::Warning, offset, rule, message);
}

// --- the scanner -----------------------------------------------------------------------

void PageRun::characterHandled(char c, int position, ScanState before) {
    endCommand();
    const int offset = base_ + position;
    switch (c) {
        case '<':
            openCommand(offset, before);
            break;
        case '>':
            closeCommand(offset, before);
            break;
        case '{':
            openBrace(offset, before);
            break;
        case '}':
            closeBrace(offset, before);
            break;
        default:
            ordinaryCharacter(c, offset, before);
            break;
    }
}

void PageRun::openCommand(int offset, ScanState before) {
    if (before == ScanState::SkippingBlock) {
        return;  // never run here; the probe of the skipped block runs it
    }
    glue_ = Glue::None;
    if (before == ScanState::InCommand && operatorInsideCondition(offset, '<')) {
        commandStart_ = offset;
        return;
    }
    if (before == ScanState::InCommand) {
        error(commandStart_, rules::kCommand,
              "this command has no '>': the '<' that follows starts a new one, and it never runs");
    } else if (before == ScanState::AfterCondition) {
        error(conditionStart_, rules::kConditionBlock,
              "no block follows this " + commandName(command_) +
                  ": its '{...}' is missing, and what comes before the next '<' is never shown");
    }
    commandStart_ = offset;
    proseAfterLastCommand_ = -1;
}

void PageRun::closeCommand(int offset, ScanState before) {
    if (before == ScanState::SkippingBlock) {
        return;
    }
    if (before != ScanState::InCommand) {
        reportStrayClose(offset);
        return;
    }
    if (operatorInsideCondition(offset, '>')) {
        // The engine still runs the condition this '>' ended: its reports must read this
        // command's text, and stay quiet now that the slip is told.
        commandText_ = state_->commandText;
        conditionTold_ = true;
        return;
    }
    command_ = markupCommandFromLetter(state_->commandText[0]);
    commandText_ = state_->commandText;
    commandBase_ = commandStart_ + 1;
    commandRunning_ = true;
    conditionEvaluated_ = false;
    evaluating_ = command_ && evaluatesCondition(*command_);
    labelRead_ = false;
    jumps_ = 0;
    setterVariable_ = -1;
    setterFromVariable_ = false;
    setterAmount_ = 0;
    showsTextValue_ = false;
    hotwordsBefore_ = state_->hotwordCount;
    drewRandom_ = false;
    conditionTold_ = false;
    chanceSum_ = 0;
    chanceBands_ = 0;
    chanceAt_ = -1;
    lastCommandEnd_ = offset;
    page_.facts().commands.push_back({command_, commandStart_});
    if (command_ && decidesBlock(*command_)) {
        conditionStart_ = commandStart_;
        conditionTextReported_ = false;
    }
    if (command_ == MarkupCommand::TitleOn) {
        lastTitleStart_ = commandStart_;
    }
    if (command_ == MarkupCommand::BoldOn) {
        boldStart_ = commandStart_;
    } else if (command_ == MarkupCommand::BoldOff) {
        boldStart_ = -1;
    }
    if (command_ && evaluatesCondition(*command_)) {
        checkConditionText();
    }
}

void PageRun::endCommand() {
    if (!commandRunning_) {
        return;
    }
    commandRunning_ = false;
    evaluating_ = false;
    lastCommand_ = command_;
    lastShowedTextValue_ = showsTextValue_;
    checkChances();
    noteValueUse();
    noteChange();
    noteGlue();
    if (command_ == MarkupCommand::ElseIf && !conditionEvaluated_) {
        Probe probe;
        probe.kind = Probe::Kind::Condition;
        probe.start = commandBase_;
        probe.at = commandStart_;
        probe.command = commandText_;
        probe.when = "when no branch before it was taken";
        page_.addProbe(std::move(probe));
    }
    if (command_ == MarkupCommand::RestartButton && !labelRead_ && !restartPointsReached_) {
        Probe probe;
        probe.start = commandStart_;
        probe.end = lastCommandEnd_ + 1;
        probe.restartPointsReached = true;
        probe.titleMode = state_->titleMode;
        probe.when = "once its restart point is reached";
        page_.addProbe(std::move(probe));
    }
}

void PageRun::openBrace(int offset, ScanState before) {
    glue_ = Glue::None;
    switch (before) {
        case ScanState::AfterCondition:
            if (!openBlocks_.empty()) {
                error(offset, rules::kNestedBlock,
                      "a block inside a block: when the outer block is skipped, the skip ends "
                      "at the first '}', this block's");
            }
            if (openBlocks_.empty()) {
                page_.facts().blocks.push_back(
                    {commandText_, conditionStart_, offset, -1, state_->titleMode});
            }
            openBlocks_.push_back(offset);
            page_.facts().blockConditions.push_back({offset, commandText_});
            if (!state_->commandResult) {
                skipStart_ = offset;
                skipTitleMode_ = state_->titleMode;
            }
            break;
        case ScanState::InCommand:
            error(offset, rules::kCommand, "a '{' inside a command is dropped from it");
            break;
        case ScanState::SkippingBlock:
            break;  // the probe of the skipped block meets it
        default:
            error(offset, rules::kBraces,
                  "a '{' with no condition before it: it opens no block and is never shown");
            break;
    }
}

void PageRun::closeBrace(int offset, ScanState before) {
    switch (before) {
        case ScanState::InCommand:
            error(commandStart_, rules::kCommand,
                  "a '}' inside this command ends it before its '>': it never runs");
            return;
        case ScanState::SkippingBlock: {
            Probe probe;
            probe.start = skipStart_ + 1;
            probe.end = offset + 1;
            probe.titleMode = skipTitleMode_;
            probe.insideBlock = true;
            probe.when = "when the block is shown";
            page_.addProbe(std::move(probe));
            skipStart_ = -1;
            break;
        }
        case ScanState::AfterCondition:
            error(conditionStart_, rules::kConditionBlock,
                  "no block follows this " + commandName(command_) + ": '{' must come after it");
            return;
        default:
            break;
    }
    if (openBlocks_.empty()) {
        error(offset, rules::kBraces, "a '}' with no block to close");
    } else {
        openBlocks_.pop_back();
        std::vector<PageFacts::Block>& blocks = page_.facts().blocks;
        if (openBlocks_.empty() && !blocks.empty() && blocks.back().close < 0) {
            blocks.back().close = offset;
        }
    }
    // A block that ends in a word runs into the word after its `}`.
    const char last = offset > 0 ? page_.text()[offset - 1] : ' ';
    glue_ = last != ' ' && last != '{' && last != '>' && last != '}' ? Glue::Block : Glue::None;
    glueEnd_ = offset;
}

void PageRun::ordinaryCharacter(char c, int offset, ScanState before) {
    if (before == ScanState::AfterCondition && c != ' ' && !isDigit(c) && !conditionTextReported_) {
        conditionTextReported_ = true;
        error(offset, rules::kConditionBlock,
              "text between a condition and its '{' is never shown: the block must follow the "
              "condition's '>'");
    }
    if (before != ScanState::BetweenWords || c == ' ') {
        return;
    }
    if (proseAfterLastCommand_ < 0) {
        proseAfterLastCommand_ = offset;
    }
    checkGlue(offset);
}

void PageRun::noteGlue() {
    glue_ = Glue::None;
    if (!command_ || state_->hotwordCount != hotwordsBefore_) {
        return;  // a control stands between the words
    }
    glueEnd_ = lastCommandEnd_;
    const std::string& text = page_.text();
    const char before = commandStart_ > 0 ? text[commandStart_ - 1] : ' ';
    const bool afterWord = before != ' ' && before != '>' && before != '}' && before != '{';
    if (command_ == MarkupCommand::ShowValue && showsTextValue_) {
        glue_ = Glue::Value;
    } else if (command_ == MarkupCommand::InlinePicture) {
        glue_ = Glue::Picture;
    } else if (showsNothingInline(*command_) && afterWord) {
        glue_ = Glue::Word;
    }
}

// The blanks after a command or a block are never shown, so prose right after them runs into
// what came before.
void PageRun::checkGlue(int offset) {
    const Glue glue = glue_;
    glue_ = Glue::None;
    const std::string& text = page_.text();
    if (glue == Glue::None || offset <= glueEnd_ + 1 ||
        text.find_first_not_of(' ', glueEnd_ + 1) != static_cast<std::size_t>(offset)) {
        return;
    }
    switch (glue) {
        case Glue::Value:
            warning(offset, rules::kGluedValue,
                    "the blank after <l> is not shown: this text runs into the printed value; "
                    "put <a> for a blank");
            break;
        case Glue::Picture:
            warning(offset, rules::kGluedText,
                    "the blank after <v> is not shown: this text runs into the picture; put <a> "
                    "for a blank");
            break;
        case Glue::Word:
            warning(offset, rules::kGluedText,
                    "the blank after " + commandName(lastCommand_) +
                        " is not shown: this text runs into the word before it; put the blank "
                        "before the command instead");
            break;
        case Glue::Block:
            warning(offset, rules::kGluedText,
                    "the blank after a block's '}' is not shown: this text runs into the "
                    "block's last word; put the blank inside the block, before its '}'");
            break;
        case Glue::None:
            break;
    }
}

void PageRun::reportStrayClose(int offset) {
    // The prose since the last markup character: a command letter and its arguments there
    // mean the author forgot the command's `<`.
    const std::string& text = page_.text();
    const std::size_t last = text.find_last_of("<>{}", offset > 0 ? offset - 1 : 0);
    std::size_t from = last == std::string::npos || offset == 0 ? 0 : last + 1;
    for (std::size_t p = from; p < static_cast<std::size_t>(offset); ++p) {
        if ((p > from && text[p - 1] != ' ') || !markupCommandFromLetter(text[p])) {
            continue;
        }
        const bool bare = p + 1 == static_cast<std::size_t>(offset);
        const bool withArguments = p + 2 < static_cast<std::size_t>(offset) && text[p + 1] == ' ' &&
                                   std::strchr("\"%$*(0123456789", text[p + 2]) != nullptr;
        if (bare || withArguments) {
            error(static_cast<int>(p), rules::kUnopenedCommand,
                  std::string("a '<' seems to be missing before ") + text[p] +
                      ": the command is shown as text and never runs");
            return;
        }
    }
    warning(offset, rules::kStrayMarkup, "a '>' outside a command is never shown");
}

int PageRun::endOfBlockAfter(std::size_t close) const {
    const std::string& text = page_.text();
    if (close >= text.size()) {
        return static_cast<int>(text.size());
    }
    const std::size_t next = text.find_first_not_of(" 0123456789", close + 1);
    if (next != std::string::npos && text[next] == '{') {
        const std::size_t end = text.find('}', next);
        return static_cast<int>(end == std::string::npos ? text.size() : end);
    }
    return static_cast<int>(close);
}

// `<` and `>` are no operators of a condition: the first starts a new command, the second ends
// the condition's. Either way the engine then meets a string of faults that all come from
// this one, so it is told once, with the operator to write, and the rest of the command and
// its block is not reported.
bool PageRun::operatorInsideCondition(int offset, char mark) {
    const char* collected = state_->commandText;
    const auto letter = markupCommandFromLetter(collected[0]);
    if (!letter || !evaluatesCondition(*letter) || !parenthesisOpen(collected)) {
        return false;
    }
    const std::string& text = page_.text();
    // What follows must be the rest of a comparison: a number, a variable or the `=` of
    // "<=" and ">=" (a letter after `<` starts a command of its own).
    const std::size_t next = text.find_first_not_of(' ', static_cast<std::size_t>(offset) + 1);
    if (next == std::string::npos || std::strchr("=%0123456789", text[next]) == nullptr) {
        return false;
    }
    const std::size_t close = text.find('>', next);
    const bool orEqual = static_cast<std::size_t>(offset) + 1 < text.size() &&
                         text[static_cast<std::size_t>(offset) + 1] == '=';
    const std::string letterToWrite = mark == '<' ? "y" : "x";
    const std::string meaning = mark == '<' ? "less than" : "greater than";
    std::string message = std::string("a '") + mark + "' in a condition " +
                          (mark == '<' ? "starts a new command" : "ends the command") + ": write " +
                          letterToWrite + " for " + meaning + ", as in (%v " + letterToWrite +
                          " n)";
    if (orEqual) {
        message +=
            "; for '" + std::string(1, mark) + "=' write (%v " + letterToWrite + " n) | (%v = n)";
    }
    error(offset, rules::kCondition, message);
    page_.suppress(commandStart_, endOfBlockAfter(close));
    return true;
}

// Slips the evaluator takes for something else, told before the faults they lead to.
void PageRun::checkConditionText() {
    const std::string& text = commandText_;
    const std::size_t twice = text.find("==");
    if (twice != std::string::npos) {
        conditionTold_ = true;
        error(commandOffset(static_cast<int>(twice)), rules::kCondition,
              "'==' is two operators: write one '=' to compare, as in (%v = n)");
        return;
    }
    const std::size_t unequal = text.find("!=");
    if (unequal != std::string::npos) {
        conditionTold_ = true;
        error(commandOffset(static_cast<int>(unequal)), rules::kCondition,
              "'!=' is no operator: write !(%v = n) for not equal");
        return;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=' && c != 'x' && c != 'y') {
            continue;
        }
        const std::size_t next = text.find_first_not_of(' ', i + 1);
        if (next == std::string::npos || text[next] == ')' || text[next] == '&' ||
            text[next] == '|') {
            error(commandOffset(static_cast<int>(i)), rules::kCondition,
                  quoted(c) +
                      " has nothing on its right, which reads as 0: write a number or "
                      "%w after it");
        }
    }
}

void PageRun::checkChances() {
    if (chanceAt_ < 0) {
        return;
    }
    const int at = chanceAt_;
    chanceAt_ = -1;
    if (command_ == MarkupCommand::Chance) {
        if (chanceSum_ >= kChanceSides) {
            warning(at, rules::kChance,
                    "a chance of " + std::to_string(chanceSum_) +
                        " always succeeds: the die has 20 sides, so <L> always leads to its "
                        "first target");
        } else if (chanceSum_ <= 0) {
            warning(at, rules::kChance,
                    "a chance of " + std::to_string(chanceSum_) +
                        " never succeeds: <L> always leads to its second target");
        }
        return;
    }
    if (chanceSum_ > kPercentageSides) {
        error(at, rules::kChance,
              "the bands add up to " + std::to_string(chanceSum_) +
                  ", past 100: the hundred-sided die never comes up in the last of them");
    } else if (chanceSum_ == kPercentageSides) {
        warning(at, rules::kChance,
                "the bands add up to 100: the last target, for the rest, is never reached");
    }
}

// What a setter does to its variable's value, on the page or as a button.
void PageRun::noteValueUse() {
    using Kind = PageFacts::ValueUse::Kind;
    if (!command_ || !changesVariable(*command_) || setterVariable_ < 0 ||
        setterVariable_ >= kVariableCount) {
        return;
    }
    if (command_ == MarkupCommand::SetValue) {
        addValueUse(Kind::Set, setterVariable_, 0, 0);
    } else if (command_ == MarkupCommand::AddValue) {
        // The engine adds the number as a 16-bit one.
        addValueUse(Kind::Add, setterVariable_, setterFromVariable_ ? '%' : 0,
                    static_cast<std::int16_t>(setterAmount_));
    } else {
        addValueUse(Kind::FlagSet, setterVariable_, 0, 0);
    }
}

void PageRun::addValueUse(PageFacts::ValueUse::Kind kind, int variable, char op,
                          std::int32_t amount) {
    if (variable >= 0 && variable < kVariableCount) {
        page_.facts().valueUses.push_back({kind, variable, op, amount});
    }
}

void PageRun::conditionTest(char op, std::int32_t variable, std::int32_t right,
                            bool rightIsVariable) {
    using Kind = PageFacts::ValueUse::Kind;
    if (variable < 0 || variable >= kVariableCount) {
        return;
    }
    if (rightIsVariable) {
        addValueUse(Kind::Read, variable, op, 0);
        addValueUse(Kind::Read, right, op, 0);
        return;
    }
    addValueUse(Kind::Test, variable, op, right);
}

// A change of a variable while the page is built, not by a button.
void PageRun::noteChange() {
    if (!command_ || !changesVariable(*command_) || setterVariable_ < 0 ||
        setterVariable_ >= kVariableCount || state_->hotwordCount != hotwordsBefore_) {
        return;
    }
    const int block = openBlocks_.empty() ? -1 : openBlocks_.back();
    page_.facts().changes.push_back(
        {*command_, setterVariable_, commandStart_, block, drewRandom_});
}

void PageRun::randomValueDrawn(int /*count*/) {
    drewRandom_ = true;
}

void PageRun::finish(bool wholePage) {
    endCommand();
    const MarkupState& state = *state_;
    if (state.scanState == ScanState::SkippingBlock && skipStart_ >= 0) {
        Probe probe;
        probe.start = skipStart_ + 1;
        probe.end = static_cast<int>(page_.text().size());
        if (!wholePage) {
            probe.end = base_ + static_cast<int>(std::strlen(state.text));
        }
        probe.titleMode = skipTitleMode_;
        probe.when = "when the block is shown";
        page_.addProbe(std::move(probe));
    }
    if (!wholePage) {
        return;
    }
    switch (state.scanState) {
        case ScanState::InCommand:
            error(commandStart_, rules::kCommand, "this command has no '>': it never runs");
            break;
        case ScanState::AfterCondition:
            error(conditionStart_, rules::kConditionBlock,
                  "no block follows this " + commandName(command_) + ": '{' must come after it");
            break;
        default:
            break;
    }
    if (boldStart_ >= 0) {
        error(boldStart_, rules::kBold,
              "<B> without <D>: the rest of the page, and the next page, are bold; close it "
              "with <D>");
    }
    for (const int open : openBlocks_) {
        error(open, rules::kBraces,
              open == skipStart_ ? "this block has no '}': when it is skipped, the rest of the "
                                   "page is never shown"
                                 : "this block has no '}'");
    }
    if (state.titleMode) {
        error(lastTitleStart_ >= 0 ? lastTitleStart_ : 0, rules::kTitle,
              "<H> without <J>: the rest of the page, and the next page, become title text");
    } else if (state.pendingLength > 0 && proseAfterLastCommand_ >= 0) {
        error(proseAfterLastCommand_, rules::kProseAfterEnd,
              "text after the last command is never shown: end the paragraph with <G>");
    }
}

// --- the command set -------------------------------------------------------------------

bool PageRun::hasDigits(int start, int end) const {
    for (int i = start; i < end && i < static_cast<int>(commandText_.size()); ++i) {
        if (isDigit(commandText_[i])) {
            return true;
        }
    }
    return false;
}

void PageRun::reportMissingNumber(MarkupNumber what, int start) {
    if (start < static_cast<int>(commandText_.size()) && commandText_[start] == '@') {
        return;  // a name the compiler could not put a number in, and reported
    }
    const char before = start > 0 ? commandText_[start - 1] : '\0';
    std::string message = "expected " + std::string(numberName(what));
    if (what == MarkupNumber::Variable && before != '%') {
        message = "expected '%' and a variable number";
    } else if (what == MarkupNumber::RestartPoint && before != '*') {
        message = "expected '*' and a restart point number";
    } else if (before == '%' || before == '*' || before == '$') {
        message = quoted(before) + " is not followed by a number";
    }
    // Point at the mark that wants the number, or where the number should have been.
    const bool afterMark = before == '%' || before == '*' || before == '$';
    error(commandOffset(afterMark ? start - 1 : start), rules::kNumber,
          nameHint(what, start) + message + ": " + commandName(command_) + " reads 0 here");
}

// "write %{hours} for a variable's name: " when a name stands where a number goes.
std::string PageRun::nameHint(MarkupNumber what, int start) const {
    if (start >= static_cast<int>(commandText_.size()) || !isLetter(commandText_[start])) {
        return "";
    }
    const std::string word = wordAt(commandText_, static_cast<std::size_t>(start));
    const char before = start > 0 ? commandText_[start - 1] : '\0';
    if (what == MarkupNumber::Variable && before == '%') {
        return "write %{" + word + "} for a variable's name; ";
    }
    if (what != MarkupNumber::Paragraph) {
        return "";
    }
    const BookNames& names = page_.names();
    if (names.paragraphNamed(word)) {
        return "write @" + word + " for a paragraph's name; ";
    }
    std::vector<std::string> known;
    for (const std::string& name : names.paragraphs) {
        if (!name.empty()) {
            known.push_back(name);
        }
    }
    const std::vector<std::string> close = closeMatches(word, known, 1);
    return close.empty() ? "" : "write @" + close.front() + " for a paragraph's name; ";
}

void PageRun::numberRead(MarkupNumber what, int start, int end, std::int32_t value) {
    if (what == MarkupNumber::Variable) {
        noteVariableNamed(value);
        if (setterVariable_ >= 0 && command_ && changesVariable(*command_)) {
            // A setter's second variable: the value it assigns or adds is that one's.
            setterFromVariable_ = true;
            addValueUse(PageFacts::ValueUse::Kind::Read, value, 0, 0);
        }
    } else if (what == MarkupNumber::Value) {
        setterAmount_ = value;
    }
    if (command_ == MarkupCommand::RestartButton && what == MarkupNumber::Paragraph) {
        return;  // read and never used: a restart button goes where its point returns to
    }
    if (!hasDigits(start, end)) {
        reportMissingNumber(what, start);
        if (what == MarkupNumber::Variable && setterVariable_ < 0) {
            setterVariable_ = value;
        }
        return;
    }
    const int offset = commandOffset(start);
    switch (what) {
        case MarkupNumber::Paragraph:
            checkTarget(offset, value);
            break;
        case MarkupNumber::Variable:
            checkVariable(offset, value);
            if (setterVariable_ < 0) {
                setterVariable_ = value;
                checkFlagOfVariable(offset, value);
            }
            if (command_ == MarkupCommand::ShowValue && value >= 0 && value < kVariableCount) {
                showsTextValue_ = page_.book().variables[value].kind != VariableKind::PictureList;
            }
            break;
        case MarkupNumber::RestartPoint:
            checkRestartPoint(offset, value);
            break;
        case MarkupNumber::Picture:
            checkPicture(offset, value);
            break;
        case MarkupNumber::Sound:
            checkSound(offset, value);
            break;
        case MarkupNumber::Alignment:
            if (value < 0 || value > 2) {
                warning(offset, rules::kNoEffect,
                        "<W " + std::to_string(value) +
                            "> does nothing: 0 aligns left, 1 centres, 2 aligns right");
            }
            break;
        case MarkupNumber::Value:
            checkSetterValue(offset, value);
            break;
        case MarkupNumber::Chance:
            chanceSum_ += value;
            ++chanceBands_;
            if (chanceAt_ < 0) {
                chanceAt_ = offset;
            }
            break;
    }
}

// N and Q on a number: its flag is the low byte of its number.
void PageRun::checkFlagOfVariable(int offset, std::int32_t variable) {
    const bool sets = command_ == MarkupCommand::SetFlag;
    if ((!sets && command_ != MarkupCommand::ClearFlag) || variable < 0 ||
        variable >= kVariableCount) {
        return;
    }
    if (sets) {
        page_.facts().flagsSet.insert(variable);
    }
    if (page_.book().variables[variable].kind != VariableKind::Number) {
        return;
    }
    const std::string label = "variable " + page_.names().variableLabel(variable);
    warning(offset, rules::kFlagOnNumber,
            label + " is a number, whose flag is the low byte of its value: " +
                (sets ? "<N> sets its value to 1, and the Information Screen lists it only while "
                        "its value is exactly 1"
                      : "<Q> sets the low byte of its value to 0") +
                "; use <R> for a number, <N> and <Q> for a list");
}

void PageRun::checkTarget(int offset, std::int32_t paragraph) {
    if (paragraph < 0 || paragraph >= kParagraphCount) {
        error(offset, rules::kTarget,
              "paragraph " + std::to_string(paragraph) + " is outside the book (0 to " +
                  std::to_string(kParagraphCount - 1) + ")");
        return;
    }
    page_.facts().targets.push_back({command_, paragraph, offset});
    if (page_.book().paragraphs[paragraph].block == -1 && !isBuiltInWithoutText(paragraph)) {
        error(offset, rules::kTarget,
              "paragraph " + std::to_string(paragraph) +
                  " has no text: the reader shows 'Paragraph does not exist' there");
    }
}

void PageRun::checkVariable(int offset, std::int32_t variable) {
    if (variable < 0 || variable >= kVariableCount) {
        error(offset, rules::kVariableRange,
              "variable " + std::to_string(variable) + " is outside the table (0 to " +
                  std::to_string(kVariableCount - 1) + "): it reads as an empty variable");
        return;
    }
    page_.facts().variableUses.push_back({variable, offset});
}

void PageRun::checkRestartPoint(int offset, std::int32_t point) {
    if (point < 0 || point >= kRestartPointCount) {
        error(offset, rules::kRestartRange,
              "restart point " + std::to_string(point) + " is outside the table (0 to " +
                  std::to_string(kRestartPointCount - 1) + ")");
        return;
    }
    page_.facts().restartUses.push_back({command_, point, offset});
}

void PageRun::checkPicture(int offset, std::int32_t picture) {
    const Book& book = page_.book();
    page_.facts().picturesShown.insert(picture);
    if (picture < 0 || picture >= book.pictureCount || book.pictures[picture].bitmapId == 0) {
        error(offset, rules::kPicture,
              "picture " + std::to_string(picture) + " is not in [pictures]: nothing is shown");
        return;
    }
    // Only the button forms read a picture outside V and v. A picture drawn in the text may
    // be decoration; a button without a name is a choice a screen reader cannot tell apart.
    const bool isButton =
        command_ != MarkupCommand::Picture && command_ != MarkupCommand::InlinePicture;
    if (isButton && !hasAltText(book.pictures[picture])) {
        warning(commandStart_, rules::kPictureAlt,
                "picture " + std::to_string(picture) + pictureFileNote(book.pictures[picture]) +
                    " is a button but has no alt: text; screen readers cannot name it");
    }
}

// " (pictures/boat.bmp)": the file of a picture as its table row writes it.
std::string PageRun::pictureFileNote(const PictureEntry& entry) const {
    for (const PictureResource& resource : page_.compiledBook().pictures()) {
        if (resource.bitmapId == entry.bitmapId) {
            return " (" + resource.writtenFile + ")";
        }
    }
    return "";
}

void PageRun::checkSound(int offset, std::int32_t sound) {
    const Book& book = page_.book();
    page_.facts().soundsPlayed.insert(sound);
    if (sound < 0 || sound >= book.soundCount || book.soundNames[sound][0] == '\0') {
        error(offset, rules::kSound,
              "sound " + std::to_string(sound) + " is not in [sounds]: nothing is played");
    }
}

// R assigns a number written out: the engine clamps it to the variable's range when the page
// is built, so a number outside that range is never what the variable gets.
void PageRun::checkSetterValue(int offset, std::int32_t value) {
    if (command_ != MarkupCommand::SetValue || setterVariable_ < 0 ||
        setterVariable_ >= kVariableCount) {
        return;
    }
    const VariableDefinition& variable = page_.book().variables[setterVariable_];
    const int written = static_cast<std::int16_t>(value);
    int kept = written;
    if (kept > variable.count - 1) {
        kept = variable.count - 1;
    }
    if (kept < variable.minimum) {
        kept = variable.minimum;
    }
    if (kept != written) {
        warning(offset, rules::kClamped,
                "variable " + page_.names().variableLabel(setterVariable_) + " holds " +
                    std::to_string(variable.minimum) + " to " + std::to_string(variable.count - 1) +
                    ": <R> sets it to " + std::to_string(kept) + ", never " +
                    std::to_string(written));
    }
}

void PageRun::textRead(int start, int length, int kept) {
    labelRead_ = true;
    if (length == 0 && command_ && *command_ != MarkupCommand::Answer && makesButton(*command_)) {
        error(commandOffset(start), rules::kEmptyLabel,
              "an empty label: the button has no text, so a reader cannot see it or click it");
        return;
    }
    if (length <= kept) {
        return;
    }
    if (command_ == MarkupCommand::Answer) {
        error(commandOffset(start), rules::kAnswerLength,
              "an answer of " + std::to_string(length) + " characters: only its first " +
                  std::to_string(kept) + " are compared");
    } else {
        error(commandOffset(start), rules::kLabelLength,
              "a label of " + std::to_string(length) + " characters: only its first " +
                  std::to_string(kept) + " are shown");
    }
}

void PageRun::noButtonForm(int position) {
    error(commandOffset(position), rules::kButton,
          commandName(command_) + " makes no button here: write \"label\", $picture or %variable");
}

void PageRun::letterWithoutEffect(char letter) {
    page_.facts().withoutEffect.push_back({letter, commandStart_});
}

// --- the condition evaluator -----------------------------------------------------------

// A character of the command's text at an offset the engine gives; NUL past its end.
char PageRun::commandCharacter(int position) const {
    return position >= 0 && position < static_cast<int>(commandText_.size())
               ? commandText_[static_cast<std::size_t>(position)]
               : '\0';
}

void PageRun::conditionCharacterIgnored(int position) {
    if (conditionTold_) {
        return;
    }
    const char c = commandCharacter(position);
    const bool runsOn = position == lastIgnored_ + 1;
    lastIgnored_ = c == ' ' ? -2 : position;
    if (c == ' ' || runsOn) {
        return;  // one finding for a word of such characters
    }
    const std::string what = c == '-' || c == '+'
                                 ? "a sign means nothing in a condition: -1 is read as 1"
                                 : quoted(c) +
                                       " means nothing in a condition: the operators are = x "
                                       "y X ! & | and a variable is %n";
    error(commandOffset(position), rules::kCondition, what);
}

void PageRun::conditionDigitDropped(int position) {
    error(commandOffset(position), rules::kCondition,
          "this number belongs to no test: a test is (%v = n), (%v x n), (%v y n) or (X %v)");
}

void PageRun::conditionGroupJumped(int from, int to) {
    ++jumps_;
    if (from < 0 || from >= static_cast<int>(commandText_.size()) || to < from) {
        return;  // not in the text the engine collected
    }
    // The group alone, as the condition of a command of its own.
    Probe probe;
    probe.kind = Probe::Kind::Condition;
    probe.start = commandOffset(from) - 1;
    probe.at = commandOffset(commandCharacter(from) == ' ' ? from + 1 : from);
    probe.command = letterOf(MarkupCommand::If) +
                    commandText_.substr(from, static_cast<std::size_t>(to - from + 1));
    probe.when = "when the test before '&' or '|' leaves it to decide";
    page_.addProbe(std::move(probe));
}

std::string PageRun::variableLabel(std::int32_t variable) const {
    if (variable < 0 || variable >= kVariableCount) {
        return std::to_string(variable);
    }
    return page_.names().variableLabel(variable);
}

void PageRun::conditionVariable(int position, std::int32_t variable, bool isReference) {
    noteVariableNamed(variable);
    if (conditionTold_) {
        return;
    }
    const int offset = commandOffset(position);
    page_.facts().conditionTests.push_back({variable, offset});
    if (!isReference) {
        error(offset, rules::kCondition,
              "a test needs a variable here: write %n (this is read as variable " +
                  variableLabel(variable) + ")");
        return;
    }
    const std::size_t next = static_cast<std::size_t>(position) + 1;
    if (next >= commandText_.size() || !isDigit(commandText_[next])) {
        const std::string word = next < commandText_.size() && isLetter(commandText_[next])
                                     ? wordAt(commandText_, next)
                                     : "";
        error(offset, rules::kNumber,
              (word.empty() ? "" : "write %{" + word + "} for a variable's name; ") +
                  "'%' is not followed by a number: the test reads variable " +
                  std::to_string(variable));
        return;
    }
    checkVariable(offset, variable);
}

void PageRun::conditionEnded(int level, int operators, int operands, bool resultOnTop) {
    conditionEvaluated_ = true;
    evaluating_ = false;
    const int jumps = jumps_;
    jumps_ = 0;
    const int at = conditionStart_ >= 0 ? conditionStart_ : commandStart_;
    if (conditionTold_) {
        return;
    }
    // Every group the evaluator jumps leaves its `)` to close a level that was never opened.
    if (level > -jumps) {
        error(at, rules::kCondition, "a '(' of this condition is never closed");
    } else if (level < -jumps) {
        error(at, rules::kCondition, "a ')' of this condition closes no '('");
    } else if (operands == 0) {
        error(at, rules::kCondition, "this condition holds no test: it never holds");
    } else if (operators > 0) {
        error(at, rules::kCondition,
              "an operator of this condition has no operand, or a test is not in parentheses");
    } else if (operands > 1) {
        error(at, rules::kCondition, "two tests with no '&' or '|' between them");
    } else if (!resultOnTop) {
        error(at, rules::kCondition,
              "a group holds no test: write (%v = n), (%v x n), (%v y n) or (X %v)");
    }
}

// --- messages --------------------------------------------------------------------------

void PageRun::noteVariableNamed(std::int32_t variable) {
    if (variable >= 0 && variable < kVariableCount) {
        page_.facts().variablesNamed.push_back(variable);
    }
}

void PageRun::showMessage(const char* text) {
    noteVariableNamed(0);
    page_.facts().showsMessage = true;
    if (!messagesShown_.insert(text).second) {
        return;  // the same message again on this build says nothing new
    }
    int offset = base_;
    if (evaluating_) {
        offset = commandOffset(state_->commandPosition - 1);
    } else if (commandRunning_ || state_->scanState == ScanState::InCommand) {
        offset = commandStart_ >= 0 ? commandStart_ : base_;
    } else if (state_->readPosition > 0) {
        offset = base_ + state_->readPosition - 1;
    }
    const MessageRule& rule = ruleOfMessage(text);
    std::string message =
        "building the page shows the message '" + std::string(text) + "': " + rule.explanation;
    if (!when_.empty()) {
        message += " (" + when_ + ")";
    }
    page_.report(Severity::Error, offset, rule.rule, message, false);
}

}  // namespace velmora::checker

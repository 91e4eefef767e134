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
        warning(offset, rules::kStrayMarkup, "a '>' outside a command is never shown");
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
    showsTextValue_ = false;
    lastCommandEnd_ = offset;
    page_.facts().commands.push_back({command_, commandStart_});
    if (command_ && decidesBlock(*command_)) {
        conditionStart_ = commandStart_;
        conditionTextReported_ = false;
    }
    if (command_ == MarkupCommand::TitleOn) {
        lastTitleStart_ = commandStart_;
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
    // The blanks after a command are never shown, so prose right after a printed value runs
    // into it.
    const std::string& text = page_.text();
    if (lastCommand_ == MarkupCommand::ShowValue && lastShowedTextValue_ && lastCommandEnd_ >= 0 &&
        offset > lastCommandEnd_ + 1 &&
        text.find_first_not_of(' ', lastCommandEnd_ + 1) == static_cast<std::size_t>(offset)) {
        warning(offset, rules::kGluedValue,
                "the blank after <l> is not shown: this text runs into the printed value; put "
                "<a> for a blank");
    }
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
          message + ": " + commandName(command_) + " reads 0 here");
}

void PageRun::numberRead(MarkupNumber what, int start, int end, std::int32_t value) {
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
            break;
    }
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
    if (picture < 0 || picture >= book.pictureCount || book.pictures[picture].bitmapId == 0) {
        error(offset, rules::kPicture,
              "picture " + std::to_string(picture) + " is not in [pictures]: nothing is shown");
    }
}

void PageRun::checkSound(int offset, std::int32_t sound) {
    const Book& book = page_.book();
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

void PageRun::conditionCharacterIgnored(int position) {
    const char c = commandText_[position];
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
    // The group alone, as the condition of a command of its own.
    Probe probe;
    probe.kind = Probe::Kind::Condition;
    probe.start = commandOffset(from) - 1;
    probe.at = commandOffset(commandText_[from] == ' ' ? from + 1 : from);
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
    const int offset = commandOffset(position);
    if (!isReference) {
        error(offset, rules::kCondition,
              "a test needs a variable here: write %n (this is read as variable " +
                  variableLabel(variable) + ")");
        return;
    }
    const std::size_t next = static_cast<std::size_t>(position) + 1;
    if (next >= commandText_.size() || !isDigit(commandText_[next])) {
        error(
            offset, rules::kNumber,
            "'%' is not followed by a number: the test reads variable " + std::to_string(variable));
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

void PageRun::showMessage(const char* text) {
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
    error(offset, rule.rule, message);
}

}  // namespace velmora::checker

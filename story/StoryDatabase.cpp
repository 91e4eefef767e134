/*
 * Answers lookups by number into the current book and holds the bytes that change while the story
 * runs. Constant data is reached through pointers into the book, so the book must stay alive.
 * Variables, progress state and snapshots share one layout, byte 2i for variable i's flag and 2i +
 * 1 for its value, and the copy loops here must agree on it. A number out of range gets an empty
 * entry, a scratch record or null.
 */
#include "story/StoryDatabase.h"

namespace velmora {

namespace {

// Static, so references to them outlive the lookup. The empty paragraph's block is -1, for which
// textBlock returns null.
const VariableDefinition kEmptyVariable{};
const ParagraphEntry kNoParagraph{};
const PictureEntry kNoPicture{};

}  // namespace

bool StoryVariable::hasValueList() const {
    if (definition->count <= 0) {
        return false;
    }
    return (kind() == VariableKind::ValueList && definition->valueTexts != nullptr) ||
           (kind() == VariableKind::PictureList && definition->valuePictures != nullptr);
}

// Works on the unsigned bits so negative numbers split cleanly: 300 (0x012C) gives flag 44 and
// value 1, and -2 (0xFFFE) gives 254 and 255. number() joins them again.
void StoryVariable::setNumber(std::int16_t number) {
    const auto bits = static_cast<std::uint16_t>(number);
    flag = static_cast<std::uint8_t>(bits & 0xFF);
    value = static_cast<std::uint8_t>(bits >> 8);
}

const char* StoryVariable::valueText() const {
    if (kind() != VariableKind::ValueList || definition->valueTexts == nullptr ||
        value >= definition->count) {
        return nullptr;
    }
    return definition->valueTexts[value];
}

int StoryVariable::valuePicture() const {
    if (kind() != VariableKind::PictureList || definition->valuePictures == nullptr ||
        value >= definition->count) {
        return -1;
    }
    return definition->valuePictures[value];
}

StoryDatabase::StoryDatabase(const Book& book) : book_(&book) {
    for (int i = 0; i < kVariableCount; ++i) {
        variables_[i].definition = &book.variables[i];
    }
    for (int i = 0; i < kRestartPointCount; ++i) {
        restarts_[i].name = book.restarts[i].name;
        restarts_[i].paragraph = book.restarts[i].paragraph;
    }
}

void StoryDatabase::replaceBook(const Book& book) {
    book_ = &book;
    for (int i = 0; i < kVariableCount; ++i) {
        variables_[i].definition = &book.variables[i];
    }
    for (int i = 0; i < kRestartPointCount; ++i) {
        restarts_[i].name = book.restarts[i].name;
        // The paragraph of a reached point is part of the reader's progress, so it survives the
        // change of book.
        if (restarts_[i].reached == 0) {
            restarts_[i].paragraph = book.restarts[i].paragraph;
        }
    }
}

StoryProgressState StoryDatabase::progressState() const {
    StoryProgressState state;
    for (int i = 0; i < kVariableCount; ++i) {
        state.variables[2 * i] = variables_[i].flag;
        state.variables[2 * i + 1] = variables_[i].value;
    }
    for (int i = 0; i < kRestartPointCount; ++i) {
        state.restartsReached[i] = restarts_[i].reached;
        state.restartParagraphs[i] = restarts_[i].paragraph;
    }
    state.snapshots = snapshots_;
    return state;
}

// Names and definitions are not in the state; they keep pointing into the current book.
void StoryDatabase::restoreProgressState(const StoryProgressState& state) {
    for (int i = 0; i < kVariableCount; ++i) {
        variables_[i].flag = state.variables[2 * i];
        variables_[i].value = state.variables[2 * i + 1];
    }
    for (int i = 0; i < kRestartPointCount; ++i) {
        restarts_[i].reached = state.restartsReached[i];
        restarts_[i].paragraph = state.restartParagraphs[i];
    }
    snapshots_ = state.snapshots;
}

const ParagraphEntry& StoryDatabase::paragraphEntry(int pageIndex) const {
    if (pageIndex < kFirstPageIndex || pageIndex > kLastPageIndex) {
        return kNoParagraph;
    }
    // Page index 1 is the first entry, paragraph 0.
    return book_->paragraphs[pageIndex - 1];
}

const TextBlock* StoryDatabase::textBlock(int block) const {
    if (block < 0 || block >= book_->blockCount) {
        return nullptr;
    }
    return &book_->blocks[block];
}

const PictureEntry& StoryDatabase::pictureEntry(int picture) const {
    if (picture < 0 || picture >= book_->pictureCount) {
        return kNoPicture;
    }
    return book_->pictures[picture];
}

std::string_view StoryDatabase::pictureAltText(int resourceId) const {
    if (resourceId <= 0) {
        return {};  // bitmap 0 is the empty entry of a number left out
    }
    for (int i = 0; i < book_->pictureCount; ++i) {
        const PictureEntry& entry = book_->pictures[i];
        // Several pictures may share a bitmap, so an entry without text does not end the search.
        if (entry.bitmapId == resourceId && hasAltText(entry)) {
            return entry.altText;
        }
    }
    return {};
}

const char* StoryDatabase::soundName(int sound) const {
    if (sound < 0 || sound >= book_->soundCount) {
        return nullptr;
    }
    return book_->soundNames[sound];
}

// One record serves all bad numbers, so a reference from an earlier call sees this reset. The
// empty definition keeps kind() and count() from dereferencing null.
StoryVariable& StoryDatabase::scratchVariable() const {
    scratchVariable_ = StoryVariable{&kEmptyVariable, 0, 0};
    return scratchVariable_;
}

StoryVariable& StoryDatabase::storyVariable(int variable) {
    return isVariable(variable) ? variables_[variable] : scratchVariable();
}

const StoryVariable& StoryDatabase::storyVariable(int variable) const {
    return isVariable(variable) ? variables_[variable] : scratchVariable();
}

RestartPoint& StoryDatabase::restartPoint(int restart) {
    if (!isRestartPoint(restart)) {
        scratchRestart_ = RestartPoint{};
        return scratchRestart_;
    }
    return restarts_[restart];
}

int StoryDatabase::variableValue(int variable) const {
    const StoryVariable& v = storyVariable(variable);
    return v.kind() == VariableKind::Number ? v.number() : v.value;
}

// Narrowing wraps: 300 stored in a variable that is not a number becomes 44. For a bad index the
// write lands in the scratch record and is lost.
void StoryDatabase::setVariableValue(int variable, int x) {
    StoryVariable& v = storyVariable(variable);
    if (v.kind() == VariableKind::Number) {
        v.setNumber(static_cast<std::int16_t>(x));
    } else {
        v.value = static_cast<std::uint8_t>(x & 0xFF);
    }
}

VariableSnapshot& StoryDatabase::snapshot(int restart) {
    if (!isRestartPoint(restart)) {
        scratchSnapshot_.fill(0);
        return scratchSnapshot_;
    }
    return snapshots_[restart];
}

// A bad number fills the scratch snapshot, which the next bad lookup clears.
void StoryDatabase::takeSnapshot(int restart) {
    VariableSnapshot& pairs = snapshot(restart);
    for (int i = 0; i < kVariableCount; ++i) {
        pairs[2 * i] = variables_[i].flag;
        pairs[2 * i + 1] = variables_[i].value;
    }
}

void StoryDatabase::restoreSnapshot(int restart) {
    // Without this return, a bad number would have no snapshot to copy from; the variables stay as
    // they are.
    if (!isRestartPoint(restart)) {
        return;
    }
    const VariableSnapshot& pairs = snapshots_[restart];
    for (int i = 0; i < kVariableCount; ++i) {
        variables_[i].flag = pairs[2 * i];
        variables_[i].value = pairs[2 * i + 1];
    }
}

// A value of 0 selects the first entry of a list, and a number variable reads 0 whatever its
// minimum.
void StoryDatabase::resetStoryVariables() {
    for (StoryVariable& v : variables_) {
        v.flag = 0;
        v.value = 0;
    }
}

void StoryDatabase::resetRestartPoints() {
    for (RestartPoint& r : restarts_) {
        // With the flag cleared, a later replaceBook overwrites this point's paragraph with the
        // new book's.
        r.reached = 0;
    }
}

}  // namespace velmora

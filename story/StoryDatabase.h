// The book's tables and the few parts of them that change while the story runs: each story
// variable's flag and value bytes (for a number variable its 16-bit number), each restart
// point's reached flag and paragraph, and the sixteen variable snapshots.
//
// Every lookup takes a number from markup or from a saved file, so none of them trusts it: a
// number outside its table yields an empty entry (a scratch record that reads as zero and
// forgets what is written to it), never a read or write outside a table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "story/Book.h"

namespace velmora {

// A story variable: its constant definition and its two changing bytes. For a number
// variable the `flag` byte is the low-order and the `value` byte the high-order byte of its
// 16-bit number.
struct StoryVariable {
    const VariableDefinition* definition = nullptr;
    std::uint8_t flag = 0;
    std::uint8_t value = 0;

    VariableKind kind() const { return definition->kind; }
    const char* name() const { return definition->name; }
    std::int16_t count() const { return definition->count; }
    std::int16_t minimum() const { return definition->minimum; }
    std::int16_t detailParagraph() const { return definition->detailParagraph; }
    bool hasValueList() const;

    std::int16_t number() const { return static_cast<std::int16_t>(flag | (value << 8)); }
    void setNumber(std::int16_t number);
    // The text of the current entry of a value list; nullptr when there is none.
    const char* valueText() const;
    // The picture number of the current entry of a picture list; -1 when there is none.
    int valuePicture() const;
};

struct RestartPoint {
    const char* name = "";
    std::uint8_t reached = 0;
    std::int16_t paragraph = 0;
};

// Pair i holds variable i's flag byte, then its value byte.
inline constexpr int kSnapshotSize = 2 * kVariableCount;
using VariableSnapshot = std::array<std::uint8_t, kSnapshotSize>;

// Everything of the story that changes while it runs, copied whole: the variables' bytes (as a
// snapshot lays them out), each restart point's reached flag and paragraph, and the snapshots.
struct StoryProgressState {
    VariableSnapshot variables{};
    std::array<std::uint8_t, kRestartPointCount> restartsReached{};
    std::array<std::int16_t, kRestartPointCount> restartParagraphs{};
    std::array<VariableSnapshot, kRestartPointCount> snapshots{};

    bool operator==(const StoryProgressState&) const = default;
};

class StoryDatabase {
  public:
    explicit StoryDatabase(const Book& book);

    const Book& book() const { return *book_; }
    const BookInfo& bookInfo() const { return book_->info; }

    // Reads another book's tables from now on (the author's preview after a reload); every
    // changing byte stays. A restart point not yet reached takes the new book's paragraph.
    // The book must outlive the database or the next replaceBook.
    void replaceBook(const Book& book);

    // The entry of paragraph pageIndex − 1; a textless entry outside 1 to 531.
    const ParagraphEntry& paragraphEntry(int pageIndex) const;
    // The block of that number, or nullptr.
    const TextBlock* textBlock(int block) const;
    // The picture of that number; an entry with bitmap 0 outside the table.
    const PictureEntry& pictureEntry(int picture) const;
    // The alternative text of the picture drawn from that bitmap resource (what a page item
    // of a placed picture holds): the first one the book gives among the pictures of that
    // bitmap; empty when none has one.
    std::string_view pictureAltText(int resourceId) const;
    // The wave resource name of that sound; nullptr outside the table.
    const char* soundName(int sound) const;

    StoryVariable& storyVariable(int variable);
    const StoryVariable& storyVariable(int variable) const;
    RestartPoint& restartPoint(int restart);

    // The number of a number variable, the value byte (0 to 255) of any other.
    int variableValue(int variable) const;
    // Stores x as the number of a number variable, its low 8 bits as the value byte of any
    // other. No clamping.
    void setVariableValue(int variable, int x);

    void takeSnapshot(int restart);
    void restoreSnapshot(int restart);
    VariableSnapshot& snapshot(int restart);

    // Every flag and value byte becomes 0 (not the book's starting values).
    void resetStoryVariables();
    // Every restart point is marked not reached; paragraphs and snapshots stay.
    void resetRestartPoints();

    StoryProgressState progressState() const;
    void restoreProgressState(const StoryProgressState& state);

  private:
    bool isVariable(int variable) const { return variable >= 0 && variable < kVariableCount; }
    bool isRestartPoint(int restart) const { return restart >= 0 && restart < kRestartPointCount; }
    StoryVariable& scratchVariable() const;

    const Book* book_;
    std::array<StoryVariable, kVariableCount> variables_;
    std::array<RestartPoint, kRestartPointCount> restarts_;
    std::array<VariableSnapshot, kRestartPointCount> snapshots_{};

    // Targets for numbers outside the tables; reset on every use so they always read as empty.
    mutable StoryVariable scratchVariable_;
    RestartPoint scratchRestart_;
    VariableSnapshot scratchSnapshot_{};
};

}  // namespace velmora

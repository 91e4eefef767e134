// The command letters: each maps to its command and back, a letter that is no command maps to
// none, and the commands that declare hotwords give the kind that their letter names.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "markup/Hotwords.h"
#include "markup/MarkupCommand.h"

namespace velmora::test {
namespace {

using C = MarkupCommand;
using K = HotwordKind;

struct CommandCase {
    char letter;
    MarkupCommand command;
    HotwordKind declares;
};

// Written from the book format's tables, one row per command letter.
constexpr CommandCase kCommands[] = {
    {'O', C::If, K::None},
    {'o', C::ElseIf, K::None},
    {'E', C::Else, K::None},
    {'u', C::RestartButton, K::Restart},
    {'H', C::TitleOn, K::None},
    {'J', C::TitleOff, K::None},
    {'P', C::ParagraphBreak, K::None},
    {'U', C::LineBreak, K::None},
    {'T', C::Tab, K::None},
    {'B', C::BoldOn, K::None},
    {'D', C::BoldOff, K::None},
    {'W', C::Align, K::None},
    {'V', C::Picture, K::None},
    {'v', C::InlinePicture, K::None},
    {'a', C::Blank, K::None},
    {'l', C::ShowValue, K::None},
    {'A', C::PlaySound, K::None},
    {'C', C::StopSound, K::None},
    {'G', C::EndParagraph, K::None},
    {'M', C::GoTo, K::GoTo},
    {'g', C::SidePage, K::SidePage},
    {'m', C::MainSection, K::MainSection},
    {'n', C::NextTarget, K::None},
    {'p', C::PrevTarget, K::None},
    {'N', C::SetFlag, K::SetFlag},
    {'Q', C::ClearFlag, K::ClearFlag},
    {'R', C::SetValue, K::SetValue},
    {'r', C::AddValue, K::SetValue},
    {'L', C::Chance, K::Chance},
    {'d', C::Percentage, K::Percentage},
    {'S', C::Answer, K::Answer},
    {'s', C::RecordRestart, K::None},
};

const CommandCase* caseOfLetter(char letter) {
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [letter](const CommandCase& c) { return c.letter == letter; });
    return found == std::end(kCommands) ? nullptr : found;
}

TEST(MarkupCommand, EveryLetterMapsToItsCommandAndBack) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(std::string(1, c.letter));
        EXPECT_EQ(markupCommandFromLetter(c.letter), c.command);
        EXPECT_EQ(letterOf(c.command), c.letter);
    }
}

TEST(MarkupCommand, EveryCommandIsInTheLetterTable) {
    for (const MarkupCommand command : kMarkupCommands) {
        const CommandCase* c = caseOfLetter(letterOf(command));
        ASSERT_NE(c, nullptr) << letterOf(command);
        EXPECT_EQ(c->command, command);
    }
}

TEST(MarkupCommand, EveryOtherByteIsNoCommand) {
    // Named here because the book format says they do nothing: F I K, the empty command's
    // NUL, a case twin of a command, a condition's operator, the scanner's marks, high bytes.
    for (const char letter : {'F', 'I', 'K', '\0', 'j', 'b', 'X', 'x', 'z', '<', '>', '{', '}', '%',
                              '@', ' ', '\xe9'}) {
        EXPECT_EQ(markupCommandFromLetter(letter), std::nullopt) << static_cast<int>(letter);
    }
    for (int byte = 0; byte < 256; ++byte) {
        const char letter = static_cast<char>(byte);
        if (caseOfLetter(letter) == nullptr) {
            EXPECT_EQ(markupCommandFromLetter(letter), std::nullopt) << byte;
        }
    }
}

TEST(MarkupCommand, HotwordMakingCommandsGiveTheKindTheirLetterNames) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(std::string(1, c.letter));
        EXPECT_EQ(hotwordKindOf(c.command), c.declares);
        if (c.declares != K::None && c.command != C::AddValue) {
            EXPECT_EQ(hotwordLetter(c.declares), c.letter);
        }
    }
    EXPECT_EQ(hotwordLetter(hotwordKindOf(C::AddValue)), 'R');  // r assigns through an R hotword
}

TEST(MarkupCommand, ConditionsDecideTheirBlockAndIfAndElseIfEvaluateOne) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(std::string(1, c.letter));
        const bool decides = std::string("OoEu").find(c.letter) != std::string::npos;
        EXPECT_EQ(decidesBlock(c.command), decides);
        EXPECT_EQ(evaluatesCondition(c.command), c.letter == 'O' || c.letter == 'o');
    }
}

}  // namespace
}  // namespace velmora::test

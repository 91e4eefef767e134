// The markup's commands: the letter after a `<` says which one runs. The letter is mapped to
// its command once, where the text is read; everything after that speaks of commands.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace velmora {

// One enumerator per command; its value is the letter the markup writes. A letter with no
// enumerator (F, I, K, any other, and the empty command `<>`) does nothing.
enum class MarkupCommand : char {
    // Conditions and blocks.
    If = 'O',             // evaluates a condition; its block shows when it holds
    ElseIf = 'o',         // looked at only when no block of the chain before it was shown
    Else = 'E',           // shows its block when no block of the chain before it was shown
    RestartButton = 'u',  // a button back to a reached restart point, then the point's name

    // The page.
    TitleOn = 'H',         // collects the text that follows as the title
    TitleOff = 'J',        // shows the collected title in its inverted band
    ParagraphBreak = 'P',  // ends the paragraph of the page
    LineBreak = 'U',       // ends the line
    Tab = 'T',             // moves to the next tab stop
    BoldOn = 'B',          // bold text from here
    BoldOff = 'D',         // plain text from here
    Align = 'W',           // the alignment from here: 0 left, 1 centred, 2 right
    Picture = 'V',         // a picture on a line of its own
    InlinePicture = 'v',   // a picture within the line
    Blank = 'a',           // one blank, which the blanks after a command never are
    ShowValue = 'l',       // a variable's value: a list entry, a number or a picture
    PlaySound = 'A',       // plays a sound of the book
    StopSound = 'C',       // stops the sound
    EndParagraph = 'G',    // does nothing: hands the prose before it to the page

    // Buttons and the navigation bar.
    GoTo = 'M',         // a button to a paragraph in the same section
    SidePage = 'g',     // a button that opens a paragraph as a side page
    MainSection = 'm',  // a button to a paragraph in the main section
    NextTarget = 'n',   // where the navigation bar's Next leads
    PrevTarget = 'p',   // where the navigation bar's Prev leads

    // Story variables: at once, or as a button that leads on.
    SetFlag = 'N',    // sets a variable's flag
    ClearFlag = 'Q',  // clears a variable's flag
    SetValue = 'R',   // assigns a number, another variable's value or a random value
    AddValue = 'r',   // adds a number or another variable's value (or takes it away)

    // Chance, answers and restart points.
    Chance = 'L',         // a button that rolls a twenty-sided die between two targets
    Percentage = 'd',     // a button that rolls a hundred-sided die among up to four targets
    Answer = 'S',         // an answer box with up to three accepted answers
    RecordRestart = 's',  // records a restart point: the paragraph and every variable
};

// Every command, for the table that maps letters back.
inline constexpr std::array kMarkupCommands = {
    MarkupCommand::If,
    MarkupCommand::ElseIf,
    MarkupCommand::Else,
    MarkupCommand::RestartButton,
    MarkupCommand::TitleOn,
    MarkupCommand::TitleOff,
    MarkupCommand::ParagraphBreak,
    MarkupCommand::LineBreak,
    MarkupCommand::Tab,
    MarkupCommand::BoldOn,
    MarkupCommand::BoldOff,
    MarkupCommand::Align,
    MarkupCommand::Picture,
    MarkupCommand::InlinePicture,
    MarkupCommand::Blank,
    MarkupCommand::ShowValue,
    MarkupCommand::PlaySound,
    MarkupCommand::StopSound,
    MarkupCommand::EndParagraph,
    MarkupCommand::GoTo,
    MarkupCommand::SidePage,
    MarkupCommand::MainSection,
    MarkupCommand::NextTarget,
    MarkupCommand::PrevTarget,
    MarkupCommand::SetFlag,
    MarkupCommand::ClearFlag,
    MarkupCommand::SetValue,
    MarkupCommand::AddValue,
    MarkupCommand::Chance,
    MarkupCommand::Percentage,
    MarkupCommand::Answer,
    MarkupCommand::RecordRestart,
};

// The letter that writes a command, as messages print it.
constexpr char letterOf(MarkupCommand command) {
    return static_cast<char>(command);
}

namespace detail {

// Every letter is 7-bit; a byte at or past 128 is no command.
inline constexpr std::size_t kLetterRange = 128;

inline constexpr auto kCommandOfLetter = [] {
    std::array<std::optional<MarkupCommand>, kLetterRange> table{};
    for (const MarkupCommand command : kMarkupCommands) {
        table[static_cast<unsigned char>(letterOf(command))] = command;
    }
    return table;
}();

}  // namespace detail

// The command a letter writes; none for a letter that does nothing (and for NUL, the letter
// of the empty command).
constexpr std::optional<MarkupCommand> markupCommandFromLetter(char letter) {
    const auto index = static_cast<unsigned char>(letter);
    return index < detail::kLetterRange ? detail::kCommandOfLetter[index] : std::nullopt;
}

// The commands whose result decides whether the block after them is shown.
constexpr bool decidesBlock(MarkupCommand command) {
    return command == MarkupCommand::If || command == MarkupCommand::ElseIf ||
           command == MarkupCommand::Else || command == MarkupCommand::RestartButton;
}

// The commands whose arguments are a condition, not labels, targets or numbers.
constexpr bool evaluatesCondition(MarkupCommand command) {
    return command == MarkupCommand::If || command == MarkupCommand::ElseIf;
}

}  // namespace velmora

// A 531-paragraph book whose states multiply as the sample book's do, for the state search's
// benchmarks: 500 scenes in a row, each with a way on and now and then a slower one that
// costs an hour, a lamp that burns down every sixth scene, an inn that fills it or gives three
// hours of sleep, pennies picked up and paid as tolls, courage gathered and tested before a
// leap, a clue on every seventh scene (a flag of its own, and a count that the last scene
// tests), a restart point recorded every fiftieth scene with a fall that offers them all, a
// leap decided by a die, and now and then a way back. Written in the source format into a
// folder, and compiled as any book is.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace velmora::bench {

inline constexpr int kCounterScenes = 500;
inline constexpr int kCounterFirstScene = 10;
inline constexpr int kCounterRestarts = kCounterScenes / 50;

namespace counterbook {

inline std::string scene(int k) {
    return "@s" + std::to_string(k);
}

// The paragraphs no scene takes, each the detail page of some clues.
inline constexpr int kDetailPages[] = {5,   6,   7,   8,   9,   510, 511, 512, 513, 514,
                                       516, 517, 518, 519, 525, 526, 527, 528, 529, 530};
inline int detailPage(int clue) {
    return kDetailPages[clue % static_cast<int>(std::size(kDetailPages))];
}

inline std::string variables() {
    std::string text =
        "[variable 1 hours]\nvalues: 0 | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9\n\n"
        "[variable 2 oil]\nvalues: 0 | 1 | 2 | 3 | 4 | 5 | 6\n\n"
        "[variable 3 pennies]\nvalues: 0 | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9\n\n"
        "[variable 4 clues]\nkind: number\ncount: 80\n\n"
        "[variable 5 courage]\nkind: number\ncount: 60\n\n";
    for (int clue = 0; clue * 7 + 3 < kCounterScenes; ++clue) {
        text += "[variable " + std::to_string(20 + clue) + " c" + std::to_string(clue) +
                "]\nvalues: found\ndetail: " + std::to_string(detailPage(clue)) + "\n\n";
    }
    for (int point = 0; point < kCounterRestarts; ++point) {
        text += "[restart " + std::to_string(point) +
                "]\nparagraph: " + std::to_string(kCounterFirstScene + 50 * point) +
                "\nname: scene " + std::to_string(50 * point) + "\n\n";
    }
    return text;
}

// The ways on from scene k, each shown while the lamp burns and there is time (blocks do not
// nest, so each carries the whole condition).
inline std::string waysOn(int k) {
    const std::string next = k + 1 < kCounterScenes ? scene(k + 1) : "@end-home";
    const std::string going = "(%{oil} x 0) & (%{hours} x 0)";
    const auto way = [&](const std::string& test, const std::string& button) {
        return "<O " + going + test + ">{" + button + " <U>} ";
    };
    std::string text = way("", "<M \"Walk on\" " + next + ">");
    if (k % 4 == 0) {
        text += way("", "<r %{hours} -1 \"Rest a while (an hour)\" " + next + ">");
    }
    if (k % 5 == 2) {
        text += way(" & (%{pennies} y 9)", "<r %{pennies} 1 \"Pick up a penny\" " + next + ">");
    }
    if (k % 11 == 4) {
        text += way(" & (%{pennies} x 0)", "<r %{pennies} -1 \"Pay the ferry\" " + next + ">");
    }
    if (k % 17 == 8) {
        text += way("", "<R %{oil} 6 \"Fill the lamp at the inn\" " + next + ">");
        text += way("", "<r %{hours} 3 \"Sleep at the inn (three hours)\" " + next + ">");
    }
    if (k % 9 == 1) {
        text += way("", "<r %{courage} 1 \"Look over the edge\" " + next + ">");
    }
    if (k % 13 == 6) {
        text += way(" & (%{courage} x 2)", "<L \"Leap the gap\" (12) " + next + " @fell>");
    }
    if (k % 10 == 5) {
        text += way("", "<M \"Go back\" " + scene(k - 1) + ">");
    }
    if (k + 1 == kCounterScenes) {
        text += way(" & (%{clues} x 40)", "<M \"Name the smuggler\" @end-solved>");
    }
    return text;
}

inline std::string scenePage(int k) {
    std::string text = "[paragraph " + std::to_string(kCounterFirstScene + k) + " s" +
                       std::to_string(k) + "]\n<H>Scene " + std::to_string(k) + "<J> <P> ";
    if (k % 50 == 0) {
        text += "<s *" + std::to_string(k / 50) + "> ";
    }
    if (k % 6 == 0) {
        text += "<r %{oil} -1> ";
    }
    if (k % 7 == 3) {
        const std::string flag = "%{c" + std::to_string(k / 7) + "}";
        text += "<O !(X " + flag + ")>{<N " + flag + "> <r %{clues} 1>} ";
    }
    text += "The road goes on past the dykes. <P> ";
    text += "<O (%{oil} = 0)>{<M \"Stumble on in the dark\" @end-dark>} ";
    text += "<O (%{oil} x 0) & (%{hours} y 1)>{<M \"Sit down, too late\" @end-late>} ";
    text += waysOn(k) + "<G>\n\n";
    return text;
}

inline std::string book() {
    std::string text = "[book]\ntitle: The Long Road\n\n" + variables();
    text +=
        "[paragraph 1]\n<H>The start<J> <P> <R %{hours} 9> <R %{oil} 6> <R %{pennies} 2> "
        "<M \"Set out\" @s0> <G>\n\n";
    text += "[paragraph 2]\n<H>Start again<J> <P> <G>\n\n";
    text += "[paragraph 3]\n<H>Your task<J> <P> Reach the end of the road. <G>\n\n";
    text += "[paragraph 4]\n<H>Credits<J> <P> Made for the benchmarks. <G>\n\n";
    for (int k = 0; k < kCounterScenes; ++k) {
        text += scenePage(k);
    }
    text += "[paragraph 515 fell]\n<H>A fall<J> <P> ";
    for (int point = 0; point < kCounterRestarts; ++point) {
        text += "<u *" + std::to_string(point) + " \"Climb back to\">{<U>} ";
    }
    text += "<M \"Give up\" @end-fell> <G>\n\n";
    const char* endings[] = {"end-solved", "end-home", "end-dark", "end-late", "end-fell"};
    for (int ending = 0; ending < 5; ++ending) {
        text += "[paragraph " + std::to_string(520 + ending) + " " + endings[ending] +
                "]\n<H>The end<J> <P> So it ends. <G>\n\n";
    }
    for (const int paragraph : kDetailPages) {
        text += "[paragraph " + std::to_string(paragraph) +
                "]\n<H>A clue<J> <P> Something that does not fit. <G>\n\n";
    }
    return text;
}

}  // namespace counterbook

// Writes the book into `folder` (which must exist) as book.txt.
inline void writeCounterBook(const std::filesystem::path& folder) {
    std::ofstream(folder / "book.txt") << counterbook::book();
}

}  // namespace velmora::bench

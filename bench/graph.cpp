// `velmora graph --format svg` of a full-size book, run as the author runs it: the tool as a
// process, which compiles the book, builds every page for its links, titles and texts, and
// has Graphviz's dot lay out and draw the map.
//
// The book is shaped like a gamebook: 531 paragraphs. The story (7 to 423) runs through eight
// chapters of steps three paragraphs wide; each paragraph leads on to two of the next step,
// every third asks an answer (a wrong one leads sideways), every fifth rolls a chance, every
// fourth opens its chapter's detail pages as side pages; every chapter's first page records
// its restart point, every 40th paragraph is a dead end leading back to the start, and the
// last step's pages are endings. 107 variables have detail pages (424 to 530).
//
// The tool is found beside this program's build (tools/velmora in the same build folder), or
// at VELMORA_TOOL when that is set.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ScratchFolder.h"
#include "story/Book.h"

extern char** environ;

namespace {

using velmora::kParagraphCount;

constexpr int kFirstStory = 7;
constexpr int kFirstDetail = 424;
constexpr int kChapters = 8;
constexpr int kWidth = 3;
constexpr int kStoryCount = kFirstDetail - kFirstStory;
constexpr int kChapterLength = kStoryCount / kChapters;  // the last chapter takes the rest

int chapterOf(int index) {
    return std::min(index / kChapterLength, kChapters - 1);
}

// A story paragraph's page: prose, then its ways on.
std::string storyPage(int index, unsigned& seed) {
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
    };
    const int paragraph = kFirstStory + index;
    const int chapter = chapterOf(index);
    const int stepStart = index - index % kWidth;
    const auto inStep = [&](int step) {
        const int target = stepStart + step * kWidth + next(kWidth);
        return std::to_string(target < kStoryCount ? kFirstStory + target : 1);
    };
    std::string text = "<H>Chapter " + std::to_string(chapter + 1) + ", place " +
                       std::to_string(paragraph) + "<J> <P> ";
    if (index % kChapterLength == 0 && chapter < kChapters) {
        text += "<s *" + std::to_string(chapter) + "> ";
    }
    for (int w = 0; w < 80; ++w) {
        text += 'w';
        text += std::to_string(next(4000));
        text += ' ';
    }
    if (index >= kStoryCount - kWidth) {
        return text + "The end. <G>";  // an ending
    }
    if (index % 40 == 39) {
        return text + "<M \"Start again\" 1> <G>";  // a dead end
    }
    const std::string variable = std::to_string((chapter * 13 + index) % velmora::kVariableCount);
    text += "<M \"Go on\" " + inStep(1) + "> <M \"Turn aside\" " + inStep(1) + "> ";
    if (index % 3 == 0) {
        text += "<S (river) " + inStep(1) + " " + inStep(0) + "> ";
    }
    if (index % 5 == 0) {
        text += "<L \"Try\" (10) " + inStep(1) + " " + inStep(2) + "> ";
    }
    if (index % 4 == 0) {
        text += "<g \"Look closer\" " + std::to_string(kFirstDetail + chapter * 13 + next(13)) +
                "> <N %" + variable + " \"Take it\" " + inStep(1) + "> ";
    }
    return text + "<G>";
}

std::string fullBook() {
    std::string text = "[book]\ntitle: Synthetic gamebook\n";
    for (int v = 0; v < velmora::kVariableCount; ++v) {
        text += "[variable " + std::to_string(v) + "]\nname: item " + std::to_string(v) +
                "\ndetail: " + std::to_string(kFirstDetail + v) + "\nvalues: here | gone\n";
    }
    for (int chapter = 0; chapter < kChapters; ++chapter) {
        text += "[restart " + std::to_string(chapter) +
                "]\nparagraph: " + std::to_string(kFirstStory + chapter * kChapterLength) +
                "\nname: chapter " + std::to_string(chapter + 1) + "\n";
    }
    text += "[paragraph 1]\n<H>The start<J> <P> Here it begins. <M \"Begin\" 7> <G>\n";
    text += "[paragraph 2]\n<H>Start again<J> <P> ";
    for (int chapter = 0; chapter < kChapters; ++chapter) {
        text += "<u *" + std::to_string(chapter) + " \"Back to\">{<U>} ";
    }
    text += "<G>\n[paragraph 3]\n<H>Your task<J> <P> Reach the end. <G>\n";
    text += "[paragraph 4]\n<H>Credits<J> <P> Made for the benchmark. <G>\n";
    unsigned seed = 4242;
    for (int index = 0; index < kStoryCount; ++index) {
        text += "[paragraph " + std::to_string(kFirstStory + index) + "]\n" +
                storyPage(index, seed) + "\n";
    }
    for (int detail = kFirstDetail; detail < kParagraphCount; ++detail) {
        text += "[paragraph " + std::to_string(detail) + "]\n<H>Item " +
                std::to_string(detail - kFirstDetail) + "<J> <P> What you know of it. <G>\n";
    }
    return text;
}

std::filesystem::path toolPath() {
    if (const char* given = std::getenv("VELMORA_TOOL")) {
        return given;
    }
    std::error_code ignored;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    return self.parent_path().parent_path() / "tools" / "velmora";
}

// Runs the tool with these arguments, its output thrown away; its exit code.
int runTool(const std::filesystem::path& tool, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {tool.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || waitpid(child, &status, 0) < 0) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void graphFullBookAsSvg(benchmark::State& state) {
    const velmora::bench::ScratchFolder folder;
    const std::filesystem::path tool = toolPath();
    if (!folder.made() || !std::filesystem::exists(tool)) {
        state.SkipWithError("no scratch folder, or the velmora tool is not built");
        return;
    }
    std::ofstream(folder.path() / "book.txt") << fullBook();
    const std::filesystem::path out = folder.path() / "map.svg";
    const std::vector<std::string> arguments = {
        "graph", folder.path().string(), "--format", "svg", "--out", out.string()};
    for (auto _ : state) {
        if (runTool(tool, arguments) != 0) {
            state.SkipWithError("velmora graph failed (is Graphviz installed?)");
            return;
        }
    }
    state.counters["svg_bytes"] = static_cast<double>(std::filesystem::file_size(out));
}
BENCHMARK(graphFullBookAsSvg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

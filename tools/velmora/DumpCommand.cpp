// `velmora dump SRC PAGE`: builds one page of a book's source as the reader would (on the
// headless backend) and prints what the page holds as JSON: its items, controls, hotwords,
// Next and Prev targets, messages, sounds, and the story state the build changed.
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/compiler/BookCompiler.h"
#include "tools/harness/HeadlessPage.h"
#include "tools/velmora/Subcommands.h"

namespace velmora {

namespace {

// Fields keep the order in which they are written, the order of the records they show.
using json = nlohmann::ordered_json;

// Numbers are taken as text and checked here, so that every mistake in them gets one line.
struct DumpOptions {
    std::filesystem::path source;
    std::string page;
    std::vector<std::string> sets;
    std::vector<std::string> flags;
    std::vector<std::string> reached;
    std::string mainPage;
    std::string seed;
    std::vector<std::string> layout;  // client width and height, when the page is laid out
};

// Client areas the layout accepts; anything larger is surely a typing mistake.
constexpr int kLargestClientSide = 20000;

[[noreturn]] void failWith(const std::string& message) {
    std::cerr << "velmora dump: " << message << "\n";
    throw CLI::RuntimeError(kExitBadCommand);
}

template <typename Number = int>
std::optional<Number> parseNumber(std::string_view text) {
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A page index from 1 to 531.
int parsePageIndex(const std::string& what, const std::string& text) {
    const auto page = parseNumber(text);
    if (!page || *page < kFirstPageIndex || *page > kLastPageIndex) {
        failWith(what + "'" + text + "' is not a page index from 1 to 531");
    }
    return *page;
}

// "A=B" with two integers, A within [0, limit).
std::pair<int, int> parseAssignment(const std::string& option, const std::string& text, int limit) {
    const std::size_t equals = text.find('=');
    const auto left = parseNumber(std::string_view(text).substr(0, equals));
    const auto right = equals == std::string::npos
                           ? std::nullopt
                           : parseNumber(std::string_view(text).substr(equals + 1));
    if (!left || !right) {
        failWith(option + " needs NUMBER=NUMBER, not '" + text + "'");
    }
    if (*left < 0 || *left >= limit) {
        failWith(option + " " + text + ": " + std::to_string(*left) + " is not between 0 and " +
                 std::to_string(limit - 1));
    }
    return {*left, *right};
}

// The state the options ask for, set before the page is built.
void applyOptions(const DumpOptions& options, HeadlessPage& harness) {
    StoryDatabase& story = harness.story;
    for (const std::string& text : options.sets) {
        const auto [variable, value] = parseAssignment("--set", text, kVariableCount);
        story.setVariableValue(variable, value);
    }
    for (const std::string& text : options.flags) {
        const auto [variable, flag] = parseAssignment("--flag", text, kVariableCount);
        if (flag != 0 && flag != 1) {
            failWith("--flag " + text + ": the flag is 0 or 1");
        }
        story.storyVariable(variable).flag = static_cast<std::uint8_t>(flag);
    }
    for (const std::string& text : options.reached) {
        const auto [restart, paragraph] = parseAssignment("--reached", text, kRestartPointCount);
        RestartPoint& point = story.restartPoint(restart);
        point.reached = 1;
        point.paragraph = static_cast<std::int16_t>(paragraph);
    }
    if (!options.mainPage.empty()) {
        harness.navigation.setMainPage(parsePageIndex("--main-page ", options.mainPage));
    }
    if (!options.seed.empty()) {
        const auto seed = parseNumber<std::uint32_t>(options.seed);
        if (!seed) {
            failWith("--seed '" + options.seed + "' is not a number from 0 to 4294967295");
        }
        harness.engine.seedRandom(*seed);
    }
}

json itemsJson(const PageItemList& items) {
    json out = json::array();
    for (int i = 0; i < items.count(); ++i) {
        const PageItem& item = items.item(i);
        json entry = {{"kind", static_cast<int>(item.kind)}};
        switch (item.kind) {
            case PageItemKind::Text:
            case PageItemKind::Title:
                entry["text"] = item.text;
                break;
            case PageItemKind::Picture:
                entry["ref"] = static_cast<std::uint16_t>(item.ref);
                entry["inline"] = item.inlineFlag;
                break;
            case PageItemKind::AnswerBox:
            case PageItemKind::Button:
                entry["ref"] = item.ref;
                break;
            default:
                break;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

json buttonsJson(const PageControls& controls) {
    json out = json::array();
    for (int i = 0; i < controls.buttonCount(); ++i) {
        const ButtonRecord& button = controls.button(i);
        out.push_back({{"id", kWordButtonIdBase + i},
                       {"label", std::string(button.label, button.labelLength)},
                       {"picture", button.picture >= 0 ? json(button.picture) : json(nullptr)},
                       {"bold", button.bold != 0}});
    }
    return out;
}

json answerBoxesJson(const PageControls& controls) {
    json out = json::array();
    for (int i = 0; i < controls.answerBoxCount(); ++i) {
        out.push_back({{"id", kAnswerBoxIdBase + i},
                       {"maximumCharacters", controls.answerBox(i).maximumCharacters}});
    }
    return out;
}

json hotwordsJson(const MarkupEngine& engine) {
    json out = json::array();
    for (int i = 0; i < engine.hotwordCount(); ++i) {
        const Hotword& h = engine.hotword(i);
        out.push_back({{"kind", std::string(1, hotwordLetter(h.kind))},
                       {"variable", h.variable},
                       {"value", h.value},
                       {"threshold2", h.threshold2},
                       {"threshold3", h.threshold3},
                       {"answer1", h.answer1},
                       {"answer2", h.answer2},
                       {"answer3", h.answer3},
                       {"controlId", h.controlId},
                       {"target", h.target},
                       {"elseTarget", h.elseTarget},
                       {"target2", h.target2},
                       {"target3", h.target3}});
    }
    return out;
}

json targetJson(const NavTarget& target) {
    return {{"mode", static_cast<int>(target.mode)}, {"value", target.value}};
}

json messagesJson(const HeadlessPlatform& platform) {
    json out = json::array();
    for (const MessageBoxRecord& box : platform.messageBoxes()) {
        out.push_back(box.text);
    }
    return out;
}

json soundsJson(const HeadlessPlatform& platform) {
    json out = json::array();
    for (const SoundRecord& sound : platform.sounds()) {
        if (sound.kind == SoundRecord::Kind::Play) {
            out.push_back({{"request", "play"}, {"name", sound.name}});
        } else {
            out.push_back({{"request", "stop"}});
        }
    }
    return out;
}

// The changing parts of the story state, to tell what a build changed.
struct StoryState {
    std::array<StoryVariable, kVariableCount> variables;
    std::array<RestartPoint, kRestartPointCount> restarts;

    explicit StoryState(StoryDatabase& story) {
        for (int i = 0; i < kVariableCount; ++i) {
            variables[i] = story.storyVariable(i);
        }
        for (int i = 0; i < kRestartPointCount; ++i) {
            restarts[i] = story.restartPoint(i);
        }
    }
};

json changedVariablesJson(const StoryState& before, StoryDatabase& story) {
    json out = json::array();
    for (int i = 0; i < kVariableCount; ++i) {
        const StoryVariable& now = story.storyVariable(i);
        if (now.flag != before.variables[i].flag || now.value != before.variables[i].value) {
            out.push_back({{"variable", i},
                           {"name", now.name()},
                           {"flag", now.flag},
                           {"value", story.variableValue(i)}});
        }
    }
    return out;
}

json changedRestartPointsJson(const StoryState& before, StoryDatabase& story) {
    json out = json::array();
    for (int i = 0; i < kRestartPointCount; ++i) {
        const RestartPoint& now = story.restartPoint(i);
        if (now.reached != before.restarts[i].reached ||
            now.paragraph != before.restarts[i].paragraph) {
            out.push_back(
                {{"restartPoint", i}, {"reached", now.reached}, {"paragraph", now.paragraph}});
        }
    }
    return out;
}

// The client area asked for with --layout, or nothing.
std::optional<Size> parseLayout(const DumpOptions& options) {
    if (options.layout.empty()) {
        return std::nullopt;
    }
    Size client;
    int* sides[] = {&client.width, &client.height};
    for (int i = 0; i < 2; ++i) {
        const auto side = parseNumber(options.layout[i]);
        if (!side || *side < 1 || *side > kLargestClientSide) {
            failWith("--layout '" + options.layout[i] + "' is not a size from 1 to " +
                     std::to_string(kLargestClientSide));
        }
        *sides[i] = *side;
    }
    return client;
}

json flagsJson(unsigned flags) {
    json names = json::array();
    const int horizontal = static_cast<int>(flags & (kTextCenter | kTextRight));
    names.push_back(horizontal == kTextCenter  ? "center"
                    : horizontal == kTextRight ? "right"
                                               : "left");
    names.push_back((flags & kTextVerticalCenter) != 0 ? "verticalCenter" : "top");
    if ((flags & kTextSingleLine) != 0) {
        names.push_back("singleLine");
    }
    if ((flags & kTextNoPrefix) != 0) {
        names.push_back("noPrefix");
    }
    return names;
}

json drawRecordJson(const DrawRecord& record) {
    const Rect& r = record.rect;
    switch (record.kind) {
        case DrawRecord::Kind::Text:
            return {{"type", "text"},       {"x", r.left},
                    {"y", r.top},           {"width", r.width()},
                    {"height", r.height()}, {"text", record.text},
                    {"bold", record.bold},  {"flags", flagsJson(record.flags)}};
        case DrawRecord::Kind::Bitmap:
            return {{"type", "picture"},    {"x", r.left},
                    {"y", r.top},           {"width", r.width()},
                    {"height", r.height()}, {"bitmap", record.bitmapResource}};
        case DrawRecord::Kind::Invert:
            break;
    }
    return {{"type", "invert"},
            {"x", r.left},
            {"y", r.top},
            {"width", r.width()},
            {"height", r.height()}};
}

// What the last paint drew on the page itself; word buttons draw their own labels.
json drawnJson(const HeadlessPlatform& platform) {
    json drawn = json::array();
    const std::vector<DrawRecord>& records = platform.drawn();
    for (std::size_t i = platform.lastPaintBegin(); i < records.size(); ++i) {
        if (records[i].commandId == 0) {
            drawn.push_back(drawRecordJson(records[i]));
        }
    }
    return drawn;
}

json controlsJson(const HeadlessPlatform& platform) {
    json controls = json::array();
    for (const ControlRecord& control : platform.controls()) {
        if (control.destroyed) {
            continue;
        }
        const Rect& r = control.place;
        controls.push_back({{"id", control.settings.commandId},
                            {"x", r.left},
                            {"y", r.top},
                            {"width", r.width()},
                            {"height", r.height()},
                            {"visible", control.visible},
                            {"focus", control.handle == platform.focus()}});
    }
    return controls;
}

json scrollJson(const ScrollInfo& bar) {
    return {{"minimum", bar.minimum},
            {"maximum", bar.maximum},
            {"page", bar.page},
            {"position", bar.position}};
}

void addLayout(HeadlessPage& harness, json& page) {
    page["drawn"] = drawnJson(harness.platform);
    page["controls"] = controlsJson(harness.platform);
    page["contentHeight"] = harness.scroller.contentHeight();
    page["scroll"] = scrollJson(harness.platform.scrollBar());
}

void runDump(const DumpOptions& options) {
    const int pageIndex = parsePageIndex("page ", options.page);
    const std::optional<Size> client = parseLayout(options);
    CompileResult result = compileBookFolder(options.source);
    if (!result.ok()) {
        for (const Diagnostic& diagnostic : result.diagnostics) {
            std::cerr << diagnostic.toString() << "\n";
        }
        throw CLI::RuntimeError(kExitProblems);
    }
    auto harness = std::make_unique<HeadlessPage>(result.book->book());
    for (const PictureResource& picture : result.book->pictures()) {
        harness->platform.addBitmap(picture.bitmapId, picture.width, picture.height);
    }
    applyOptions(options, *harness);
    const StoryState before(harness->story);
    if (client) {
        harness->showPage(pageIndex, client->width, client->height);
    } else {
        harness->rebuild(pageIndex);
    }

    json page = {{"page", pageIndex},
                 {"items", itemsJson(harness->items)},
                 {"buttons", buttonsJson(harness->controls)},
                 {"answerBoxes", answerBoxesJson(harness->controls)},
                 {"hotwords", hotwordsJson(harness->engine)},
                 {"next", targetJson(harness->navigation.nextTarget())},
                 {"prev", targetJson(harness->navigation.prevTarget())},
                 {"messages", messagesJson(harness->platform)},
                 {"sounds", soundsJson(harness->platform)},
                 {"variables", changedVariablesJson(before, harness->story)},
                 {"restartPoints", changedRestartPointsJson(before, harness->story)}};
    if (client) {
        addLayout(*harness, page);
    }
    // The book's text is 8-bit; bytes that are not UTF-8 are shown as replacement characters.
    std::cout << page.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
}

}  // namespace

void addDumpCommand(CLI::App& app) {
    auto options = std::make_shared<DumpOptions>();
    CLI::App* dump =
        app.add_subcommand("dump", "Build one page of a book's source and print it as JSON");
    dump->add_option("source", options->source, "Folder holding book.txt")
        ->required()
        ->check(CLI::ExistingDirectory);
    dump->add_option("page", options->page, "Page index (paragraph number + 1), 1 to 531")
        ->required();
    dump->add_option("--set", options->sets, "V=X: story variable V holds X before the build");
    dump->add_option("--flag", options->flags, "V=0|1: story variable V's flag");
    dump->add_option("--reached", options->reached,
                     "K=P: restart point K has been reached, returning to paragraph P");
    dump->add_option("--main-page", options->mainPage,
                     "Page index at which the main section stands (default 2)");
    dump->add_option("--seed", options->seed, "Seed of the random generator");
    dump->add_option("--layout", options->layout,
                     "W H: lay the page out in a client area W x H and add what was drawn")
        ->expected(2);
    dump->callback([options] { runDump(*options); });
}

}  // namespace velmora

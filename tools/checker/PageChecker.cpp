/*
 * Checks one paragraph by running its markup on a headless page and then running, each on a fresh
 * page, the parts that build left unread. PageRun is both the engine's observer and its message
 * sink during a run, and what it learns gathers in the PageChecker's facts, probes and findings.
 * The first build must come before the probes, which are cut from the text it saves, and the order
 * rules come last because they need the commands of all builds.
 */
#include "tools/checker/PageChecker.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "tools/checker/PageRun.h"
#include "tools/checker/Rules.h"
#include "tools/compiler/Utf8ToWindows1252.h"
#include "tools/harness/HeadlessPage.h"

namespace velmora::checker {

namespace {

// For an idle <o>, the other case is O, which is a command, so the message ends with "did you mean
// <O>?". The casts to unsigned char are needed because toupper and tolower are undefined for
// negative values, which accented letters can have.
std::string withoutEffectMessage(char letter) {
    if (letter == '\0') {
        return "an empty command <> does nothing";
    }
    std::string message = std::string("<") + letter + "> does nothing";
    if (markupCommandFromLetter(letter) == MarkupCommand::EndParagraph) {
        return message + ": only the <G> that ends a paragraph has a use";
    }
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const char other = letter == upper ? lower : upper;
    // G's other case is g, a command that never does nothing, so <G> is never suggested.
    if (markupCommandFromLetter(other)) {
        message += std::string(": did you mean <") + other + ">?";
    }
    return message;
}

}  // namespace

PageChecker::PageChecker(const CompiledBook& book, int paragraph, std::vector<Finding>& findings)
    : book_(book), paragraph_(paragraph), findings_(findings) {}

void PageChecker::check() {
    runPage();
    // Probes find more probes (a block inside a skipped block); each is smaller than the part
    // it came from, so this ends.
    for (std::size_t i = 0; i < probes_.size(); ++i) {
        // Copied, and the loop goes by index, because running a probe can add to the vector and
        // move its elements.
        const Probe probe = probes_[i];
        runProbe(probe);
    }
    removeRepeats();
    reportCommandOrder();
    std::set<int> told;
    for (const auto& [variable, offset] : facts_.variableUses) {
        // The set insertion makes this one finding a variable, at the first of its uses in the
        // list.
        if (book_.sourceMap().variableLines[variable] == 0 && told.insert(variable).second) {
            report(Severity::Warning, offset, rules::kVariableUndeclared,
                   "variable " + std::to_string(variable) + " has no [variable " +
                       std::to_string(variable) + "] section: it has no name and no values");
        }
    }
}

// The page as a new reader builds it: every variable and restart point fresh.
void PageChecker::runPage() {
    const Probe whole;
    // Declared before the page, so it is destroyed after it: the page holds a pointer to the run
    // as its message sink.
    PageRun run(*this, whole);
    const auto page = std::make_unique<HeadlessPage>(book(), &run);
    run.attach(page->engine.state());
    // The store counts paragraphs from 1 and this class from 0. The assembled text is saved
    // because probes give their start and end as offsets into it.
    page->paragraph.assembleParagraph(paragraph_ + 1);
    text_ = page->paragraph.text();
    page->engine.setObserver(&run);
    page->engine.runMarkup(page->paragraph.text());
    run.finish(true);
    // Messages that went to the platform instead of the sink are handed to the run here, so they
    // are not lost.
    for (const std::string& text : page->platform.messageTexts()) {
        run.showMessage(text.c_str());
    }
    countProseWords(page->items);
    facts_.showsNothing = page->items.count() == 0;
}

void PageChecker::countProseWords(const PageItemList& items) {
    for (int i = 0; i < items.count(); ++i) {
        const PageItem& item = items.item(i);
        if (item.kind != PageItemKind::Text && item.kind != PageItemKind::Title) {
            continue;
        }
        // Counts the steps from blank to non-blank, so several spaces in a row do not add words:
        // "a  b" gives 2. Each item starts afresh, so a word never continues from one item into
        // the next.
        bool inWord = false;
        for (const char* c = item.text; *c != '\0'; ++c) {
            const bool blank = *c == ' ';
            proseWords_ += !blank && !inWord ? 1 : 0;
            inWord = !blank;
        }
    }
}

void PageChecker::runProbe(const Probe& probe) {
    PageRun run(*this, probe);
    const auto page = std::make_unique<HeadlessPage>(book(), &run);
    run.attach(page->engine.state());
    // On a fresh page no restart point is reached and a restart button stays hidden; marking them
    // all lets the probe see what it does when shown.
    if (probe.restartPointsReached) {
        for (int point = 0; point < kRestartPointCount; ++point) {
            page->story.restartPoint(point).reached = 1;
        }
    }
    page->engine.setObserver(&run);
    std::string part;  // the engine's state points into it until the run has finished
    if (probe.kind == Probe::Kind::Text) {
        part = text_.substr(probe.start, probe.end - probe.start);
        // A part cut from the middle starts on a fresh engine, so the title mode that held at that
        // place has to be put back.
        page->engine.state().titleMode = probe.titleMode;
        page->engine.runMarkup(part.c_str());
        // Words are added just for parts inside a block; text from other probes is left out of the
        // count.
        if (probe.insideBlock) {
            countProseWords(page->items);
        }
    } else {
        // A condition probe evaluates the condition alone, without running a block. The command
        // must be set first, since the engine evaluates for its current command.
        page->engine.state().setCommand(probe.command);
        run.beginCondition();
        page->engine.evaluateCondition();
    }
    run.finish(false);
}

// A probe runs some commands again (a `u` with its restart point reached): each counts once.
void PageChecker::removeRepeats() {
    // Keeps the first entry for each key and drops later ones; the offset serves as key because
    // one place in the text holds one command.
    const auto once = [](auto& list, auto key) {
        std::set<decltype(key(list.front()))> seen;
        std::erase_if(list, [&](const auto& entry) { return !seen.insert(key(entry)).second; });
    };
    if (!facts_.commands.empty()) {
        once(facts_.commands, [](const PageFacts::Command& c) { return c.offset; });
    }
    if (!facts_.restartUses.empty()) {
        once(facts_.restartUses, [](const PageFacts::RestartUse& u) { return u.offset; });
    }
}

// Rules about the order of a page's commands, over every command that any build ran.
void PageChecker::reportCommandOrder() {
    // Sorted as a copy: the facts are in the order the builds ran, where a command from a probe
    // can follow one that stands after it in the text.
    std::vector<PageFacts::Command> commands = facts_.commands;
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.offset < b.offset; });
    int firstCondition = -1;
    for (const PageFacts::Command& entry : commands) {
        if (entry.command == MarkupCommand::If && firstCondition < 0) {
            firstCondition = entry.offset;
        }
        const bool followsIf =
            entry.command == MarkupCommand::Else || entry.command == MarkupCommand::ElseIf;
        // With <E> at offset 12 and the first <O> at 40, no condition is known yet at 12 and the
        // <E> is reported; an <E> at 60 is not.
        if (followsIf && (firstCondition < 0 || firstCondition > entry.offset)) {
            report(Severity::Warning, entry.offset, rules::kElseFirst,
                   std::string("<") + letterOf(*entry.command) +
                       "> before any <O> on the page: no condition has failed yet, so its block "
                       "is never shown");
        }
    }
    // Excuses just the last command of the page, so a <G> further up is still reported as having
    // no effect.
    const bool endsWithG =
        !commands.empty() && commands.back().command == MarkupCommand::EndParagraph;
    for (const PageFacts::WithoutEffect& idle : facts_.withoutEffect) {
        if (endsWithG && idle.offset == commands.back().offset) {
            continue;  // the closing G
        }
        report(Severity::Warning, idle.offset, rules::kNoEffect, withoutEffectMessage(idle.letter));
    }
}

void PageChecker::report(Severity severity, int offset, const char* rule,
                         const std::string& message, bool suppressible) {
    // Both ends of a suppressed range belong to it. This test comes before the finding is
    // remembered, so a suppressed one does not block a later report of the same thing that may not
    // be suppressed.
    for (const auto& [from, to] : suppressed_) {
        if (suppressible && offset >= from && offset <= to) {
            return;
        }
    }
    // Several builds can meet the same mistake; the same rule and message at the same offset are
    // reported once.
    if (!reported_.emplace(offset, rule, message).second) {
        return;
    }
    const BookSourceMap& map = book_.sourceMap();
    const SourcePosition place = map.positionOf(paragraph_, offset);
    // The message quotes the page's text as the book holds it; a finding is UTF-8.
    findings_.push_back(
        {map.file, place.line, place.column, severity, compiler::windows1252ToUtf8(message), rule});
}

std::vector<PageFacts> allPageFacts(const CompiledBook& book) {
    // Paragraphs without text keep an empty entry, so the index stays the paragraph number. The
    // findings are thrown away because callers want the facts alone.
    std::vector<PageFacts> pages(kParagraphCount);
    std::vector<Finding> ignored;
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        if (book.book().paragraphs[paragraph].block == -1) {
            continue;
        }
        PageChecker page(book, paragraph, ignored);
        page.check();
        pages[paragraph] = page.facts();
        ignored.clear();
    }
    return pages;
}

}  // namespace velmora::checker

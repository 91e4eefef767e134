// On random books, well-formed and slightly broken: every page that `check` finds no error on
// builds without a message box, and every message box that a page's build shows is reported
// on that page. The pages are built as `velmora dump` builds them, on the reader's own page
// wiring (HeadlessPage), not the checker's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/checker/CheckerFixture.h"
#include "tools/harness/HeadlessPage.h"

namespace velmora {
namespace {

constexpr const char* kBookHead =
    "[variable 0]\nname: gold\nkind: number\ncount: 10\n"
    "[variable 1]\nname: key\nvalues: lost | found\n"
    "[variable 2]\nkind: pictures\nvalues: 0 | 1\n"
    "[pictures]\n0 1701 a.bmp\n1 1702 b.bmp\n"
    "[sounds]\n0 DING ding.wav\n"
    "[restart 0]\nparagraph: 1\nname: the start\n";

// The paragraphs every random book has, and the ones its targets may name.
const std::vector<int> kParagraphs = {1, 2, 3, 4, 10, 11, 12, 13, 14, 15};

class BookGenerator {
  public:
    explicit BookGenerator(unsigned seed) : random_(seed) {}

    std::string book() {
        std::string text = kBookHead;
        for (const int paragraph : kParagraphs) {
            text += "[paragraph " + std::to_string(paragraph) + "]\n" + paragraphText() + "\n";
        }
        return text;
    }

  private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[below(static_cast<int>(items.size()))];
    }

    std::string target() {
        return chance(97) ? std::to_string(pick(kParagraphs)) : std::to_string(below(600));
    }
    std::string variable() { return chance(97) ? std::to_string(below(3)) : "owl"; }

    std::string condition() {
        static const std::vector<std::string> tests = {"(X %1)",   "(%0 = 3)",  "(%0 x 2)",
                                                       "(%1 y 1)", "(%0 = %1)", "!(X %1)"};
        std::string text = pick(tests);
        while (chance(30)) {
            text += std::string(chance(50) ? " & " : " | ") + pick(tests);
        }
        return chance(20) ? "(" + text + ")" : text;
    }

    std::string block(int depth) {
        return std::string("{").append(fragments(depth + 1, 1 + below(3))).append("}");
    }

    std::string fragment(int depth) {
        // Blocks do not nest: only the page's own level opens them.
        switch (below(depth < 1 ? 16 : 13)) {
            case 0:
                return "<H>" + words(1 + below(3)) + "<J>";
            case 1:
                return pick(std::vector<std::string>{"<P>", "<U>", "<T>", "<B>x<D>", "<a>"});
            case 2:
                return "<M \"" + words(1 + below(2)) + "\" " + target() + ">";
            case 3:
                return "<R %" + variable() + " " + std::to_string(below(12)) + ">";
            case 4:
                return "<l %" + variable() + ">";
            case 5:
                return "<S (" + words(1) + ") " + target() + " " + target() + ">";
            case 6:
                return "<L \"roll\" (" + std::to_string(below(20)) + ") " + target() + " " +
                       target() + ">";
            case 7:
                return "<s *" + std::to_string(below(2)) + ">";
            case 8:
                return "<V " + std::to_string(chance(97) ? below(2) : 7) + "> <A " +
                       std::to_string(chance(97) ? 0 : 1) + ">";
            case 9:
                return "<n " + target() + "> <N %" + variable() + ">";
            case 10:
                return "<g \"aside\" " + target() + "> <m \"back\" " + target() + ">";
            case 11:
                return "<W " + std::to_string(below(4)) + "> <r %" + variable() + " -1>";
            case 12:
                return words(1 + below(6));
            case 13:
                return "<O " + condition() + ">" + block(depth) +
                       (chance(40) ? "<o " + condition() + ">" + block(depth) : "") +
                       (chance(50) ? "<E>" + block(depth) : "");
            case 14:
                return "<u *" + std::to_string(below(2)) + " \"" + words(1) + "\">" + block(depth);
            default:
                return "<H>" + words(1) + " <l %" + std::to_string(chance(80) ? 1 : 2) + "><J>";
        }
    }

    std::string fragments(int depth, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += fragment(depth) + " ";
        }
        return text;
    }

    std::string words(int count) {
        static const std::vector<std::string> words = {"the",  "river", "lamp", "old",   "mill",
                                                       "dark", "key",   "weir", "night", "door"};
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += (i > 0 ? " " : "") + pick(words);
        }
        return text;
    }

    // A well-formed paragraph, then now and then one slip of the kind authors make.
    std::string paragraphText() {
        std::string text = fragments(0, 2 + below(8)) + "<G>";
        const int slips = chance(60) ? 0 : 1 + below(2);
        for (int i = 0; i < slips; ++i) {
            slip(text);
        }
        if (std::count(text.begin(), text.end(), '"') % 2 != 0) {
            text += '"';  // a label left open is the compiler's business, not the property's
        }
        return text;
    }

    void slip(std::string& text) {
        const auto at = static_cast<std::size_t>(below(static_cast<int>(text.size())));
        switch (below(9)) {
            case 0:
                text.erase(at, 1);
                break;
            case 1:
                text.insert(at, 1, pick(std::vector<char>{'<', '>', '{', '}', '(', ')', '%', '-'}));
                break;
            case 2:
                text.insert(at, std::string(300 + below(20), 'w'));
                break;
            case 3:
                text.insert(at, "<O (= 3)>{x}");
                break;
            case 4:
                text.insert(at, "<M \"" + std::string(400, 'x') + "\" 1>");
                break;
            case 5: {
                std::string many;
                for (int i = 0; i < 95 + below(10); ++i) {
                    many += "<M \"b\" 1> ";
                }
                text.insert(at, many);
                break;
            }
            case 6:
                text.insert(at, "<H>title <l %2><J>");
                break;
            case 7:
                text.insert(at, "<O ((((((((((X %1))))))))))>{deep}");
                break;
            default:
                if (text[at] >= 'A' && text[at] <= 'Z') {
                    text[at] = static_cast<char>(text[at] - 'A' + 'a');
                }
                break;
        }
    }

    std::mt19937 random_;
};

// The lines of each paragraph's text: from its header to the next header.
std::map<int, std::pair<int, int>> paragraphLines(const BookSourceMap& map) {
    std::vector<std::pair<int, int>> headers;  // line, paragraph
    for (int paragraph = 0; paragraph < kParagraphCount; ++paragraph) {
        if (map.paragraphLines[paragraph] != 0) {
            headers.push_back({map.paragraphLines[paragraph], paragraph});
        }
    }
    std::sort(headers.begin(), headers.end());
    std::map<int, std::pair<int, int>> lines;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const int end = i + 1 < headers.size() ? headers[i + 1].first : 1 << 30;
        lines[headers[i].second] = {headers[i].first, end};
    }
    return lines;
}

TEST(CheckProperty, CleanPagesShowNoMessageAndEveryMessageIsReported) {
    int pages = 0;
    int pagesWithMessages = 0;
    int cleanPages = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        const std::string source = BookGenerator(seed).book();
        const CompileResult compiled =
            compileBookText(source, ".", "book.txt", {.checkFiles = false});
        if (!compiled.ok()) {
            continue;  // a slip the compiler refuses (a paragraph made too long)
        }
        const std::vector<Finding> findings = checkBook(*compiled.book);
        for (const auto& [paragraph, lines] : paragraphLines(compiled.book->sourceMap())) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", paragraph " +
                         std::to_string(paragraph));
            std::vector<const Finding*> errors;
            for (const Finding& finding : findings) {
                if (finding.severity == Severity::Error && finding.line > lines.first &&
                    finding.line < lines.second) {
                    errors.push_back(&finding);
                }
            }
            const auto page = std::make_unique<HeadlessPage>(compiled.book->book());
            page->rebuild(paragraph + 1);
            const std::vector<std::string> messages = page->platform.messageTexts();
            ++pages;
            pagesWithMessages += messages.empty() ? 0 : 1;
            cleanPages += errors.empty() ? 1 : 0;
            if (errors.empty()) {
                EXPECT_EQ(messages, std::vector<std::string>{}) << source;
            }
            for (const std::string& message : messages) {
                const bool reported =
                    std::any_of(errors.begin(), errors.end(), [&](const Finding* finding) {
                        return finding->message.find("'" + message + "'") != std::string::npos;
                    });
                EXPECT_TRUE(reported) << "the message '" << message << "' is not reported\n"
                                      << source;
            }
            if (HasFailure()) {
                return;  // one book to look at is enough
            }
        }
    }
    // The books hold both kinds of page in numbers.
    EXPECT_GT(pagesWithMessages, pages / 20);
    EXPECT_GT(cleanPages, pages / 4);
}

// Sources the fuzz target found faults with: each is checked, twice, to the same findings (the
// sanitizer build catches a read of freed text).
TEST(CheckProperty, SourcesTheFuzzerFoundCheckAlikeTwice) {
    const char* sources[] = {
        // A block left open inside the text of a block the build skipped: the skipped part's
        // own run ended with the engine still pointing into its text.
        "[paragraph 1]\n<u>{<u>{",
        // A '>' inside a condition before a number: the engine runs the condition it ends,
        // and the checker read that run's characters in the text of the command before.
        "[paragraph 3]\n<M \"Walk on and on\" 1> <O (ab cd ef gh ij kl mn>1)>{x}",
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        auto lines = [&] {
            std::vector<std::string> found;
            for (const Finding& finding : checkBookText(source, ".", "book.txt")) {
                found.push_back(finding.toString());
            }
            return found;
        };
        EXPECT_EQ(lines(), lines());
    }
}

}  // namespace
}  // namespace velmora

// Every example of the book format's document is a test: the complete example book checks
// clean, and every markup example, as a paragraph of that book, builds without a message box
// and checks clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/checker/CheckerFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/harness/HeadlessPage.h"

namespace velmora {
namespace {

struct Example {
    int line = 0;  // of the opening fence in the document
    std::string fence;
    std::string text;
};

std::vector<Example> examplesOf(const std::string& document) {
    std::vector<Example> examples;
    std::istringstream lines(document);
    std::string line;
    int number = 0;
    bool inside = false;
    while (std::getline(lines, line)) {
        ++number;
        if (line.rfind("```", 0) == 0) {
            if (!inside) {
                examples.push_back({number, line, ""});
            }
            inside = !inside;
        } else if (inside) {
            examples.back().text += line + "\n";
        }
    }
    return examples;
}

class ReferenceExamples : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string document =
            test::readFile(std::filesystem::path(VELMORA_SOURCE_DIR) / "docs" / "book-format.md");
        for (const Example& example : examplesOf(document)) {
            if (example.fence == "```markup") {
                markup_.push_back(example);
            } else if (example.text.rfind("# The Keeper of Grey Rock", 0) == 0) {
                book_ = example.text;
            }
        }
    }

    std::string book_;
    std::vector<Example> markup_;
};

constexpr CompileOptions kNoFiles{.checkFiles = false};
constexpr int kExampleParagraph = 20;

TEST_F(ReferenceExamples, TheCompleteExampleChecksClean) {
    ASSERT_FALSE(book_.empty());
    const std::vector<Finding> findings = checkBookText(book_, ".", "book.txt", kNoFiles);
    EXPECT_TRUE(findings.empty()) << test::listed(findings);
}

TEST_F(ReferenceExamples, EveryMarkupExampleBuildsWithoutAMessageAndChecksClean) {
    ASSERT_GE(markup_.size(), 8u);
    for (const Example& example : markup_) {
        SCOPED_TRACE("the example at line " + std::to_string(example.line));
        const std::string source =
            book_ + "[paragraph " + std::to_string(kExampleParagraph) + "]\n" + example.text;
        const CompileResult compiled = compileBookText(source, ".", "book.txt", kNoFiles);
        ASSERT_TRUE(compiled.ok());
        const auto page = std::make_unique<HeadlessPage>(compiled.book->book());
        page->rebuild(kExampleParagraph + 1);
        EXPECT_EQ(page->platform.messageTexts(), std::vector<std::string>{});
        // Nothing leads to the example's paragraph: that is the one finding.
        const std::vector<Finding> findings = checkBook(*compiled.book);
        ASSERT_EQ(findings.size(), 1u) << test::listed(findings);
        EXPECT_EQ(findings[0].rule, "unreachable");
    }
}

}  // namespace
}  // namespace velmora

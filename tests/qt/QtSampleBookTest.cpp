// The sample book in the real window. Text on the headless backend measures narrower than in
// Qt's fonts, so only here does a button label too long for the window show: every story
// page, as a fresh reader first builds it, must keep each button inside the text area.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "QtBookBitmaps.h"
#include "QtTestDriver.h"
#include "resources/ProgramResources.h"
#include "shell/NavigationBar.h"
#include "shell/Reader.h"
#include "shell/ReaderNavigation.h"
#include "tests/support/TempFolder.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora::test {
namespace {

std::unique_ptr<CompiledBook> sampleBook() {
    CompileResult result = compileBookFolder(VELMORA_SOURCE_DIR "/book");
    for (const Diagnostic& diagnostic : result.diagnostics) {
        ADD_FAILURE() << diagnostic.toString();
    }
    return std::move(result.book);
}

class QtSampleBookTest : public ::testing::Test {
  protected:
    QtSampleBookTest() : book_(sampleBook()) {
        registerBookBitmaps(platform_, *book_);
        platform_.dialogs().setAnswerer([this](const char* text, const char*, MessageBoxButtons) {
            messages_.emplace_back(text);
            return MessageBoxAnswer::Ok;
        });
        reader_ = std::make_unique<Reader>(book_->book(), platform_.roles(), folder_.path());
    }

    ~QtSampleBookTest() override {
        platform_.window().postMessage(PostedMessage{PostedKind::Close, 0});
        settle(platform_);
        reader_.reset();
    }

    // The buttons of the page on screen that reach past the text area's right edge.
    std::vector<std::string> buttonsPastTheEdge() {
        const PageControls& controls = reader_->page().controls;
        const int right = reader_->page().scroller.textArea().right;
        std::vector<std::string> past;
        for (int i = 0; i < controls.buttonCount(); ++i) {
            const QWidget* widget = platform_.controls().widget(controls.buttonHandle(i));
            if (widget != nullptr && widget->geometry().x() + widget->width() > right) {
                past.emplace_back(controls.button(i).label);
            }
        }
        return past;
    }

    TempFolder folder_;
    std::unique_ptr<CompiledBook> book_;
    QtPlatform platform_;
    std::unique_ptr<Reader> reader_;
    std::vector<std::string> messages_;
};

TEST_F(QtSampleBookTest, EveryStoryPageKeepsItsButtonsInsideTheWindow) {
    ASSERT_TRUE(reader_->startUp());
    ASSERT_TRUE(platform_.window().fireTimer(kSplashTimer));
    ASSERT_TRUE(platform_.window().fireTimer(kSplashTimer));
    settle(platform_);
    int pages = 0;
    for (int paragraph = kStoryStartPage - 1; paragraph < kParagraphCount; ++paragraph) {
        if (reader_->page().story.paragraphEntry(paragraph + 1).block == -1) {
            continue;
        }
        reader_->navigation().goToPage(paragraph + 1, NavigationMode::IntoMainSection);
        settle(platform_);
        ++pages;
        EXPECT_EQ(buttonsPastTheEdge(), std::vector<std::string>{}) << "paragraph " << paragraph;
    }
    EXPECT_GT(pages, 150);
    EXPECT_EQ(messages_, std::vector<std::string>{});
}

}  // namespace
}  // namespace velmora::test

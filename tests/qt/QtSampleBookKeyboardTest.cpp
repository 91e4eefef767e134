// The sample book's opening played with the keyboard alone, counting the key presses: with
// the focus on each new page's first choice, nine choices take at most two presses each.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <iterator>
#include <memory>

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

class QtSampleBookKeyboardTest : public ::testing::Test {
  protected:
    QtSampleBookKeyboardTest() {
        CompileResult result = compileBookFolder(VELMORA_SOURCE_DIR "/book");
        EXPECT_TRUE(result.diagnostics.empty());
        book_ = std::move(result.book);
        registerBookBitmaps(platform_, *book_);
        platform_.dialogs().setAnswerer(
            [](const char*, const char*, MessageBoxButtons) { return MessageBoxAnswer::Ok; });
        reader_ = std::make_unique<Reader>(book_->book(), platform_.roles(), folder_.path());
    }

    ~QtSampleBookKeyboardTest() override {
        platform_.window().postMessage(PostedMessage{PostedKind::Close, 0});
        settle(platform_);
        reader_.reset();
    }

    // One key press where the focus is, counted.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : platform_.window().pageWidget(), key,
                        modifiers);
        settle(platform_);
        ++presses_;
    }

    // The label's place among the page's word, picture and push buttons as they read (1 for
    // the first), or 0.
    int choiceNumber(const char* label) {
        int number = 0;
        for (const ControlHandle handle : platform_.controls().focusOrder()) {
            QWidget* widget = platform_.controls().widget(handle);
            if (qobject_cast<QAbstractButton*>(widget) == nullptr || isBarButton(handle)) {
                continue;
            }
            ++number;
            if (widget->accessibleName() == QString::fromUtf8(label)) {
                return number;
            }
        }
        return 0;
    }
    bool isBarButton(ControlHandle handle) {
        for (int position = 0; position < 6; ++position) {
            if (reader_->navigationBar().button(position) == handle) {
                return true;
            }
        }
        return false;
    }

    TempFolder folder_;
    std::unique_ptr<CompiledBook> book_;
    QtPlatform platform_;
    std::unique_ptr<Reader> reader_;
    int presses_ = 0;
};

TEST_F(QtSampleBookKeyboardTest, NineChoicesOfTheOpeningTakeAtMostTwoKeyPressesEach) {
    ASSERT_TRUE(reader_->startUp());
    ASSERT_TRUE(platform_.window().fireTimer(kSplashTimer));
    ASSERT_TRUE(platform_.window().fireTimer(kSplashTimer));
    settle(platform_);
    press(Qt::Key_Right, Qt::AltModifier);  // Next, past the last splash page
    ASSERT_EQ(reader_->state().currentPage, kStoryStartPage);

    // The way a reader might take through the first evening, by the labels on the buttons.
    const char* const path[] = {
        "Go into the lock-house", "Sit with Tamsin by the stove",
        "Ask about the oil",      "Back to the stove",
        "Read her logbook",       "Close the logbook",
        "Watch from the window",  "Leave the window",
        "Go out into the yard",
    };
    for (const char* label : path) {
        SCOPED_TRACE(label);
        const int before = reader_->state().currentPage;
        QWidget* focused = QApplication::focusWidget();
        if (focused != nullptr && focused->accessibleName() == QString::fromUtf8(label)) {
            press(Qt::Key_Return);
        } else {
            const int number = choiceNumber(label);
            ASSERT_GE(number, 1);
            ASSERT_LE(number, 9);
            press(static_cast<Qt::Key>(Qt::Key_0 + number));
        }
        ASSERT_NE(reader_->state().currentPage, before);
    }
    EXPECT_LE(presses_, 1 + 2 * static_cast<int>(std::size(path)));
}

}  // namespace
}  // namespace velmora::test

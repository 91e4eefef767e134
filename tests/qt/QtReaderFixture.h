// The whole reader on the Qt backend over the shell tests' fixture book: a QtPlatform with the
// navigation-bar bitmaps and the book's pictures registered, message boxes answered and
// recorded, and a Reader whose progress file lives in a fresh folder. The helpers reach the
// real widgets so that tests drive the reader as a person would: clicks, typing, keys, menus.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "QtTestDriver.h"
#include "contract/BmpFiles.h"
#include "resources/ProgramResources.h"
#include "shell/Reader.h"
#include "tests/shell/ReaderFixture.h"
#include "tests/support/TempFolder.h"

namespace velmora::test {

// Paragraph 30 of the Qt tests' book: forty short lines, far longer than the window, with a
// word button halfway down.
inline std::string longParagraph() {
    std::string text = "\n[paragraph 30]\n<H>The long road<J>\n";
    for (int mile = 1; mile <= 40; ++mile) {
        text += "Mile " + std::to_string(mile) + " of the road. <U>\n";
        if (mile == 20) {
            text += "<M \"Rest here\" 11> <U>\n";
        }
    }
    return text + "<G>\n";
}

inline constexpr int kLongRoadPage = 31;

// The shell fixture's book with the long paragraph (or other sections after it), its files
// named inside `folder`.
inline std::unique_ptr<CompiledBook> compileInto(const std::filesystem::path& folder,
                                                 const std::string& moreSections) {
    CompileResult result = compileBookText(std::string(kFixtureBook) + moreSections, folder,
                                           "book.txt", {.checkFiles = false});
    for (const Diagnostic& diagnostic : result.diagnostics) {
        ADD_FAILURE() << diagnostic.toString();
    }
    return std::move(result.book);
}

class QtReaderFixture : public ::testing::Test {
  protected:
    explicit QtReaderFixture(const std::string& moreSections = longParagraph())
        : book_(compileInto(pictures_.path(), moreSections)) {
        for (const ProgramBitmap& bitmap : kProgramBitmaps) {
            platform_.registerBitmap(bitmap.resourceId,
                                     QString::fromLatin1(VELMORA_SOURCE_DIR "/") + bitmap.file);
        }
        // The fixture's pictures, as small coloured BMP files.
        for (const PictureResource& picture : book_->pictures()) {
            const std::string path = picture.file.string();
            EXPECT_TRUE(contract::writeBmp(path, 120, 60, contract::Colour{30, 90, 160}));
            platform_.registerBitmap(picture.bitmapId, QString::fromStdString(path));
        }
        platform_.dialogs().setAnswerer(
            [this](const char* text, const char*, MessageBoxButtons buttons) {
                messages_.emplace_back(text);
                return buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::Yes
                                                           : MessageBoxAnswer::Ok;
            });
        reader_ = std::make_unique<Reader>(book_->book(), platform_.roles(), folder_.path());
    }

    // A window still open is closed while the reader is there to hear of it.
    ~QtReaderFixture() override {
        if (platform_.window().mainWindow() != nullptr) {
            platform_.window().postMessage(PostedMessage{PostedKind::Close, 0});
        }
        settle(platform_);
        reader_.reset();
    }

    Reader& reader() { return *reader_; }
    QtPlatform& qt() { return platform_; }
    std::filesystem::path progressFile() const { return folder_.path() / "VRX4korvale.dat"; }

    // Started, past the splash pages (the timer fired by hand) and Next clicked: the story's
    // first page.
    void startOnStory() {
        ASSERT_TRUE(reader().startUp());
        ASSERT_TRUE(qt().window().fireTimer(kSplashTimer));
        ASSERT_TRUE(qt().window().fireTimer(kSplashTimer));
        ASSERT_TRUE(click(widgetOf(reader().navigationBar().button(5))));  // Next
        ASSERT_EQ(reader().state().currentPage, kRoadPage);
    }

    QWidget* widgetOf(ControlHandle control) { return qt().controls().widget(control); }

    // The widget of the page's button labelled `label` (word button, push button or check
    // box), or nullptr.
    QWidget* button(const std::string& label) {
        const PageControls& controls = reader().page().controls;
        for (int i = 0; i < controls.buttonCount(); ++i) {
            if (label == controls.button(i).label) {
                return widgetOf(controls.buttonHandle(i));
            }
        }
        return nullptr;
    }
    std::vector<std::string> buttonLabels() {
        std::vector<std::string> labels;
        const PageControls& controls = reader().page().controls;
        for (int i = 0; i < controls.buttonCount(); ++i) {
            labels.emplace_back(controls.button(i).label);
        }
        return labels;
    }

    // A left click where a person would click the widget, then whatever the click queued.
    bool click(QWidget* widget) {
        if (widget == nullptr || widget->isHidden() || !widget->isEnabled()) {
            return false;
        }
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, clickPoint(widget));
        settle(platform_);
        return true;
    }

    // The menu bar's item with this text, or nullptr.
    QAction* menuItem(const QString& text) {
        QWidget* window = qt().window().mainWindow();
        auto* bar = window != nullptr ? window->findChild<QMenuBar*>() : nullptr;
        if (bar == nullptr) {
            return nullptr;
        }
        for (QAction* title : bar->actions()) {
            for (QAction* item :
                 title->menu() != nullptr ? title->menu()->actions() : QList<QAction*>{}) {
                if (item->text() == text) {
                    return item;
                }
            }
        }
        return nullptr;
    }
    // Chooses a menu item as the menu does, then runs what it queued.
    bool choose(const QString& text) {
        QAction* item = menuItem(text);
        if (item == nullptr) {
            return false;
        }
        item->trigger();
        settle(platform_);
        return true;
    }

    // What a screen reader hears of the page: the text its last paint left visible.
    QString shownText() {
        QAccessibleInterface* page =
            QAccessible::queryAccessibleInterface(qt().window().pageWidget());
        return page != nullptr ? page->text(QAccessible::Value) : QString();
    }

    TempFolder folder_;
    TempFolder pictures_;  // the book's pictures
    std::unique_ptr<CompiledBook> book_;
    QtPlatform platform_;
    std::unique_ptr<Reader> reader_;
    std::vector<std::string> messages_;

  private:
    // A check box reacts only to clicks on its box and its label.
    static QPoint clickPoint(QWidget* widget) {
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(box);
            return box->style()
                ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                .center();
        }
        return widget->rect().center();
    }
};

}  // namespace velmora::test

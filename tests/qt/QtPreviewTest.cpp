// The author's preview in the real window: a book folder opened as velmora-reader --book opens
// it, edited on disk (in place, and by writing a new file renamed over the old one, as many
// editors save), and driven through the author panel as an author would. The watcher's pause
// is ended by hand once the file system has reported the save, so no test waits for a timer.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>

#include "QtReaderFixture.h"
#include "reader/AuthorPreview.h"
#include "reader/QtBookFiles.h"

namespace velmora::test {
namespace {

constexpr int kWaitMs = 30000;  // generous: every wait ends as soon as its event arrives

constexpr const char* kPreviewBook = R"([book]
title: The Ferry
cover: 1

[pictures]
1  1701  boat.bmp

[variable 0 coin]
name: coin
values: in your pocket | given away

[variable 1 tide]
kind: number
count: 10

[paragraph 1 start]
<H>The ferry<J> The last ferry waits. <M "Walk down" @slip> <G>

[paragraph 2]
<H>Start again<J> <G>

[paragraph 3]
<H>Your task<J> Cross the water. <G>

[paragraph 4]
<H>Credits<J> Written for the tests. <G>

[paragraph 10 slip]
<H>The slip<J> <r %{tide} 1> Water laps at the stones.
<O (%{coin} = 1)>{Your pocket is empty.} <M "Back" @start> <G>
)";

void writeFile(const std::filesystem::path& file, const std::string& text) {
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the file is complete before the caller renames it or waits for it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// As editors that keep a backup save: a new file, renamed over the old one.
void writeByRename(const std::filesystem::path& file, const std::string& text) {
    // The new file lies in the book's own folder, so the rename stays within one file system.
    const std::filesystem::path fresh = file.parent_path() / ".book.txt.saving";
    writeFile(fresh, text);
    std::filesystem::rename(fresh, file);
}

// Replaces the first match only. A missing match fails the test and gives the text back unchanged,
// because replacing at npos would throw.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Climbs from the parent, so a view does not count as inside itself, and ends at the widget that
// has no parent.
bool insideAView(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(up) != nullptr) {
            return true;
        }
    }
    return false;
}

class QtPreviewTest : public ::testing::Test {
  protected:
    // The book and its picture are on disk before a test calls open(). The ASSERT macros of
    // googletest cannot be used in a constructor, so a failed write of the picture is reported
    // with EXPECT.
    QtPreviewTest() {
        writeFile(book_.path() / "book.txt", kPreviewBook);
        EXPECT_TRUE(contract::writeBmp((book_.path() / "boat.bmp").string(), 90, 40,
                                       contract::Colour{20, 60, 120}));
        for (const ProgramBitmap& bitmap : kProgramBitmaps) {
            platform_.registerBitmap(bitmap.resourceId,
                                     QString::fromLatin1(VELMORA_SOURCE_DIR "/") + bitmap.file);
        }
        // Answers OK at once, so no message box holds the test up, and keeps the text so a test
        // can check that none appeared.
        platform_.dialogs().setAnswerer([this](const char* text, const char*, MessageBoxButtons) {
            messages_.emplace_back(text);
            return MessageBoxAnswer::Ok;
        });
    }
    // The preview goes first because it was built on the reader and the session. The close is then
    // posted and settled while the reader, a member, still exists. Without a main window there is
    // nothing to close.
    ~QtPreviewTest() override {
        preview_.reset();
        if (platform_.window().mainWindow() != nullptr) {
            platform_.window().postMessage(PostedMessage{PostedKind::Close, 0});
            settle(platform_);
        }
    }

    // Opens the folder as the program does, past the splash pages, on the story's first page.
    void open() {
        // Each step builds on the one before: the reader is made from the session's opened book
        // and attached before it starts up, and the preview comes last, on a running reader.
        ASSERT_TRUE(session_.open()) << findingsText();
        files_.attach(platform_);
        reader_ =
            std::make_unique<Reader>(session_.book().book(), platform_.roles(), progress_.path());
        session_.attach(*reader_);
        ASSERT_TRUE(reader_->startUp());
        preview_ = std::make_unique<AuthorPreview>(session_, *reader_, platform_);
        preview_->start();
        // Two firings of the timer take the reader past the splash pages, and the Next command
        // then leads into the story.
        ASSERT_TRUE(platform_.window().fireTimer(kSplashTimer));
        ASSERT_TRUE(platform_.window().fireTimer(kSplashTimer));
        reader_->onCommand(kNextCommand, 0);
        settle(platform_);
    }

    // Waits for the file system to report the save, then ends the watcher's pause.
    void awaitReload() {
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return preview_->watcher().changePending(); }, kWaitMs))
            << "the save was never reported";
        // The change has to be pending first. settleNow() then takes the place of the pause's
        // timer, and settling lets the reload reach the page.
        preview_->watcher().settleNow();
        settle(platform_);
    }

    // The page text on screen, its lines joined.
    QString shownText() {
        QAccessibleInterface* page =
            QAccessible::queryAccessibleInterface(platform_.window().pageWidget());
        // Simplifying turns line breaks and runs of blanks into single blanks, so a sentence
        // wrapped on screen can still be found whole.
        return page != nullptr ? page->text(QAccessible::Value).simplified() : QString();
    }
    std::string findingsText() {
        std::string text;
        for (const Finding& finding : session_.findings()) {
            text += finding.toString() + "\n";
        }
        return text;
    }
    QStringList panelFindings() {
        QStringList rows;
        for (int i = 0; i < preview_->panel().findings().count(); ++i) {
            rows << preview_->panel().findings().item(i)->text();
        }
        return rows;
    }
    // The value cell of a variable's row in the panel.
    QTableWidgetItem* valueCell(int variable) {
        // Looks the row up by the variable number in column 0, not by position; column 3 holds the
        // value. Null when the variable has no row.
        QTableWidget& table = preview_->panel().variables();
        for (int row = 0; row < table.rowCount(); ++row) {
            if (table.item(row, 0)->text().toInt() == variable) {
                return table.item(row, 3);
            }
        }
        return nullptr;
    }
    void goTo(const QString& paragraph) {
        QLineEdit& box = preview_->panel().goToBox();
        box.setText(paragraph);
        QTest::keyClick(&box, Qt::Key_Return);
        settle(platform_);
    }
    int variable(int number) { return reader_->page().story.variableValue(number); }
    std::filesystem::path source() const { return book_.path() / "book.txt"; }

    // Declaration order counts. The session is built from the folder and the book files, so they
    // come before it. Members are destroyed in reverse, so the preview and the reader go before
    // the platform, the files and the folders they were given.
    TempFolder book_;
    TempFolder progress_;
    QtPlatform platform_;
    QtBookFiles files_;
    PreviewSession session_{book_.path(), files_};
    std::unique_ptr<Reader> reader_;
    std::unique_ptr<AuthorPreview> preview_;
    std::vector<std::string> messages_;
};

TEST_F(QtPreviewTest, EverySaveShowsTheNewTextWithThePageAndVariablesKept) {
    open();
    goTo("slip");
    ASSERT_EQ(reader_->state().currentPage, 11);
    EXPECT_EQ(variable(1), 1) << "the slip's markup adds one to the tide as it is built";
    EXPECT_EQ(preview_->panel().paragraphLabel().text(), "10 slip");

    struct Save {
        const char* how;
        void (*write)(const std::filesystem::path&, const std::string&);
        const char* text;
    };
    const Save saves[] = {{"in place", writeFile, "Grey water laps at the stones."},
                          {"by rename", writeByRename, "Black water laps at the stones."}};
    std::string text = kPreviewBook;
    for (const Save& save : saves) {
        SCOPED_TRACE(save.how);
        // Each save starts from the original book, so the second one's text cannot be left over
        // from the first.
        const std::string next = replaced(kPreviewBook, "Water laps at the stones.", save.text);
        save.write(source(), next);
        text = next;
        awaitReload();
        EXPECT_TRUE(shownText().contains(save.text)) << shownText().toStdString();
        EXPECT_EQ(reader_->state().currentPage, 11);
        // The tide is 0 on entering and the markup adds 1. Building on the current value instead
        // would give 2 after the first reload and 3 after the second.
        EXPECT_EQ(variable(1), 1) << "built again from the state the page was entered with";
    }
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(preview_->panel().statusLabel().text().startsWith("Compiled at "));
}

TEST_F(QtPreviewTest, ABrokenSaveKeepsTheLastGoodPageAndListsItsLineUntilFixed) {
    open();
    goTo("slip");
    const QString before = shownText();
    writeFile(source(), replaced(kPreviewBook, "<M \"Back\" @start>", "<M \"Back\" @nowhere>"));
    awaitReload();
    EXPECT_EQ(shownText(), before);
    EXPECT_EQ(reader_->state().currentPage, 11);
    const QStringList rows = panelFindings();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.first().startsWith("book.txt:30:")) << rows.first().toStdString();
    EXPECT_TRUE(rows.first().contains("nowhere")) << rows.first().toStdString();
    EXPECT_TRUE(preview_->panel().statusLabel().text().contains("has errors"));

    writeFile(source(), replaced(kPreviewBook, "Water laps", "Still water laps"));
    awaitReload();
    EXPECT_TRUE(shownText().contains("Still water laps")) << shownText().toStdString();
    // Warnings may stay in the list; only errors have to be gone.
    for (const QString& row : panelFindings()) {
        EXPECT_FALSE(row.contains(": error:")) << row.toStdString();
    }
}

TEST_F(QtPreviewTest, AValueTypedIntoThePanelChangesThePage) {
    open();
    goTo("slip");
    EXPECT_FALSE(shownText().contains("Your pocket is empty."));
    QTableWidgetItem* coin = valueCell(0);
    ASSERT_NE(coin, nullptr);
    // A cell shows the number and its name, but the name alone can be typed: "given away" is the
    // second value, so coin becomes 1 and the pocket line appears.
    EXPECT_EQ(coin->text(), "0 in your pocket");
    coin->setText("given away");  // as the cell's editor commits it
    settle(platform_);
    EXPECT_EQ(variable(0), 1);
    EXPECT_TRUE(shownText().contains("Your pocket is empty.")) << shownText().toStdString();
    EXPECT_EQ(variable(1), 1) << "the page was built again from how it was entered";
    EXPECT_EQ(valueCell(0)->text(), "1 given away");

    // 12 is outside 0 to 9, so the tide keeps its 1 and the problem label says what fits.
    valueCell(1)->setText("12");
    settle(platform_);
    EXPECT_EQ(variable(1), 1);
    EXPECT_TRUE(preview_->panel().problemLabel().text().contains("holds 0 to 9"))
        << preview_->panel().problemLabel().text().toStdString();
}

TEST_F(QtPreviewTest, GoToTakesANumberOrANameAndSaysWhatItDoesNotKnow) {
    open();
    goTo("10");
    EXPECT_EQ(reader_->state().currentPage, 11);
    goTo("start");
    EXPECT_EQ(reader_->state().currentPage, 2);
    // An unknown name leaves the reader where it was, on page 2, and a similar known name is
    // offered.
    goTo("slipp");
    EXPECT_EQ(reader_->state().currentPage, 2);
    EXPECT_TRUE(preview_->panel().problemLabel().text().contains("did you mean 'slip'"))
        << preview_->panel().problemLabel().text().toStdString();
}

TEST_F(QtPreviewTest, F12AndTheMenuItemShowAndHideThePanel) {
    open();
    EXPECT_TRUE(preview_->panel().isVisible());
    QAction* item = preview_->panelAction();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_TRUE(platform_.window()
                    .mainWindow()
                    ->findChild<QMenuBar*>()
                    ->actions()
                    .first()
                    ->menu()
                    ->actions()
                    .contains(item));
    // The item is triggered directly, so no key press has to reach the window; each trigger flips
    // the panel's visibility.
    item->trigger();
    EXPECT_FALSE(preview_->panel().isVisible());
    item->trigger();
    EXPECT_TRUE(preview_->panel().isVisible());
}

TEST_F(QtPreviewTest, EveryControlOfThePanelHasAnAccessibleName) {
    open();
    const QList<QWidget*> widgets = preview_->panel().findChildren<QWidget*>();
    int controls = 0;
    for (QWidget* widget : widgets) {
        const bool isControl = qobject_cast<QAbstractButton*>(widget) != nullptr ||
                               qobject_cast<QLineEdit*>(widget) != nullptr ||
                               qobject_cast<QAbstractItemView*>(widget) != nullptr;
        if (!isControl || insideAView(widget)) {
            continue;  // a view's own headers, scroll bars and corner button
        }
        ++controls;
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->metaObject()->className();
        EXPECT_NE(widget->focusPolicy() & Qt::TabFocus, 0) << widget->metaObject()->className();
    }
    // Without a lower bound the loop could find no control at all and still pass.
    EXPECT_GE(controls, 5);
}

TEST_F(QtPreviewTest, AFindingOpensTheEditorAtItsLineOrCopiesItsPlace) {
    // Saved before open(), so the first compile already sees the unused variable. It is a warning,
    // which does not keep the book from opening.
    writeFile(source(), replaced(kPreviewBook, "[variable 1 tide]",
                                 "[variable 2 unused]\n\n[variable 1 tide]"));
    open();
    ASSERT_FALSE(session_.findings().empty()) << "an unused variable is a warning";
    const Finding& warning = session_.findings().front();
    QString program;
    QStringList arguments;
    // This launcher only records what it is given, so no editor is started.
    preview_->setEditorLauncher([&](const QString& p, const QStringList& a) {
        program = p;
        arguments = a;
        return true;
    });
    preview_->setEditorCommand("my-editor --wait");
    QListWidget& findings = preview_->panel().findings();
    findings.setCurrentRow(0);
    emit findings.itemActivated(findings.item(0));
    EXPECT_EQ(program, "my-editor");
    const QString file = QString::fromStdString(source().string());
    // The command is split at the blank: its first word is the program and the rest leads the
    // arguments, followed by the line as a plus sign and number, then the file's full path.
    EXPECT_EQ(arguments, (QStringList{"--wait", QString("+%1").arg(warning.line), file}));

    preview_->setEditorCommand("");
    emit findings.itemActivated(findings.item(0));
    // This time the row's place is copied as bare file name, line and column, where the editor was
    // given the full path.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString("book.txt:%1:%2").arg(warning.line).arg(warning.column));
}

}  // namespace
}  // namespace velmora::test

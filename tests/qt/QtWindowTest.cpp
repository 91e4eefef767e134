// The main window on the Qt backend: its shape, menu, icon, closing, keys, message boxes,
// timers and the system facts.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "QtWindowFixture.h"
#include "contract/BmpFiles.h"
#include "contract/FixtureFolder.h"

namespace velmora::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class QtWindowTest : public QtWindowFixture {
  protected:
    // Looked up afresh at each call, because open() replaces the whole platform and closing drops
    // the window. The result is null once the window is gone.
    QMainWindow* window() { return qobject_cast<QMainWindow*>(qt().window().mainWindow()); }
};

TEST_F(QtWindowTest, TheWindowWithItsFrameHasTheAskedSizeAndThePageIsWhatIsLeft) {
    QMainWindow* main = window();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->frameGeometry().size(), QSize(414, 552)) << "the frame included";
    EXPECT_EQ(main->pos(), QPoint(20, 0)) << "where the frame starts";
    EXPECT_EQ(main->minimumSize(), main->maximumSize()) << "no sizing border";
    EXPECT_FALSE(main->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Contract"));

    const Rect client = qt().window().clientRect();
    QWidget* page = qt().window().pageWidget();
    EXPECT_EQ(QSize(client.width(), client.height()), page->size());
    // QWidget's width() and height() leave the frame out. Inside it the page and the scroll bar
    // share the width, and the menu bar and the page share the height, so the page starts at the
    // left edge just below the menu bar.
    EXPECT_EQ(client.width() + scrollBarOf(qt())->width(), main->width());
    EXPECT_EQ(client.height() + main->menuBar()->height(), main->height());
    EXPECT_EQ(page->mapTo(main, QPoint(0, 0)), QPoint(0, main->menuBar()->height()));

    // In a menu text a single & marks the shortcut letter; in the window's title it has to stay as
    // it is.
    qt().window().setCaption("The Lantern & the Key");
    EXPECT_EQ(main->windowTitle(), QStringLiteral("The Lantern & the Key"));
}

TEST_F(QtWindowTest, TheMenuHasTheReadersPopUpWhoseItemsSendTheirCommandsThenView) {
    const QList<QAction*> bar = window()->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("&Menu"));
    EXPECT_EQ(bar[1]->text(), QStringLiteral("&View")) << "the window's own, after the reader's";
    const QList<QAction*> items = bar[0]->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&Begin"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("E&xit"));
    // Triggered in reverse order, so that the log shows each item sending its own number: 509 for
    // the second, 500 for the first. Nothing is settled in between, so the commands arrive during
    // trigger() itself.
    items[1]->trigger();
    items[0]->trigger();
    EXPECT_THAT(events.log, ElementsAre("command 509 0", "command 500 0"));
}

TEST_F(QtWindowTest, TheIconComesFromARegisteredIconOrTheBitmapOfItsNumber) {
    contract::FixtureFolder folder;
    ASSERT_TRUE(contract::writeBmp(folder.file("icon.bmp"), 32, 32, contract::Colour{0, 128, 0}));
    MainWindowSettings settings = contract::contractWindowSettings();
    settings.iconResource = 420;
    // Each open() builds a new platform, so nothing registered for an earlier window carries over.
    // That is why each window registers its own file, and why number 421 finds nothing below.
    open(
        [&](QtPlatform& platform) {
            platform.registerBitmap(420, QString::fromStdString(folder.file("icon.bmp")));
        },
        settings);
    const QIcon fromBitmap = window()->windowIcon();
    ASSERT_FALSE(fromBitmap.isNull());
    // Converted to RGB32 so that the pixel is opaque and can be compared with qRgb. (16, 16) is in
    // the middle of the 32 x 32 picture, away from any edge effects.
    EXPECT_EQ(fromBitmap.pixmap(QSize(32, 32))
                  .toImage()
                  .convertToFormat(QImage::Format_RGB32)
                  .pixel(16, 16),
              qRgb(0, 128, 0));

    open(
        [&](QtPlatform& platform) {
            platform.registerIcon(420, QString::fromStdString(folder.file("icon.bmp")));
        },
        settings);
    EXPECT_FALSE(window()->windowIcon().isNull());
    settings.iconResource = 421;
    open({}, settings);
    EXPECT_TRUE(window()->windowIcon().isNull()) << "nothing registered";
}

TEST_F(QtWindowTest, TheCloseBoxAsksTheReaderAndTheProgramGoesOnAfterTheWindow) {
    // A refused close is still logged, which accounts for the first of the two "close" entries;
    // the window stays as it was.
    events.allowClose = false;
    window()->close();
    settle(qt());
    EXPECT_TRUE(window()->isVisible());
    events.allowClose = true;
    // QPointer turns null when its object is deleted. The platform forgets the window as soon as
    // it closes, but the widget lives on until the queued events run, so the null check on
    // `closed` has to come after settle().
    QPointer<QMainWindow> closed = window();
    closed->close();
    EXPECT_EQ(qt().window().mainWindow(), nullptr);
    settle(qt());
    EXPECT_TRUE(closed.isNull()) << "deleted once the event loop ran";
    EXPECT_THAT(events.log, ElementsAre("close", "close", "destroy"));
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed()) << "quitting is the reader's call";
}

TEST_F(QtWindowTest, AfterTheWindowIsGoneOnlyQuitStillRuns) {
    qt().window().setTimer(1, 2000);
    // The posted Close takes effect in settle(). The log is cleared after it, so that whatever
    // follows belongs to the time without a window.
    qt().window().postMessage(PostedMessage{PostedKind::Close, 0});
    settle(qt());
    events.log.clear();
    EXPECT_FALSE(qt().window().fireTimer(1)) << "timers go with the window";
    qt().window().postMessage(PostedMessage{PostedKind::VerticalScroll, kScrollLineDown});
    // Quit has to be in the queue before the loop starts, or the loop would have nothing to end
    // it. The scroll posted ahead of it is dropped, and the loop returns the number sent with
    // Quit.
    qt().window().postMessage(PostedMessage{PostedKind::Quit, 7});
    EXPECT_EQ(qt().window().runMessageLoop(), 7);
    EXPECT_THAT(events.log, IsEmpty());
}

// Made without the fixture, whose SetUp already shows the window. `events` is declared before the
// platform so that it is destroyed after it.
TEST(QtHiddenWindow, NothingIsPaintedBeforeTheWindowIsShown) {
    contract::ContractEvents events;
    QtPlatform platform;
    platform.window().setEventHandler(&events);
    platform.window().createMainWindow(contract::contractWindowSettings());
    platform.window().invalidateAll();
    settle(platform);
    EXPECT_THAT(events.log, ElementsAre("create"));
    // No settle() follows: the first paint has to be in the log by the time showMainWindow
    // returns.
    platform.window().showMainWindow();
    EXPECT_THAT(events.log, Contains("paint"));
}

TEST_F(QtWindowTest, OnlyTheReadersKeysReachOnKeyDown) {
    QWidget* page = qt().window().pageWidget();
    // Neither the letter nor F5 leaves a trace in the log; Page Down arrives as 34.
    QTest::keyClick(page, Qt::Key_A);
    QTest::keyClick(page, Qt::Key_F5);
    QTest::keyClick(page, Qt::Key_PageDown);
    EXPECT_THAT(events.log, ElementsAre("key 34"));
}

TEST_F(QtWindowTest, AKeyIgnoredByAButtonTravelsOnToTheWindow) {
    const ControlHandle button = create(ControlKind::PushButton, 600, Rect{10, 10, 90, 34}, "Go");
    // A push button has no use for Page Down, so Qt offers the event to its parents. One log entry
    // shows that it is not handled twice on the way.
    QTest::keyClick(qt().controls().widget(button), Qt::Key_PageDown);
    EXPECT_THAT(events.log, ElementsAre("key 34"));
}

TEST_F(QtWindowTest, MessageBoxesGoToTheAnswererWithTheCaptionShown) {
    std::vector<std::string> asked;
    qt().dialogs().setAnswerer([&](const char* text, const char* caption,
                                   MessageBoxButtons buttons) {
        asked.push_back(std::string(caption) + ": " + text);
        return buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::No : MessageBoxAnswer::Ok;
    });
    EXPECT_EQ(qt().dialogs().messageBox("Null Edit Box", "Bad Edit Box", MessageBoxButtons::Ok,
                                        MessageBoxOwner::None),
              MessageBoxAnswer::Ok);
    // A null caption reaches the answerer as "Error". The owner makes no difference here: boxes
    // with and without one both go to the answerer.
    EXPECT_EQ(qt().dialogs().messageBox("Start again?", nullptr, MessageBoxButtons::YesNo,
                                        MessageBoxOwner::MainWindow),
              MessageBoxAnswer::No);
    EXPECT_THAT(asked, ElementsAre("Bad Edit Box: Null Edit Box", "Error: Start again?"));
}

// The window goes away while its own paint is still on the call stack: the paint asks, the
// answerer posts Close and runs it, and then the paint carries on. Drawing, ending the paint and
// asking for another must all do nothing harmful by then.
TEST_F(QtWindowTest, AWindowClosedFromAMessageBoxOfAPaintEndsThatPaintQuietly) {
    qt().dialogs().setAnswerer([this](const char*, const char*, MessageBoxButtons) {
        qt().window().postMessage(
            PostedMessage{PostedKind::Close, 0});  // the user closes the window
        settle(qt());                              // while the box is up
        return MessageBoxAnswer::Ok;
    });
    events.paint = [this] {
        Surface& surface = qt().drawing().beginPaint();
        qt().dialogs().messageBox("Null Edit Box", "Bad Edit Box", MessageBoxButtons::Ok,
                                  MessageBoxOwner::None);
        // `surface` was handed out while the window existed and is used here after its end, so the
        // reference has to stay usable until endPaint.
        surface.drawText("after", 5, Rect{0, 0, 100, 20}, kTextNoPrefix);
        surface.invertRect(Rect{0, 0, 100, 20});
        qt().drawing().endPaint();
        qt().window().invalidateAll();  // and asks for another paint, which does not come
        qt().window().updateNow();
    };
    qt().window().invalidateAll();
    qt().window().updateNow();
    // Runs whatever is still queued, so that a second paint would show up in the log before it is
    // checked.
    settle(qt());
    EXPECT_EQ(qt().window().mainWindow(), nullptr);
    EXPECT_THAT(events.log, ElementsAre("paint", "close", "destroy", "paint end"));
}

// A real box, closed by the user's No: a zero-time timer stands in for the user.
TEST_F(QtWindowTest, ARealMessageBoxIsModalAndAnsweredByItsButtons) {
    QString title;
    QString text;
    // Set up before the call, because messageBox does not return until the box is answered. The
    // zero-time timer fires inside the box's own event loop, when the box is already the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Title and text are copied before the click, since the box may be gone once it is
        // answered.
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(qt().dialogs().messageBox("Do you really want to start again?", nullptr,
                                        MessageBoxButtons::YesNo, MessageBoxOwner::MainWindow),
              MessageBoxAnswer::No);
    EXPECT_EQ(title, QStringLiteral("Error"));
    EXPECT_EQ(text, QStringLiteral("Do you really want to start again?"));
}

// The one test that lets a real QTimer run: it waits for the timer's event, not for a time.
TEST_F(QtWindowTest, ASetTimerFiresFromTheEventLoopUntilKilled) {
    int fired = 0;
    qt().window().setTimer(1, 1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Two firings show that the timer repeats. The 10000 ms are just an upper limit:
            // qWaitFor runs the event loop and returns as soon as the count is reached.
            fired = static_cast<int>(std::count(events.log.begin(), events.log.end(), "timer 1"));
            return fired >= 2;
        },
        10000));
    qt().window().killTimer(1);
    EXPECT_FALSE(qt().window().timerSet(1));
}

TEST_F(QtWindowTest, SystemFactsComeFromTheScreenTheClockAndTheKernel) {
    EXPECT_EQ(qt().system().screenHeight(), QGuiApplication::primaryScreen()->geometry().height());
    const std::uint32_t first = qt().system().tickCount();
    // Two readings taken this close together may be equal, hence "greater or equal".
    EXPECT_GE(qt().system().tickCount(), first);
    // An unreadable kernel release gives 0, so a major number above 0 means that a real one was
    // read.
    EXPECT_GT(qt().system().osVersion().major, 0);
}

TEST(QtOsRelease, TheVersionIsTheFirstTwoNumbersOfTheKernelRelease) {
    struct Case {
        const char* release;
        int major;
        int minor;
    };
    // Reading stops at the first part that is not a number: "6.x" keeps the 6 and gets minor 0,
    // while ".5" has no major number, so its 5 is not taken either. Null counts as an empty
    // release.
    const Case cases[] = {
        {"6.1.0-13-amd64", 6, 1}, {"5.10.0", 5, 10}, {"4", 4, 0},  {"6.x", 6, 0},
        {"garbage", 0, 0},        {"", 0, 0},        {".5", 0, 0}, {nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release != nullptr ? c.release : "(null)");
        const OsVersion version = QtSystem::parseOsRelease(c.release);
        EXPECT_EQ(version.major, c.major);
        EXPECT_EQ(version.minor, c.minor);
    }
}

}  // namespace
}  // namespace velmora::test

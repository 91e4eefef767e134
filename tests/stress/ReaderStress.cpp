/*
 * Drives the Qt reader with a seeded stream of clicks, keys, wheel turns, menu choices and typed
 * answers, and checks window, page numbers and control places after each. runStress gives the
 * options to a StressRun, which starts the reader, plays inputs until the count or the first
 * failure, and closes it. Now and then the reader is closed and started anew, and the progress it
 * loads is compared with what the closing one held. All random choices come from one generator, so
 * adding, dropping or reordering a draw changes the rest of the run for every seed.
 */
#include "ReaderStress.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <array>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/qt/QtPlatform.h"
#include "reader/ProgramResources.h"
#include "shell/NavigationBar.h"
#include "shell/Reader.h"
#include "shell/ReaderNavigation.h"
#include "story/CompiledInBook.h"

namespace velmora::stress {

namespace {

// typeAnAnswer writes this number into the log as fixed text, so change both together.
constexpr int kLongAnswerLength = 10000;
// Bounds both the random choice of a button to click and the loop that checks the buttons' places.
constexpr int kNavigationBarButtons = 6;

// What a closing reader wrote to its progress file, and what a starting one read from it.
struct SavedProgress {
    // Filled twice from different places: from the closing reader's live progress, and from the
    // state the new reader's first page was entered with.
    StoryProgressState story;
    int mainPage = 0;
    int soundSetting = 0;
};

// The name is only borrowed and must point to text that lasts for the whole program. For a plain
// letter it runs on to the end of the alphabet; pressKey cuts it.
struct KeyInput {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};

// The keys a person presses while reading; digits and letters are added at random.
constexpr std::array kKeys = {
    KeyInput{Qt::Key_Left, Qt::NoModifier, "Left"},
    KeyInput{Qt::Key_Right, Qt::NoModifier, "Right"},
    KeyInput{Qt::Key_Up, Qt::NoModifier, "Up"},
    KeyInput{Qt::Key_Down, Qt::NoModifier, "Down"},
    KeyInput{Qt::Key_PageUp, Qt::NoModifier, "Page Up"},
    KeyInput{Qt::Key_PageDown, Qt::NoModifier, "Page Down"},
    KeyInput{Qt::Key_Home, Qt::NoModifier, "Home"},
    KeyInput{Qt::Key_End, Qt::NoModifier, "End"},
    KeyInput{Qt::Key_Tab, Qt::NoModifier, "Tab"},
    KeyInput{Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    KeyInput{Qt::Key_Return, Qt::NoModifier, "Return"},
    KeyInput{Qt::Key_Enter, Qt::KeypadModifier, "Enter"},
    KeyInput{Qt::Key_Space, Qt::NoModifier, "Space"},
    KeyInput{Qt::Key_Escape, Qt::NoModifier, "Escape"},
    KeyInput{Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
    KeyInput{Qt::Key_Left, Qt::AltModifier, "Alt+Left"},
    KeyInput{Qt::Key_Right, Qt::AltModifier, "Alt+Right"},
    KeyInput{Qt::Key_Up, Qt::AltModifier, "Alt+Up"},
    KeyInput{Qt::Key_M, Qt::AltModifier, "Alt+M"},
};

// Keys for an open pop-up menu.
constexpr std::array kMenuKeys = {
    KeyInput{Qt::Key_Escape, Qt::NoModifier, "Escape"},
    KeyInput{Qt::Key_Escape, Qt::NoModifier, "Escape"},
    KeyInput{Qt::Key_Down, Qt::NoModifier, "Down"},
    KeyInput{Qt::Key_Down, Qt::NoModifier, "Down"},
    KeyInput{Qt::Key_Up, Qt::NoModifier, "Up"},
    KeyInput{Qt::Key_Return, Qt::NoModifier, "Return"},
};

// Answers no book can expect: text outside Windows-1252 (emoji, CJK, right-to-left, a lone
// surrogate an input method might leave) as an input method commits it.
const std::array<QString, 5> kForeignAnswers = {
    QString::fromUtf8("\xF0\x9F\x8F\xAE\xF0\x9F\x98\x80 lantern"),  // emoji
    QString::fromUtf8("\xE7\x81\xAF\xE7\xAC\xBC\xE3\x81\xAE\xE5\xA4\x9C"),
    QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD9\x86\xD9\x88\xD8\xB1"),
    QString(QChar(0xD800)) + QStringLiteral("x"),
    QString::fromUtf8("\xC5\x82\xC3\xB3"
                      "d\xC5\xBA \xE2\x82\xAC \xE2\x80\x94 \xEF\xBF\xBD"),
};

// Accepts null, and cuts a long accessible name to 40 characters so that a log line stays
// readable.
std::string describe(const QWidget* widget) {
    if (widget == nullptr) {
        return "nothing";
    }
    std::string text = widget->metaObject()->className();
    const QString name = widget->accessibleName();
    if (!name.isEmpty()) {
        text += " '" + name.left(40).toStdString() + "'";
    }
    return text;
}

std::string pointText(QPoint point) {
    return std::to_string(point.x()) + "," + std::to_string(point.y());
}

// The Qt system role with the clock replaced: the reader seeds its dice from the tick count,
// which here is the run's own, moved on by each input, so that the rolls follow the seed.
class SeededClock final : public System {
  public:
    // Borrows the platform's system role, so the forwarding calls work only while the platform
    // lives. The tick count needs nothing from it.
    explicit SeededClock(System& system) : system_(system) {}
    // The sum is unsigned and simply wraps past 2^32, which matters because a run starts from an
    // arbitrary 32-bit tick.
    void advance(std::uint32_t milliseconds) { ticks_ += milliseconds; }

    int screenHeight() override { return system_.screenHeight(); }
    std::uint32_t tickCount() override { return ticks_; }
    OsVersion osVersion() override { return system_.osVersion(); }
    bool bringRunningReaderForward(const char* className) override {
        return system_.bringRunningReaderForward(className);
    }

  private:
    System& system_;
    std::uint32_t ticks_ = 0;
};

// One run, used once: run() moves the report out at its end. The methods share platform_, clock_
// and reader_, which are replaced together at each restart, while random_, report_ and saved_
// carry on across restarts.
class StressRun {
  public:
    StressRun(const StressOptions& options, std::filesystem::path folder)
        : options_(options), folder_(std::move(folder)), random_(options.seed) {}

    StressReport run() {
        if (!startReader()) {
            return std::move(report_);
        }
        for (int input = 0; input < options_.inputs && report_.failure.empty(); ++input) {
            // Set before the input is played, so that notes and failures carry its number. Inputs
            // count from 0, while inputsDone is a count: after input 0 it is 1.
            current_ = input;
            playOneInput();
            if (report_.failure.empty()) {
                checkReader();
            }
            report_.inputsDone = input + 1;
        }
        if (report_.failure.empty() && platform_ != nullptr) {
            // Closes the window at the end of a good run, so the last reader goes through its
            // normal shutdown too. After a failure the reader is left to the destructor.
            closeReader();
        }
        return std::move(report_);
    }

  private:
    // The bound must be at least 1. The standard does not fix how the distribution maps random
    // bits to numbers, so a seed repeats a run only with the same standard library.
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    bool oneIn(int chances) { return below(chances) == 0; }

    // Only the first failure is kept, with the input it happened at; later calls change nothing.
    // The main loop ends on a non-empty text, so the text must never be empty.
    void fail(const std::string& what) {
        if (report_.failure.empty()) {
            report_.failure = what;
            report_.failedInput = current_;
        }
    }

    // Begins the line that noteMore later adds to. The short list drops its oldest line beyond
    // kInputsRemembered, while the full log grows without limit and is kept only on request.
    void note(const std::string& input) {
        const std::string line = std::to_string(current_) + ": " + input;
        report_.lastInputs.push_back(line);
        if (static_cast<int>(report_.lastInputs.size()) > kInputsRemembered) {
            report_.lastInputs.pop_front();
        }
        if (options_.keepInputLog) {
            report_.inputLog += line + "\n";
        }
    }
    // What happened during the input just noted (a message box and its answer).
    void noteMore(const std::string& more) {
        if (!report_.lastInputs.empty()) {
            report_.lastInputs.back() += more;
        }
        if (options_.keepInputLog && !report_.inputLog.empty()) {
            // The log ends in the newline that note() wrote, so inserting one place before the end
            // keeps the addition on the same line.
            report_.inputLog.insert(report_.inputLog.size() - 1, more);
        }
    }

    // --- the reader's life ----------------------------------------------------------------

    bool startReader() {
        platform_ = std::make_unique<QtPlatform>();
        registerCompiledInResources(*platform_);
        // Set before the reader is built, so that a message box shown during startUp is answered
        // and counted as well.
        platform_->dialogs().setAnswerer(
            [this](const char* text, const char*, MessageBoxButtons buttons) {
                return answerMessageBox(text, buttons);
            });
        clock_ = std::make_unique<SeededClock>(platform_->system());
        // The first tick is drawn from the run's generator: each start of the reader gets
        // different dice, and the same seed gives the same ones again.
        clock_->advance(static_cast<std::uint32_t>(random_()));
        const PlatformRoles qt = platform_->roles();
        // The reader gets the Qt roles as they are, except the system role, where the seeded clock
        // takes its place.
        reader_ = std::make_unique<Reader>(compiledInBook(),
                                           PlatformRoles{qt.window, qt.scrollBar, qt.controls,
                                                         qt.drawing, qt.dialogs, qt.sound, *clock_},
                                           folder_);
        if (!reader_->startUp()) {
            fail("the reader did not start over its progress folder");
            return false;
        }
        // The first page was built inside startUp, before anything else ran: the state it
        // started from is what the progress file gave.
        const SavedProgress loaded{reader_->navigation().pageEntryState(),
                                   reader_->state().mainPage, reader_->soundSetting()};
        // Empty on the first start, when no reader of this run has closed yet, so a first start is
        // neither compared nor counted as a restart.
        if (saved_) {
            ++report_.restarts;
            compareWithSaved(loaded);
        }
        // Runs only after the loaded state was copied, because queued events may already change
        // the reader.
        platform_->runQueuedEvents();
        return report_.failure.empty();
    }

    // Needs saved_ to hold a value. The checks form one chain, so only the first difference is
    // reported, with the numbers for page and sound setting and a plain sentence for the larger
    // tables.
    void compareWithSaved(const SavedProgress& loaded) {
        const SavedProgress& saved = *saved_;
        if (loaded.mainPage != saved.mainPage) {
            fail("the new reader started at page " + std::to_string(loaded.mainPage) +
                 ", the closing reader saved page " + std::to_string(saved.mainPage));
        } else if (loaded.soundSetting != saved.soundSetting) {
            fail("the new reader's sound setting is " + std::to_string(loaded.soundSetting) +
                 ", the closing reader saved " + std::to_string(saved.soundSetting));
        } else if (loaded.story.variables != saved.story.variables) {
            fail("the new reader's story variables differ from those the closing reader saved");
        } else if (loaded.story.restartsReached != saved.story.restartsReached ||
                   loaded.story.restartParagraphs != saved.story.restartParagraphs) {
            fail("the new reader's restart points differ from those the closing reader saved");
        } else if (loaded.story.snapshots != saved.story.snapshots) {
            fail("the new reader's snapshots differ from those the closing reader saved");
        }
    }

    // The window is gone (closed by a person, the menu's Exit or Ctrl+Q): the reader saves as
    // run() does once its message loop has ended, and goes.
    void saveAndDestroyReader() {
        // The order matters. The state is copied after shutDown but before the reader is
        // destroyed. The reader goes before the platform and the clock it was given references to,
        // and the events still queued run while the platform exists.
        reader_->shutDown();
        saved_ = SavedProgress{reader_->page().story.progressState(), reader_->state().mainPage,
                               reader_->soundSetting()};
        reader_.reset();
        platform_->runQueuedEvents();
        platform_.reset();
        clock_.reset();
    }

    // Closes the window as a person would (its close box).
    void closeReader() {
        // Needs an open main window. Once the queued events have run, a null main window is the
        // sign that it closed. If it is still there, the reader is left as it is and the run
        // fails.
        platform_->window().mainWindow()->close();
        platform_->runQueuedEvents();
        if (platform_->window().mainWindow() != nullptr) {
            fail("the window did not close");
            return;
        }
        saveAndDestroyReader();
    }

    void restartReader() {
        note("close the window and start the reader again");
        closeReader();
        // After a failed close the old reader is still in place, and starting another would
        // replace the platform beneath it.
        if (report_.failure.empty()) {
            startReader();
        }
    }

    // Runs in the middle of an input, inside the reader's own call, so it must not send inputs
    // itself. A Yes/No question is decided by an even draw; any other box gets Ok and uses up no
    // random number.
    MessageBoxAnswer answerMessageBox(const char* text, MessageBoxButtons buttons) {
        ++report_.messageBoxes;
        MessageBoxAnswer answer = MessageBoxAnswer::Ok;
        if (buttons == MessageBoxButtons::YesNo) {
            answer = oneIn(2) ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
        }
        const char* answerName = answer == MessageBoxAnswer::Yes  ? "Yes"
                                 : answer == MessageBoxAnswer::No ? "No"
                                                                  : "Ok";
        noteMore(std::string(" [message box '") + (text != nullptr ? text : "") +
                 "': " + answerName + "]");
        return answer;
    }

    // --- inputs ---------------------------------------------------------------------------

    void playOneInput() {
        // Moves the clock by 0 to 4999 ticks before anything else, so the time a roll sees depends
        // on the seed and the number of inputs, not on the machine's speed.
        clock_->advance(static_cast<std::uint32_t>(below(5000)));  // a person's pace
        QWidget* window = platform_->window().mainWindow();
        // An open pop-up comes first and takes this input as a key press, so neither a restart nor
        // a click happens while it is open.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            pressKey(popup, kMenuKeys[below(static_cast<int>(kMenuKeys.size()))]);
        } else if (oneIn(options_.inputsPerRestart)) {
            restartReader();
            // The window pointer taken above belongs to the reader just closed, and startReader
            // has already run the new one's queued events, so nothing more may be done here.
            return;
        } else if (platform_->window().timerSet(kSplashTimer) && oneIn(4)) {
            note("the splash timer fires");
            platform_->window().fireTimer(kSplashTimer);
        } else {
            playChosenInput(*window);
        }
        platform_->runQueuedEvents();
        // The input itself may have closed the window, by Exit or Ctrl+Q. The events are run first
        // so that the closing is complete; then the progress is saved and a new reader is started
        // and compared.
        if (platform_->window().mainWindow() == nullptr) {
            saveAndDestroyReader();
            startReader();
        }
    }

    void playChosenInput(QWidget& window) {
        // In 100 inputs about 40 are clicks, 27 keys, 8 wheel turns, 8 menu choices and 17 typed
        // answers.
        const int kind = below(100);
        if (kind < 40) {
            clickSomewhere(window);
        } else if (kind < 67) {
            pressAKey();
        } else if (kind < 75) {
            turnTheWheel(window);
        } else if (kind < 83) {
            chooseMenuItem(window);
        } else {
            typeAnAnswer(window);
        }
    }

    // Folds any non-negative numbers into the area: with left 10, width 100 and x 250 the result
    // is 10 + 50 = 60. The lower bound of 1 avoids a division by zero for an empty area.
    static QPoint pointIn(QRect area, int x, int y) {
        return QPoint(area.left() + x % std::max(1, area.width()),
                      area.top() + y % std::max(1, area.height()));
    }
    QPoint randomPointIn(QWidget& window, const QWidget* widget) {
        const QRect area(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        // Drawn in a statement of its own: the order in which function arguments are evaluated is
        // not fixed, so two draws in one call could swap x and y between compilers.
        const int x = below(1 << 16);
        return pointIn(area, x, below(1 << 16));
    }

    // The shown widgets of the page's buttons and answer boxes.
    std::vector<QWidget*> pageControlWidgets() {
        // Asks the page afresh each time, since the controls change with the page. Handles without
        // a widget and hidden widgets are left out.
        std::vector<QWidget*> widgets;
        const PageControls& controls = reader_->page().controls;
        auto add = [&](ControlHandle handle) {
            QWidget* widget = platform_->controls().widget(handle);
            if (widget != nullptr && !widget->isHidden()) {
                widgets.push_back(widget);
            }
        };
        for (int i = 0; i < controls.buttonCount(); ++i) {
            add(controls.buttonHandle(i));
        }
        for (int i = 0; i < controls.answerBoxCount(); ++i) {
            add(controls.answerBoxHandle(i));
        }
        return widgets;
    }

    // Anywhere in the window, but more often on what can be clicked: the page's controls, the
    // navigation bar, the scroll bar and the menu bar.
    void clickSomewhere(QWidget& window) {
        const QWidget* area = &window;
        const int where = below(100);
        const std::vector<QWidget*> controls = pageControlWidgets();
        // On a page without controls this share falls to the navigation bar, whose part then grows
        // from 12 to 62 in 100. The rest is 8 for the scroll bar, 5 for the menu bar, 18 for the
        // page and 7 for the whole window.
        if (where < 50 && !controls.empty()) {
            area = controls[below(static_cast<int>(controls.size()))];
        } else if (where < 62) {
            const ControlHandle bar = reader_->navigationBar().button(below(kNavigationBarButtons));
            // If the wanted widget is missing, the area stays the whole window, so a click is
            // still made.
            if (QWidget* widget = platform_->controls().widget(bar)) {
                area = widget;
            }
        } else if (where < 70) {
            if (auto* bar = window.findChild<QScrollBar*>()) {
                area = bar;
            }
        } else if (where < 75) {
            if (auto* bar = window.findChild<QMenuBar*>()) {
                area = bar;
            }
        } else if (where < 93) {
            area = platform_->window().pageWidget();
        }
        const QPoint point = randomPointIn(window, area);
        // The click goes to whatever child lies at the point, which need not be the widget the
        // area came from. Where there is no child, the window itself gets it.
        QWidget* target = window.childAt(point);
        if (target == nullptr) {
            target = &window;
        }
        const Qt::MouseButton button = oneIn(10) ? Qt::RightButton : Qt::LeftButton;
        note(std::string(button == Qt::LeftButton ? "click" : "right click") + " at " +
             pointText(point) + " on " + describe(target));
        QTest::mouseClick(target, button, Qt::NoModifier, target->mapFrom(&window, point));
    }

    KeyInput randomKey() {
        static constexpr int kDigitsAndLetters = 4;
        // With the 19 keys of the table the pick runs from 0 to 22: 20 and 22 give a digit, 19 and
        // 21 a letter.
        const int pick = below(static_cast<int>(kKeys.size()) + kDigitsAndLetters);
        if (pick < static_cast<int>(kKeys.size())) {
            return kKeys[pick];
        }
        static const std::array<const char*, 9> digitNames = {"1", "2", "3", "4", "5",
                                                              "6", "7", "8", "9"};
        static const char* const letterNames = "abcdefghijklmnopqrstuvwxyz";
        if (pick % 2 == 0) {
            const int digit = below(9);
            // Qt numbers the digit keys in sequence, so 0 to 8 give the keys 1 to 9; the key 0 is
            // not pressed.
            return KeyInput{static_cast<Qt::Key>(Qt::Key_1 + digit), Qt::NoModifier,
                            digitNames[digit]};
        }
        if (oneIn(50)) {
            return KeyInput{Qt::Key_Q, Qt::ControlModifier, "Ctrl+Q"};  // the menu's Exit
        }
        const int letter = below(26);
        return KeyInput{static_cast<Qt::Key>(Qt::Key_A + letter), Qt::NoModifier,
                        letterNames + letter};
    }

    void pressKey(QWidget* target, const KeyInput& key) {
        std::string name = key.name;
        // A plain letter's name is a pointer into the alphabet, for example "cdef...", of which
        // only the first character belongs to the key. "Ctrl+Q" and "Alt+M" have a modifier and
        // stay whole.
        if (key.key >= Qt::Key_A && key.key <= Qt::Key_Z && key.modifiers == Qt::NoModifier) {
            name = name.substr(0, 1);
        }
        note("key " + name + " to " + describe(target));
        QTest::keyClick(target, key.key, key.modifiers);
    }

    // Where the focus is, as a key press goes.
    QWidget* keyTarget() {
        QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? focused : platform_->window().pageWidget();
    }

    void pressAKey() { pressKey(keyTarget(), randomKey()); }

    void turnTheWheel(QWidget& window) {
        const QPoint point = randomPointIn(window, platform_->window().pageWidget());
        QWidget* target = window.childAt(point);
        if (target == nullptr) {
            target = &window;
        }
        const int notches = (below(3) + 1) * (oneIn(2) ? 1 : -1);
        note("wheel " + std::to_string(notches) + " at " + pointText(point) + " on " +
             describe(target));
        const QPointF local = target->mapFrom(&window, point);
        // Carries an angle but no pixel distance, like a wheel with notches: 2 notches are 2 * 120
        // = 240. sendEvent delivers it before returning, so the event can live on the stack.
        QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(),
                          QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }

    // Any item of the menu bar, the Exit item only now and then.
    void chooseMenuItem(QWidget& window) {
        auto* bar = window.findChild<QMenuBar*>();
        std::vector<QAction*> items;
        // A window without a menu bar, or a title without a menu, counts as an empty list and ends
        // at "no menu" below.
        for (QAction* title : bar != nullptr ? bar->actions() : QList<QAction*>{}) {
            for (QAction* item :
                 title->menu() != nullptr ? title->menu()->actions() : QList<QAction*>{}) {
                if (!item->isSeparator()) {
                    items.push_back(item);
                }
            }
        }
        if (items.empty()) {
            note("no menu");
            return;
        }
        QAction* item = items[below(static_cast<int>(items.size()))];
        // An unwanted item is drawn again rather than skipped: Exit is accepted one time in 20, a
        // "Start at" item one time in 4. Each round uses up random numbers, so the menu's contents
        // affect the draws that follow.
        while ((isExit(item) && !oneIn(20)) || (startsOver(item) && !oneIn(4))) {
            item = items[below(static_cast<int>(items.size()))];
        }
        note("menu " + QString(item->text()).remove('&').toStdString());
        item->trigger();
    }
    // Goes by the caption without its '&' mnemonic mark. If the caption changes, Exit is drawn as
    // often as any other item.
    static bool isExit(const QAction* item) {
        return QString(item->text()).remove('&') == QLatin1String("Exit");
    }
    // Starting the story again undoes the way into it: chosen less often, so that a run
    // reaches deeper pages.
    static bool startsOver(const QAction* item) {
        return QString(item->text()).remove('&').startsWith(QLatin1String("Start at"));
    }

    // The page's first shown answer box, or null.
    QWidget* shownAnswerBox() {
        const PageControls& controls = reader_->page().controls;
        for (int i = 0; i < controls.answerBoxCount(); ++i) {
            QWidget* widget = platform_->controls().widget(controls.answerBoxHandle(i));
            if (widget != nullptr && !widget->isHidden()) {
                return widget;
            }
        }
        return nullptr;
    }

    // The alphabet must not be empty, because below() needs a bound of at least 1. It is picked
    // from by UTF-16 unit, so it should hold no character made of two.
    QString randomText(int length, const QString& alphabet) {
        QString text;
        text.reserve(length);
        for (int i = 0; i < length; ++i) {
            text += alphabet[below(static_cast<int>(alphabet.size()))];
        }
        return text;
    }

    // Clicks into the page's answer box (or, now and then, types wherever the focus is when
    // the page has none), types one of the hard answers and, most of the time, submits it.
    void typeAnAnswer(QWidget& window) {
        QWidget* box = shownAnswerBox();
        if (box == nullptr && !oneIn(4)) {
            clickSomewhere(window);  // most pages have no answer box: play on instead
            return;
        }
        if (box != nullptr) {
            // The click gives the box the focus the way a reader would, before any text is sent to
            // it.
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        }
        QWidget* target = box != nullptr ? box : keyTarget();
        // The lowercase letters must stay first, as the plain words below are made from the first
        // 26 characters.
        const QString letters = QString::fromUtf8(
            "abcdefghijklmnopqrstuvwxyz ABCXYZ 0123456789 .,'!?-\xC3\xA9\xC3\xBC");
        const int kind = below(5);
        std::string what;
        if (kind == 0) {
            // Nothing is typed, so Return submits what the box already held.
            what = "an empty answer";
        } else if (kind == 1) {
            what = "10000 characters";
            commit(target, randomText(kLongAnswerLength, letters));
        } else if (kind == 2) {
            what = "control characters";
            // Each as a key whose text is the control character (QTest::keyClicks takes
            // printable characters only).
            for (int i = 0; i < 12; ++i) {
                // Draws 0 to 32: up to 31 the character is one higher, U+0001 to U+0020, and 32
                // stands for U+007F. The null character is thus never sent.
                const int code = below(33);
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown,
                                    QString(QChar(code == 32 ? 0x7F : code + 1)), Qt::NoModifier);
            }
        } else if (kind == 3) {
            const QString& foreign =
                kForeignAnswers[below(static_cast<int>(kForeignAnswers.size()))];
            what = "'" + foreign.toStdString() + "'";
            commit(target, foreign);
        } else {
            const QString word = randomText(below(12) + 1, letters.left(26));
            what = "'" + word.toStdString() + "'";
            QTest::keyClicks(target, word);
        }
        ++report_.answersTyped;
        const int ending = below(4);
        // Noted before Return or Tab is pressed, so that a message box raised by the answer is
        // added to this line, and while the target is still there to be described. About half the
        // answers get Return and a quarter Tab; the others are left standing for later inputs.
        note("type " + what + " into " + describe(target) +
             (ending < 2    ? " and Return"
              : ending == 2 ? " and Tab"
                            : ""));
        if (ending < 2) {
            QTest::keyClick(target, Qt::Key_Return);
        } else if (ending == 2) {
            QTest::keyClick(target, Qt::Key_Tab);
        }
    }

    // Text as an input method hands it over at once, the way emoji and CJK arrive.
    static void commit(QWidget* target, const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(target, &event);
    }

    // --- checks ---------------------------------------------------------------------------

    void checkReader() {
        // Has to come first, because everything below reads the reader and its window.
        if (platform_ == nullptr || platform_->window().mainWindow() == nullptr) {
            fail("no reader window after the input");
            return;
        }
        const ReaderState& state = reader_->state();
        report_.pagesVisited.insert(state.currentPage);
        noteMore(" -> page " + std::to_string(state.currentPage) + ", scrolled " +
                 std::to_string(-reader_->page().scroller.offset()));
        // The page numbers are checked before the places, so a reader on an impossible page is
        // reported as such and not by some misplaced control.
        if (state.currentPage < 1 || state.currentPage > kParagraphCount) {
            fail("the page index is " + std::to_string(state.currentPage) +
                 ", outside the book's pages 1 to " + std::to_string(kParagraphCount));
        } else if (state.mainPage < 1 || state.mainPage > kParagraphCount) {
            fail("the main page is " + std::to_string(state.mainPage) +
                 ", outside the book's pages 1 to " + std::to_string(kParagraphCount));
        } else {
            checkControlPlaces();
        }
    }

    // The layout shows a control only while it lies wholly above the text area's bottom edge
    // and within its width; the navigation bar's buttons lie inside the page area.
    void checkControlPlaces() {
        const QWidget* page = platform_->window().pageWidget();
        const Rect text = reader_->page().scroller.textArea();
        // The reader's Rect ends one past its last pixel, while QRect's right() and bottom() are
        // the last pixel itself: left 10 and right 110 give width 100 and right() 109. Built from
        // width and height, the two agree.
        const QRect textArea(text.left, text.top, text.right - text.left, text.bottom - text.top);
        if (!page->rect().contains(textArea)) {
            fail("the text area " + rectText(textArea) + " is not inside the page area " +
                 rectText(page->rect()));
            return;
        }
        for (const QWidget* widget : pageControlWidgets()) {
            // A widget's geometry is relative to its parent, so the comparison holds only while
            // the controls are direct children of the page area.
            const QRect place = widget->geometry();
            // The bottom test is strict: with the text area's last row at 399, a control may reach
            // row 398 at most. The top is not tested, so a control scrolled partly above it is
            // accepted.
            if (place.left() < textArea.left() || place.right() > textArea.right() ||
                place.bottom() >= textArea.bottom()) {
                fail(describe(widget) + " is shown at " + rectText(place) +
                     ", not wholly above the bottom edge and within the width of the text "
                     "area " +
                     rectText(textArea));
                return;
            }
        }
        for (int position = 0; position < kNavigationBarButtons; ++position) {
            const QWidget* widget =
                platform_->controls().widget(reader_->navigationBar().button(position));
            if (widget != nullptr && !widget->isHidden() &&
                !page->rect().contains(widget->geometry())) {
                fail(describe(widget) + " of the navigation bar is at " +
                     rectText(widget->geometry()) + ", outside the page area " +
                     rectText(page->rect()));
                return;
            }
        }
    }

    static std::string rectText(QRect rect) {
        return "(" + std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
               std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + ")";
    }

    // The options are copied, so the caller's may go away during the run.
    StressOptions options_;
    std::filesystem::path folder_;
    std::mt19937 random_;
    StressReport report_;
    int current_ = 0;
    // After a failure these are still set when the run is destroyed. Members go in reverse order
    // of declaration, so the reader goes before the clock and the platform it uses; keep this
    // order.
    std::unique_ptr<QtPlatform> platform_;
    std::unique_ptr<SeededClock> clock_;
    std::unique_ptr<Reader> reader_;
    std::optional<SavedProgress> saved_;
};

}  // namespace

// Inputs are numbered from 0, so the command asks for one more than the failed number: a failure
// at input 41 needs a run of 42 inputs to come up again.
std::string failureLine(const StressReport& report, std::uint32_t seed) {
    std::ostringstream line;
    line << "stress: failed at input " << report.failedInput << " of seed " << seed << ": "
         << report.failure << "; reproduce with ./dev stress " << report.failedInput + 1 << ' '
         << seed << "\nthe last inputs:\n";
    for (const std::string& input : report.lastInputs) {
        line << "  " << input << '\n';
    }
    return line.str();
}

// The pages are a set of distinct page indexes, so coming back to a page does not raise their
// number.
std::string summaryLine(const StressReport& report, std::uint32_t seed) {
    std::ostringstream line;
    line << "stress: " << report.inputsDone << " inputs of seed " << seed << ", " << report.restarts
         << " restarts, " << report.pagesVisited.size() << " pages visited, " << report.answersTyped
         << " answers typed, " << report.messageBoxes << " message boxes answered";
    return line.str();
}

// Each call makes a new run, and only the folder's files carry over. Progress already there
// decides where the first reader starts, so repeating a run needs the same folder contents as well
// as the same seed.
StressReport runStress(const StressOptions& options, const std::filesystem::path& progressFolder) {
    return StressRun(options, progressFolder).run();
}

}  // namespace velmora::stress

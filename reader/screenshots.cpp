// velmora-screenshots OUTDIR: pictures of the reader's window for the documentation. It runs
// the reader of the compiled-in book in its real window, with its progress file in a temporary
// folder, walks through a short reading and saves the whole window as a PNG at each stop:
//
//   01-presents.png     the first page of a first start
//   02-story.png        a story page with an answer box and a word button
//   03-information.png  the Information Screen, with the character and the brass key held
//   04-sounds.png       the Sounds page
//   05-scrolled.png     the story's first page, scrolled down with Page Down
//   06-cover.png        the story's first page as it opens, with the cover picture
//   07-preview.png      the author's preview of docs/examples/ferry: the reader and, beside
//                       it, the author panel
//
// Run it with QT_QPA_PLATFORM=offscreen to make the pictures without a display (./dev
// screenshots does). There the screen is a small laptop's, 1024 × 600 pixels at 96 dots per
// inch, whatever Qt's default: every machine makes the same pictures, and the window (92 % of
// the screen's height) is short enough for the story's first page to scroll. Exit code 0 when
// every picture was written; 1 for a message box the reading raised or a picture that could not
// be written; 2 for a bad command line.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

#include <QPainter>

#include "platform/qt/QtPlatform.h"
#include "reader/AuthorPreview.h"
#include "reader/ProgramResources.h"
#include "reader/QtBookFiles.h"
#include "resources/ProgramResources.h"
#include "shell/Reader.h"
#include "story/CompiledInBook.h"

namespace {

using velmora::NavigationMode;

// Stops of the reading, in the sample book's page indexes (paragraph number + 1). The book
// names them in book/book.txt; the reader's tables hold only the numbers.
constexpr int kStoryFirstPage = 2;         // paragraph 1 start: the cover and the opening
constexpr int kMillDoorPage = 34;          // paragraph 33 mill-door: an answer box and word buttons
constexpr int kLinesDownToTheRiddle = 27;  // its riddle, answer box and buttons all in view
constexpr int kCharacterVariable = 0;      // variable 0 character
constexpr int kBrassKeyVariable = 1;       // variable 1 key: held, the mill door offers it

constexpr const char* kOffscreenScreen = R"({ "screens": [ { "name": "laptop", "x": 0, "y": 0,
    "width": 1024, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";

// On the offscreen platform, makes Qt read its screen from a file written into `folder`.
// Before the application is made.
void chooseOffscreenScreen(const QTemporaryDir& folder) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !folder.isValid()) {
        return;
    }
    QFile file(folder.filePath("screen.json"));
    if (file.open(QIODevice::WriteOnly) && file.write(kOffscreenScreen) > 0) {
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
    }
}

class Photographer {
  public:
    Photographer(velmora::QtPlatform& platform, QDir folder)
        : platform_(platform), folder_(std::move(folder)) {}

    // Lets the event loop run what the last step queued (posted scrolls, paints, deletions).
    void settle() {
        constexpr int kRounds = 50;
        for (int round = 0; round < kRounds; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (round > 0 && platform_.window().pendingPostedMessages() == 0) {
                break;
            }
        }
    }

    void take(const QString& name) {
        settle();
        QWidget* window = platform_.window().mainWindow();
        const QString path = folder_.filePath(name);
        if (window == nullptr || !window->grab().save(path, "PNG")) {
            std::fprintf(stderr, "velmora-screenshots: could not write %s\n", qPrintable(path));
            failed_ = true;
            return;
        }
        std::printf("%s\n", qPrintable(path));
    }

    // A key pressed over the page area, as the keyboard sends it.
    void pressOnPage(Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(platform_.window().pageWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(platform_.window().pageWidget(), &release);
        settle();
    }

    // The reader's window and, to its right, another window of the program, as one picture.
    void takeBeside(const QString& name, QWidget& other) {
        settle();
        QWidget* window = platform_.window().mainWindow();
        const QString path = folder_.filePath(name);
        if (window == nullptr) {
            failed_ = true;
            return;
        }
        const QPixmap left = window->grab();
        const QPixmap right = other.grab();
        QPixmap both(left.width() + right.width(), std::max(left.height(), right.height()));
        both.fill(Qt::black);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, left);
        painter.drawPixmap(left.width(), 0, right);
        painter.end();
        if (!both.save(path, "PNG")) {
            std::fprintf(stderr, "velmora-screenshots: could not write %s\n", qPrintable(path));
            failed_ = true;
            return;
        }
        std::printf("%s\n", qPrintable(path));
    }

    void fail() { failed_ = true; }
    bool failed() const { return failed_; }

  private:
    velmora::QtPlatform& platform_;
    QDir folder_;
    bool failed_ = false;
};

void readAndPhotograph(velmora::Reader& reader, velmora::QtPlatform& platform,
                       Photographer& camera) {
    camera.take("01-presents.png");

    platform.window().fireTimer(velmora::kSplashTimer);  // the title page
    platform.window().fireTimer(velmora::kSplashTimer);  // the opening credits
    reader.onCommand(velmora::kNextCommand, 0);          // the story's first page
    velmora::StoryDatabase& story = reader.page().story;
    story.setVariableValue(kCharacterVariable, 0);
    story.storyVariable(kBrassKeyVariable).flag = 1;
    reader.navigation().goToPage(kMillDoorPage, NavigationMode::StayInSection);
    camera.settle();
    for (int line = 0; line < kLinesDownToTheRiddle; ++line) {
        camera.pressOnPage(Qt::Key_Down);
    }
    camera.take("02-story.png");

    // The Sounds page before the Information Screen: the book leaves paragraph 5 without
    // text, and a built-in page asked for from the reader's own Information Screen waits
    // until a page with text has been built. Rtrn goes back to the story in between.
    reader.onCommand(velmora::kSoundsCommand, 0);
    camera.take("04-sounds.png");
    reader.onCommand(velmora::kReturnCommand, 0);
    camera.settle();

    reader.onCommand(velmora::kInformationCommand, 0);
    camera.take("03-information.png");
    reader.onCommand(velmora::kReturnCommand, 0);
    camera.settle();

    reader.navigation().goToPage(kStoryFirstPage, NavigationMode::IntoMainSection);
    camera.settle();
    camera.pressOnPage(Qt::Key_PageDown);
    camera.take("05-scrolled.png");

    camera.pressOnPage(Qt::Key_Home);
    camera.take("06-cover.png");
}

// The preview of the small example book: on its slip, the tide at 2, the coin given.
bool photographPreview(const QDir& folder, const QString& progressFolder) {
    velmora::QtPlatform platform;
    velmora::registerProgramResources(platform);
    velmora::QtBookFiles files;
    velmora::PreviewSession session(VELMORA_EXAMPLE_BOOK, files);
    if (!session.open()) {
        std::fprintf(stderr, "velmora-screenshots: the example book %s has errors\n",
                     VELMORA_EXAMPLE_BOOK);
        return false;
    }
    files.attach(platform);
    Photographer camera(platform, folder);
    velmora::Reader reader(session.book().book(), platform.roles(), progressFolder.toStdString());
    session.attach(reader);
    if (!reader.startUp()) {
        return false;
    }
    velmora::AuthorPreview preview(session, reader, platform);
    preview.start();
    platform.window().fireTimer(velmora::kSplashTimer);
    platform.window().fireTimer(velmora::kSplashTimer);
    session.goToParagraph("slip");
    session.setVariable("tide", "2");
    session.setVariable("coin", "given away");
    camera.settle();
    preview.reloadNow();  // as a save does: the panel says when the book was compiled
    camera.takeBeside("07-preview.png", preview.panel());
    reader.onCommand(velmora::kExitCommand, 0);
    camera.settle();
    reader.shutDown();
    return !camera.failed();
}

}  // namespace

int main(int argc, char** argv) {
    const QTemporaryDir screenFolder;
    chooseOffscreenScreen(screenFolder);
    QApplication application(argc, argv);
    QApplication::setApplicationName("velmora-screenshots");
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-screenshots OUTDIR\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir progressFolder;
    if (!folder.mkpath(".") || !progressFolder.isValid()) {
        std::fprintf(stderr, "velmora-screenshots: cannot make %s or a temporary folder\n",
                     argv[1]);
        return 1;
    }

    velmora::QtPlatform platform;
    velmora::registerCompiledInResources(platform);
    Photographer camera(platform, folder);
    platform.dialogs().setAnswerer(
        [&camera](const char* text, const char*, velmora::MessageBoxButtons) {
            std::fprintf(stderr, "velmora-screenshots: the reader said \"%s\"\n", text);
            camera.fail();
            return velmora::MessageBoxAnswer::No;
        });
    velmora::Reader reader(velmora::compiledInBook(), platform.roles(),
                           progressFolder.path().toStdString());
    if (!reader.startUp()) {
        return 1;
    }
    readAndPhotograph(reader, platform, camera);

    reader.onCommand(velmora::kExitCommand, 0);
    camera.settle();
    if (platform.window().mainWindow() == nullptr) {
        platform.window().runMessageLoop();  // the quit the closing window sent ends it at once
    }
    reader.shutDown();
    QTemporaryDir previewProgress;
    const bool previewTaken =
        previewProgress.isValid() && photographPreview(folder, previewProgress.path());
    return camera.failed() || !previewTaken ? 1 : 0;
}

// The reader: the composition root that owns every part (progress, page machinery, navigation
// bar, built-in pages, navigation, reader state) and the main window procedure that routes the
// platform's events to them. run() is the whole program: start-up, message loop, shut-down.
#pragma once

#include <filesystem>
#include <string>

#include "platform/PlatformRoles.h"
#include "progress/FileCalls.h"
#include "progress/Progress.h"
#include "shell/BuiltInPages.h"
#include "shell/NavigationBar.h"
#include "shell/ProblemLog.h"
#include "shell/ReaderNavigation.h"
#include "shell/ReaderPage.h"
#include "shell/ReaderState.h"
#include "story/Book.h"

namespace velmora {

// The window class name: a second reader finds the first by it, and the progress file is
// named after it.
inline constexpr const char* kReaderClassName = "VRX4korvale";

// Menu command ids.
inline constexpr int kStartOverCommand = 500;
inline constexpr int kObjectiveCommand = 503;
inline constexpr int kSoundsCommand = 504;
inline constexpr int kHintsCommand = 506;
inline constexpr int kAboutCommand = 507;
inline constexpr int kCreditsCommand = 508;
inline constexpr int kExitCommand = 509;

// Exit codes of the program.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitNotStarted = 1;  // the progress file is held by another reader

// What the reader reaches beyond its window: where it writes the lines that say what went wrong
// with its progress file (nowhere when null: the author tool's players say it their own way),
// and the calls that write that file. Both must outlive the reader.
struct ReaderSurroundings {
    ProblemLog* problems = nullptr;
    const FileCalls* files = &FileCalls::system();
};

class Reader final : public WindowEvents {
  public:
    // The progress file lives in `progressFolder` (the working directory for the program).
    // A second reader finds this one by `className`: readers of other progress folders (the
    // author's preview of a book folder) give a name of their own. The book and the platform's
    // roles must outlive the reader.
    Reader(const Book& book, const PlatformRoles& platform, std::filesystem::path progressFolder,
           std::string className = kReaderClassName, ReaderSurroundings surroundings = {});
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Starts up, runs the message loop and shuts down; returns the exit code.
    int run();

    // The pieces of run(), for tools that drive the message loop themselves.
    // Loads the progress, creates and shows the window with its first page. False when
    // another reader holds the progress file (it was asked to come forward) or the window
    // could not be made; the exit code is then kExitNotStarted.
    bool startUp();
    // Writes the progress back: the main section's page, the variables, snapshots and
    // restart points. Call it after the message loop ends. A save that fails is told in the
    // problem log.
    void shutDown();

    // --- the author's preview ----------------------------------------------------------
    // Puts the story's changing bytes back as they were when the page on screen began to
    // build, so that building it again does not run its markup's changes twice.
    void returnToPageEntry();
    // Reads `book` from now on (it must outlive the reader or the next call); the caption
    // follows its title. Nothing is rebuilt until rebuildPage().
    void replaceBook(const Book& book);
    // Builds the page on screen again where it stands, scroll offset kept.
    void rebuildPage();

    ReaderState& state() { return state_; }
    const ReaderState& state() const { return state_; }
    ReaderPage& page() { return page_; }
    ReaderNavigation& navigation() { return navigation_; }
    NavigationBar& navigationBar() { return navigationBar_; }
    std::uint8_t& soundSetting() { return progress_.soundSetting(); }
    float fontPointSize() const { return fontPointSize_; }

    // --- the main window procedure ------------------------------------------------------
    void onCreate() override;
    void onDestroy() override;
    void onSize(int clientWidth, int clientHeight) override;
    void onPaint() override;
    void onDrawItem(int commandId, Surface& surface, Rect rect) override;
    void onKeyDown(Key key) override;
    void onVerticalScroll(int requestCode) override;
    void onCommand(int commandId, int notificationCode) override;
    void onTimer(int timerId) override;
    bool onClose() override { return true; }

  private:
    void askForTheRunningReader();
    void tellProblem(const std::string& line);
    bool createMainWindow();
    void runMenuCommand(int commandId);
    void confirmStartOver();
    void storeSoundCheckBox();
    void routeAnswer(int commandId);
    void routeHotword(int commandId);
    void readAnswerText(int slot);

    PlatformRoles platform_;
    std::string className_;
    ProblemLog* problems_;
    Progress progress_;
    ReaderState state_;
    NavigationBar navigationBar_;
    ReaderPage page_;
    BuiltInPages builtInPages_;
    ReaderNavigation navigation_;
    float fontPointSize_ = kFontPointSize;
};

}  // namespace velmora

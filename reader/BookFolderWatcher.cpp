/*
 * Turns raw notifications about files and their folders into changed() signals for real
 * differences. Each notification restarts a single-shot timer; when it runs out, settleNow()
 * stamps the listed files again and compares them with the stamps kept since watch() or the last
 * report. Until watch() is called the list is empty and nothing is reported.
 */
#include "reader/BookFolderWatcher.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QSet>

namespace velmora {

BookFolderWatcher::BookFolderWatcher(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &BookFolderWatcher::settleNow);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &BookFolderWatcher::noticeChange);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
            &BookFolderWatcher::noticeChange);
}

// A file that stat() cannot reach gets the default stamp, so its removal and its return both count
// as differences.
BookFolderWatcher::Stamp BookFolderWatcher::stampOf(const QString& file) {
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0) {
        return Stamp{};
    }
    return Stamp{static_cast<qint64>(status.st_size),
                 static_cast<qint64>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
                 static_cast<quint64>(status.st_ino)};
}

void BookFolderWatcher::watch(const QStringList& files) {
    if (!watcher_.files().isEmpty()) {
        watcher_.removePaths(watcher_.files());
    }
    if (!watcher_.directories().isEmpty()) {
        watcher_.removePaths(watcher_.directories());
    }
    files_ = files;
    stamps_.clear();
    QSet<QString> folders;
    for (const QString& file : files_) {
        stamps_[file] = stampOf(file);
        folders.insert(QFileInfo(file).absolutePath());
    }
    for (const QString& folder : folders) {
        watcher_.addPath(folder);
    }
    rewatchFiles();
}

// A file renamed over or written anew loses its watch; it is watched again once it is there.
void BookFolderWatcher::rewatchFiles() {
    const QStringList watched = watcher_.files();
    for (const QString& file : files_) {
        if (!watched.contains(file) && QFileInfo::exists(file)) {
            watcher_.addPath(file);
        }
    }
}

void BookFolderWatcher::noticeChange() {
    rewatchFiles();
    // Starting a running timer begins its wait anew: notifications at 0, 10 and 20 ms lead to one
    // check at about 45 ms.
    settle_.start();
}

void BookFolderWatcher::settleNow() {
    settle_.stop();
    rewatchFiles();
    bool differs = false;
    for (const QString& file : files_) {
        const Stamp now = stampOf(file);
        if (!(stamps_[file] == now)) {
            // Kept before the signal, so the same state is not reported twice; the loop goes on so
            // that several saved files make one signal.
            stamps_[file] = now;
            differs = true;
        }
    }
    if (differs) {
        emit changed();
    }
}

}  // namespace velmora

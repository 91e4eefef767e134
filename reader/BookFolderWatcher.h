// Watches a book folder's files for saves: book.txt and every file the book names. Editors
// that save by writing a new file and renaming it over the old one are seen through the
// folder (the watch on the old file goes with it), and the file is watched again. A change is
// reported once the files have been still for a moment, so that a file being written is not
// read half-way, and only when a file really differs (its size, time or identity) from what
// was last reported: an editor's swap files beside it are not a change.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <map>

namespace velmora {

class BookFolderWatcher final : public QObject {
    Q_OBJECT

  public:
    // How long the files must be still before a change is reported.
    // Short: it is part of the time from a save to the page on screen.
    static constexpr int kSettleMilliseconds = 25;

    explicit BookFolderWatcher(QObject* parent = nullptr);

    // Watches `files` (absolute paths) and the folders that hold them; what they are now is
    // the state later changes are measured against.
    void watch(const QStringList& files);
    QStringList files() const { return files_; }

    // A change was seen and waits for the files to be still.
    bool changePending() const { return settle_.isActive(); }
    // Ends the wait at once: reports the change now if the files differ.
    void settleNow();

  signals:
    void changed();

  private:
    struct Stamp {
        qint64 size = -1;  // -1: the file is missing
        qint64 modifiedNanoseconds = 0;
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& file);
    void noticeChange();
    void rewatchFiles();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QStringList files_;
    std::map<QString, Stamp> stamps_;
};

}  // namespace velmora

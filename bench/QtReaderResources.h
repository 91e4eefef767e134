// The reader's resources as files of the repository, for the benchmarks of the reader on the Qt
// backend: the same set velmora-reader compiles into itself (reader/WriteResourceFile.cmake),
// registered by the same numbers and names, but from the source files, not from a .qrc.
//
// - the navigation-bar bitmaps resources/bitmaps/<number>.bmp,
// - the icon 420 from resources/icon/velmora-420-256.png,
// - the book's pictures and waves as the resource list of `velmora build` names them.
//
// And the way past the splash pages that every benchmark of the whole reader takes.
//
// Needs VELMORA_SOURCE_DIR and VELMORA_BOOK_RESOURCE_LIST (the generated resources.txt).
#pragma once

#include <QString>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/qt/QtPlatform.h"
#include "resources/ProgramResources.h"
#include "shell/NavigationBar.h"
#include "shell/Reader.h"

namespace velmora::bench {

struct ReaderResourceFiles {
    struct Bitmap {
        int resourceId;
        QString path;
    };
    struct Wave {
        QString name;
        QString path;
    };
    std::vector<Bitmap> bitmaps;
    std::vector<Wave> waves;
    QString icon;
};

// A path of the resource list: relative to the book's folder, or absolute.
inline QString bookFile(const std::string& path) {
    const std::filesystem::path file(path);
    const std::filesystem::path full =
        file.is_absolute() ? file : std::filesystem::path(VELMORA_SOURCE_DIR "/book") / file;
    return QString::fromStdString(full.string());
}

// Adds the lines "bitmap <id> <file>" and "wave <name> <file>" of the book's resource list.
inline void addBookResources(ReaderResourceFiles& files) {
    std::ifstream list(VELMORA_BOOK_RESOURCE_LIST);
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string kind, key, path;
        // A quoted path (one holding a quote, a backslash or a control character) cannot be
        // built into the reader either (reader/WriteResourceFile.cmake stops on it).
        if (!(fields >> kind >> key) || !std::getline(fields >> std::ws, path) ||
            path.starts_with('"')) {
            continue;
        }
        if (kind == "bitmap") {
            files.bitmaps.push_back({std::stoi(key), bookFile(path)});
        } else if (kind == "wave") {
            files.waves.push_back({QString::fromStdString(key), bookFile(path)});
        }
    }
}

// Lists the files; nothing is read but the resource list.
inline ReaderResourceFiles readerResourceFiles() {
    ReaderResourceFiles files;
    const std::filesystem::path bitmaps(VELMORA_SOURCE_DIR "/resources/bitmaps");
    for (const auto& entry : std::filesystem::directory_iterator(bitmaps)) {
        if (entry.path().extension() == ".bmp") {
            files.bitmaps.push_back({std::stoi(entry.path().stem().string()),
                                     QString::fromStdString(entry.path().string())});
        }
    }
    addBookResources(files);
    files.icon = QStringLiteral(VELMORA_SOURCE_DIR "/resources/icon/velmora-420-256.png");
    return files;
}

inline void registerReaderResources(QtPlatform& platform, const ReaderResourceFiles& files) {
    for (const ReaderResourceFiles::Bitmap& bitmap : files.bitmaps) {
        platform.registerBitmap(bitmap.resourceId, bitmap.path);
    }
    for (const ReaderResourceFiles::Wave& wave : files.waves) {
        platform.registerWave(wave.name, wave.path);
    }
    platform.registerIcon(kIconResource, files.icon);
}

// From a reader just started: past the two splash pages (their timer fired by hand) and Next
// pressed, to the story's first page. False when a splash timer was not set.
inline bool goPastTheSplashPages(QtPlatform& platform, Reader& reader) {
    platform.runQueuedEvents();
    bool fired = platform.window().fireTimer(kSplashTimer);
    platform.runQueuedEvents();
    fired = fired && platform.window().fireTimer(kSplashTimer);
    platform.runQueuedEvents();
    reader.onCommand(kNextCommand, 0);
    platform.runQueuedEvents();
    return fired;
}

}  // namespace velmora::bench

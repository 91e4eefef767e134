// The main() of a benchmark program that runs the reader on the Qt backend: the offscreen
// platform unless another is chosen, and the reader's single-instance socket in a folder of this
// run (Qt puts local sockets in TMPDIR), so that it meets no other reader's; the folder is also
// the runtime folder Qt asks for when the session has none.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>

#include "bench/ScratchFolder.h"

namespace velmora::bench {

// The offscreen plugin has no window manager to pass a fixed size or a raise on to, and says so
// every time; everything else is printed as usual.
inline void dropOffscreenNotes(QtMsgType type, const QMessageLogContext& context,
                               const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

inline int runQtBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    qInstallMessageHandler(dropOffscreenNotes);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ScratchFolder sockets;
    if (sockets.made()) {
        setenv("TMPDIR", sockets.path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", sockets.path().c_str(), 0);
    }
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace velmora::bench

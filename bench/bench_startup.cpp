// How much the program's start costs over the bare window system, as the
// user sees it: from starting the process to the window shown. The bench
// starts itself in turns as a bare main window with an MDI area and as the
// whole program (fonts, key, lock, settings, working file, data version,
// schema patches, rule version) up to the command panel shown, on a
// prepared application folder; it prints the medians and their ratio.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "app/Application.h"
#include "app/Frm_Main.h"
#include "app/Startup.h"
#include "app/StartupFiles.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace {

void waitExposed(QWidget& w) {
    while (!w.windowHandle() || !w.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
}

// Tells the bench the window is up: the clock stops here, before the
// process ends (tearing a process down is no part of the wait).
void reportShown() {
    const char up = '1';
    if (::write(STDOUT_FILENO, &up, 1) != 1) ::_exit(1);
}

// The two kinds of start, each ending the process as soon as its window is
// up (the teardown is no part of what the user waits for).
int bareChild(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QMainWindow w;
    w.setCentralWidget(new QMdiArea(&w));
    w.resize(1280, 900);
    w.show();
    waitExposed(w);
    reportShown();
    ::_exit(0);
}

int programChild(int argc, char** argv) {
    app::Application qapp(argc, argv);
    platform::MessageRecorder boxes;
    std::unique_ptr<app::RunningProgram> p = app::startProgram();
    if (!p || !boxes.boxes().empty()) ::_exit(1);
    waitExposed(*p->main);
    reportShown();
    // As a normal end would: the next start must not find a stale lock.
    p->lock->unlock();
    ::_exit(0);
}

double timeChild(const QString& mode) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    child.start(QCoreApplication::applicationFilePath(), {mode});
    const bool shown = child.waitForReadyRead(60000);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!shown || !child.waitForFinished(60000) || child.exitCode() != 0) {
        std::fprintf(stderr, "bench_startup: the %s start failed\n", qPrintable(mode));
        std::exit(1);
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    bench::headless();
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0) return bareChild(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--program") == 0) return programChild(argc, argv);

    QTemporaryDir home;
    qputenv("DORVANE_HOME", home.path().toUtf8());
    app::Application qapp(argc, argv);
    {
        // The first start builds the company; every start measured is a
        // normal one.
        QString error;
        if (!app::prepareAppFolder(home.path(), QStringLiteral(DORVANE_TEMPLATE_DIR), &error)) {
            std::fprintf(stderr, "bench_startup: %s\n", qPrintable(error));
            return 1;
        }
        platform::MessageRecorder boxes;
        std::unique_ptr<app::RunningProgram> p = app::startProgram();
        if (!p) return 1;
        platform::screens::unloadAll();
        // The lock goes with `p`: the measured starts take it in turn.
    }

    constexpr int kPairs = 15;
    std::vector<double> bare, program;
    timeChild(QStringLiteral("--bare"));  // caches of the file system warm
    timeChild(QStringLiteral("--program"));
    for (int i = 0; i < kPairs; ++i) {
        bare.push_back(timeChild(QStringLiteral("--bare")));
        program.push_back(timeChild(QStringLiteral("--program")));
    }
    const double b = bench::median(bare);
    const double p = bench::median(program);
    std::printf("bare main window + MDI area shown: %8.2f ms (median of %d)\n", b, kPairs);
    std::printf("start to the command panel shown:  %8.2f ms (median of %d)\n", p, kPairs);
    std::printf("ratio: %.2f (goal: at most 1.5)\n", p / b);
    return 0;
}

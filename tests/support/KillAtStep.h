#pragma once

// What the kill tests share: the test program runs itself as a child that
// does one operation and kills itself (SIGKILL) at file step N; the driver
// runs it for every N and looks at the files after each kill.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <functional>

#include "platform/FileOps.h"
#include "platform/MessageBox.h"

namespace killtest {

// In the child: counts the file steps and kills the process at step
// `killAt` (0: never). `finish` prints the count for the driver.
class StepKiller {
  public:
    explicit StepKiller(int killAt) : killAt_(killAt) {
        db::setFileStepHook([this] {
            if (++steps_ == killAt_) ::kill(::getpid(), SIGKILL);
        });
    }
    ~StepKiller() { db::setFileStepHook(nullptr); }
    StepKiller(const StepKiller&) = delete;
    StepKiller& operator=(const StepKiller&) = delete;

    void finish() {
        db::setFileStepHook(nullptr);
        std::printf("steps %d\n", steps_);
        std::fflush(stdout);
    }

  private:
    int killAt_;
    int steps_ = 0;
};

// In the child: every question answered the way that goes on with the
// operation; the title of each box on stdout for the driver, and its text
// on stderr when KILL_TEST_VERBOSE is set.
inline void answerEveryBoxToGoOn() {
    platform::setMessageHook([](const platform::MessageRecord& r) {
        std::printf("box %s\n", r.title.toUtf8().constData());
        std::fflush(stdout);
        if (qEnvironmentVariableIsSet("KILL_TEST_VERBOSE")) {
            std::fprintf(stderr, "box: %s / %s\n", qPrintable(r.title), qPrintable(r.text));
        }
        return r.buttons == platform::Buttons::YesNo ? platform::Answer::Yes : platform::Answer::Ok;
    });
}

struct ChildResult {
    bool killed = false;
    int steps = -1;     // as the child counted them; -1 when it did not say
    QStringList boxes;  // the titles of the boxes it showed
};

// In the driver: this program again with "--child" and `args` (`setUp`
// readies the process first: another user, another environment). A child
// that neither was killed nor ended well stops the test.
inline ChildResult runChild(const QStringList& args,
                            const std::function<void(QProcess&)>& setUp = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (setUp) setUp(p);
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + args);
    // A ceiling for a machine as busy as it gets, not a measure of speed.
    if (!p.waitForFinished(600000)) qFatal("child did not finish");
    ChildResult r;
    r.killed = p.exitStatus() == QProcess::CrashExit;
    const QByteArray out = p.readAllStandardOutput();
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("box ")) r.boxes << QString::fromUtf8(line.mid(4));
    }
    if (!r.killed) {
        if (p.exitCode() != 0) qFatal("child failed with %d", p.exitCode());
        const int at = out.indexOf("steps ");
        if (at >= 0) r.steps = out.mid(at + 6).trimmed().toInt();
    }
    return r;
}

}  // namespace killtest

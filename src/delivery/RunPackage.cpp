#include "delivery/RunPackage.h"

#include <unistd.h>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <csignal>

namespace delivery {

namespace {
int& killGrace() {
    static int ms = 5000;
    return ms;
}

// Runs `process` (already set up) to its end or to `limitMs`, feeding a line
// feed once a second when `feed` is set. False when it had to be ended.
bool waitWithLimit(QProcess& process, int limitMs, bool feed) {
    QEventLoop loop;
    bool overrun = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) loop.quit();
    });
    QTimer enter;
    if (feed) {
        QObject::connect(&enter, &QTimer::timeout, &process, [&] {
            if (process.state() == QProcess::Running) process.write("\n");
        });
        enter.start(1000);
    }
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &process, [&] {
        overrun = true;
        // The package runs in a process group of its own, so what it started
        // ends with it.
        const qint64 pid = process.processId();
        if (pid > 0) ::kill(-pid_t(pid), SIGTERM);
        QTimer::singleShot(killGrace(), &process, [&process, pid] {
            if (process.state() != QProcess::NotRunning && pid > 0) ::kill(-pid_t(pid), SIGKILL);
        });
    });
    limit.start(limitMs);
    if (process.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
    enter.stop();
    limit.stop();
    return !overrun;
}

void ownProcessGroup(QProcess& process) {
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}
}  // namespace

void setPackageKillGraceForTest(int milliseconds) { killGrace() = milliseconds; }

Outcome RunPackage(const QString& package, const QString& workDir, int limitSeconds) {
    Outcome outcome;
    const QString name = QFileInfo(package).fileName();
    const int limitMs = (limitSeconds > 0 ? limitSeconds : kPackageLimitSeconds) * 1000;

    // The archive checks its own checksums before anything of it runs: a cut
    // or altered package never starts.
    {
        QProcess check;
        check.setWorkingDirectory(workDir);
        check.setStandardInputFile(QProcess::nullDevice());
        check.setProcessChannelMode(QProcess::MergedChannels);
        ownProcessGroup(check);
        check.start(QStringLiteral("/bin/sh"), {package, QStringLiteral("--check")});
        // The check is ours, not the package's run: the limit given is how
        // long the package may run, and a busy machine may take a while to
        // read the archive through.
        const bool inTime =
            waitWithLimit(check, std::max(limitMs, kPackageLimitSeconds * 1000), false);
        if (!inTime || check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0 ||
            check.error() == QProcess::FailedToStart) {
            outcome.code = kErrPackageBroken;
            outcome.text = QStringLiteral("更新ファイル「%1」が壊れています。").arg(name);
            return outcome;
        }
    }

    QFile file(package);
    if (!file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser)) {
        outcome.code = kErrPackageStart;
        outcome.text = QStringLiteral("更新ファイル「%1」を実行できません。").arg(name);
        return outcome;
    }

    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    ownProcessGroup(process);
    process.start(package, {});
    const bool inTime = waitWithLimit(process, limitMs, true);
    if (process.error() == QProcess::FailedToStart) {
        outcome.code = kErrPackageStart;
        outcome.text = QStringLiteral("更新ファイル「%1」を実行できません。").arg(name);
    } else if (!inTime) {
        outcome.code = kErrPackageTimeout;
        outcome.text =
            QStringLiteral("更新ファイル「%1」が%2秒以内に終了しなかったため、中止しました。")
                .arg(name)
                .arg(limitMs / 1000);
    } else if (process.exitStatus() != QProcess::NormalExit) {
        outcome.code = kErrPackageCrashed;
        outcome.text = QStringLiteral("更新ファイル「%1」が異常終了しました。").arg(name);
    } else if (process.exitCode() != 0) {
        outcome.code = kErrPackageExit;
        outcome.text = QStringLiteral("更新ファイル「%1」がエラーで終了しました。（終了コード %2）")
                           .arg(name)
                           .arg(process.exitCode());
    }
    return outcome;
}

}  // namespace delivery

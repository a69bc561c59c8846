#include "delivery/RunPackage.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>

#include "delivery/Staging.h"

namespace delivery {

namespace {
int& killGrace() {
    static int ms = 5000;
    return ms;
}

// What the child started and left behind (in the background) ends with it.
void endGroup(qint64 pid) {
    if (pid > 0) ::kill(-pid_t(pid), SIGKILL);
}

// Runs `process` (already started in a process group of its own) to its
// end or to `limitMs`, feeding a line feed once a second when `feed` is
// set; what it left running in its group is ended with it. False when it
// had to be ended.
bool waitWithLimit(QProcess& process, int limitMs, bool feed) {
    const qint64 pid = process.processId();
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
        if (pid > 0) ::kill(-pid_t(pid), SIGTERM);
        QTimer::singleShot(killGrace(), &process, [&process, pid] {
            if (process.state() != QProcess::NotRunning && pid > 0) ::kill(-pid_t(pid), SIGKILL);
        });
    });
    limit.start(limitMs);
    if (process.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
    enter.stop();
    limit.stop();
    endGroup(pid);
    return !overrun;
}

// The child gets a process group of its own (so that what it starts ends
// with it) and dies with its caller: a killed program or updater leaves no
// package running on. A caller that died before the child got that far has
// already been replaced as its parent.
void ownProcessGroup(QProcess& process) {
    const pid_t caller = ::getpid();
    process.setChildProcessModifier([caller] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != caller) ::_exit(127);
    });
}

// Notes the package's process group in `workDir`, so that a later start
// can end it when this process was killed while it ran.
void noteGroup(const QString& workDir, qint64 pid) {
    if (pid <= 0) return;
    QFile file(workDir + QLatin1Char('/') + QLatin1String(kPackageGroupName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(QByteArray::number(pid) + ' ' + processStartTime(pid) + '\n');
}
}  // namespace

void setPackageKillGraceForTest(int milliseconds) { killGrace() = milliseconds; }

Outcome RunPackage(const QString& package, const QString& workDir, int limitSeconds) {
    Outcome outcome;
    const QString name = QFileInfo(package).fileName();
    const int limitMs = (limitSeconds > 0 ? limitSeconds : kPackageLimitSeconds) * 1000;

    // The archive unpacks itself into a folder of the temporary area named
    // by its process id alone. One that was killed leaves that folder behind,
    // and a later package given the same id then cannot unpack at all. Each
    // run gets a temporary area of its own in the work folder, removed when
    // the run has ended however it ended (and with the work folder when this
    // program itself was killed).
    QTemporaryDir unpackArea(workDir + QStringLiteral("/.unpack-XXXXXX"));
    if (!unpackArea.isValid()) {
        outcome.code = kErrPackageStart;
        outcome.text =
            QStringLiteral("更新ファイル「%1」を展開する一時フォルダを作成できません。").arg(name);
        return outcome;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), unpackArea.path());

    // The archive checks its own checksums before anything of it runs: a cut
    // or altered package never starts.
    {
        QProcess check;
        check.setProcessEnvironment(env);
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
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    ownProcessGroup(process);
    process.start(package, {});
    noteGroup(workDir, process.processId());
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

bool isProgramFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() <= 0) return false;
    static const QByteArray elf(
        "\x7f"
        "ELF");
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(elf.size()) == elf;
}

Outcome checkProgramRuns(const QString& program, int limitSeconds) {
    const QString name = QFileInfo(program).fileName();
    const Outcome refused{kErrProgramDoesNotRun,
                          QStringLiteral("更新ファイルから作成されたプログラムファイル「%1」が"
                                         "このコンピュータで起動できません。")
                              .arg(name)};
    // Whatever the file does when it is not the program it claims to be, it
    // does it in an empty folder of its own, without a display.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return refused;
    QProcess process;
    process.setWorkingDirectory(scratch.path());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_HOME"), scratch.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    ownProcessGroup(process);
    process.start(program, {QStringLiteral("--version")});
    const bool inTime = waitWithLimit(process, limitSeconds * 1000, false);
    if (!inTime || process.error() == QProcess::FailedToStart ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return refused;
    }
    // "dorvane 1.2.3": the last word of the first line is the version.
    static const QRegularExpression version(QStringLiteral("\\s(\\d+(\\.\\d+)*)\\s*$"));
    const QString first =
        QString::fromUtf8(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    if (!version.match(QLatin1Char(' ') + first).hasMatch()) return refused;
    return {};
}

}  // namespace delivery

#include "delivery/RunPackage.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <limits>

#include "delivery/Staging.h"
#include "platform/Busy.h"
#include "platform/FileOps.h"
#include "platform/ProgramFiles.h"

namespace delivery {

namespace {
int& killGrace() {
    static int ms = 5000;
    return ms;
}

// What the supervisor's group still holds once it has ended (only when it
// was itself killed outright) ends with it.
void endGroup(qint64 pid) {
    if (pid > 0) ::kill(-pid_t(pid), SIGKILL);
}

// Runs `process` (the supervisor, already started) to its end or to
// `limitMs`, feeding a line feed once a second when `feed` is set. At the
// limit the supervisor is asked to end the run (SIGTERM, passed on to
// everything beneath it), and after the grace told to end it at once
// (SIGHUP). It ends only once nothing of the run is left, so this returns
// only then. False when the run had to be ended.
bool waitWithLimit(QProcess& process, qint64 limitMs, bool feed) {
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
    // The limit is kept as written, however long: a timer runs for some
    // 24 days at most, and a longer limit is waited out a timer at a time.
    const QDeadlineTimer deadline(limitMs);
    QTimer limit;
    limit.setSingleShot(true);
    const auto arm = [&] {
        limit.start(
            int(std::min<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max())));
    };
    QObject::connect(&limit, &QTimer::timeout, &process, [&] {
        if (!deadline.hasExpired()) {
            arm();
            return;
        }
        overrun = true;
        if (pid > 0) ::kill(pid_t(pid), SIGTERM);
        QTimer::singleShot(killGrace(), &process, [&process, pid] {
            if (process.state() != QProcess::NotRunning && pid > 0) ::kill(pid_t(pid), SIGHUP);
        });
    });
    arm();
    if (process.state() != QProcess::NotRunning) {
        platform::HoldUserOff heldOff;
        loop.exec();
    }
    enter.stop();
    limit.stop();
    endGroup(pid);
    return !overrun;
}

QString& supervisorOverride() {
    static QString path;
    return path;
}

// Where the supervisor lies: beside the running program.
QString supervisorPath() {
    if (!supervisorOverride().isEmpty()) return supervisorOverride();
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') +
           QLatin1String(platform::kSupervisorFile);
}

// The supervisor beside the running program; "" when it is missing.
QString supervisorProgram() {
    const QFileInfo supervisor(supervisorPath());
    return supervisor.isFile() && supervisor.isExecutable() ? supervisor.absoluteFilePath()
                                                            : QString();
}

// Starts `program` with `arguments` under the supervisor, which ends
// everything the program starts, also what leaves its session or group,
// before it ends itself. The supervisor gets a process group of its own
// and dies with its caller (SIGHUP, on which it ends the whole run): a
// killed program or updater leaves no package running on. A caller that
// died before the supervisor got that far has already been replaced as
// its parent. `argv0`, when given, is the name the program is started
// under in place of its path. False, with nothing started, when there is
// no supervisor.
bool startSupervised(QProcess& process, const QString& program, const QStringList& arguments,
                     const QString& argv0 = QString()) {
    const QString supervisor = supervisorProgram();
    if (supervisor.isEmpty()) return false;
    const pid_t caller = ::getpid();
    process.setChildProcessModifier([caller] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGHUP);
        if (::getppid() != caller) ::_exit(127);
    });
    const QStringList as =
        argv0.isEmpty() ? QStringList() : QStringList{QStringLiteral("--argv0"), argv0};
    process.start(supervisor, as + QStringList{program} + arguments);
    return true;
}

// The supervisor is there but does not run: cut short, damaged, or
// without its execute bit. Neither the package nor the program it was
// asked to run is to blame, and only a new installation helps.
Outcome brokenSupervisor(const QString& name) {
    return {kErrPackageStart,
            QStringLiteral("更新ファイル「%1」を実行するためのプログラム「%2」が壊れているか、"
                           "実行できません。プログラムを再インストールしてください。")
                .arg(name, QLatin1String(platform::kSupervisorFile))};
}

Outcome noSupervisor(const QString& name) {
    if (QFileInfo(supervisorPath()).isFile()) return brokenSupervisor(name);
    return {kErrPackageStart,
            QStringLiteral("更新ファイル「%1」を実行するためのプログラム「%2」がありません。"
                           "プログラムを再インストールしてください。")
                .arg(name, QLatin1String(platform::kSupervisorFile))};
}

// Whether the supervisor itself runs: it must start a shell and pass on the
// shell's own exit code. A cut or damaged supervisor fails here, and so
// does a program in its place that ends without running anything.
bool supervisorRuns() {
    constexpr int kProbeExit = 3;
    QProcess probe;
    probe.setStandardInputFile(QProcess::nullDevice());
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    if (!startSupervised(probe, QStringLiteral("/bin/sh"),
                         {QStringLiteral("-c"), QStringLiteral("exit %1").arg(kProbeExit)}))
        return false;
    const bool inTime = waitWithLimit(probe, kProgramCheckSeconds * 1000, false);
    return inTime && probe.error() != QProcess::FailedToStart &&
           probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == kProbeExit;
}

// A run that failed is the supervisor's failure when the supervisor does
// not run at all: the user is told to install the program again rather
// than that the package or the program it brought is broken. Asked only
// after a failure, so a run that works costs no process more.
Outcome blamingSupervisor(const Outcome& failed, const QString& name) {
    if (failed.ok() || supervisorRuns()) return failed;
    return brokenSupervisor(name);
}

// Notes the package's process group in `workDir`, so that a later start
// can end it when this process was killed while it ran. The note is its
// maker's alone to write from the moment it is made, whatever the umask:
// a later start ends the processes it names only where no one else could
// have written it, and only in the boot it names (after a restart the same
// numbers are anyone's).
void noteGroup(const QString& workDir, qint64 pid) {
    if (pid <= 0) return;
    db::writePrivateFileAtomically(
        workDir + QLatin1Char('/') + QLatin1String(kPackageGroupName),
        QByteArray::number(pid) + ' ' + processStartTime(pid) + ' ' + bootId() + '\n', nullptr);
}
}  // namespace

void setPackageKillGraceForTest(int milliseconds) { killGrace() = milliseconds; }

void setSupervisorForTest(const QString& path) { supervisorOverride() = path; }

Outcome RunPackage(const QString& package, const QString& workDir, int limitSeconds) {
    Outcome outcome;
    const QString name = QFileInfo(package).fileName();
    const qint64 limitMs = qint64(limitSeconds > 0 ? limitSeconds : kPackageLimitSeconds) * 1000;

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
        if (!startSupervised(check, QStringLiteral("/bin/sh"),
                             {package, QStringLiteral("--check")}))
            return noSupervisor(name);
        // The check is ours, not the package's run: the limit given is how
        // long the package may run, and a busy machine may take a while to
        // read the archive through.
        const bool inTime =
            waitWithLimit(check, std::max(limitMs, qint64(kPackageLimitSeconds) * 1000), false);
        if (!inTime || check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0 ||
            check.error() == QProcess::FailedToStart) {
            outcome.code = kErrPackageBroken;
            outcome.text = QStringLiteral("更新ファイル「%1」が壊れています。").arg(name);
            return blamingSupervisor(outcome, name);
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
    if (!startSupervised(process, QFileInfo(package).absoluteFilePath(), {}))
        return noSupervisor(name);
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
    return blamingSupervisor(outcome, name);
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

Outcome checkProgramRuns(const QString& program, const QString& programName, int limitSeconds) {
    const QString name = QFileInfo(program).fileName();
    const Outcome refused{kErrProgramDoesNotRun,
                          QStringLiteral("更新ファイルから作成されたプログラムファイル「%1」が"
                                         "このコンピュータで起動できません。")
                              .arg(name)};
    // Whatever the file does when it is not the program it claims to be, it
    // does it in an empty folder of its own, without a display, and under
    // the supervisor: nothing it starts outlives the check.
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
    // Started under another name than its own: a program that names itself
    // after the name it was started under (many tools of the system do)
    // cannot pass for ours.
    if (!startSupervised(process, QFileInfo(program).absoluteFilePath(),
                         {QStringLiteral("--version")}, QStringLiteral("version-check")))
        return noSupervisor(name);
    const bool inTime = waitWithLimit(process, qint64(limitSeconds) * 1000, false);
    if (!inTime || process.error() == QProcess::FailedToStart ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return blamingSupervisor(refused, name);
    }
    // Our programs answer with their own name and version ("dorvane
    // 1.2.3"): any other program that says a version (the updater in the
    // main program's place, a tool of the system) is not the one it would
    // replace.
    const QString first =
        QString::fromUtf8(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    static const QRegularExpression version(QStringLiteral("^(\\S+) \\d+(\\.\\d+)*$"));
    const QRegularExpressionMatch said = version.match(first);
    if (!said.hasMatch() || said.captured(1) != programName) {
        return {
            kErrProgramDoesNotRun,
            QStringLiteral("更新ファイルが「%1」として作成したファイルは、「%2」のプログラムでは"
                           "ありません。（バージョン表示：%3）")
                .arg(name, programName,
                     first.trimmed().isEmpty() ? QStringLiteral("なし") : first.left(60))};
    }
    return {};
}

bool supervisorAvailable() { return !supervisorProgram().isEmpty(); }

}  // namespace delivery

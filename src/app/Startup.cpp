#include "app/Startup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTranslator>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

#include "app/Frm_Command.h"
#include "app/Frm_Main.h"
#include "app/ShellScreens.h"
#include "app/StartupFiles.h"
#include "app/StartupWarmup.h"
#include "company/screens/CompanyFields.h"
#include "database/DataVersion.h"
#include "database/Openers.h"
#include "delivery/RunPackage.h"
#include "platform/Controls.h"
#include "platform/EntryFields.h"
#include "platform/FileOps.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFiles.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

namespace app {

RunningProgram::RunningProgram() = default;
RunningProgram::~RunningProgram() = default;

std::unique_ptr<RunningProgram> startProgram() {
    platform::installScreenFonts();
    // With the substitutions in place: the font catalogue is read on another
    // core from here on.
    StartupWarmup warmup;
    platform::installHelpKey(qApp);
    // Qt's own texts (the folder picker, the edit menu of a text box) in
    // Japanese, as everything else the user reads.
    auto* qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QStringLiteral("qtbase_ja"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTexts);
    }

    GLB.GLB_DbPassword = QString::fromLatin1(db::kDbPassword);
    db::setPassword(GLB.GLB_DbPassword);
    const QString appPath = defaultAppPath();
    auto program = std::make_unique<RunningProgram>();
    // The folder is prepared under the lock: a second copy started at the
    // same moment must not prepare it too.
    program->lock = acquireInstanceLock(appPath);
    if (!program->lock) return nullptr;
    if (const QString problem = shareSettings(appPath); !problem.isEmpty()) {
        refuseStart(problem, QStringLiteral("設定エラー"));
        return nullptr;
    }
    if (!prepareEmptyAppFolder(appPath)) return nullptr;
    warmup.startLoaders(appPath + QLatin1Char('/') + QLatin1String(db::kSetFile));
    GLB.GLB_AppPath = appPath;
    registerAllScreens();

    program->main = std::make_unique<Frm_Main>();
    try {
        if (!program->main->Form_Load()) return nullptr;
    } catch (const db::Error& e) {
        platform::msgBox(QStringLiteral("エラー:%1(%2)").arg(e.message()).arg(e.code),
                         platform::Buttons::Ok, platform::Icon::Critical,
                         QStringLiteral("起動エラー"));
        return nullptr;
    }
    program->main->show();
    return program;
}

void refuseStart(const QString& text, const QString& title) {
    platform::beep();
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information, title);
}

int runProgram() {
    const std::unique_ptr<RunningProgram> program = startProgram();
    if (!program) return 1;
    return QApplication::exec();
}

namespace {

constexpr char kLockFileName[] = "Dorvane.lock";

// How long a start waits its turn behind one holder of the guard, and in
// all, in milliseconds, and how often it looks again: no start holds the
// guard longer than its few file steps take on a busy disk, so one that
// holds it this long has stopped, or is no start.
constexpr qint64 kTurnMs = 5000;
constexpr qint64 kAllTurnsMs = 15000;
constexpr int kLookAgainMs = 10;

std::function<void(LockStep)>& lockStepHook() {
    static std::function<void(LockStep)> hook;
    return hook;
}

void lockStep(LockStep step) {
    if (lockStepHook()) lockStepHook()(step);
}

bool processRuns(qint64 pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// The program file a process runs, by name ("" when it cannot be told).
QString processProgramName(qint64 pid) {
    const QFileInfo exe(QStringLiteral("/proc/%1/exe").arg(pid));
    const QString target = exe.symLinkTarget();
    return target.isEmpty() ? QString() : QFileInfo(target).fileName();
}

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// The user a process of this computer runs as; none where it cannot be
// told (it has ended, or this computer does not show it).
std::optional<uid_t> processUser(qint64 pid) {
    struct stat st;
    if (pid <= 0 || ::stat(encoded(QStringLiteral("/proc/%1").arg(pid)).constData(), &st) != 0)
        return std::nullopt;
    return st.st_uid;
}

// Whether a process of this computer is stopped (by a signal, or a
// debugger): it lets go of nothing it holds until someone lets it go on.
bool processStopped(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly)) return false;
    // "1234 (name) T …": the state follows the name, which may hold blanks
    // and brackets of its own.
    const QByteArray line = status.read(512);
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && end + 2 < line.size() && (line[end + 2] == 'T' || line[end + 2] == 't');
}

// A user as a box names her, and who may end a process of hers: she or an
// administrator.
QString whoIs(uid_t uid) { return uid == 0 ? QStringLiteral("管理者") : db::personName(uid); }
QString endersOf(uid_t uid) {
    return uid == 0 ? whoIs(uid) : whoIs(uid) + QStringLiteral("か管理者");
}

QString lockFileName() { return QString::fromLatin1(kLockFileName); }

// The refusal of a start that could not make the lock file `name`;
// `permission`: the folder refused it, whose write permission is to be
// checked.
QString cannotMakeText(const QString& name, bool permission) {
    return QStringLiteral("ロックファイル「%1」を作成できないため、起動できません。").arg(name) +
           (permission ? QStringLiteral("\r\rフォルダの書き込み権限を確認して下さい。")
                       : QString());
}

// Why the name `path` cannot be the lock file or its guard, as it is now:
// it is, or leads to, something other than a plain file (a pipe, a
// device, a folder, a link of any kind: none is followed), said with what
// to do; "" for a plain file or nothing there. Looked at without opening
// it.
QString notPlainText(const QString& path) {
    struct stat st;
    if (::lstat(encoded(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) return QString();
    const QString shown = QDir::toNativeSeparators(path);
    db::FileError error;
    db::linkedFile(path, &error);
    // A link that leads to a plain file: a member may make one to any file
    // she likes, which a start would lock and judge.
    const QString what =
        !error.text.isEmpty()
            ? error.text
            : QStringLiteral(
                  "「%1」はファイルではなく、ほかのファイルへのリンクのため、使えません。")
                  .arg(shown);
    return what + QStringLiteral("\r\r") + cannotMakeText(QFileInfo(path).fileName(), false) +
           QStringLiteral("「%1」を削除してから起動して下さい。").arg(shown);
}

// A name in the folder, opened as a start opens every name there: without
// waiting (a pipe put there holds no one), without following a link
// (which leads wherever a member likes), for reading and writing where
// this user may (a network share lends its lock only to a file open for
// writing), else for reading. -1 where it cannot be opened (errno says
// why; ELOOP: a link).
int openInFolder(const QString& path) {
    constexpr int kHow = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::open(encoded(path).constData(), O_RDWR | kHow);
    if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EISDIR)) return fd;
    return ::open(encoded(path).constData(), O_RDONLY | kHow);
}

// A file by its device and number; {} for none.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
};

// The file under the name itself, a link not followed.
FileId idOf(const QString& path) {
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0 ? FileId{st.st_dev, st.st_ino} : FileId{};
}

FileId idOf(int fd) {
    struct stat st;
    return fd >= 0 && ::fstat(fd, &st) == 0 ? FileId{st.st_dev, st.st_ino} : FileId{};
}

// The file `id` as removeTheFile asks for it.
db::SeenFile seenAs(FileId id) {
    db::SeenFile seen;
    seen.there = id != FileId{};
    seen.device = quint64(id.dev);
    seen.number = quint64(id.ino);
    return seen;
}

// The run a lock file names in its holder's lines.
struct LockHolder {
    qint64 pid = 0;
    QString appName;
    QString host;
};

// What the lock file open as `fd` says of the run that made it, read as
// Qt's lock file reads it; none where the file holds no holder's line (a
// process number and the line's end): empty, cut short, or no lock file's.
std::optional<LockHolder> holderIn(int fd) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    QByteArray text(4096, Qt::Uninitialized);
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    text.truncate(std::max<ssize_t>(n, 0));
    const QList<QByteArray> lines = text.split('\n');
    bool number = false;
    const qint64 pid = lines.size() > 1 ? lines[0].toLongLong(&number) : 0;
    if (!number || pid <= 0) return std::nullopt;
    return LockHolder{pid, QString::fromUtf8(lines[1]), QString::fromUtf8(lines.value(2))};
}

// Whether a lock file's maker ran on this computer (an earlier edition
// may have left the computer's line out).
bool madeHere(const LockHolder& holder) {
    return holder.host.isEmpty() || holder.host == QSysInfo::machineHostName();
}

// The process on this computer that holds the system's lock on the file
// whose status is `st`, as the system lists it: its number, 0 where the
// list hides it (another's namespace), none where none of its holders runs
// here (or the list cannot be read). What the lock file says of its maker
// any member of the office may have written.
std::optional<qint64> lockHolder(const struct stat& st) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return std::nullopt;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line has
    // "->" after the number.
    const QByteArray file = QStringLiteral("%1:%2:%3")
                                .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                                .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                                .arg(quint64(st.st_ino))
                                .toLatin1();
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields[1] == "FLOCK" && fields[5] == file)
            return fields[4].toLongLong();
    }
    return std::nullopt;
}

// Takes the system's lock on the file open as `fd` without waiting: 0, or
// -1 with errno EWOULDBLOCK where another holds it (any other errno: the
// disk keeps no locks).
int flockNow(int fd) {
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    return r;
}

// How making this run's lock file, or the guard, went. `NoLocks`: the disk
// made the file but keeps no locks on it; `Told`: a box has said why not.
enum class Making { Held, There, NotPermitted, NoLocks, Failed, Told };

Making makingFailure(int err) {
    return err == EEXIST                   ? Making::There
           : err == EACCES || err == EROFS ? Making::NotPermitted
                                           : Making::Failed;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Makes the file `path` (this run's lock file, or the guard of the folder's
// lock file) and holds it: -1 where it cannot (`how` says why). No start
// ever finds it without its lock and its holder's lines (as Qt's lock file
// writes them, which earlier editions read): it is made under a name of
// its own in this user's own folder, given the folder's access, locked,
// written and flushed there, and only then linked to `path`, which fails
// where a file is. Where the disk keeps no second names for a file (FAT,
// exFAT) it is made under `path` itself, once `inPlace` allows it (the
// lock file: under the guard, which every start that looks at a lock file
// it found holds; false: a box has said why not).
int makeHeld(const QString& path, bool lockFile, Making* how,
             const std::function<bool()>& inPlace) {
    const qint64 pid = QCoreApplication::applicationPid();
    const QByteArray lines = QByteArray::number(pid) + '\n' + processProgramName(pid).toUtf8() +
                             '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
                             QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
    const QString folder = QFileInfo(path).absolutePath();
    // Made under `name`, locked and written; -1 (`how` says why) where not.
    const auto make = [&](const QString& name) {
        const int fd =
            ::open(encoded(name).constData(),
                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            *how = makingFailure(errno);
            return -1;
        }
        if (lockFile) lockStep(LockStep::Made);
        // Every member of an office reads the lock to tell whether a run
        // holds it, and may find it left by a run that was killed: it takes
        // the folder's access, whatever this user's umask made it.
        db::takeFolderAccess(fd, folder);
        // A run never goes on without the lock every other start relies on.
        const bool locked = flockNow(fd) == 0;
        int err = locked ? 0 : errno;
        if (locked) {
            if (writeAll(fd, lines)) {
                ::fdatasync(fd);
                return fd;
            }
            err = errno;
        }
        // The guard made in place and taken at once by another start: hers
        // to hold, and to remove.
        const bool taken = !locked && err == EWOULDBLOCK;
        if (name != path)
            ::unlink(encoded(name).constData());
        else if (!taken || lockFile)
            db::removeTheFile(name, db::seenOpen(fd));
        ::close(fd);
        *how = taken ? Making::There : !locked ? Making::NoLocks : makingFailure(err);
        return -1;
    };
    const QString temporary = db::temporaryPathBeside(path);
    int fd = make(temporary);
    if (fd < 0) {
        db::tidyOwnFolderOf(temporary);
        return -1;
    }
    const int linked =
        ::link(encoded(temporary).constData(), encoded(path).constData()) == 0 ? 0 : errno;
    ::unlink(encoded(temporary).constData());
    db::tidyOwnFolderOf(temporary);
    if (linked == 0) {
        *how = Making::Held;
        return fd;
    }
    ::close(fd);
    if (linked == ENOENT) {
        *how = Making::There;
        return -1;
    }
    if (linked != EPERM && linked != EOPNOTSUPP && linked != ENOSYS) {
        *how = makingFailure(linked);
        return -1;
    }
    if (!inPlace()) {
        *how = Making::Told;
        return -1;
    }
    fd = make(path);
    if (fd < 0) return -1;
    // Removed by hand before it was locked: another start may have made
    // its own under the name since.
    if (idOf(path) != idOf(fd)) {
        ::close(fd);
        *how = Making::There;
        return -1;
    }
    *how = Making::Held;
    return fd;
}

// The box of a start whose disk made the lock file but keeps no locks on
// it: the program never runs without the lock (two runs on one working
// file lose input).
QString noLocksText(const QString& appPath) {
    return QStringLiteral(
               "フォルダ「%1」のあるディスクでは、ファイルのロックが使えないため、"
               "起動できません。\r\r「ドルヴァン」は、同じフォルダで二つ同時に動いて入力が"
               "失われることのないよう、ロックファイル「%2」をロックしてから起動します。"
               "このディスクでは、ファイルは作成できても、ロックできません（ロックのサービスが"
               "動いていないネットワーク共有など）。\r\rフォルダを、ロックが使える場所"
               "（このコンピュータのディスク、ロックを使えるようにマウントしたネットワーク共有）"
               "に置いてから起動して下さい。")
        .arg(QDir::toNativeSeparators(appPath), lockFileName());
}

// The guard of the folder's lock file, "Dorvane.lock.rmlock" (the name of
// Qt's own guard of a lock file's removal, which earlier editions take
// before they remove a dead run's lock, and so stay apart from this one).
// A start holds it while it looks at a lock file it found, takes
// another's lock to tell whether a run holds it, removes one, and makes
// its own under the very name (a disk without second names): so no start
// ever finds a lock file another start is taking over or making, nor
// holds a dead run's lock for a moment while another judges it, and two
// starts over a dead run's lock take their turns: the second finds the
// first's lock file.
//
// Whoever holds the system's lock on the file under the name holds the
// guard; what the file says, and how old it is, count for nothing. One
// that no one holds (left by a start that was killed, empty, naming
// another computer, a member's) is taken as it is, at once. A start that
// finds it held waits its turn, a few seconds at most: a holder that does
// not let go by then, or is stopped, is named in a box. The guard is made
// as the lock file is (it appears already held), opened as every name in
// the folder is (without waiting, no link followed), and removed when let
// go, only where the name is still the guard held.
class LockGuard {
  public:
    explicit LockGuard(const QString& lockPath) : path_(lockPath + QStringLiteral(".rmlock")) {}
    ~LockGuard() { release(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
    bool held() const { return fd_ >= 0; }
    // Takes it (waiting its turn while another start holds it); false after
    // the box that says why it cannot be had.
    bool take() {
        if (held()) return true;
        const QString text = taken();
        if (held()) return true;
        refuseStart(text, QStringLiteral("起動エラー"));
        return false;
    }
    void release() {
        if (fd_ < 0) return;
        db::removeTheFile(path_, seenAs(idOf(fd_)));
        ::close(fd_);
        fd_ = -1;
    }

  private:
    // Takes it, or says why not.
    QString taken() {
        const QString name = QFileInfo(path_).fileName();
        QElapsedTimer all;
        all.start();
        QElapsedTimer turn;
        std::optional<qint64> waitedFor;  // the holder last waited for (0: unseen)
        int unopened = 0;
        for (;;) {
            int fd = openInFolder(path_);
            struct stat st;
            if (fd < 0) {
                const int err = errno;
                if (err == ENOENT) {
                    Making how = Making::Failed;
                    fd_ = makeHeld(path_, false, &how, [] { return true; });
                    if (held()) return QString();
                    if (how == Making::NoLocks) return noLocksText(QFileInfo(path_).absolutePath());
                    if (how != Making::There) {
                        return cannotMakeText(name, how == Making::NotPermitted);
                    }
                } else if (err == EACCES && ::lstat(encoded(path_).constData(), &st) == 0 &&
                           S_ISREG(st.st_mode)) {
                    // Not this user's to open: held, she waits her turn; held
                    // by no one a few looks on (one made in place is opened to
                    // the office a moment after it is made), left by a start
                    // that ended, which she may remove by hand.
                    if (const std::optional<qint64> holder = lockHolder(st)) {
                        if (const QString why = waitTurn(st, *holder, all, turn, waitedFor);
                            !why.isEmpty())
                            return why;
                    } else if (++unopened > 20) {
                        return QStringLiteral(
                                   "ロックファイル「%1」は、終わった起動が残したものですが、"
                                   "開く許可がないため使えません（所有者：%2）。\r\r"
                                   "「%3」を削除してから起動して下さい。")
                            .arg(name, whoIs(st.st_uid), QDir::toNativeSeparators(path_));
                    }
                    sleepALittle();
                } else if (const QString what = notPlainText(path_); !what.isEmpty()) {
                    return what;
                } else if (err != EACCES) {
                    return cannotMakeText(name, err == EROFS);
                }
            } else {
                const auto closing = qScopeGuard([&fd] {
                    if (fd >= 0) ::close(fd);
                });
                if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                    if (const QString what = notPlainText(path_); !what.isEmpty()) return what;
                } else if (flockNow(fd) == 0) {
                    // Taken where the name is still the file locked: one
                    // removed or replaced meanwhile is no guard of anyone's.
                    if (idOf(path_) == idOf(fd)) {
                        fd_ = std::exchange(fd, -1);
                        return QString();
                    }
                } else if (errno != EWOULDBLOCK) {
                    return noLocksText(QFileInfo(path_).absolutePath());
                } else {
                    if (const QString why =
                            waitTurn(st, lockHolder(st).value_or(0), all, turn, waitedFor);
                        !why.isEmpty())
                        return why;
                    ::close(std::exchange(fd, -1));
                    sleepALittle();
                }
            }
            // Made, removed and made again by other starts all the while.
            if (all.elapsed() >= kAllTurnsMs) {
                return QStringLiteral(
                           "ロックファイル「%1」が、確かめる間に何度も作り直された"
                           "ため、起動できません。もう一度起動して下さい。")
                    .arg(name);
            }
        }
    }

    static void sleepALittle() {
        std::this_thread::sleep_for(std::chrono::milliseconds(kLookAgainMs));
    }

    // One look at the guard held by `holder` (0: a process this computer
    // does not show) while this start waits its turn: "" to look again,
    // else why the turn will not come.
    QString waitTurn(const struct stat& st, qint64 holder, const QElapsedTimer& all,
                     QElapsedTimer& turn, std::optional<qint64>& waitedFor) {
        if (!waitedFor) lockStep(LockStep::Waits);
        if (waitedFor != holder) {
            waitedFor = holder;
            turn.start();
        }
        const bool stopped = processStopped(holder);
        if (!stopped && turn.elapsed() < kTurnMs && all.elapsed() < kAllTurnsMs) return QString();
        return heldText(st, holder, stopped);
    }

    // The refusal of a start whose turn did not come: the guard (of status
    // `st`) held by the process `holder` of this computer (0: one it does
    // not show, as a start on another computer sharing the folder).
    QString heldText(const struct stat& st, qint64 holder, bool stopped) const {
        const QString name = QFileInfo(path_).fileName();
        const QString start = QStringLiteral("ロックファイル「%1」を確かめるための「%2」を、")
                                  .arg(lockFileName(), name);
        if (const std::optional<uid_t> uid = processUser(holder)) {
            const QString program = processProgramName(holder);
            return start +
                   QStringLiteral(
                       "%1のプログラム%2（プロセス番号 %3）がロックしたまま%4ため、"
                       "起動できません。\r\rそのプログラムが終わってから、もう一度"
                       "起動して下さい。応答がないときは、%5がそのプログラムを"
                       "終了して下さい。")
                       .arg(whoIs(*uid),
                            program.isEmpty()
                                ? QString()
                                : QStringLiteral("「") + program + QStringLiteral("」"),
                            QString::number(holder),
                            stopped ? QStringLiteral("停止している") : QStringLiteral("離さない"),
                            endersOf(*uid));
        }
        return start + QStringLiteral(
                           "このコンピュータからは見えないプロセス（別のコンピュータの"
                           "「ドルヴァン」など）がロックしたまま離さないため、起動できません"
                           "（ファイルの所有者：%1）。\r\rそのプログラムが終わってから、"
                           "もう一度起動して下さい。")
                           .arg(whoIs(st.st_uid));
    }

    QString path_;
    int fd_ = -1;
};

// Makes this run's lock file `path` and holds it (makeHeld): where the disk
// keeps no second names, under the guard.
int makeLockFile(const QString& path, Making* how, LockGuard& guard) {
    return makeHeld(path, true, how, [&guard] { return guard.take(); });
}

// Whose run holds the lock file open as `fd` and who may end it, for the
// box that refuses a second start: "" where it cannot be told.
QString lockHolderText(int fd) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) return QString();
    QString where;
    qint64 pid = lockHolder(st).value_or(0);
    if (pid <= 0 || ::stat(encoded(QStringLiteral("/proc/%1").arg(pid)).constData(), &st) != 0) {
        // Held from another computer: its maker made the lock file there.
        const std::optional<LockHolder> holder = holderIn(fd);
        if (!holder || ::fstat(fd, &st) != 0) return QString();
        // A process of this computer that has ended holds nothing: what
        // the file says is not who holds it.
        if (madeHere(*holder) && !processRuns(holder->pid)) return QString();
        pid = holder->pid;
        if (!madeHere(*holder))
            where = QStringLiteral("コンピュータ「") + db::shownName(holder->host) +
                    QStringLiteral("」の");
    }
    // The process's owner, or else the lock file's: she or an
    // administrator may end it.
    return QStringLiteral(
               "\r\r起動しているのは、%1%2の「ドルヴァン」（プロセス番号 %3）です。"
               "応答がないときは、%4がそのプログラムを終了して下さい。")
        .arg(where, whoIs(st.st_uid), QString::number(pid), endersOf(st.st_uid));
}

// What a start makes of the lock file it found, judged under the guard.
struct Judgment {
    enum class Kind {
        Held,     // this run's lock file is made: `fd`
        Running,  // a run holds the folder: `text` says whose
        Ask,      // no process holds the file `shown`, which cannot be taken
                  // over by itself: `text` says why, the user decides
        Refused,  // the start cannot go on: `text` says why
        Told,     // as Refused, and a box has said why
    };
    Kind kind = Kind::Told;
    int fd = -1;
    QString text;
    FileId shown;

    static Judgment held(int fd) {
        Judgment j;
        j.kind = Kind::Held;
        j.fd = fd;
        return j;
    }
    static Judgment said(Kind kind, const QString& text, FileId shown = {}) {
        Judgment j;
        j.kind = kind;
        j.text = text;
        j.shown = shown;
        return j;
    }
};

// Under the guard: judges the lock file that is there, or makes this
// run's where none is. Only a running program holds the lock; the lock
// file of one that died on this computer is taken over, however recent;
// one whose run cannot be told (of another computer, with no holder's
// line, unreadable) only on the user's word, `answered`, about the very
// file her box showed. The system's lock decides: what the file says any
// member of the office may have written into it while a run holds it. A
// file that goes or is replaced while it is judged is judged again as it
// is then; a start never says that a file it did not find is empty. The
// file is opened once, as every name in the folder is, and judged, locked
// and read on that descriptor; a link, a pipe or a folder put under the
// name is named in a box.
Judgment judge(const QString& path, LockGuard& guard, std::optional<FileId> answered) {
    using Kind = Judgment::Kind;
    const QString appPath = QFileInfo(path).absolutePath();
    const QString file = lockFileName();
    // A few rounds: each follows a change another start or run made.
    for (int round = 0; round < 16; ++round) {
        const int fd = openInFolder(path);
        const auto closing = qScopeGuard([fd] {
            if (fd >= 0) ::close(fd);
        });
        struct stat st;
        if (fd >= 0 ? ::fstat(fd, &st) != 0 : ::lstat(encoded(path).constData(), &st) != 0) {
            // None there (its run ended, or this start removed a dead
            // run's): this run's is made.
            Making how = Making::Failed;
            if (const int made = makeLockFile(path, &how, guard); made >= 0)
                return Judgment::held(made);
            switch (how) {
                case Making::There:
                    continue;
                case Making::Told:
                    return Judgment{};
                case Making::NoLocks:
                    return Judgment::said(Kind::Refused, noLocksText(appPath));
                case Making::NotPermitted:
                    return Judgment::said(Kind::Refused, cannotMakeText(file, true));
                default:
                    return Judgment::said(Kind::Refused, cannotMakeText(file, false));
            }
        }
        if (!S_ISREG(st.st_mode)) {
            const QString what = notPlainText(path);
            if (what.isEmpty()) continue;
            return Judgment::said(Kind::Refused, what);
        }
        if (lockHolder(st)) return Judgment::said(Kind::Running, lockHolderText(fd));
        const FileId id{st.st_dev, st.st_ino};
        const bool userSaid = answered && *answered == id;
        if (fd < 0) {
            if (!userSaid) {
                return Judgment::said(
                    Kind::Ask, QStringLiteral("ロックファイル「%1」を読み取れません。").arg(file),
                    id);
            }
        } else {
            const std::optional<LockHolder> holder = holderIn(fd);
            // No holder's line: an earlier edition's start may be making it
            // (it makes the file before it takes its lock, and runs on only
            // warning where the lock is taken from it): its lock is never
            // taken but on the user's word.
            if (!holder && !userSaid) {
                return Judgment::said(Kind::Ask,
                                      QStringLiteral("ロックファイル「%1」の内容を読み取れません"
                                                     "（空か、壊れています）。")
                                          .arg(file),
                                      id);
            }
            // Held where no process of this computer holds it: by a run of
            // another computer sharing the folder. The disk lent this
            // start's own file its lock: where it lends none to this one
            // (this user may only read it), the user decides.
            if (flockNow(fd) != 0) {
                if (errno == EWOULDBLOCK) return Judgment::said(Kind::Running, lockHolderText(fd));
                if (!userSaid) {
                    return Judgment::said(
                        Kind::Ask,
                        QStringLiteral("ロックファイル「%1」が使用中かどうかを確かめられません。")
                            .arg(file),
                        id);
                }
            } else {
                lockStep(LockStep::Tested);
            }
            if (holder && !madeHere(*holder) && !userSaid) {
                return Judgment::said(
                    Kind::Ask,
                    QStringLiteral("ロックファイル「%1」は別のコンピュータ「%2」で作成された"
                                   "ものです。\rそのコンピュータで「ドルヴァン」を使用中でない"
                                   "ことを確認して下さい。")
                        .arg(file, holder->host),
                    id);
            }
        }
        // Nobody runs on it: removed under its lock (where it can be read),
        // and only while the name is still that file; a file put in its
        // place meanwhile is judged anew. Only the folder's write permission
        // is needed: the file may be another member's.
        switch (db::removeTheFile(path, seenAs(id))) {
            case db::Removal::Kept:
                continue;
            case db::Removal::Failed:
                return Judgment::said(
                    Kind::Refused,
                    QStringLiteral("ロックファイル「%1」を削除できないため、起動できません。")
                        .arg(file));
            default:
                break;
        }
        lockStep(LockStep::Removed);
    }
    return Judgment::said(Kind::Refused,
                          QStringLiteral("ロックファイル「%1」が、確かめる間に何度も作り直された"
                                         "ため、起動できません。もう一度起動して下さい。")
                              .arg(file));
}

}  // namespace

std::unique_ptr<InstanceLock> acquireInstanceLock(const QString& appPath) {
    if (!QDir().mkpath(appPath) || !QFileInfo(appPath).isDir() || !db::isWritable(appPath)) {
        refuseStart(QStringLiteral("アプリケーションフォルダ「%1」に書き込めないため、"
                                   "起動できません。\r\rフォルダの書き込み権限を確認して下さい。")
                        .arg(appPath),
                    QStringLiteral("起動エラー"));
        return nullptr;
    }
    const QString path = appPath + QLatin1Char('/') + QLatin1String(kLockFileName);
    // The lock file, and its guard: looked at before anything opens them.
    for (const QString& file : {path, path + QStringLiteral(".rmlock")}) {
        if (const QString what = notPlainText(file); !what.isEmpty()) {
            refuseStart(what, QStringLiteral("起動エラー"));
            return nullptr;
        }
    }
    LockGuard guard(path);
    const auto held = [&](int fd) {
        guard.release();
        return std::make_unique<InstanceLock>(path, fd);
    };
    Making how = Making::Failed;
    if (const int fd = makeLockFile(path, &how, guard); fd >= 0) return held(fd);
    if (how == Making::Told) return nullptr;
    if (how == Making::NoLocks) {
        refuseStart(noLocksText(appPath), QStringLiteral("起動エラー"));
        return nullptr;
    }
    std::optional<FileId> answered;
    for (;;) {
        if (!guard.take()) return nullptr;
        const Judgment j = judge(path, guard, answered);
        guard.release();
        switch (j.kind) {
            case Judgment::Kind::Held:
                return held(j.fd);
            case Judgment::Kind::Running:
                refuseStart(
                    QStringLiteral(
                        "すでに「ドルヴァン」が起動されています。複数起動することはできません。") +
                        j.text,
                    QStringLiteral("複数起動エラー"));
                return nullptr;
            case Judgment::Kind::Refused:
                refuseStart(j.text, QStringLiteral("起動エラー"));
                return nullptr;
            case Judgment::Kind::Told:
                return nullptr;
            case Judgment::Kind::Ask:
                break;
        }
        platform::beep();
        const platform::Answer a = platform::msgBox(
            j.text + QStringLiteral("\r\r「ドルヴァン」が起動中でなければ、このロックファイル"
                                    "を削除して起動できます。\r"
                                    "ロックファイルを削除して起動しますか？"),
            platform::Buttons::YesNo, platform::Icon::Exclamation, QStringLiteral("起動確認"), 2);
        if (a != platform::Answer::Yes) return nullptr;
        // The user's word removes the lock file her box showed where no
        // process holds it, never one that a run has taken since the box
        // came up, nor another put in its place (that one is judged anew).
        answered = j.shown;
    }
}

InstanceLock::InstanceLock(const QString& path, int fd) : path_(path), fd_(fd) {}

InstanceLock::~InstanceLock() { unlock(); }

void InstanceLock::unlock() {
    if (fd_ < 0) return;
    // Removed while still locked, and only where the name is still this
    // file: no start finds it unlocked, and no other start's file, nor a
    // member's put in its place, goes with it.
    db::removeTheFile(path_, seenAs(idOf(fd_)));
    ::close(fd_);
    fd_ = -1;
}

void setLockStepHook(std::function<void(LockStep)> hook) { lockStepHook() = std::move(hook); }

QString installedTemplateDir() {
    const QString bin = QCoreApplication::applicationDirPath();
    for (const QString& rel :
         {QStringLiteral("/../share/dorvane"), QStringLiteral("/../appdata")}) {
        const QString dir = QDir::cleanPath(bin + rel);
        if (QFileInfo::exists(dir + QLatin1Char('/') + QLatin1String(db::kSetFile))) return dir;
    }
    return QString();
}

bool prepareEmptyAppFolder(const QString& appPath, const QString& templates) {
    const QDir dir(appPath);
    if (dir.exists(QLatin1String(db::kMainFile))) return true;
    // A single-company folder without its working file has lost its
    // company; a new one would hide that. An office folder keeps its
    // clients in "data" and the list, and its working file holds a client
    // only between a switch and the end button: it is made anew as for a
    // first start, and the client files and the list stay as they are.
    const bool settings = dir.exists(QLatin1String(kSettingsFileName));
    const InstallSettings installed = readInstallSettings(appPath);
    // Nothing is prepared from a file that cannot be read whole: a mode it
    // hides would prepare the wrong folder.
    if (settings && !installed.problem.isEmpty()) {
        refuseStart(installed.problem, QStringLiteral("設定エラー"));
        return false;
    }
    const bool office = settings && installed.mode == kOfficeMode;
    if (settings && !office) return true;
    QString error;
    if (templates.isEmpty()) {
        error = QStringLiteral("テンプレートファイル「%1」が見つかりません。")
                    .arg(QLatin1String(db::kSetFile));
    } else if (prepareAppFolder(appPath, templates, &error)) {
        const KidouEntry kidou = readKidou(appPath);
        if (!office || !namesClient(kidou)) return true;
        // The client named was being processed in the working file that is
        // gone; its own file holds it as last saved. Named still, it would
        // be taken from the new, empty working file.
        if (writeKidou(appPath, kNormalEndCode, QString::fromUtf8(kNormalEndText), &error)) {
            platform::beep();
            platform::msgBox(
                QStringLiteral(
                    "作業中のデータファイル「%1」が見つからないため、新しく作成しました。"
                    "\r\r前回処理中の事業所「%2」（事業所番号 %3）の、"
                    "最後に保存した後の入力内容は失われています。"
                    "事業所のデータファイル「%4」には最後に保存したデータが"
                    "残っています。")
                    .arg(QLatin1String(db::kMainFile), kidou.name, QString::number(kidou.code),
                         db::clientFileLabel(kidou.code)),
                platform::Buttons::Ok, platform::Icon::Information, QStringLiteral("起動確認"));
            return true;
        }
    }
    refuseStart(QStringLiteral("アプリケーションフォルダ「%1」を準備できないため、"
                               "起動できません。\r\r%2")
                    .arg(appPath, error),
                QStringLiteral("起動エラー"));
    return false;
}

void swapUpdater(const QString& folder) {
    const QString delivered =
        folder + QLatin1Char('/') + QLatin1String(platform::kDeliveredUpdaterFile);
    const QFileInfo info(delivered);
    if (!info.exists() && !info.isSymLink()) return;
    // Without the supervisor nothing is run, so nothing can be checked: the
    // delivered file waits for an installation that has it.
    if (!delivery::supervisorAvailable()) return;
    // The old updater stays in place until a new one that runs and is the
    // updater (it says "provex" and its version) replaces it; an empty,
    // cut or foreign file, another program (a copy of this one), or a link
    // is removed and the old one kept. The delivered file may come without
    // the execute bit (copied from a disc or unpacked from an archive). A
    // swap that fails stays silent: the old updater still works and the
    // start goes on.
    if (!delivery::isProgramFile(delivered) ||
        !QFile::setPermissions(delivered, platform::kProgramPermissions)) {
        db::removeFile(delivered);
        return;
    }
    const delivery::Outcome check =
        delivery::checkProgramRuns(delivered, QLatin1String(platform::kUpdaterFile));
    // A supervisor that does not run says nothing of the delivered file:
    // it waits, as without a supervisor, for an installation that runs one.
    if (check.code == delivery::kErrPackageStart) return;
    if (!check.ok()) {
        db::removeFile(delivered);
        return;
    }
    db::renameOver(delivered, folder + QLatin1Char('/') + QLatin1String(platform::kUpdaterFile),
                   db::Access::Carried);
}

namespace {

// The box of 自社情報 that shows a column; nullptr when none does.
const company::CompanyField* singleField(const QString& column) {
    for (const company::CompanyField& f : company::companyFields()) {
        if (f.isOn(company::CompanyScreen::Single) && column == QString::fromUtf8(f.column))
            return &f;
    }
    return nullptr;
}

bool asciiDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

}  // namespace

QString profileProblem(const InstallSettings& s) {
    QStringList problems;
    // Every value goes in one pass: a "%1" that the user wrote stays as written.
    auto problem = [&](const QString& group, const QString& key, const QString& text,
                       const QString& value) {
        problems << text.arg(QStringLiteral("[%1] %2").arg(group, key), value);
    };
    // A text value, whole in its box; `shown` as the file holds it.
    auto checkText = [&](const QString& group, const QString& key, const QString& column,
                         const QString& text, const QString& shown) {
        const company::CompanyField* f = singleField(column);
        if (!f) return;
        const int limit = f->single.maxLength;
        const QString n = QString::number(limit);
        // Counted as the box counts: one a character, 𠮷 as any other.
        const int length = platform::characterCount(text);
        if (f->filter == platform::KeyFilter::Digits) {
            if (asciiDigits(text) && length <= limit) return;
            problem(group, key,
                    QStringLiteral("%1 の値「%2」が正しくありません。数字%3桁以内で"
                                   "指定して下さい。")
                        .replace(QLatin1String("%3"), n),
                    shown);
        } else if (length > limit) {
            const QString label = f->single.label
                                      ? QString::fromUtf8(f->single.label).remove(QLatin1Char(' '))
                                      : column;
            problem(group, key,
                    QStringLiteral("%1 の値「%2」は%3文字です。自社情報の「%4」には%5文字まで"
                                   "入ります。%5文字以内にして下さい。")
                        .replace(QLatin1String("%3"), QString::number(length))
                        .replace(QLatin1String("%4"), label)
                        .replace(QLatin1String("%5"), n),
                    shown);
        }
    };
    checkText(QStringLiteral("Install"), QStringLiteral("OfficeName"), QStringLiteral("事業所名"),
              s.officeName, s.officeName);
    const QString company = QStringLiteral("Company");
    // The numbers (the dates, Unit) are checked with every other setting at
    // every start, by the table of sections and keys.
    for (const InstallSettings::ProfileValue& p : s.profile) {
        const company::CompanyField* f = singleField(p.column);
        if (!f || f->store == company::Store::TextOrNull)
            checkText(company, p.key, p.column, p.value.toString(), p.text);
    }
    if (problems.isEmpty()) return QString();
    return QStringLiteral(
               "設定ファイル「%1」の会社情報を、そのまま会社データにすることが"
               "できません。\r\r%2\r\r会社データはまだ作成していません。"
               "設定ファイルを直してから、もう一度起動して下さい。")
        .arg(QLatin1String(kSettingsFileName), problems.join(QStringLiteral("\r\r")));
}

void createCompanyRecord(const InstallSettings& s) {
    db::Connection c = db::OpenMainDatabase();
    QStringList columns = {QStringLiteral("管理No"),       QStringLiteral("地域CD"),
                           QStringLiteral("地域名"),       QStringLiteral("事業所名"),
                           QStringLiteral("法人個人識別"), QStringLiteral("処理決算期"),
                           QStringLiteral("UserID")};
    std::vector<db::Value> values = {s.customerNo, s.regionCode.left(2), s.prefecture,
                                     s.officeName, s.legalForm,          s.period,
                                     s.userId};
    for (const InstallSettings::ProfileValue& p : s.profile) {
        if (!p.value.isValid()) continue;
        columns << p.column;
        values.push_back(p.value);
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    db::Statement ins =
        c.prepare(QStringLiteral("INSERT INTO jigyo_mas (%1) VALUES (%2);")
                      .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (size_t i = 0; i < values.size(); ++i) {
        // Empty texts of the profile are stored as Null, as the entry screens do.
        const db::Value& v = values[i];
        ins.bind(static_cast<int>(i) + 1,
                 v.typeId() == QMetaType::QString && v.toString().isEmpty() ? db::Value() : v);
    }
    ins.run();
}

void RefreshCompanyState() {
    {
        db::Connection c = db::OpenMainDatabase();
        {
            db::Statement s =
                c.prepare(QStringLiteral("SELECT 処理決算期, 法人個人識別 FROM jigyo_mas;"));
            if (s.next()) {
                GLB.GLB_Kessanki = static_cast<int16_t>(s.value(0).toInt());
                GLB.GLB_HoKoKbn = s.value(1);
            }
        }
        GLB.GLB_DataVer = GetDataVersion(c, GLB.GLB_Kessanki);
        UpgradeTables(c);
    }

    Frm_Command::instance()->ShowSavedCompany(true);
}

}  // namespace app

#include "platform/FileOps.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/FileAccess.h"
#include "platform/Leftovers.h"

namespace db {

using namespace rights;

namespace {
std::function<void()>& stepHook() {
    static std::function<void()> hook;
    return hook;
}

// Why a step failed, from the system's error number `err`, and the number
// of the failure.
QString causeOf(int err, Step step, int* numberOut) {
    QString cause;
    int number = kErrFileAccess;
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            cause = QStringLiteral("ディスクがいっぱいのため");
            number = kErrDiskFull;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            cause = QStringLiteral(
                "ファイルまたはフォルダが読み取り専用か、"
                "アクセスが許可されていないため");
            number = kErrPermissionDenied;
            break;
        case ENOENT:
        case ENOTDIR:
            cause = QStringLiteral("ファイルまたはフォルダが見つからないため");
            number = step == Step::Read ? kErrFileNotFound : kErrPathNotFound;
            break;
        case EIO:
            cause = QStringLiteral("ディスクの読み書きに失敗したため");
            number = kErrDeviceIO;
            break;
        default:
            cause = QStringLiteral("ファイルにアクセスできないため");
            break;
    }
    if (numberOut) *numberOut = number;
    return cause;
}

}  // namespace

void rights::setError(FileError* error, int err, const QString& path, Step step) {
    if (!error) return;
    int number = 0;
    const QString cause = causeOf(err, step, &number);
    const QString file = QFileInfo(path).fileName();
    QString what;
    switch (step) {
        case Step::Read:
            what = QStringLiteral("ファイル「%1」を読み込めません。").arg(file);
            break;
        case Step::Write:
            what = QStringLiteral("ファイル「%1」を書き込めません。").arg(file);
            break;
        case Step::Replace:
            what = QStringLiteral("ファイル「%1」を置き換えられません。").arg(file);
            break;
    }
    *error = {number, cause + QStringLiteral("、") + what};
}

QString writeFailureCause(int err) { return causeOf(err, Step::Write, nullptr); }

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("フォルダ");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("装置");
    if (S_ISFIFO(mode)) return QStringLiteral("パイプ");
    if (S_ISSOCK(mode)) return QStringLiteral("ソケット");
    return QStringLiteral("特殊なファイル");
}

namespace {

// A step for a caller that takes the failure as text only.
template <class F>
auto withText(QString* error, F step) {
    FileError e;
    auto result = step(&e);
    if (error && !e.text.isEmpty()) *error = e.text;
    return result;
}

// The file that a replace of `target` puts a new one in place of: the file
// under that name, or the one its link leads to. False when there is no
// such plain file (nothing there, a link to nothing, a folder).
bool replacedFile(const QString& target, struct stat* st) {
    return ::stat(encoded(target).constData(), st) == 0 && S_ISREG(st->st_mode);
}

// Whether the file under `target` is one a write over in place must keep
// in place: a plain file of another owner, written by a user who is not
// an administrator. A rename would put a file of the writer's own in its
// place (only an administrator may give a file away), and its owner would
// be left with what the group or the list gives them. `st` gets its status.
bool writtenInPlace(const QString& target, struct stat* st) {
    const uid_t me = ::geteuid();
    return me != 0 && ::lstat(encoded(target).constData(), st) == 0 && S_ISREG(st->st_mode) &&
           st->st_uid != me;
}

}  // namespace

int rights::renameNew(const QByteArray& from, const QByteArray& to) {
    int moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
        struct stat there;
        moved = ::lstat(to.constData(), &there) == 0 ? (errno = EEXIST, -1)
                                                     : ::rename(from.constData(), to.constData());
    }
    return moved;
}

namespace {

// Whether a disk offers no exchange of two names (a FAT stick, some
// shares): a step then replaces as it always did.
bool noExchange(int err) {
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP;
}

// Exchanges the files under `a` and `b`, both staying where they are.
int exchange(const QByteArray& a, const QByteArray& b) {
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
}

// Whether the file of status `st` is the one `made` was (the same disk and
// number).
bool sameEntry(const struct stat& st, const struct stat& made) {
    return st.st_dev == made.st_dev && st.st_ino == made.st_ino;
}

// What is under `path` now (a link not followed), looked at on a
// descriptor that opens nothing (a pipe is not waited on); false where
// nothing is there.
bool lookAt(const QString& path, struct stat* st) {
    const int fd = ::open(encoded(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool seen = ::fstat(fd, st) == 0;
    ::close(fd);
    return seen;
}

// A fresh name in this user's own folder beside `path`; "" where no own
// folder can be made there, or `path` is in one already.
QString ownNameFor(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (folderHolding(folder) != folder) return QString();
    const QString name = temporaryPathBeside(path);
    const QString in = QFileInfo(name).absolutePath();
    return folderHolding(in) != in ? name : QString();
}

// Puts what was taken into an own folder as `aside` back under `path`,
// never over what is there now (beside it then, under a name of its own).
void putBack(const QString& aside, const QString& path) {
    const QByteArray from = encoded(aside);
    if (renameNew(from, encoded(path)) != 0) {
        for (int tries = 0; tries < 16; ++tries) {
            const QString beside = path + QLatin1Char('.') +
                                   QUuid::createUuid().toString(QUuid::Id128).left(12) +
                                   QStringLiteral(".returned");
            if (renameNew(from, encoded(beside)) == 0 || errno != EEXIST) break;
        }
    }
    syncToDisk(QFileInfo(path).absolutePath());
    tidyOwnFolderOf(aside);
}

// The files this run put in place, by the name they took.
std::mutex& placedGuard() {
    static auto* m = new std::mutex;
    return *m;
}
std::map<QString, std::pair<dev_t, ino_t>>& placedFiles() {
    static auto* placed = new std::map<QString, std::pair<dev_t, ino_t>>;
    return *placed;
}
QString placedKey(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// What a box calls the thing of status `st`: "sato さんのファイル",
// "パイプ".
QString whatIs(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return QStringLiteral("%1のファイル").arg(personName(st.st_uid));
    if (S_ISLNK(st.st_mode)) return QStringLiteral("%1のリンク").arg(personName(st.st_uid));
    if (S_ISDIR(st.st_mode)) return QStringLiteral("%1のフォルダ").arg(personName(st.st_uid));
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("%1のパイプ").arg(personName(st.st_uid));
    return QStringLiteral("%1の特殊なファイル").arg(personName(st.st_uid));
}

}  // namespace

Removal rights::removeMade(const QString& path, const struct stat& made) {
    const QByteArray name = encoded(path);
    const QString folder = QFileInfo(path).absolutePath();
    const QString aside = ownNameFor(path);
    if (aside.isEmpty()) {
        struct stat st;
        if (::lstat(name.constData(), &st) != 0) return errno == ENOENT ? Removal::Gone
                                                                       : Removal::Failed;
        if (!sameEntry(st, made)) return Removal::Kept;
        if (::unlink(name.constData()) != 0) return errno == ENOENT ? Removal::Gone
                                                                   : Removal::Failed;
        syncToDisk(folder);
        tidyOwnFolderOf(path);
        return Removal::Gone;
    }
    // Out of everyone else's reach before it is looked at: what is found
    // there is what goes.
    if (::rename(name.constData(), encoded(aside).constData()) != 0) {
        const int err = errno;
        tidyOwnFolderOf(aside);
        errno = err;
        return err == ENOENT ? Removal::Gone : Removal::Failed;
    }
    struct stat st;
    if (lookAt(aside, &st) && sameEntry(st, made)) {
        if (::unlink(encoded(aside).constData()) == 0) {
            syncToDisk(folder);
            tidyOwnFolderOf(aside);
            return Removal::Gone;
        }
        const int err = errno;
        putBack(aside, path);
        errno = err;
        return Removal::Failed;
    }
    putBack(aside, path);
    return Removal::Kept;
}

Removal removeTheFile(const QString& path, const SeenFile& seen) {
    if (!seen.there) return Removal::Kept;
    struct stat made {};
    made.st_dev = dev_t(seen.device);
    made.st_ino = ino_t(seen.number);
    return removeMade(path, made);
}

void rights::notePlaced(const QString& target, const struct stat& st) {
    const std::lock_guard<std::mutex> lock(placedGuard());
    placedFiles()[placedKey(target)] = {st.st_dev, st.st_ino};
}

FileError rights::swappedError(const QString& path, const struct stat& found) {
    return {kErrFileAccess,
            QStringLiteral("ファイル「%1」が、確認した後に%2に置き換えられたため、何もしていません"
                           "（置き換えたものは、そのまま残してあります）。")
                .arg(shownName(QFileInfo(path).fileName()), whatIs(found))};
}

FileError rights::notPermitted(const QString& target, const struct stat& st) {
    return {kErrPermissionDenied,
            QStringLiteral("ファイル「%1」の読み書きが許可されていないため、書き込めません。"
                           "読み書きの許可は、ファイルの所有者の%2か管理者に依頼して下さい。")
                .arg(QFileInfo(target).fileName(), personName(st.st_uid))};
}

namespace {

// The access of the original open as `source`, of status `original`, for a
// copy made with `access` (Taken or Carried) in place of `old` (none:
// nullptr) in `place`. Whoever the copy belongs to may always read and
// write it; where that is not the original's owner, the owner keeps her
// rights to it by name (the working file of a member who died while on a
// colleague's client is the colleague's to take over). In an office's
// folder it gives everyone else nothing.
Wanted carriedAccess(Access access, int source, const struct stat& original, const struct stat* old,
                     const Place& place) {
    Wanted w;
    w.group = original.st_gid;
    w.list = listOf(source, QString(), original);
    if (::geteuid() == 0) {
        if (access == Access::Taken) {
            w.owner = original.st_uid;
        } else if (old && old->st_uid != 0 && mayDo(old->st_uid, original, w.list, 4)) {
            // An earlier backup stays its owner's where that owner could
            // read what it now holds; otherwise it is the maker's.
            w.owner = old->st_uid;
        }
    }
    const uid_t copyOwner = w.owner != uid_t(-1) ? w.owner : ::geteuid();
    const mode_t ownerBits = bitsOf(entryOf(w.list, ACL_USER_OBJ));
    if (copyOwner != original.st_uid && original.st_uid != 0 && ownerBits != 0) {
        holdToMask(w.list);
        nameUser(w.list, original.st_uid, ownerBits);
    }
    const acl_entry_t owner = entryOf(w.list, ACL_USER_OBJ);
    setBits(owner, bitsOf(owner) | 6);
    if (place.office) setBits(entryOf(w.list, ACL_OTHER), 0);
    return w;
}

// The access of a file made new in `folder` (of `place`), whose group the
// system gave as `made`: an office's folder's group where it is one's.
Wanted placedAccess(const QString& folder, const Place& place, gid_t made) {
    return {uid_t(-1), place.office ? place.group : made, placeList(folder, place)};
}

// What the list `list` of a file of status `st` gives the user `u`: her
// own entry where she owns it, else as the system decides it.
mode_t rightsOf(uid_t u, const struct stat& st, const List& list) {
    if (u == st.st_uid || u == 0) return bitsOf(entryOf(list, ACL_USER_OBJ));
    mode_t bits = 0;
    for (const mode_t b : {mode_t(4), mode_t(2), mode_t(1)}) {
        if (mayDo(u, st, list, b)) bits |= b;
    }
    return bits;
}

// What the list `list` of a file of status `st` gives a member of the
// group `g` by that group: its entry, or everyone else's where it has none.
mode_t groupRightsOf(gid_t g, const struct stat& st, const List& list) {
    std::optional<mode_t> bits;
    forEachEntry(list, [&](acl_entry_t entry, acl_tag_t tag) {
        if (!bits && ((tag == ACL_GROUP_OBJ && st.st_gid == g) ||
                      (tag == ACL_GROUP && qualifierOf<gid_t>(entry) == g)))
            bits = bitsOf(entry) & maskOf(list);
    });
    return bits ? *bits : bitsOf(entryOf(list, ACL_OTHER));
}

// Narrows every entry of `list` but its owner's (a file of the group
// `group`) to give no more than a file of status `os` with the list `from`
// gives the same user or group, and everyone else no more than it gives
// everyone else.
void narrowEntries(List& list, gid_t group, const struct stat& os, const List& from) {
    forEachEntry(list, [&](acl_entry_t entry, acl_tag_t tag) {
        const mode_t bits = bitsOf(entry);
        if (tag == ACL_USER) {
            if (const auto u = qualifierOf<uid_t>(entry))
                setBits(entry, bits & rightsOf(*u, os, from));
        } else if (tag == ACL_GROUP_OBJ) {
            setBits(entry, bits & groupRightsOf(group, os, from));
        } else if (tag == ACL_GROUP) {
            if (const auto g = qualifierOf<gid_t>(entry))
                setBits(entry, bits & groupRightsOf(*g, os, from));
        } else if (tag == ACL_OTHER) {
            setBits(entry, bits & bitsOf(entryOf(from, ACL_OTHER)));
        }
    });
}

// The access of a copy (open as `copy`, of status `kept`) put back over the
// plain file `target` (of status `there`): the owner, group and list of the
// file there, every entry giving no more than the copy gives the same user
// or group, everyone else no more than the copy gives everyone else, and
// the owner what the copy gives her (she may give herself any right to her
// file). Every entry being one of the file there, no one but its owner
// gets more than that file gives her: a copy of a file since made private,
// or one that another could have made wider, never opens it again.
Wanted withinAccess(const QString& target, const struct stat& there, int copy,
                    const struct stat& kept) {
    Wanted w = keptAccess(target, there);
    const List from = listOf(copy, QString(), kept);
    setBits(entryOf(w.list, ACL_USER_OBJ), rightsOf(there.st_uid, kept, from));
    narrowEntries(w.list, there.st_gid, kept, from);
    return w;
}

// Narrows `w`, the access of a new copy, to give no one more than the file
// open as `other` gives her too: a copy of bytes that came from there is
// read by no one who could not read them there. Every entry gives no more
// than `other` gives the same user or group, everyone else no more than it
// gives everyone else; a user `other` names or owns, who would have more by
// a group of the copy, is named with what both give her. The copy's owner
// (this user, who read both) keeps her own rights. Where `other` cannot be
// looked at, the copy is its owner's alone.
void narrowWithin(Wanted& w, int other) {
    struct stat os;
    if (::fstat(other, &os) != 0) {
        w.list = List(::acl_from_mode(0600));
        return;
    }
    const List from = listOf(other, QString(), os);
    struct stat copy {};
    copy.st_uid = w.owner != uid_t(-1) ? w.owner : ::geteuid();
    copy.st_gid = w.group != gid_t(-1) ? w.group : ::getegid();
    copy.st_mode = S_IFREG;
    // Each entry as the mask lets it act, so that the mask made anew below
    // gives none of them more.
    holdToMask(w.list);
    const List before(::acl_dup(w.list.get()));
    narrowEntries(w.list, copy.st_gid, os, from);
    std::vector<uid_t> judged{os.st_uid};
    forEachEntry(from, [&](acl_entry_t entry, acl_tag_t tag) {
        if (tag == ACL_USER) {
            if (const auto u = qualifierOf<uid_t>(entry)) judged.push_back(*u);
        }
    });
    for (const uid_t u : judged) {
        if (u == copy.st_uid || u == 0) continue;
        const mode_t both = rightsOf(u, copy, before) & rightsOf(u, os, from);
        if ((rightsOf(u, copy, w.list) & ~both) != 0 && !nameUserExactly(w.list, u, both)) {
            w.list = List(::acl_from_mode(0600));
            return;
        }
    }
    // A mask only where a user or group is named (as the system keeps a
    // list): each entry already gives what the old mask let it.
    bool named = false;
    forEachEntry(w.list, [&](acl_entry_t, acl_tag_t tag) {
        named = named || tag == ACL_USER || tag == ACL_GROUP;
    });
    if (!named) {
        if (const acl_entry_t mask = entryOf(w.list, ACL_MASK))
            ::acl_delete_entry(w.list.get(), mask);
        return;
    }
    acl_t acl = w.list.release();
    ::acl_calc_mask(&acl);
    w.list = List(acl);
}

// Gives the plain file open as `fd` the access a file made new in `folder`
// takes.
bool giveFolderAccess(int fd, const QString& folder) {
    struct stat st;
    return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
           giveAccess(fd, placedAccess(folder, placeOf(folder), st.st_gid), Access::Carried,
                      nullptr);
}

// Opens `out` (a new temporary file for `target`) for writing, with the
// access it is to have before anything is written into it: the access of
// the file there, or for a copy (of the file open as `source`) the one
// `access` gives it; a private file gets `privateMode` alone (its maker's,
// and its group's where the mode says so). A file that settles nothing (a
// new file written where nothing is, or one Placed) takes the access of
// its folder (see Place). While the access is being settled the file is
// empty and its maker's alone. A copy that carries its original's access
// and cannot be made as private is not made, nor one to be written over a
// file of another owner that the user may not read and write (`refusal`
// says why in either case); a file kept in place is checked again at its
// rename. With `within`, a copy is no wider than the file open as `within`
// either (narrowWithin).
bool openTemporary(QFile& out, const QString& target, Access access, int source = -1,
                   FileError* refusal = nullptr, mode_t privateMode = 0, bool putBack = false,
                   int within = -1) {
    const bool ownerOnly = privateMode != 0;
    struct stat old;
    struct stat original;
    const bool replacing = replacedFile(target, &old);
    struct stat there;
    if (replacing && access == Access::Kept && writtenInPlace(target, &there) &&
        !mayUse(target, Use::ReadWrite)) {
        if (refusal) *refusal = notPermitted(target, there);
        errno = EACCES;
        return false;
    }
    const bool keptThere = replacing && access == Access::Kept;
    const bool copying = access != Access::Placed && source >= 0 && ::fstat(source, &original) == 0;
    // The folder is asked only where the file does not take the access of
    // the file there.
    const QString folder = QFileInfo(target).absolutePath();
    const Place place = ownerOnly || keptThere ? Place{} : placeOf(folder);
    std::optional<Wanted> wanted;
    if (keptThere && !ownerOnly) {
        wanted = keptAccess(target, old);
    } else if (copying && !ownerOnly) {
        // A copy put back replaces the plain file under the name, never one
        // a link there leads to.
        struct stat plain;
        if (putBack && ::lstat(encoded(target).constData(), &plain) == 0 &&
            S_ISREG(plain.st_mode)) {
            wanted = withinAccess(target, plain, source, original);
        } else {
            wanted = carriedAccess(access == Access::Kept ? Access::Carried : access, source,
                                   original, replacing && !putBack ? &old : nullptr, place);
        }
    }
    // A private file, or a new one of its folder: settled once the file is
    // there, its group being the one the folder gave it.
    const bool settledWhenMade = !wanted;
    const int fd =
        ::open(encoded(out.fileName()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (settledWhenMade) {
        // Whatever the umask or a default list of the folder would give it.
        // Like any new file, it may be as open as a file system without
        // permissions makes it.
        struct stat made;
        const gid_t group = ::fstat(fd, &made) == 0 ? made.st_gid : gid_t(-1);
        wanted = ownerOnly ? Wanted{uid_t(-1), group, List(::acl_from_mode(privateMode))}
                           : placedAccess(folder, place, group);
        access = Access::Carried;
    }
    if (wanted && within >= 0 && !ownerOnly) narrowWithin(*wanted, within);
    if (wanted && !giveAccess(fd, std::move(*wanted), access, replacing ? &old : nullptr) &&
        !(replacing && access == Access::Kept)) {
        ::close(fd);
        dropTemporary(out.fileName());
        if (refusal) {
            *refusal = {kErrPermissionDenied,
                        QStringLiteral("アクセス権を元のファイルと同じにできないため、"
                                       "ファイル「%1」を書き込めません。")
                            .arg(QFileInfo(target).fileName())};
        }
        errno = EPERM;
        return false;
    }
    if (out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return true;
    const int err = errno;
    ::close(fd);
    dropTemporary(out.fileName());
    errno = err;
    return false;
}

// Gives the new file open as `made`, as it is renamed over `target`, the
// access of the file there now (Access::Kept), open as `there` where it is
// a plain file under the name (-1: the one a link leads to): it may have
// changed since the new one was made. False when the file would be open to
// more than the one it replaces; nothing to do when no plain file is there.
bool keepAccess(int made, const QString& target, int there) {
    struct stat old;
    if (there >= 0 ? ::fstat(there, &old) != 0 : !replacedFile(target, &old)) return true;
    Wanted wanted = keptAccess(target, old);
    if (there >= 0) wanted.list = listOf(there, QString(), old);
    return giveAccess(made, std::move(wanted), Access::Kept, &old);
}

}  // namespace

QString personName(unsigned uid) {
    struct passwd pw;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid_t(uid), &pw, buffer.data(), buffer.size(), &found) == 0 && found)
        return QStringLiteral("%1 さん").arg(QString::fromLocal8Bit(pw.pw_name));
    return QStringLiteral("ユーザー番号 %1 の利用者").arg(uid);
}

QString groupName(unsigned gid) {
    struct group gr;
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getgrgid_r(gid_t(gid), &gr, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(gr.gr_name);
    return QStringLiteral("グループ番号 %1").arg(gid);
}

bool mayUse(const QString& path, Use use) {
    const int how = use == Use::Read ? R_OK : use == Use::Write ? W_OK : R_OK | W_OK;
    return ::faccessat(AT_FDCWD, encoded(path).constData(), how, AT_EACCESS) == 0;
}

bool mayUseAs(unsigned uid, const QString& path, Use use) {
    struct stat st;
    if (::lstat(encoded(path).constData(), &st) != 0) return false;
    mode_t want = use == Use::Read ? 4 : use == Use::Write ? 2 : 6;
    if (S_ISDIR(st.st_mode) && (want & 2)) want |= 1;
    return mayDo(uid_t(uid), st, listOf(-1, path, st), want);
}

bool mayWriteOver(const QString& path) {
    struct stat st;
    return !writtenInPlace(path, &st) || mayUse(path, Use::ReadWrite);
}

bool mayWriteOverOpen(int fd) {
    struct stat st;
    const uid_t me = ::geteuid();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || me == 0 || st.st_uid == me) return true;
    return ::faccessat(AT_FDCWD, procPath(fd).constData(), R_OK | W_OK, AT_EACCESS) == 0;
}

QString ownerOf(const QString& path) {
    struct stat st;
    return ::stat(encoded(path).constData(), &st) == 0 ? personName(st.st_uid) : QString();
}

QString ownerOfOpen(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? personName(st.st_uid) : QString();
}

FileError notPermittedError(const QString& path) {
    struct stat st;
    if (::stat(encoded(path).constData(), &st) != 0) st.st_uid = ::geteuid();
    return notPermitted(path, st);
}

bool syncToDisk(const QString& path) {
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString notPlainFile(const QString& path, bool* missing) {
    const QByteArray name = encoded(path);
    struct stat st;
    const bool there = ::stat(name.constData(), &st) == 0;
    if (missing) *missing = !there;
    if (!there) return QString();
    if (S_ISREG(st.st_mode)) {
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return QString();
        const bool found = ::fstat(fd, &st) == 0;
        ::close(fd);
        if (!found || S_ISREG(st.st_mode)) return QString();
    }
    return kindOf(st.st_mode);
}

QString databaseJournalPath(const QString& path) { return path + QStringLiteral("-journal"); }

bool rollsBack(int fd) {
    static constexpr unsigned char kOpening[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char head[sizeof kOpening];
    return ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head) &&
           std::memcmp(head, kOpening, sizeof head) == 0;
}

bool rights::dropDatabaseJournal(const QString& target, FileError* error) {
    const QString journal = databaseJournalPath(target);
    const QByteArray name = encoded(journal);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0) return true;
    // An empty folder goes; one with something in it is refused by the
    // database as it is.
    if (S_ISDIR(st.st_mode)) {
        ::rmdir(name.constData());
        return true;
    }
    if (S_ISREG(st.st_mode)) {
        const Descriptor j(
            ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (j.fd >= 0 && !rollsBack(j.fd)) return true;
    }
    if (::unlink(name.constData()) == 0 || errno == ENOENT) return true;
    int number = 0;
    const QString cause = causeOf(errno, Step::Replace, &number);
    if (error) {
        *error = {number,
                  cause + QStringLiteral("、ファイル「%1」のそばの「%2」を削除できない"
                                         "ため、「%1」を置き換えられません。")
                              .arg(QFileInfo(target).fileName(), QFileInfo(journal).fileName())};
    }
    return false;
}

void setFileStepHook(std::function<void()> hook) { stepHook() = std::move(hook); }

void fileStep() {
    if (stepHook()) stepHook()();
}

QString temporaryPathBeside(const QString& target) {
    const QFileInfo info(target);
    const QString own = ownFolderBeside(info.absolutePath());
    return (own.isEmpty() ? info.absolutePath() : own) + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128).left(12) +
           QStringLiteral(".tmp");
}

bool openTemporaryFile(QFile& out, const QString& target) {
    return openTemporary(out, target, Access::Kept);
}

QString temporaryTargetName(const QString& fileName) {
    static const QRegularExpression shape(QStringLiteral("^\\.(.+)\\.[0-9a-f]{12}\\.tmp$"));
    const QRegularExpressionMatch m = shape.match(fileName);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool removeFile(const QString& path, QString* error) {
    struct stat st;
    if (::lstat(encoded(path).constData(), &st) != 0) return true;
    fileStep();
    // What this run put under the name is what goes, never a file a member
    // renamed over it since; a name it did not make goes as it is now.
    struct stat made = st;
    const QString key = placedKey(path);
    {
        const std::lock_guard<std::mutex> lock(placedGuard());
        const auto it = placedFiles().find(key);
        if (it != placedFiles().end()) {
            made.st_dev = it->second.first;
            made.st_ino = it->second.second;
        }
    }
    const Removal removed = !sameEntry(st, made)   ? Removal::Kept
                            : S_ISDIR(st.st_mode) ? Removal::Failed
                                                  : removeMade(path, made);
    if (removed != Removal::Gone) {
        if (error) {
            struct stat found;
            *error = removed == Removal::Kept && lookAt(path, &found)
                         ? QStringLiteral("ファイル「%1」は、%2に置き換えられていたため、削除せずに"
                                          "そのまま残してあります。")
                               .arg(shownName(QFileInfo(path).fileName()), whatIs(found))
                         : QStringLiteral("ファイル「%1」を削除できませんでした。")
                               .arg(QFileInfo(path).fileName());
        }
        return false;
    }
    {
        const std::lock_guard<std::mutex> lock(placedGuard());
        placedFiles().erase(key);
    }
    fileStep();
    return true;
}

namespace {
SeenFile seenAs(const struct stat& st) {
    SeenFile seen;
    seen.there = true;
    seen.device = quint64(st.st_dev);
    seen.number = quint64(st.st_ino);
    seen.owner = st.st_uid;
    seen.group = st.st_gid;
    seen.mode = st.st_mode & 07777;
    seen.size = qint64(st.st_size);
    seen.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return seen;
}
}  // namespace

SeenFile seenOpen(int fd) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return seenAs(st);
}

SeenFile seenAt(const QString& path) {
    struct stat st;
    if (::lstat(encoded(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const Descriptor file(
        ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // One this user may not open is still seen by its name.
    return file.fd >= 0 ? seenOpen(file.fd) : seenAs(st);
}

bool showsOpenFile(const QString& path, int fd, QString* found) {
    struct stat open;
    struct stat there;
    if (found) found->clear();
    if (!lookAt(path, &there)) return false;
    if (::fstat(fd, &open) == 0 && sameEntry(there, open)) return true;
    if (found) *found = whatIs(there);
    return false;
}

QString whatIsAt(const QString& path) {
    struct stat there;
    return lookAt(path, &there) ? whatIs(there) : QString();
}

bool sameFile(const SeenFile& a, const SeenFile& b) {
    return a.there && b.there && a.device == b.device && a.number == b.number;
}

bool stillTheFile(const SeenFile& seen, const SeenFile& now) {
    if (!seen.there || !now.there) return seen.there == now.there;
    return sameFile(seen, now) && seen.owner == now.owner && seen.group == now.group &&
           seen.mode == now.mode;
}

bool untouchedFile(const SeenFile& seen, const SeenFile& now) {
    return stillTheFile(seen, now) && seen.size == now.size && seen.changed == now.changed;
}

FileError notTheFileSeen(const QString& path) {
    return {kErrFileAccess,
            QStringLiteral("ファイル「%1」が、確認した後に別のファイルに置き換えられたか、"
                           "削除されたか、アクセス権が変えられたため、何もしていません。")
                .arg(shownName(QFileInfo(path).fileName()))};
}

QString shownName(const QString& name) {
    QString shown = name;
    for (QChar& c : shown) {
        switch (c.category()) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
            case QChar::Other_Surrogate:
            case QChar::Other_NotAssigned:
                c = QLatin1Char('?');
                break;
            default:
                break;
        }
    }
    return shown;
}

bool renameOver(const QString& temporary, const QString& target, Access access, FileError* error,
                const SeenFile* onto, int* placed) {
    fileStep();
    // Only onto the file a box or a choice described: looked at again as it
    // is locked below, and right before the rename.
    if (onto && !stillTheFile(*onto, seenAt(target))) {
        dropTemporary(temporary);
        if (error) *error = notTheFileSeen(target);
        return false;
    }
    // The file made, held open from here on: its access is settled, its
    // bytes are written in place and it is judged after the rename through
    // this descriptor, never by its name again.
    const QFileInfo from(temporary);
    const QFileInfo to(target);
    const bool inOwn = folderHolding(from.absolutePath()) != from.absolutePath();
    Descriptor made(
        ::open(encoded(temporary).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (made.fd < 0 && errno == EACCES)
        made.fd = ::open(encoded(temporary).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat ms {};
    if (made.fd < 0 || ::fstat(made.fd, &ms) != 0) {
        const int err = errno;
        if (err != ELOOP) {
            setError(error, err, target, Step::Replace);
            return false;
        }
        lookAt(temporary, &ms);
    }
    // A temporary file of ours in a folder others may write (where no own
    // folder could be made) may have been replaced by a member: what is
    // there is hers, and is left as it is.
    if (!S_ISREG(ms.st_mode) ||
        (!inOwn && !temporaryTargetName(from.fileName()).isEmpty() && ::geteuid() != 0 &&
         (ms.st_uid != ::geteuid() || ms.st_nlink != 1))) {
        if (error) *error = swappedError(temporary, ms);
        return false;
    }
    // A file brought from elsewhere (a staging folder, whose files are its
    // maker's alone) where nothing is to be kept is a new file of its
    // place: its own access never passes to the place. A temporary file
    // made beside the target got its access when it was made.
    struct stat kept;
    if (access == Access::Kept && !replacedFile(target, &kept) &&
        !((from.absolutePath() == to.absolutePath() ||
           inOwnFolderOf(temporary, to.absolutePath())) &&
          temporaryTargetName(from.fileName()) == to.fileName())) {
        if (!giveFolderAccess(made.fd, to.absolutePath())) {
            dropTemporary(temporary);
            if (error) {
                *error = {kErrPermissionDenied,
                          QStringLiteral("アクセス権をフォルダに合わせられないため、"
                                         "ファイル「%1」を書き込めません。")
                              .arg(to.fileName())};
            }
            return false;
        }
    }
    // A file written over in place takes the place of the file there as far
    // as anyone can tell: whoever could read and write the old file (and
    // nobody else) reads and writes the new one, and its owner stays its
    // owner. A copy that carries its original's access, and a program
    // staged and checked (given the mode it runs with), keep their own.
    struct stat there;
    if (access == Access::Kept && writtenInPlace(target, &there))
        return writeInPlace(made.fd, temporary, target, error, onto, placed);
    // A file being written in place by another is not replaced under her:
    // her write would go on into a file no longer there, and she would be
    // told it was saved. The lock is held until the new file is in place.
    // What is under the name as it is looked at here is what the new file
    // replaces, and nothing else.
    struct stat replaced;
    const bool present = ::lstat(encoded(target).constData(), &replaced) == 0;
    const Descriptor old(
        present && S_ISREG(replaced.st_mode)
            ? ::open(encoded(target).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
            : -1);
    if (old.fd >= 0 && (::fstat(old.fd, &replaced) != 0 || !lockFile(old.fd))) {
        dropTemporary(temporary);
        if (error) *error = beingWritten(target);
        return false;
    }
    if (onto && (onto->there ? !stillTheFile(*onto, seenOpen(old.fd)) : present)) {
        dropTemporary(temporary);
        if (error) *error = notTheFileSeen(target);
        return false;
    }
    if (access == Access::Kept && !keepAccess(made.fd, target, old.fd)) {
        dropTemporary(temporary);
        if (error) {
            *error = {kErrPermissionDenied,
                      QStringLiteral("アクセス権を元のファイルと同じにできないため、"
                                     "ファイル「%1」を置き換えられません。")
                          .arg(QFileInfo(target).fileName())};
        }
        return false;
    }
    if (!dropDatabaseJournal(target, error)) {
        dropTemporary(temporary);
        return false;
    }
    // The file is judged and locked: the last moment before it is replaced.
    fileStep();
    const QByteArray fromName = encoded(temporary);
    const QByteArray toName = encoded(target);
    const auto failed = [&](int err) {
        dropTemporary(temporary);
        setError(error, err, target, Step::Replace);
        return false;
    };
    if (!present) {
        // Where nothing was, nothing made meanwhile is replaced.
        if (renameNew(fromName, toName) != 0) {
            const int err = errno;
            struct stat found;
            if (err != EEXIST || !lookAt(target, &found)) return failed(err);
            dropTemporary(temporary);
            if (error) *error = swappedError(target, found);
            return false;
        }
    } else if (S_ISDIR(replaced.st_mode)) {
        // No file replaces a folder: refused as the rename refuses it.
        if (std::rename(fromName.constData(), toName.constData()) != 0) return failed(errno);
    } else if (exchange(fromName, toName) == 0) {
        // The file replaced is now where the new one was: it goes only where
        // it is the one looked at above; anything a member put under the
        // name meanwhile goes back there and stays hers.
        struct stat out;
        const bool seen = lookAt(temporary, &out);
        if (!seen || !sameEntry(out, replaced)) {
            struct stat back;
            if (exchange(fromName, toName) == 0 && lookAt(temporary, &back) && sameEntry(back, ms))
                dropTemporary(temporary);
            else
                putBack(temporary, target);
            syncToDisk(to.absolutePath());
            if (error) {
                if (seen)
                    *error = swappedError(target, out);
                else
                    *error = notTheFileSeen(target);
            }
            return false;
        }
        if (::unlink(fromName.constData()) != 0) return failed(errno);
    } else if (!noExchange(errno) ||
               std::rename(fromName.constData(), toName.constData()) != 0) {
        // Refused because another thing was put under the name (a member's
        // folder she alone may move): said so.
        const int err = errno;
        struct stat found;
        if (!lookAt(target, &found) || sameEntry(found, replaced)) return failed(err);
        dropTemporary(temporary);
        if (error) *error = swappedError(target, found);
        return false;
    }
    notePlaced(target, ms);
    // Opened again through the descriptor it was made as, not its name.
    if (placed) *placed = ::open(procPath(made.fd).constData(), O_RDONLY | O_CLOEXEC);
    // The new contents are in place either way; a folder that cannot be
    // flushed (some network shares) only loses the durability guarantee.
    syncToDisk(to.absolutePath());
    tidyOwnFolderOf(temporary);
    fileStep();
    return true;
}

QString linkedFile(const QString& path, FileError* error) {
    // The chain is followed link by link, not in one call, so that a box
    // can name the link that leads nowhere. Forty is the system's own
    // limit of links in a path.
    constexpr int kMaxLinks = 40;
    QString current = QFileInfo(path).absoluteFilePath();
    struct stat st;
    for (int links = 0;; ++links) {
        if (::lstat(encoded(current).constData(), &st) != 0) {
            const int err = errno;
            // A name that is no link is the file meant, there or not.
            if (links == 0) return path;
            if (error && (err == ENOENT || err == ENOTDIR)) {
                *error = {kErrPathNotFound,
                          QStringLiteral("リンク先「%1」が見つからないため、"
                                         "ファイル「%2」を書き込めません。")
                              .arg(QDir::toNativeSeparators(current), QFileInfo(path).fileName())};
            } else {
                setError(error, err, path, Step::Write);
            }
            return QString();
        }
        if (!S_ISLNK(st.st_mode)) {
            if (S_ISREG(st.st_mode)) break;
            // A device, a pipe or a folder is no file to write a document
            // into: the rename would put a file in its place (a device
            // node gone), a write would feed it or wait for a reader.
            if (error) {
                const QString what =
                    QStringLiteral("「%1」はファイルではなく%2のため、")
                        .arg(QDir::toNativeSeparators(current), kindOf(st.st_mode));
                *error = {kErrFileAccess,
                          links == 0 ? what + QStringLiteral("書き込めません。")
                                     : QStringLiteral("リンク先") + what +
                                           QStringLiteral("ファイル「%1」を書き込めません。")
                                               .arg(QFileInfo(path).fileName())};
            }
            return QString();
        }
        if (links == kMaxLinks) {
            if (error) {
                *error = {
                    kErrFileAccess,
                    QStringLiteral("リンクが循環しているため、ファイル「%1」を書き込めません。")
                        .arg(QFileInfo(path).fileName())};
            }
            return QString();
        }
        QByteArray to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(encoded(current).constData(), to.data(), to.size());
        if (n < 0 || n >= to.size()) {
            setError(error, n < 0 ? errno : ENAMETOOLONG, path, Step::Write);
            return QString();
        }
        to.truncate(n);
        const QString next = QFile::decodeName(to);
        // A relative link is read from the folder that holds it.
        current = QDir::isAbsolutePath(next)
                      ? next
                      : QFileInfo(current).absolutePath() + QLatin1Char('/') + next;
    }
    if (current == QFileInfo(path).absoluteFilePath()) return path;
    // The folders on the way may be links too: the name shown and written
    // is the file's own.
    const QString canonical = QFileInfo(current).canonicalFilePath();
    return canonical.isEmpty() ? current : canonical;
}

bool takeFolderAccess(int fd, const QString& folder) { return giveFolderAccess(fd, folder); }

bool makeFolder(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(heldPath(absolute)).isDir()) return true;
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent == absolute || !makeFolder(parent)) return false;
    const Place place = placeOf(parent);
    // Made in a folder of this user's own beside it and settled there, on
    // the folder made, before it takes its name: in an office's folder any
    // member may rename what is under a name and put a folder of hers (or
    // a link) in its place, and a change made by the name would be made to
    // hers.
    const QString staged = temporaryPathBeside(absolute);
    const QByteArray stagedName = encoded(staged);
    if (::mkdir(stagedName.constData(), 0700) != 0) {
        const int err = errno;
        tidyOwnFolderOf(staged);
        return err == EEXIST && QFileInfo(heldPath(absolute)).isDir();
    }
    bool made = false;
    {
        const Descriptor folder(
            ::open(stagedName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        made = folder.fd >= 0 && ::fstat(folder.fd, &st) == 0 && S_ISDIR(st.st_mode);
        // Where no own folder could be made, the one made beside is
        // settled only where it is still this user's (a disk that keeps no
        // owners shows its own for every folder: nothing to settle there).
        if (made && (inOwnFolderOf(staged, parent) || st.st_uid == ::geteuid())) {
            // Whatever the umask took: an office's folder passes on its group
            // and what it gives it, new files made in it taking the group.
            const bool shared = place.office && (st.st_gid == place.group ||
                                                 ::fchown(folder.fd, uid_t(-1), place.group) == 0);
            (void)::fchmod(folder.fd, shared ? 02770 : 0700);
        }
    }
    // Where nothing has taken the name meanwhile.
    const int placed = made ? renameNew(stagedName, encoded(absolute)) == 0 ? 0 : errno : ENOENT;
    if (placed != 0) ::rmdir(stagedName.constData());
    tidyOwnFolderOf(staged);
    if (placed != 0) return placed == EEXIST && QFileInfo(heldPath(absolute)).isDir();
    syncToDisk(parent);
    return true;
}

bool isWritable(const QString& path) {
    return ::access(encoded(path).constData(), W_OK) == 0 &&
           (QFileInfo(heldPath(path)).permissions() & QFileDevice::WriteOwner);
}

namespace {
bool writeAtomically(const QString& target, const QByteArray& bytes, mode_t privateMode,
                     Access access, FileError* error) {
    const QString tmp = temporaryPathBeside(target);
    QFile out(tmp);
    errno = 0;
    FileError refusal;
    bool ok = openTemporary(out, target, access, -1, &refusal, privateMode);
    if (!ok && refusal.number != 0) {
        if (error) *error = refusal;
        return false;
    }
    fileStep();
    ok = ok && out.write(bytes) == bytes.size() && out.flush();
    fileStep();
    ok = ok && ::fsync(out.handle()) == 0;
    const int err = errno;
    out.close();
    if (!ok) {
        dropTemporary(tmp);
        setError(error, err, target, Step::Write);
        return false;
    }
    // A private file keeps the access it was made with.
    return renameOver(tmp, target, privateMode != 0 ? Access::Carried : access, error);
}

// copyToTemporaryBeside, the copy's access taken from `model` where one is
// named (and can be read), else from `source`.
QString copyBeside(const QString& source, const QString& target, Access access,
                   const QString& model, FileError* error);
// The part of a file a copy takes: `length` bytes from `from` on (-1: to
// its end).
struct Span {
    qint64 from = 0;
    qint64 length = -1;
};
// The file whose access a copy takes in place of its source's: none,
// or open as `fd`; -1 where one was named and cannot be read.
using Model = std::optional<int>;
// The same for the file open as `fd` (named `source`), which it closes;
// with `putBack`, the access withinAccess gives a copy put back; of its
// `span` alone. With `ownWithoutModel`, a `model` named that cannot be read
// leaves the copy this user's alone, never as open as its source. With
// `within`, no wider than the file open as `within` either.
QString copyOpenBeside(int fd, const QString& source, const QString& target, Access access,
                       Model model, FileError* error, bool putBack = false, Span span = {},
                       bool ownWithoutModel = false, int within = -1);
}  // namespace

bool writeFileAtomically(const QString& target, const QByteArray& bytes, FileError* error,
                         Access access) {
    return writeAtomically(target, bytes, 0, access, error);
}

bool writePrivateFileAtomically(const QString& target, const QByteArray& bytes, QString* error,
                                Readers readers) {
    const mode_t mode = S_IRUSR | S_IWUSR | (readers == Readers::OwnerAndGroup ? S_IRGRP : 0);
    return withText(
        error, [&](FileError* e) { return writeAtomically(target, bytes, mode, Access::Kept, e); });
}

bool copyFileAtomically(const QString& source, const QString& target, Access access,
                        FileError* error) {
    const QString tmp = copyToTemporaryBeside(source, target, access, error);
    return !tmp.isEmpty() && renameOver(tmp, target, access, error);
}

bool copyWithAccessOf(const QString& source, const QString& target, const QString& model,
                      FileError* error, int from) {
    QString tmp;
    if (from < 0) {
        tmp = copyBeside(source, target, Access::Carried, model, error);
    } else {
        const Descriptor like(
            ::open(encoded(model).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        tmp = copyOpenBeside(::fcntl(from, F_DUPFD_CLOEXEC, 0), source, target, Access::Carried,
                             Model(like.fd), error);
    }
    return !tmp.isEmpty() && renameOver(tmp, target, Access::Carried, error);
}

QString copyToTemporaryBeside(const QString& source, const QString& target, Access access,
                              FileError* error) {
    return copyBeside(source, target, access, QString(), error);
}

bool copyOpenFileAtomically(int fd, const QString& source, const QString& target, Access access,
                            FileError* error, const SeenFile* onto, int* placed) {
    if (onto && !stillTheFile(*onto, seenAt(target))) {
        if (error) *error = notTheFileSeen(target);
        return false;
    }
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        setError(error, errno, source, Step::Read);
        return false;
    }
    const QString tmp = copyOpenBeside(own, source, target, access, std::nullopt, error);
    return !tmp.isEmpty() && renameOver(tmp, target, access, error, onto, placed);
}

namespace {
// Puts the finished temporary file `tmp` in place as `target`: never over a
// file there (one made meanwhile is someone's) unless `replace`.
bool placeKept(const QString& tmp, const QString& target, bool replace, FileError* error) {
    // A journal under the new file's journal name belongs to no file.
    if (!dropDatabaseJournal(target, error)) {
        dropTemporary(tmp);
        return false;
    }
    const QByteArray from = encoded(tmp);
    const QByteArray to = encoded(target);
    // Made in this user's own folder, where no one else reaches it: what
    // is looked at here is what takes the name.
    struct stat made;
    if (::lstat(from.constData(), &made) != 0 ||
        (replace ? std::rename(from.constData(), to.constData()) : renameNew(from, to)) != 0) {
        const int err = errno;
        dropTemporary(tmp);
        setError(error, err, target, Step::Replace);
        return false;
    }
    notePlaced(target, made);
    syncToDisk(QFileInfo(target).absolutePath());
    tidyOwnFolderOf(tmp);
    fileStep();
    return true;
}
}  // namespace

bool keepOpenFileAs(int fd, qint64 from, qint64 length, const QString& source,
                    const QString& target, std::optional<int> model, FileError* error, int within) {
    struct stat there;
    if (::lstat(encoded(target).constData(), &there) == 0) {
        setError(error, EEXIST, target, Step::Write);
        return false;
    }
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        setError(error, errno, source, Step::Read);
        return false;
    }
    const QString tmp =
        copyOpenBeside(own, source, target, model ? Access::Carried : Access::Placed, model, error,
                       false, {from, length}, true, within);
    return !tmp.isEmpty() && placeKept(tmp, target, false, error);
}

bool keepBytesAs(const QByteArray& bytes, const QString& target, int model, bool replace,
                 FileError* error) {
    const QString tmp = temporaryPathBeside(target);
    QFile out(tmp);
    errno = 0;
    FileError refusal;
    // A model that cannot be read leaves it this user's alone.
    if (!openTemporary(out, target, Access::Carried, model, &refusal,
                       model < 0 ? mode_t(0600) : mode_t(0))) {
        if (refusal.number != 0) {
            if (error) *error = refusal;
        } else {
            setError(error, errno, target, Step::Write);
        }
        return false;
    }
    const bool ok = out.write(bytes) == bytes.size() && out.flush() && ::fsync(out.handle()) == 0;
    const int err = errno;
    out.close();
    if (!ok) {
        dropTemporary(tmp);
        setError(error, err, target, Step::Write);
        return false;
    }
    return placeKept(tmp, target, replace, error);
}

bool putBackOpenFile(int fd, const QString& source, const QString& target, FileError* error) {
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        setError(error, errno, source, Step::Read);
        return false;
    }
    const QString tmp =
        copyOpenBeside(own, source, target, Access::Carried, std::nullopt, error, true);
    return !tmp.isEmpty() && renameOver(tmp, target, Access::Carried, error);
}

namespace {
QString copyBeside(const QString& source, const QString& target, Access access,
                   const QString& model, FileError* error) {
    // A file whose write in place was cut short is whole only once its
    // journal is written back.
    if (!settleInterruptedWrite(source, error)) return QString();
    // In an office's folder a link under the name may be a member's, to a
    // file she may not read herself: it is not followed there. Elsewhere a
    // link is the user's own.
    int fd = ::open(encoded(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    const bool link = fd < 0 && errno == ELOOP;
    const bool office = link && placeOf(QFileInfo(source).absolutePath()).office;
    if (link && !office) fd = ::open(encoded(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (office && error) {
            *error = {
                kErrFileAccess,
                QStringLiteral("「%1」はファイルではなくシンボリックリンクのため、読み込めません。")
                    .arg(QDir::toNativeSeparators(source))};
        } else {
            setError(error, errno, source, Step::Read);
        }
        return QString();
    }
    const Descriptor like(model.isEmpty() ? -1
                                          : ::open(encoded(model).constData(),
                                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return copyOpenBeside(fd, source, target, access, model.isEmpty() ? Model() : Model(like.fd),
                          error);
}

QString copyOpenBeside(int fd, const QString& source, const QString& target, Access access,
                       Model model, FileError* error, bool putBack, Span span, bool ownWithoutModel,
                       int within) {
    // Only a plain file is copied: a pipe in its place would hold the copy
    // until someone wrote into it, a device be read without end.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::lseek(fd, off_t(span.from), SEEK_SET) != off_t(span.from)) {
        const int err = errno;
        const bool plain = S_ISREG(st.st_mode);
        ::close(fd);
        if (plain) {
            setError(error, err, source, Step::Read);
        } else if (error) {
            *error = {kErrFileAccess,
                      QStringLiteral("「%1」はファイルではなく%2のため、読み込めません。")
                          .arg(QDir::toNativeSeparators(source), kindOf(st.st_mode))};
        }
        return QString();
    }
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(error, EIO, source, Step::Read);
        return QString();
    }
    const QString tmp = temporaryPathBeside(target);
    QFile out(tmp);
    errno = 0;
    FileError refusal;
    struct stat modelled;
    const bool likeModel =
        model && *model >= 0 && ::fstat(*model, &modelled) == 0 && S_ISREG(modelled.st_mode);
    const bool own = ownWithoutModel && model && !likeModel;
    if (!openTemporary(out, target, access,
                       likeModel ? *model
                       : own     ? -1
                                 : in.handle(),
                       &refusal, own ? mode_t(0600) : mode_t(0), putBack, within)) {
        if (refusal.number != 0) {
            if (error) *error = refusal;
        } else {
            setError(error, errno, target, Step::Write);
        }
        return QString();
    }
    fileStep();
    bool ok = true;
    bool readFailed = false;
    errno = 0;
    for (qint64 left = span.length; ok && left != 0 && !(left < 0 && in.atEnd());) {
        // Pieces small enough that a test can stop the process mid-copy.
        const QByteArray chunk = in.read(left < 0 ? 1 << 16 : std::min<qint64>(1 << 16, left));
        // (A span the file does not hold whole: it ended early.)
        ok = !chunk.isEmpty() || (left < 0 && in.atEnd());
        readFailed = !ok;
        if (readFailed && in.error() == QFileDevice::NoError) errno = EIO;
        if (ok && out.write(chunk) != chunk.size()) ok = false;
        if (left > 0) left -= chunk.size();
        fileStep();
    }
    readFailed = readFailed || in.error() != QFileDevice::NoError;
    ok = ok && !readFailed && out.flush() && ::fsync(out.handle()) == 0;
    const int err = errno;
    out.close();
    fileStep();
    if (!ok) {
        dropTemporary(tmp);
        if (readFailed) {
            setError(error, err, source, Step::Read);
        } else {
            setError(error, err, target, Step::Write);
        }
        return QString();
    }
    return tmp;
}
}  // namespace

bool copyFileAtomically(const QString& source, const QString& target, Access access,
                        QString* error) {
    return withText(error,
                    [&](FileError* e) { return copyFileAtomically(source, target, access, e); });
}

bool renameOver(const QString& temporary, const QString& target, Access access, QString* error) {
    return withText(error, [&](FileError* e) { return renameOver(temporary, target, access, e); });
}

QString copyToTemporaryBeside(const QString& source, const QString& target, Access access,
                              QString* error) {
    return withText(error,
                    [&](FileError* e) { return copyToTemporaryBeside(source, target, access, e); });
}

bool writeFileAtomically(const QString& target, const QByteArray& bytes, QString* error,
                         Access access) {
    return withText(error,
                    [&](FileError* e) { return writeFileAtomically(target, bytes, e, access); });
}

}  // namespace db

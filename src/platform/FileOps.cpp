#include "platform/FileOps.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/file.h>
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
#include <optional>
#include <utility>
#include <vector>

namespace db {

namespace {
std::function<void()>& stepHook() {
    static std::function<void()> hook;
    return hook;
}

enum class Step { Read, Write, Replace };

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

// The failure of `step` on `path` from the system's error number `err`
// (taken right after the failing call; 0 when none was given).
void setError(FileError* error, int err, const QString& path, Step step) {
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

}  // namespace

QString writeFailureCause(int err) { return causeOf(err, Step::Write, nullptr); }

namespace {

// A step for a caller that takes the failure as text only.
template <class F>
auto withText(QString* error, F step) {
    FileError e;
    auto result = step(&e);
    if (error && !e.text.isEmpty()) *error = e.text;
    return result;
}

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// What a name that is not a file is, as a user would call it.
QString kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("フォルダ");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("装置");
    if (S_ISFIFO(mode)) return QStringLiteral("パイプ");
    if (S_ISSOCK(mode)) return QStringLiteral("ソケット");
    return QStringLiteral("特殊なファイル");
}

// The file that a replace of `target` puts a new one in place of: the file
// under that name, or the one its link leads to. False when there is no
// such plain file (nothing there, a link to nothing, a folder).
bool replacedFile(const QString& target, struct stat* st) {
    return ::stat(encoded(target).constData(), st) == 0 && S_ISREG(st->st_mode);
}

// An access list, freed with its holder.
class List {
  public:
    List() = default;
    explicit List(acl_t acl) : acl_(acl) {}
    List(List&& o) noexcept : acl_(std::exchange(o.acl_, nullptr)) {}
    List& operator=(List&& o) noexcept {
        std::swap(acl_, o.acl_);
        return *this;
    }
    ~List() {
        if (acl_) ::acl_free(acl_);
    }
    acl_t get() const { return acl_; }
    acl_t release() { return std::exchange(acl_, nullptr); }

  private:
    acl_t acl_ = nullptr;
};

constexpr mode_t kAll = S_IRWXU | S_IRWXG | S_IRWXO;

// A descriptor closed with its holder.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int d) : fd(d) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The list of a file (open as `fd`, or else named `path`), whose status
// is `st`. A file system that keeps no lists gives the one its
// permissions stand for.
List listOf(int fd, const QString& path, const struct stat& st) {
    acl_t acl =
        fd >= 0 ? ::acl_get_fd(fd) : ::acl_get_file(encoded(path).constData(), ACL_TYPE_ACCESS);
    return List(acl ? acl : ::acl_from_mode(st.st_mode & kAll));
}

// The entry of `list` tagged `tag` (the owner's, the group's, the mask or
// everyone else's); nullptr when it has none.
acl_entry_t entryOf(const List& list, acl_tag_t tag) {
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list.get(), which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t t;
        if (::acl_get_tag_type(entry, &t) == 0 && t == tag) return entry;
    }
    return nullptr;
}

// The read, write and execute bits of an entry, as in a mode's last digit.
mode_t bitsOf(acl_entry_t entry) {
    acl_permset_t set;
    if (!entry || ::acl_get_permset(entry, &set) != 0) return 0;
    return (::acl_get_perm(set, ACL_READ) == 1 ? 4 : 0) |
           (::acl_get_perm(set, ACL_WRITE) == 1 ? 2 : 0) |
           (::acl_get_perm(set, ACL_EXECUTE) == 1 ? 1 : 0);
}

void setBits(acl_entry_t entry, mode_t bits) {
    acl_permset_t set;
    if (!entry || ::acl_get_permset(entry, &set) != 0) return;
    ::acl_clear_perms(set);
    if (bits & 4) ::acl_add_perm(set, ACL_READ);
    if (bits & 2) ::acl_add_perm(set, ACL_WRITE);
    if (bits & 1) ::acl_add_perm(set, ACL_EXECUTE);
    ::acl_set_permset(entry, set);
}

// What the mask leaves of every entry but the owner's and everyone
// else's: all of it where the list has no mask.
mode_t maskOf(const List& list) {
    const acl_entry_t mask = entryOf(list, ACL_MASK);
    return mask ? bitsOf(mask) : 7;
}

// The permissions of `list` without its named users and groups: what a
// file system that keeps no lists may give the file. The group gets what
// the list lets the group have, never the mask (which makes room for the
// named entries).
mode_t plainMode(const List& list) {
    return bitsOf(entryOf(list, ACL_USER_OBJ)) << 6 |
           (bitsOf(entryOf(list, ACL_GROUP_OBJ)) & maskOf(list)) << 3 |
           bitsOf(entryOf(list, ACL_OTHER));
}

// The groups of the user `uid`: the process's own where it asks about
// itself (an id without an entry in the user database has them too), else
// as the user database gives them.
std::vector<gid_t> groupsOf(uid_t uid) {
    if (uid == ::geteuid()) {
        std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)) + 1);
        const int count = ::getgroups(int(groups.size()) - 1, groups.data());
        groups.resize(size_t(std::max(count, 0)));
        groups.push_back(::getegid());
        return groups;
    }
    struct passwd pw;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    std::vector<gid_t> groups(64);
    int count = int(groups.size());
    if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) return {pw.pw_gid};
    }
    groups.resize(size_t(count));
    return groups;
}

// Whether the user `uid` may do `want` (4 read, 2 write, 6 both) with a
// file of `st` with the access list `list`, as the system decides it: the
// owner by the owner's entry, a named user by that entry, a member of the
// file's or a named group by the groups, everyone else by the last entry.
bool mayDo(uid_t uid, const struct stat& st, const List& list, mode_t want) {
    if (uid == 0) return true;
    const auto grants = [want](mode_t bits) { return (bits & want) == want; };
    if (uid == st.st_uid) return grants(bitsOf(entryOf(list, ACL_USER_OBJ)));
    const mode_t mask = maskOf(list);
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list.get(), which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (::acl_get_tag_type(entry, &tag) != 0 || tag != ACL_USER) continue;
        auto* named = static_cast<uid_t*>(::acl_get_qualifier(entry));
        const bool same = named && *named == uid;
        ::acl_free(named);
        if (same) return grants(bitsOf(entry) & mask);
    }
    const std::vector<gid_t> groups = groupsOf(uid);
    const auto member = [&](gid_t g) {
        return std::find(groups.begin(), groups.end(), g) != groups.end();
    };
    bool matched = false;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list.get(), which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (::acl_get_tag_type(entry, &tag) != 0) continue;
        bool in = false;
        if (tag == ACL_GROUP_OBJ) {
            in = member(st.st_gid);
        } else if (tag == ACL_GROUP) {
            auto* named = static_cast<gid_t*>(::acl_get_qualifier(entry));
            in = named && member(*named);
            ::acl_free(named);
        }
        if (!in) continue;
        if (grants(bitsOf(entry) & mask)) return true;
        matched = true;
    }
    return !matched && grants(bitsOf(entryOf(list, ACL_OTHER)));
}

// The access a folder gives what is made new in it: an office's folder
// (its group may write it, everyone else may not) its group's, any other
// its maker's alone. A default access list of the folder is left to the
// system, within that.
struct Place {
    bool office = false;
    gid_t group = gid_t(-1);
    bool defaultList = false;
    mode_t fileMode() const { return office ? 0660 : 0600; }
};

Place placeOf(const QString& folder) {
    Place place;
    struct stat st;
    if (::stat(encoded(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return place;
    const List list = listOf(-1, folder, st);
    const mode_t group = bitsOf(entryOf(list, ACL_GROUP_OBJ)) & maskOf(list);
    place.office = (group & 2) && !(bitsOf(entryOf(list, ACL_OTHER)) & 2);
    place.group = st.st_gid;
    if (acl_t d = ::acl_get_file(encoded(folder).constData(), ACL_TYPE_DEFAULT)) {
        acl_entry_t entry;
        place.defaultList = ::acl_get_entry(d, ACL_FIRST_ENTRY, &entry) == 1;
        ::acl_free(d);
    }
    return place;
}

// The permissions and list a file made new in `folder` (of `place`) takes,
// or one brought there from elsewhere where nothing was (a file of a
// staging folder): the folder's default list, as the system gives it to a
// file made there, or the place's mode.
List placeList(const QString& folder, const Place& place) {
    const mode_t mode = place.fileMode();
    if (place.defaultList) {
        if (acl_t d = ::acl_get_file(encoded(folder).constData(), ACL_TYPE_DEFAULT)) {
            List list(d);
            const bool masked = entryOf(list, ACL_MASK) != nullptr;
            acl_entry_t entry;
            for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list.get(), which, &entry) == 1;
                 which = ACL_NEXT_ENTRY) {
                acl_tag_t tag;
                if (::acl_get_tag_type(entry, &tag) != 0) continue;
                if (tag == ACL_USER_OBJ) setBits(entry, bitsOf(entry) & (mode >> 6));
                if (tag == ACL_OTHER) setBits(entry, bitsOf(entry) & mode & 7);
                if (tag == (masked ? ACL_MASK : ACL_GROUP_OBJ))
                    setBits(entry, bitsOf(entry) & (mode >> 3) & 7);
            }
            return list;
        }
    }
    return List(::acl_from_mode(mode));
}

// Adds the user `uid` to `list` by name with at least `bits`, the mask
// made room for them; false when the list cannot take the entry.
bool nameUser(List& list, uid_t uid, mode_t bits) {
    // Adding an entry may move the list: it is held here meanwhile.
    acl_t acl = list.release();
    acl_entry_t entry;
    acl_entry_t named = nullptr;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (::acl_get_tag_type(entry, &tag) != 0 || tag != ACL_USER) continue;
        auto* named_uid = static_cast<uid_t*>(::acl_get_qualifier(entry));
        if (named_uid && *named_uid == uid) named = entry;
        ::acl_free(named_uid);
    }
    const bool ok = named || (::acl_create_entry(&acl, &named) == 0 &&
                              ::acl_set_tag_type(named, ACL_USER) == 0 &&
                              ::acl_set_qualifier(named, &uid) == 0);
    if (ok) {
        setBits(named, bitsOf(named) | bits);
        ::acl_calc_mask(&acl);
    }
    list = List(acl);
    return ok;
}

// Keeps the mask of `list` from giving the group or a named entry more
// than it gave them before an entry is added (which recalculates it).
void holdToMask(List& list) {
    const mode_t mask = maskOf(list);
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list.get(), which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (::acl_get_tag_type(entry, &tag) == 0 &&
            (tag == ACL_GROUP_OBJ || tag == ACL_GROUP || tag == ACL_USER))
            setBits(entry, bitsOf(entry) & mask);
    }
}

// The access a file made for a place is to have.
struct Wanted {
    uid_t owner = uid_t(-1);  // -1: whoever makes the file
    gid_t group = gid_t(-1);
    List list;  // permissions and access list
};

// The access of the file there (`old`, under the name `target`), for a
// file that takes its place.
Wanted keptAccess(const QString& target, const struct stat& old) {
    Wanted w;
    if (::geteuid() == 0) w.owner = old.st_uid;
    w.group = old.st_gid;
    w.list = listOf(-1, target, old);
    return w;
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

// A file of another owner that the user may not both read and write: it is
// not hers to write over.
FileError notPermitted(const QString& target, const struct stat& st) {
    return {kErrPermissionDenied,
            QStringLiteral("ファイル「%1」の読み書きが許可されていないため、書き込めません。"
                           "読み書きの許可は、ファイルの所有者の%2か管理者に依頼して下さい。")
                .arg(QFileInfo(target).fileName(), personName(st.st_uid))};
}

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

// Gives the open file `fd` the access `wanted`: the owner and group as far
// as the process may give them (a group that cannot be given gets no more
// than everyone else), then the permissions and list. A file system that
// keeps no list gets the permissions without the named entries. False
// when the file would be open to more than wanted; where it replaces
// `old` with a copy of its own (not Kept), a file system that keeps no
// permissions (a FAT stick) passes when it gives the file no more than
// the file replaced, and with nothing replaced there is nothing to narrow.
bool giveAccess(int fd, Wanted wanted, Access access, const struct stat* old) {
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    if ((wanted.owner != uid_t(-1) && now.st_uid != wanted.owner) || now.st_gid != wanted.group) {
        // Failing here only leaves the file with the process's own owner or
        // group (or a setgid folder's); the group is narrowed below.
        if (::fchown(fd, wanted.owner, wanted.group) != 0 && wanted.owner != uid_t(-1))
            (void)::fchown(fd, uid_t(-1), wanted.group);
        if (::fstat(fd, &now) != 0) return false;
    }
    if (now.st_gid != wanted.group) {
        const acl_entry_t group = entryOf(wanted.list, ACL_GROUP_OBJ);
        setBits(group, bitsOf(group) & bitsOf(entryOf(wanted.list, ACL_OTHER)));
    }
    if (::acl_set_fd(fd, wanted.list.get()) == 0) return true;
    const mode_t plain = plainMode(wanted.list);
    if ((now.st_mode & 07777) != plain) {
        // A file system that keeps no permissions refuses the change.
        (void)::fchmod(fd, plain);
        if (::fstat(fd, &now) != 0) return false;
    }
    const mode_t given = now.st_mode & kAll;
    if ((given & ~plain) == 0) return true;
    if (access != Access::Kept && (!old || (given & ~old->st_mode) == 0)) return true;
    errno = EPERM;
    return false;
}

// The access of a file made new in `folder` (of `place`), whose group the
// system gave as `made`: an office's folder's group where it is one's.
Wanted placedAccess(const QString& folder, const Place& place, gid_t made) {
    return {uid_t(-1), place.office ? place.group : made, placeList(folder, place)};
}

// Gives the file `path` the access a file made new in `folder` takes.
bool giveFolderAccess(const QString& path, const QString& folder) {
    const Descriptor file(
        ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    return file.fd >= 0 && ::fstat(file.fd, &st) == 0 && S_ISREG(st.st_mode) &&
           giveAccess(file.fd, placedAccess(folder, placeOf(folder), st.st_gid), Access::Carried,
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
// rename.
bool openTemporary(QFile& out, const QString& target, Access access, int source = -1,
                   FileError* refusal = nullptr, mode_t privateMode = 0) {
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
        wanted = carriedAccess(access == Access::Kept ? Access::Carried : access, source, original,
                               replacing ? &old : nullptr, place);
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
    if (wanted && !giveAccess(fd, std::move(*wanted), access, replacing ? &old : nullptr) &&
        !(replacing && access == Access::Kept)) {
        ::close(fd);
        QFile::remove(out.fileName());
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
    QFile::remove(out.fileName());
    errno = err;
    return false;
}

// Gives the new file `temporary`, as it is renamed over `target`, the
// access of the file there now (Access::Kept): it may have changed since
// the new one was made. False when the file would be open to more than the
// one it replaces; nothing to do when no plain file is there.
bool keepAccess(const QString& temporary, const QString& target) {
    struct stat old;
    if (!replacedFile(target, &old)) return true;
    const int fd = ::open(encoded(temporary).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = giveAccess(fd, keptAccess(target, old), Access::Kept, &old);
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

// The access of the journal of a write in place over `target` (status
// `st`) by a user who does not own it: the file's own, and its owner's
// rights by name. The journal is the writer's, and the owner must be able
// to put it back should the writer's run be cut short, without waiting for
// the writer (a private client whose list names the writer gives its owner
// nothing else). The group's and the named entries keep what the mask left
// them, so that the mask made room for the owner gives no one more.
Wanted journalAccess(const QString& target, const struct stat& st) {
    Wanted w = keptAccess(target, st);
    const mode_t ownerBits = bitsOf(entryOf(w.list, ACL_USER_OBJ));
    holdToMask(w.list);
    if (!nameUser(w.list, st.st_uid, ownerBits)) return keptAccess(target, st);
    return w;
}

// The journal of a write in place: these eight bytes, the length of the
// file as it was, the file it was taken from (its disk, its number and its
// birth, seconds and nanoseconds: a file deleted and made again, even
// under its old number, is born anew), each eight bytes, least significant
// first; then the file's bytes and the closing eight. Only a journal with
// its closing bytes is whole, and only a whole one is ever written back.
// A journal of the earlier format ("DVUNDO01") names no file: it is set
// aside, never written back.
constexpr char kJournalOpening[] = "DVUNDO02";
constexpr char kJournalClosing[] = "DVUNDOOK";
constexpr int kJournalFields = 6;  // the opening, the length, the file's four
constexpr off_t kJournalHead = 8 * kJournalFields;
constexpr off_t kJournalTail = 8;

// The file a journal is of: where it is and when it was made.
struct FileIdentity {
    quint64 device = 0;
    quint64 number = 0;
    quint64 bornSeconds = 0;  // 0 with the nanoseconds: the disk does not tell
    quint64 bornNanoseconds = 0;
};

FileIdentity identityOf(int fd, const struct stat& st) {
    FileIdentity id;
    id.device = quint64(st.st_dev);
    id.number = quint64(st.st_ino);
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
        id.bornSeconds = quint64(sx.stx_btime.tv_sec);
        id.bornNanoseconds = quint64(sx.stx_btime.tv_nsec);
    }
    return id;
}

// Whether a journal taken from `taken` is of the file now `now`: the same
// disk and number, born at the same moment where both births are known.
bool sameFile(const FileIdentity& taken, const FileIdentity& now) {
    if (taken.device != now.device || taken.number != now.number) return false;
    const bool bothBorn = (taken.bornSeconds | taken.bornNanoseconds) != 0 &&
                          (now.bornSeconds | now.bornNanoseconds) != 0;
    return !bothBorn ||
           (taken.bornSeconds == now.bornSeconds && taken.bornNanoseconds == now.bornNanoseconds);
}

void putNumber(char* at, quint64 n) {
    for (int i = 0; i < 8; ++i) at[i] = char((n >> (8 * i)) & 0xff);
}

quint64 numberAt(const char* at) {
    quint64 n = 0;
    for (int i = 0; i < 8; ++i) n |= quint64(quint8(at[i])) << (8 * i);
    return n;
}

// Copies `length` bytes of `from` at `fromAt` into `to` at `toAt`, in
// pieces small enough that a test can stop the process between two of them
// (`steps`).
bool copyRange(int from, off_t fromAt, int to, off_t toAt, off_t length, bool steps) {
    std::vector<char> buffer(1 << 16);
    for (off_t done = 0; done < length;) {
        const size_t want = size_t(std::min<off_t>(off_t(buffer.size()), length - done));
        const ssize_t n = ::pread(from, buffer.data(), want, fromAt + done);
        if (n <= 0) {
            if (n == 0) errno = EIO;  // the file ended early
            return false;
        }
        for (ssize_t written = 0; written < n;) {
            const ssize_t k =
                ::pwrite(to, buffer.data() + written, size_t(n - written), toAt + done + written);
            if (k < 0) return false;
            written += k;
        }
        done += n;
        if (steps) fileStep();
    }
    return true;
}

// Takes the lock of the file open as `fd`, which every write of it holds
// from before it looks at the file's journal until the journal is gone (a
// write in place, a settle, a replacement). False only when another holds
// it; a file system that keeps no locks lets everyone on.
bool lockFile(int fd) {
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    return r == 0 || errno != EWOULDBLOCK;
}

// A write of `target` refused because another is going on.
FileError beingWritten(const QString& target) {
    struct stat js;
    const QString who = ::lstat(encoded(undoJournalPath(target)).constData(), &js) == 0
                            ? personName(js.st_uid)
                            : QStringLiteral("ほかの利用者");
    return {kErrFileAccess,
            QStringLiteral("ファイル「%1」は、%2が書き込んでいる途中のため、書き込めません。"
                           "書き込みが終わってから、もう一度操作して下さい。")
                .arg(QFileInfo(target).fileName(), who)};
}

// Puts the journal `journal` aside under a name that is never taken for a
// journal again (".<name>.undo.<twelve characters>.aside"); where it cannot
// be moved it stays, and is refused again at every settle.
void setAside(const QString& journal) {
    const QString aside = journal + QLatin1Char('.') +
                          QUuid::createUuid().toString(QUuid::Id128).left(12) +
                          QStringLiteral(".aside");
    if (::rename(encoded(journal).constData(), encoded(aside).constData()) == 0)
        syncToDisk(QFileInfo(journal).absolutePath());
}

// The journal of `path` as a user finds it who holds the file's lock (the
// file open as `fd`, for writing where `writable`), or who could not open
// the file at all (`fd` -1: a file she may not read, or one not there):
// written back where it is whole, of this very file and its writer's to
// write; set aside where it is not, removed where it was cut before the
// file was touched. False while it waits for someone else (`error` says
// whom).
bool settleJournal(const QString& path, int fd, bool writable, FileError* error) {
    const QString journal = undoJournalPath(path);
    struct stat js;
    if (::lstat(encoded(journal).constData(), &js) != 0) return true;
    // A link, a folder or a pipe is no journal of ours.
    if (!S_ISREG(js.st_mode)) {
        setAside(journal);
        return true;
    }
    // Without the file open, its name as it stands: a link there is no file
    // a write in place was made of.
    struct stat fs {};
    const bool there =
        fd >= 0 ? ::fstat(fd, &fs) == 0 : ::lstat(encoded(path).constData(), &fs) == 0;
    // Only a write in place of a plain file by a user who may read and write
    // it leaves a journal to write back.
    const bool writersOwn =
        there && S_ISREG(fs.st_mode) &&
        mayDo(js.st_uid, fs, fd >= 0 ? listOf(fd, QString(), fs) : listOf(-1, path, fs), 6);
    const auto stuck = [&] {
        if (error) {
            // The writer can put it back, and so can the file's owner (the
            // journal names her) or an administrator.
            const QString who = personName(js.st_uid);
            const QString others =
                fs.st_uid != js.st_uid
                    ? QStringLiteral("、ファイルの所有者の%1").arg(personName(fs.st_uid))
                    : QString();
            *error = {kErrPermissionDenied,
                      QStringLiteral("ファイル「%1」は、%2による書き込みの途中で「ドルヴァン」が"
                                     "終了したため、書き込む前の状態に戻す必要があります。"
                                     "%2%3か管理者が「ドルヴァン」を起動すると元に戻ります。")
                          .arg(QFileInfo(path).fileName(), who, others)};
        }
        return false;
    };
    if (fd < 0) {
        // Without the file's lock nothing is touched but the journal of a
        // file no longer there. One that may be its writer's waits for
        // someone who may put it back; any other is left to whoever may
        // open the file, for this user will never use it.
        if (!there || !S_ISREG(fs.st_mode)) {
            setAside(journal);
            return true;
        }
        return writersOwn ? stuck() : true;
    }
    if (!writersOwn) {
        setAside(journal);
        return true;
    }
    Descriptor j(::open(encoded(journal).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened;
    if (j.fd < 0 || ::fstat(j.fd, &opened) != 0) return stuck();
    // Read as found: another name put in its place meanwhile is not it.
    if (opened.st_dev != js.st_dev || opened.st_ino != js.st_ino) return stuck();
    char head[kJournalHead];
    char tail[kJournalTail];
    const bool headed = ::pread(j.fd, head, sizeof head, 0) == ssize_t(sizeof head);
    if (!headed || std::memcmp(head, kJournalOpening, 8) != 0) {
        // Too short for a head: cut before the file was touched. Anything
        // else names no file it could be written back onto.
        if (opened.st_size < kJournalHead && ::unlink(encoded(journal).constData()) == 0) {
            syncToDisk(QFileInfo(path).absolutePath());
        } else {
            setAside(journal);
        }
        return true;
    }
    const quint64 length = numberAt(head + 8);
    const FileIdentity taken{numberAt(head + 16), numberAt(head + 24), numberAt(head + 32),
                             numberAt(head + 40)};
    const bool whole =
        length <= quint64(opened.st_size) &&
        opened.st_size == kJournalHead + off_t(length) + kJournalTail &&
        ::pread(j.fd, tail, sizeof tail, kJournalHead + off_t(length)) == ssize_t(sizeof tail) &&
        std::memcmp(tail, kJournalClosing, kJournalTail) == 0;
    if (!sameFile(taken, identityOf(fd, fs))) {
        // The file it was taken from is gone: whatever is under its name now
        // is another file, which it must never change.
        setAside(journal);
        return true;
    }
    // A journal without its closing bytes was cut before the file was
    // touched.
    if (whole) {
        if (!writable) return stuck();
        if (!(copyRange(j.fd, kJournalHead, fd, 0, off_t(length), false) &&
              ::ftruncate(fd, off_t(length)) == 0 && ::fsync(fd) == 0))
            return stuck();
    }
    if (::unlink(encoded(journal).constData()) != 0) return stuck();
    syncToDisk(QFileInfo(path).absolutePath());
    return true;
}

// Writes the new file `temporary` into the file `target` of another owner,
// keeping its inode and with it its owner, group, permissions and list:
// the file as it is goes into its journal first, which is flushed and
// closed; then the new bytes go over it and are flushed; then the journal
// goes. The file's lock is held throughout: a second writer is refused
// and never sees the journal in use. A kill at any moment leaves the file
// whole, old or new: the next start writes a whole journal back
// (settleInterruptedWrite). The journal is readable by no one the file
// does not let read it, but its owner.
bool writeInPlace(const QString& temporary, const QString& target, FileError* error) {
    const auto failed = [&](int err, Step step) {
        QFile::remove(temporary);
        setError(error, err, target, step);
        return false;
    };
    Descriptor file(
        ::open(encoded(target).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (file.fd < 0) {
        const int err = errno;
        if ((err == EACCES || err == EPERM) && ::stat(encoded(target).constData(), &st) == 0) {
            QFile::remove(temporary);
            if (error) *error = notPermitted(target, st);
            return false;
        }
        return failed(err, Step::Replace);
    }
    if (!lockFile(file.fd)) {
        QFile::remove(temporary);
        if (error) *error = beingWritten(target);
        return false;
    }
    if (!settleJournal(target, file.fd, true, error)) {
        QFile::remove(temporary);
        return false;
    }
    Descriptor in(::open(encoded(temporary).constData(), O_RDONLY | O_CLOEXEC));
    struct stat made;
    if (in.fd < 0 || ::fstat(in.fd, &made) != 0 || ::fstat(file.fd, &st) != 0)
        return failed(errno, Step::Replace);

    const QString journal = undoJournalPath(target);
    const QString folder = QFileInfo(target).absolutePath();
    {
        Descriptor j(::open(encoded(journal).constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (j.fd < 0) {
            // A name that could not be set aside (its folder lets no one
            // move it) is left alone, and so is the file.
            if (errno == EEXIST) {
                QFile::remove(temporary);
                if (error) *error = beingWritten(target);
                return false;
            }
            return failed(errno, Step::Write);
        }
        const FileIdentity id = identityOf(file.fd, st);
        char head[kJournalHead];
        std::memcpy(head, kJournalOpening, 8);
        putNumber(head + 8, quint64(st.st_size));
        putNumber(head + 16, id.device);
        putNumber(head + 24, id.number);
        putNumber(head + 32, id.bornSeconds);
        putNumber(head + 40, id.bornNanoseconds);
        const bool ok = giveAccess(j.fd, journalAccess(target, st), Access::Kept, &st) &&
                        ::pwrite(j.fd, head, sizeof head, 0) == ssize_t(sizeof head) &&
                        copyRange(file.fd, 0, j.fd, kJournalHead, st.st_size, true) &&
                        ::fsync(j.fd) == 0 &&
                        ::pwrite(j.fd, kJournalClosing, kJournalTail, kJournalHead + st.st_size) ==
                            kJournalTail &&
                        ::fsync(j.fd) == 0;
        if (!ok) {
            const int err = errno;
            ::unlink(encoded(journal).constData());
            return failed(err, Step::Write);
        }
    }
    syncToDisk(folder);
    fileStep();

    const bool written = copyRange(in.fd, 0, file.fd, 0, made.st_size, true) &&
                         ::ftruncate(file.fd, made.st_size) == 0 && ::fsync(file.fd) == 0;
    const int err = errno;
    if (!written) {
        // What was written goes back at once; should that fail too, the
        // journal stays for the next start.
        settleJournal(target, file.fd, true, nullptr);
        return failed(err, Step::Replace);
    }
    fileStep();
    // The new bytes are on disk: the journal must never be written back.
    if (::unlink(encoded(journal).constData()) != 0) {
        const int j = ::open(encoded(journal).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (j >= 0) {
            (void)!::ftruncate(j, 0);
            ::fsync(j);
            ::close(j);
        }
    }
    syncToDisk(folder);
    QFile::remove(temporary);
    fileStep();
    return true;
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

QString ownerOf(const QString& path) {
    struct stat st;
    return ::stat(encoded(path).constData(), &st) == 0 ? personName(st.st_uid) : QString();
}

FileError notPermittedError(const QString& path) {
    struct stat st;
    if (::stat(encoded(path).constData(), &st) != 0) st.st_uid = ::geteuid();
    return notPermitted(path, st);
}

QString undoJournalPath(const QString& target) {
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".undo");
}

bool settleInterruptedWrite(const QString& path, FileError* error) {
    struct stat js;
    if (::lstat(encoded(undoJournalPath(path)).constData(), &js) != 0) return true;
    // Never waiting on a pipe or a device put in the file's place.
    int fd = ::open(encoded(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    bool writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const Descriptor file(fd);
    if (file.fd >= 0 && !lockFile(file.fd)) {
        if (error) *error = beingWritten(path);
        return false;
    }
    return settleJournal(path, file.fd, writable, error);
}

void settleInterruptedWrites(const QString& folder) {
    const QDir dir(folder);
    const QStringList journals =
        dir.entryList({QStringLiteral(".*.undo")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : journals) {
        // ".<file>.undo"
        settleInterruptedWrite(dir.filePath(name.mid(1, name.size() - 6)), nullptr);
    }
}

bool syncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void setFileStepHook(std::function<void()> hook) { stepHook() = std::move(hook); }

void fileStep() {
    if (stepHook()) stepHook()();
}

QString temporaryPathBeside(const QString& target) {
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".") +
           QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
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
    if (!QFileInfo::exists(path)) return true;
    fileStep();
    if (!QFile::remove(path)) {
        if (error) {
            *error = QStringLiteral("ファイル「%1」を削除できませんでした。")
                         .arg(QFileInfo(path).fileName());
        }
        return false;
    }
    syncToDisk(QFileInfo(path).absolutePath());
    fileStep();
    return true;
}

bool renameOver(const QString& temporary, const QString& target, Access access, FileError* error) {
    fileStep();
    // A file brought from elsewhere (a staging folder, whose files are its
    // maker's alone) where nothing is to be kept is a new file of its
    // place: its own access never passes to the place. A temporary file
    // made beside the target got its access when it was made.
    const QFileInfo from(temporary);
    const QFileInfo to(target);
    struct stat kept;
    if (access == Access::Kept && !replacedFile(target, &kept) &&
        !(from.absolutePath() == to.absolutePath() &&
          temporaryTargetName(from.fileName()) == to.fileName())) {
        if (!giveFolderAccess(temporary, to.absolutePath())) {
            QFile::remove(temporary);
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
        return writeInPlace(temporary, target, error);
    // A file being written in place by another is not replaced under her:
    // her write would go on into a file no longer there, and she would be
    // told it was saved. The lock is held until the new file is in place.
    struct stat replaced;
    const Descriptor old(
        ::lstat(encoded(target).constData(), &replaced) == 0 && S_ISREG(replaced.st_mode)
            ? ::open(encoded(target).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
            : -1);
    if (old.fd >= 0 && !lockFile(old.fd)) {
        QFile::remove(temporary);
        if (error) *error = beingWritten(target);
        return false;
    }
    if (access == Access::Kept && !keepAccess(temporary, target)) {
        QFile::remove(temporary);
        if (error) {
            *error = {kErrPermissionDenied,
                      QStringLiteral("アクセス権を元のファイルと同じにできないため、"
                                     "ファイル「%1」を置き換えられません。")
                          .arg(QFileInfo(target).fileName())};
        }
        return false;
    }
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        const int err = errno;
        QFile::remove(temporary);
        setError(error, err, target, Step::Replace);
        return false;
    }
    // The new contents are in place either way; a folder that cannot be
    // flushed (some network shares) only loses the durability guarantee.
    syncToDisk(QFileInfo(target).absolutePath());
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

bool takeFolderAccess(const QString& path) {
    return giveFolderAccess(path, QFileInfo(path).absolutePath());
}

bool makeFolder(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(absolute).isDir()) return true;
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent == absolute || !makeFolder(parent)) return false;
    const Place place = placeOf(parent);
    if (::mkdir(encoded(absolute).constData(), place.office ? 0770 : 0700) != 0)
        return errno == EEXIST && QFileInfo(absolute).isDir();
    // Whatever the umask took: an office's folder passes on its group and
    // what it gives it, new files made in it taking the group.
    struct stat made;
    if (::stat(encoded(absolute).constData(), &made) == 0) {
        const bool shared =
            place.office && (made.st_gid == place.group ||
                             ::chown(encoded(absolute).constData(), uid_t(-1), place.group) == 0);
        (void)::chmod(encoded(absolute).constData(), shared ? 02770 : 0700);
    }
    syncToDisk(parent);
    return true;
}

bool isWritable(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 &&
           (QFileInfo(path).permissions() & QFileDevice::WriteOwner);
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
        QFile::remove(tmp);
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
                      FileError* error) {
    const QString tmp = copyBeside(source, target, Access::Carried, model, error);
    return !tmp.isEmpty() && renameOver(tmp, target, Access::Carried, error);
}

QString copyToTemporaryBeside(const QString& source, const QString& target, Access access,
                              FileError* error) {
    return copyBeside(source, target, access, QString(), error);
}

namespace {
QString copyBeside(const QString& source, const QString& target, Access access,
                   const QString& model, FileError* error) {
    // A file whose write in place was cut short is whole only once its
    // journal is written back.
    if (!settleInterruptedWrite(source, error)) return QString();
    // Only a plain file is copied: a pipe in its place would hold the copy
    // until someone wrote into it, a device be read without end.
    const int fd = ::open(encoded(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (fd < 0) {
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
    const Descriptor like(
        model.isEmpty() ? -1
                        : ::open(encoded(model).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!openTemporary(out, target, access, like.fd >= 0 ? like.fd : in.handle(), &refusal)) {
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
    while (ok && !in.atEnd()) {
        // Pieces small enough that a test can stop the process mid-copy.
        const QByteArray chunk = in.read(1 << 16);
        ok = !chunk.isEmpty() || in.atEnd();
        readFailed = !ok;
        if (ok && out.write(chunk) != chunk.size()) ok = false;
        fileStep();
    }
    readFailed = readFailed || in.error() != QFileDevice::NoError;
    ok = ok && !readFailed && out.flush() && ::fsync(out.handle()) == 0;
    const int err = errno;
    out.close();
    fileStep();
    if (!ok) {
        QFile::remove(tmp);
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

#include "platform/Leftovers.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "platform/FileAccess.h"

namespace db {

using namespace rights;

namespace {

// --- whose a leftover is ---------------------------------------------------

constexpr mode_t kRead = 4;
constexpr mode_t kWrite = 2;
constexpr mode_t kWriteIn = 3;  // a folder: make and remove its files

// Everyone a file lets write it (or, with kRead, read it): its owner (who
// may give herself the right at any time), the users and groups its list
// names with the right, its own group with it, and with it for everyone
// else, everyone. A user its list names has it by her own entry alone,
// never by a group's: `named` are those, with or without it.
struct Writers {
    uid_t owner = 0;
    std::vector<uid_t> users;
    std::vector<gid_t> groups;
    bool everyone = false;
    std::vector<uid_t> named;
};

Writers writersOf(const struct stat& st, const List& list, mode_t right = kWrite) {
    Writers w;
    w.owner = st.st_uid;
    const mode_t mask = maskOf(list);
    forEachEntry(list, [&](acl_entry_t entry, acl_tag_t tag) {
        if (tag == ACL_USER) {
            if (const auto u = qualifierOf<uid_t>(entry)) w.named.push_back(*u);
        }
        const bool writes =
            tag == ACL_OTHER ? (bitsOf(entry) & right) != 0 : (bitsOf(entry) & mask & right) != 0;
        if (!writes) return;
        if (tag == ACL_USER) {
            if (const auto u = qualifierOf<uid_t>(entry)) w.users.push_back(*u);
        } else if (tag == ACL_GROUP_OBJ) {
            w.groups.push_back(st.st_gid);
        } else if (tag == ACL_GROUP) {
            if (const auto g = qualifierOf<gid_t>(entry)) w.groups.push_back(*g);
        } else if (tag == ACL_OTHER) {
            w.everyone = true;
        }
    });
    return w;
}

// What a leftover goes into, as far as who may write it: a file (or the
// folder a file would be made in), or the processes of one user.
class Target {
  public:
    // The file or folder `path`, of status `st` and list `list`; with
    // `read`, who may read the file rather than write it.
    Target(const QString& path, const struct stat& st, List list, bool read = false)
        : path_(path),
          st_(st),
          list_(std::move(list)),
          want_(read                  ? kRead
                : S_ISDIR(st.st_mode) ? kWriteIn
                                      : kWrite),
          label_(
              (read ? QStringLiteral("「%1」を読めない") : QStringLiteral("「%1」に書き込めない"))
                  .arg(shownName(QFileInfo(path).fileName()))) {}
    // The processes of the user `user`, which she alone (or an
    // administrator) may signal.
    explicit Target(uid_t user)
        : user_(user), label_(QStringLiteral("%1以外の").arg(personName(user))) {}

    // Whether the user `u` may write it.
    bool user(uid_t u) const {
        if (u == 0) return true;
        if (user_) return u == *user_;
        if (u == st_.st_uid) return true;
        const std::vector<gid_t> groups = groupsFor(u);
        return mayDo(u, st_, list_, want_, &groups);
    }

    // Whether every member of the group `g` but those judged apart
    // (`apart`: the leftover's owner and the users its own list names) may
    // write it: the list gives the group write, and names none of the
    // others with less.
    bool group(gid_t g, const std::vector<uid_t>& apart) const {
        if (user_) return false;
        const mode_t mask = maskOf(list_);
        bool granted = false;
        std::vector<uid_t> named;  // judged by their own entry, not the group's
        forEachEntry(list_, [&](acl_entry_t entry, acl_tag_t tag) {
            const bool grants = (bitsOf(entry) & mask & want_) == want_;
            if (tag == ACL_GROUP_OBJ) {
                granted = granted || (grants && st_.st_gid == g);
            } else if (tag == ACL_GROUP) {
                granted = granted || (grants && qualifierOf<gid_t>(entry) == g);
            } else if (tag == ACL_USER && !grants) {
                if (const auto u = qualifierOf<uid_t>(entry);
                    u && *u != st_.st_uid &&
                    std::find(apart.begin(), apart.end(), *u) == apart.end())
                    named.push_back(*u);
            }
        });
        if (!granted) return everyone() || allMembersMay(g);
        for (const uid_t u : named) {
            // One the user database does not know may be a member.
            if (!knownUser(u)) return false;
            const std::vector<gid_t> groups = groupsOf(u);
            if (std::find(groups.begin(), groups.end(), g) != groups.end()) return false;
        }
        return true;
    }

    // Whether everyone may write it: everyone else, and every group and
    // user its list names.
    bool everyone() const {
        if (user_) return false;
        const mode_t mask = maskOf(list_);
        bool all = true;
        forEachEntry(list_, [&](acl_entry_t entry, acl_tag_t tag) {
            if (tag == ACL_USER_OBJ || tag == ACL_MASK) return;
            const mode_t bits = tag == ACL_OTHER ? bitsOf(entry) : bitsOf(entry) & mask;
            all = all && (bits & want_) == want_;
        });
        return all;
    }

    // "「000001.dat」に書き込めない", as the refusal puts it before who.
    const QString& label() const { return label_; }

    // Who owns it: the owner of the file (or folder), or the user whose
    // processes it is.
    uid_t owner() const { return user_ ? *user_ : st_.st_uid; }

  private:
    // Whether the group `g` is no stranger to the target: every member the
    // user database gives it may write it (a user's own group, whose one
    // member is she). Not so for the group of the office's folder, which
    // takes in members the user database does not know.
    bool allMembersMay(gid_t g) const {
        const Place place = placeOf(S_ISDIR(st_.st_mode) ? path_ : QFileInfo(path_).absolutePath());
        if (place.office && place.group == g) return false;
        const std::vector<uid_t> members = membersOf(g);
        return !members.empty() &&
               std::all_of(members.begin(), members.end(), [&](uid_t u) { return user(u); });
    }

    // The groups of `u`: as the user database gives them, or for one it
    // does not know (an office whose members' accounts live on their own
    // computers), the group of the office's folder the target lies in:
    // she wrote beside it, which only the office may.
    std::vector<gid_t> groupsFor(uid_t u) const {
        if (knownUser(u)) return groupsOf(u);
        const Place place = placeOf(S_ISDIR(st_.st_mode) ? path_ : QFileInfo(path_).absolutePath());
        return place.office ? std::vector<gid_t>{place.group} : std::vector<gid_t>{};
    }

    QString path_;
    struct stat st_ {};
    List list_;
    mode_t want_ = kWrite;
    std::optional<uid_t> user_;
    QString label_;
};

// Those of `w` that `target` does not let do what it asks of them, as a
// box names them ("sato さん、グループ「office」の全員").
QStringList notLetIn(const Writers& w, const Target& target) {
    QStringList who;
    const auto add = [&](const QString& one) {
        if (!who.contains(one)) who << one;
    };
    if (!target.user(w.owner)) add(personName(w.owner));
    for (const uid_t u : w.users) {
        if (!target.user(u)) add(personName(u));
    }
    // A member of a group that has the right, but named in its list or its
    // owner, is judged above by her own right.
    std::vector<uid_t> apart = w.named;
    apart.push_back(w.owner);
    for (const gid_t g : w.groups) {
        if (!target.group(g, apart)) add(QStringLiteral("グループ「%1」の全員").arg(groupName(g)));
    }
    if (w.everyone && !target.everyone()) add(QStringLiteral("すべての利用者"));
    return who;
}

// Why the leftover of status `st` and list `list` (named `name`) may not
// go into `target`; "" where everyone who could have written it may write
// that. Every one who could have written it and may not write the target
// is named, not the first alone.
QString refusal(const struct stat& st, const List& list, const QString& name,
                const Target& target) {
    const QString shown = shownName(name);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("「%1」は通常のファイルではないため").arg(shown);
    // Another name of it may be a file of someone who may not write the
    // target, linked here.
    if (st.st_nlink != 1)
        return QStringLiteral("「%1」にはほかの名前（リンク）もあるため").arg(shown);
    const QStringList who = notLetIn(writersOf(st, list), target);
    if (who.isEmpty()) return QString();
    return QStringLiteral("「%1」は、%2%3も書き込めるため")
        .arg(shown, target.label(), who.join(QStringLiteral("、")));
}

// Everyone who could have written the file of status `st` and list `list`
// as it is, as a box names them: its owner first, then every user and
// group its permissions or its list let write it.
QString writersText(const struct stat& st, const List& list) {
    const Writers w = writersOf(st, list);
    QStringList who{personName(w.owner)};
    const auto add = [&](const QString& one) {
        if (!who.contains(one)) who << one;
    };
    for (const uid_t u : w.users) add(personName(u));
    for (const gid_t g : w.groups) add(QStringLiteral("グループ「%1」の全員").arg(groupName(g)));
    if (w.everyone) add(QStringLiteral("すべての利用者"));
    return who.join(QStringLiteral("、"));
}

// The same for the leftover open as `fd`.
QString refusal(int fd, const QString& name, const Target& target) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return QStringLiteral("「%1」を確認できないため").arg(name);
    return refusal(st, listOf(fd, QString(), st), name, target);
}

// The target `path` as a leftover goes into it: the plain file there, or
// where none is (nothing, a link, which a write replaces), the folder
// where it would be made (or, where that folder is not there either, the
// one it would be made in); `path` itself where it is a folder.
std::optional<Target> targetAt(const QString& path) {
    struct stat st;
    QString at = path;
    if (::lstat(encoded(at).constData(), &st) != 0 ||
        !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        at = QFileInfo(path).absolutePath();
        if (::stat(encoded(at).constData(), &st) != 0 && errno == ENOENT)
            at = QFileInfo(at).absolutePath();
        if (::stat(encoded(at).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    }
    return Target(at, st, listOf(-1, at, st));
}

// --- the journal of a write in place -------------------------------------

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
// A journal of the earlier format ("DVUNDO01") names no file: it is
// removed, never written back. The disk is kept, though a journal is
// matched by what belongs to the file alone: it lies beside its file, and
// the same disk mounted anew (another loop device, a share seen from
// another computer, disks numbered anew after a power cut) has another
// number.
constexpr char kJournalOpening[] = "DVUNDO02";
constexpr char kJournalClosing[] = "DVUNDOOK";
constexpr int kJournalFields = 6;  // the opening, the length, the file's four
constexpr off_t kJournalHead = 8 * kJournalFields;
constexpr off_t kJournalTail = 8;

// The file a journal is of: its number in its folder's disk and when it
// was made.
struct FileIdentity {
    quint64 device = 0;
    quint64 number = 0;
    quint64 bornSeconds = 0;  // 0 with the nanoseconds: the disk does not tell
    quint64 bornNanoseconds = 0;
};

// The identity of the file open as `fd`, of status `st`.
FileIdentity identityOf(int fd, const struct stat& st) {
    FileIdentity id;
    id.device = quint64(st.st_dev);
    id.number = quint64(st.st_ino);
    struct statx sx;
    const int found = ::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx);
    if (found == 0 && (sx.stx_mask & STATX_BTIME)) {
        id.bornSeconds = quint64(sx.stx_btime.tv_sec);
        id.bornNanoseconds = quint64(sx.stx_btime.tv_nsec);
    }
    return id;
}

// Whether a journal taken from `taken` may be of the file now `now`, as far
// as their births tell: born at the same moment where both births are known
// (a file system that keeps no birth, or one that shows it on one computer
// and not on another, tells nothing). A disk that numbers its files anew
// at each mount gives the very file another number, so this is what a
// refusal goes by (a cut marked, another file named in a box).
bool mayBeSameFile(const FileIdentity& taken, const FileIdentity& now) {
    const bool bothBorn = (taken.bornSeconds | taken.bornNanoseconds) != 0 &&
                          (now.bornSeconds | now.bornNanoseconds) != 0;
    return !bothBorn ||
           (taken.bornSeconds == now.bornSeconds && taken.bornNanoseconds == now.bornNanoseconds);
}

// Whether a journal taken from `taken` is of the file now `now`, as far as
// it is ever written back by itself: the same number too.
bool sameFile(const FileIdentity& taken, const FileIdentity& now) {
    return taken.number == now.number && mayBeSameFile(taken, now);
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

// What a journal holds, as read from the journal open as `fd` (of status
// `st`): this edition's format names the file it was taken from; the
// earlier edition's ("DVUNDO01": the opening and the length, then the
// file's bytes and the closing eight) names none.
constexpr char kEarlierOpening[] = "DVUNDO01";
constexpr off_t kEarlierHead = 16;

struct JournalContents {
    int format = 0;      // 2 this edition's, 1 the earlier one's, 0 none of ours
    bool whole = false;  // its closing bytes are there: the file's bytes are all in it
    off_t from = 0;      // where the file's bytes begin in it
    off_t length = 0;
    FileIdentity taken;  // format 2: the file it was taken from
};

JournalContents readJournal(int fd, const struct stat& st) {
    JournalContents c;
    char head[kJournalHead];
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    if (n >= kEarlierHead && std::memcmp(head, kEarlierOpening, 8) == 0) {
        c.format = 1;
        c.from = kEarlierHead;
    } else if (n == kJournalHead && std::memcmp(head, kJournalOpening, 8) == 0) {
        c.format = 2;
        c.from = kJournalHead;
        c.taken = {numberAt(head + 16), numberAt(head + 24), numberAt(head + 32),
                   numberAt(head + 40)};
    } else {
        return c;
    }
    const quint64 length = numberAt(head + 8);
    char tail[kJournalTail];
    c.length = off_t(length);
    c.whole = length <= quint64(st.st_size) &&
              st.st_size == c.from + off_t(length) + kJournalTail &&
              ::pread(fd, tail, sizeof tail, c.from + off_t(length)) == ssize_t(sizeof tail) &&
              std::memcmp(tail, kJournalClosing, kJournalTail) == 0;
    return c;
}

// Removes what holds no bytes of a file to keep: a link or a folder under a
// journal's name, a journal cut before the file was touched. Where it
// cannot be removed it stays, and is looked at again at every settle.
void discard(const QString& journal) {
    if (::unlink(encoded(journal).constData()) == 0) syncToDisk(QFileInfo(journal).absolutePath());
}
// The same, only where it is still what was looked at as `as`: anything a
// member put under the name since stays as it is.
void discard(const QString& journal, const struct stat& as) { removeMade(journal, as); }

// Of `first` and `second`, those `may` lets act (an administrator aside),
// then an administrator: "yamada さんか、suzuki さんか、管理者".
template <class May>
QString whoMay(uid_t first, uid_t second, May may) {
    QStringList who;
    for (const uid_t u : {first, second}) {
        if (u != 0 && may(u) && !who.contains(personName(u))) who << personName(u);
    }
    who << QStringLiteral("管理者");
    return who.join(QStringLiteral("か、"));
}

// Who may say what becomes of a leftover that goes into `target`: its
// owner, the leftover's writer `writer` where she may write the target, and
// an administrator.
QString whoDecides(const Target& target, uid_t writer) {
    return whoMay(target.owner(), writer, [&](uid_t u) { return target.user(u); });
}

// Who may put a cut write of `path` (status `fs`, list `list`) back: its
// writer (`writer`) and its owner, each where the file lets her read and
// write it, or an administrator.
QString whoMaySettle(uid_t writer, const struct stat& fs, const List& list) {
    return whoMay(writer, fs.st_uid, [&](uid_t u) { return mayDo(u, fs, list, 6); });
}

// Writes the file's bytes of the whole journal open as `journal` (its
// contents `c`) back over the file open as `fd`, to disk.
bool writeBack(int journal, const JournalContents& c, int fd) {
    return copyRange(journal, c.from, fd, 0, c.length, false) && ::ftruncate(fd, c.length) == 0 &&
           ::fsync(fd) == 0;
}

// When a file of status `st` was last written, and when its name or
// access last changed, in nanoseconds.
qint64 modifiedAt(const struct stat& st) {
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}
qint64 changedAt(const struct stat& st) {
    return qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

// Why the whole journal `journal` (its contents `c`, status `js`) is not
// written back by itself onto `path` (`now`: the file there, of status `fs`;
// none where it is gone), as the start of a sentence; "" where it is.
// `refused`: what the rule says of it. Each is a judgement made long after
// the journal's run: it keeps the journal from being applied, never lets
// it be destroyed. One an earlier edition set aside goes back only onto a
// file not written since it was set aside (its renaming, the last change
// of its status): the file may have been saved again, which it would undo.
QString heldBecause(const QString& journal, const QString& path, const JournalContents& c,
                    const struct stat& js, const std::optional<FileIdentity>& now,
                    const struct stat& fs, const QString& refused) {
    const QString name = shownName(QFileInfo(journal).fileName());
    const QString file = shownName(QFileInfo(path).fileName());
    if (!now)
        return refused.isEmpty() ? QStringLiteral("「%1」が見つからないため").arg(file) : refused;
    if (c.format != 2) {
        return refused.isEmpty()
                   ? QStringLiteral(
                         "「%1」は以前の版の「ドルヴァン」が作ったもので、どのファイルから作られた"
                         "かの記録がないため")
                         .arg(name)
                   : refused;
    }
    if (!sameFile(c.taken, *now)) {
        // The box says whose the file under the name is, and where the disk
        // tells, that it was made after the journal: another file put there
        // (a member's own) is not taken for the one the journal was of.
        const bool born = (now->bornSeconds | now->bornNanoseconds) != 0;
        const qint64 bornAt = qint64(now->bornSeconds) * 1000000000 + qint64(now->bornNanoseconds);
        const QString which = born && bornAt > modifiedAt(js)
                                  ? QStringLiteral(
                                        "今の「%2」は、%3のファイルで、「%1」より後に作られたもので"
                                        "あり、「%1」を作ったときのファイルではないため")
                              : !mayBeSameFile(c.taken, *now)
                                  ? QStringLiteral(
                                        "今の「%2」は、%3のファイルで、「%1」を作ったときのファイル"
                                        "ではないため")
                                  : QStringLiteral(
                                        "「%1」が、今の「%2」（%3のファイル）から作られたものか"
                                        "確かめられないため");
        const QString text = which.arg(name, file, personName(fs.st_uid));
        return refused.isEmpty() ? text : refused + QStringLiteral("、また") + text;
    }
    if (!refused.isEmpty()) return refused;
    if (journal != undoJournalPath(path) && modifiedAt(fs) > changedAt(js)) {
        return QStringLiteral(
                   "「%1」は以前の版の「ドルヴァン」が取り分けたもので、その後に「%2」が"
                   "保存されているため")
            .arg(name, file);
    }
    return QString();
}

// When the file open as `fd` (of status `st`) was made, in nanoseconds;
// where the disk does not tell, when it was last written.
qint64 madeAt(int fd, const struct stat& st) {
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        return qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
    return modifiedAt(st);
}

// Whether the whole journal open as `journal` (of contents `c`, status
// `js`; `aside` where an earlier edition set it aside) left its file (of
// status `fs`, identity `now`) cut short: the file was written after the
// journal was made (its save had begun; the disk's clock may give both the
// same moment), whoever wrote into the journal since. A journal that names
// another file, or one made after the file's last write, cut nothing; nor
// did one set aside before the file was saved again (whole). The file it
// names need only be possibly this one: a cut is marked to refuse the file,
// and a disk that numbers its files anew gives the very file another number.
bool cutBy(int journal, bool aside, const JournalContents& c, const struct stat& js,
           const struct stat& fs, const FileIdentity& now) {
    return c.whole && modifiedAt(fs) >= madeAt(journal, js) &&
           (!aside || modifiedAt(fs) <= changedAt(js)) &&
           (c.format != 2 || mayBeSameFile(c.taken, now));
}

// The refusal of a use of `path` while a journal of it waits for the word of
// one who may write it.
FileError heldError(const QString& path, const QString& journal, uid_t writer, const QString& why,
                    const QString& who) {
    return {kErrPermissionDenied,
            QStringLiteral("ファイル「%1」は、%2による保存が途中で終わったまま、元に戻されて"
                           "いません（保存する前の内容の控え「%3」は、自動では元に戻しません。"
                           "%4です）。%5が「ドルヴァン」を起動すると、元に戻すかどうかを確認"
                           "します。")
                .arg(shownName(QFileInfo(path).fileName()), personName(writer),
                     shownName(QFileInfo(journal).fileName()), why, who)};
}

// The identity of the file `path` as it stands, looked at by its name
// (a link there is no file a write in place was made of); none where no
// plain file is there.
std::optional<FileIdentity> identityAt(const QString& path, struct stat* st = nullptr) {
    const OpenLeftover file(path);
    struct stat fs;
    if (file.fd < 0 || ::fstat(file.fd, &fs) != 0 || !S_ISREG(fs.st_mode)) return std::nullopt;
    if (st) *st = fs;
    return identityOf(file.fd, fs);
}

// The journal of `path` as a user finds it who holds the file's lock (the
// file open as `fd`, for writing where `writable`), or who could not open
// the file at all (`fd` -1: a file she may not read, or one not there):
// written back where it is whole, of this very file, and no one could have
// written it who may not write the file; removed where it holds nothing of
// the file (cut before the file was touched). Any other is held: left as it
// is, the file not to be used until one who may write it says whether it
// goes back (see HeldLeftover). False while it waits for someone (`error`
// says whom and why).
bool settleJournal(const QString& path, int fd, bool writable, FileError* error) {
    const QString journal = undoJournalPath(path);
    struct stat js;
    if (::lstat(encoded(journal).constData(), &js) != 0) return true;
    // A link, a folder or a pipe holds no bytes of the file.
    if (!S_ISREG(js.st_mode)) {
        discard(journal, js);
        return true;
    }
    // Without the file open, its name as it stands: a link there is no file
    // a write in place was made of.
    struct stat fs {};
    const bool there = fd >= 0
                           ? ::fstat(fd, &fs) == 0 && S_ISREG(fs.st_mode)
                           : ::lstat(encoded(path).constData(), &fs) == 0 && S_ISREG(fs.st_mode);
    const std::optional<Target> into =
        there ? std::optional<Target>(
                    Target(path, fs, fd >= 0 ? listOf(fd, QString(), fs) : listOf(-1, path, fs)))
              : targetAt(path);
    const auto fail = [&](FileError e) {
        if (error) *error = std::move(e);
        return false;
    };
    const auto stuck = [&] {
        List list = fd >= 0 ? listOf(fd, QString(), fs) : listOf(-1, path, fs);
        return fail(
            {kErrPermissionDenied,
             QStringLiteral("ファイル「%1」は、%2による書き込みの途中で「ドルヴァン」が"
                            "終了したため、書き込む前の状態に戻す必要があります。"
                            "%3が「ドルヴァン」を起動すると元に戻ります。")
                 .arg(shownName(QFileInfo(path).fileName()), personName(js.st_uid),
                      there ? whoMaySettle(js.st_uid, fs, list) : QStringLiteral("管理者"))});
    };
    // Read as found, without following a link put in its place meanwhile.
    const OpenLeftover j(journal);
    struct stat opened;
    const bool readable = j.fd >= 0 && ::fstat(j.fd, &opened) == 0;
    if (readable && (opened.st_dev != js.st_dev || opened.st_ino != js.st_ino)) return stuck();
    // One this user may not read is judged all the same: who could have
    // written it does not depend on who reads it.
    const QString name = QFileInfo(journal).fileName();
    const QString refused = !into      ? QString()
                            : readable ? refusal(j.fd, name, *into)
                                       : refusal(js, listOf(-1, journal, js), name, *into);
    const auto held = [&](const QString& why) {
        return fail(heldError(path, journal, js.st_uid, why,
                              into ? whoDecides(*into, js.st_uid) : QStringLiteral("管理者")));
    };
    if (!readable) return refused.isEmpty() ? stuck() : held(refused);
    const JournalContents c = readJournal(j.fd, opened);
    if (!c.whole) {
        // Cut before the file was touched: it holds nothing the file lacks.
        // Without the file's lock it may be one being written this moment.
        if (fd < 0) return refused.isEmpty() ? stuck() : held(refused);
        discard(journal, opened);
        return true;
    }
    const std::optional<FileIdentity> now =
        there ? (fd >= 0 ? std::optional<FileIdentity>(identityOf(fd, fs)) : identityAt(path))
              : std::nullopt;
    if (const QString why = heldBecause(journal, path, c, opened, now, fs, refused); !why.isEmpty())
        return held(why);
    if (fd < 0 || !writable || !writeBack(j.fd, c, fd)) return stuck();
    // Written back, it goes, as it was read: a member's file renamed over
    // it since stays hers, under its name.
    if (removeMade(journal, opened) == Removal::Failed) return stuck();
    return true;
}

// A journal an earlier edition set aside (`aside`) of the file `path`:
// written back where it would be as the file's own journal and the file was
// not written since it was set aside; removed where it holds nothing of the
// file (cut before the file was touched); otherwise left as it is, to be
// named among the held journals.
void settleAside(const QString& aside, const QString& path) {
    const Descriptor file(
        ::open(encoded(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat fs;
    if (file.fd < 0 || ::fstat(file.fd, &fs) != 0 || !S_ISREG(fs.st_mode) || !lockFile(file.fd))
        return;
    // A journal of this edition's of the file is newer: it goes first.
    if (!settleJournal(path, file.fd, true, nullptr)) return;
    const OpenLeftover j(aside);
    struct stat js;
    if (j.fd < 0 || ::fstat(j.fd, &js) != 0 || !S_ISREG(js.st_mode)) return;
    const JournalContents c = readJournal(j.fd, js);
    if (!c.whole) {
        discard(aside, js);
        return;
    }
    const QString refused = refusal(j.fd, QFileInfo(aside).fileName(),
                                    Target(path, fs, listOf(file.fd, QString(), fs)));
    if (!heldBecause(aside, path, c, js, identityOf(file.fd, fs), fs, refused).isEmpty()) return;
    if (writeBack(j.fd, c, file.fd)) removeMade(aside, js);
}

}  // namespace

OpenLeftover::OpenLeftover(const QString& path)
    : fd(::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) {}

namespace {
using Looks = std::map<QString, SeenFile>;
thread_local Looks* t_looks = nullptr;

QString lookKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Notes the file open as `fd` as first looked at under `path`, where a
// start notes them and none was noted yet.
void noteFirstLook(const QString& path, int fd) {
    const SeenFile seen = seenOpen(fd);
    if (t_looks && seen.there) t_looks->emplace(lookKey(path), seen);
}
}  // namespace

FirstLooks::FirstLooks() : outer_(t_looks) { t_looks = new Looks; }

FirstLooks::~FirstLooks() {
    delete t_looks;
    t_looks = static_cast<Looks*>(outer_);
}

SeenFile firstLookAt(const QString& path) {
    if (!t_looks) return {};
    const auto it = t_looks->find(lookKey(path));
    return it == t_looks->end() ? SeenFile{} : it->second;
}

OpenLeftover::~OpenLeftover() {
    if (fd >= 0) ::close(fd);
}

QString leftoverRefusal(int fd, const QString& leftover, const QString& target) {
    const std::optional<Target> into = targetAt(target);
    if (!into) {
        return QStringLiteral("「%1」の行き先「%2」が見つからないため")
            .arg(shownName(QFileInfo(leftover).fileName()),
                 shownName(QDir::toNativeSeparators(target)));
    }
    return refusal(fd, QFileInfo(leftover).fileName(), *into);
}

QString leftoverRefusal(int fd, const QString& leftover, int target, const QString& targetPath) {
    struct stat st;
    if (::fstat(target, &st) != 0)
        return QStringLiteral("「%1」の行き先「%2」を確認できないため")
            .arg(shownName(QFileInfo(leftover).fileName()),
                 shownName(QDir::toNativeSeparators(targetPath)));
    return refusal(fd, QFileInfo(leftover).fileName(),
                   Target(targetPath, st, listOf(target, QString(), st)));
}

QString leftoverRefusal(const QString& leftover, const QString& target) {
    const OpenLeftover fd(leftover);
    struct stat st;
    if (fd.fd < 0) {
        // Judged all the same where this user may not read it; a link is
        // never followed.
        if (::lstat(encoded(leftover).constData(), &st) != 0)
            return QStringLiteral("「%1」を確認できないため")
                .arg(shownName(QFileInfo(leftover).fileName()));
        const std::optional<Target> into = targetAt(target);
        if (!into) {
            return QStringLiteral("「%1」の行き先「%2」が見つからないため")
                .arg(shownName(QFileInfo(leftover).fileName()),
                     shownName(QDir::toNativeSeparators(target)));
        }
        return refusal(st, listOf(-1, leftover, st), QFileInfo(leftover).fileName(), *into);
    }
    return leftoverRefusal(fd.fd, leftover, target);
}

QString leftoverRefusalFor(int fd, const QString& leftover, unsigned user) {
    return refusal(fd, QFileInfo(leftover).fileName(), Target(uid_t(user)));
}

namespace {
// Who could have written the leftover of status `st` (open as `fd`, or -1:
// looked at by its name `path`) as it is.
QString writersOfLeftover(int fd, const QString& path, const struct stat& st) {
    return writersText(st, fd >= 0 ? listOf(fd, QString(), st) : listOf(-1, path, st));
}
}  // namespace

HeldLeftover holdLeftover(int fd, const QString& path, const QString& target, const QString& why,
                          int intoFd) {
    HeldLeftover h;
    h.path = path;
    h.target = target;
    h.why = why;
    struct stat st;
    const auto look = [&] {
        return fd >= 0 ? ::fstat(fd, &st) == 0 : ::lstat(encoded(path).constData(), &st) == 0;
    };
    const bool known = look();
    struct stat ts;
    const bool opened = intoFd >= 0 && ::fstat(intoFd, &ts) == 0;
    h.into = opened ? seenOpen(intoFd) : seenAt(target);
    // Held for the file its start first looked at under the name: an
    // answer acts on nothing a member put there since.
    if (const SeenFile first = firstLookAt(target); first.there) h.into = first;
    h.readable = fd >= 0;
    const std::optional<Target> into =
        opened ? std::optional<Target>(Target(target, ts, listOf(intoFd, QString(), ts)))
               : targetAt(target);
    // One she may not read she may still keep aside: moving it needs no
    // read.
    h.decides = known && into && into->user(::geteuid()) &&
                (!h.into.there || (opened ? ::faccessat(AT_FDCWD, procPath(intoFd).constData(),
                                                        R_OK | W_OK, AT_EACCESS) == 0
                                          : mayUse(target, Use::ReadWrite)));
    // What she is asked about is copied before she is shown it: an answer
    // applies these bytes, whatever is written into the leftover meanwhile.
    if (h.decides && fd >= 0 && !why.isEmpty())
        h.judged = std::make_shared<const JudgedCopy>(fd, path, target);
    // As it is once copied: whatever changes after is seen.
    if (known && look()) {
        h.writer = st.st_uid;
        h.written = qint64(st.st_mtim.tv_sec);
        h.writers = writersOfLeftover(fd, path, st);
    }
    h.leftover = fd >= 0 ? seenOpen(fd) : seenAt(path);
    h.deciders = into ? whoDecides(*into, uid_t(h.writer)) : QStringLiteral("管理者");
    return h;
}

QString readersRefusal(int fd, const QString& leftover, const QString& target) {
    const OpenLeftover there(target);
    return readersRefusal(fd, leftover, there.fd, target);
}

QString readersRefusal(int fd, const QString& leftover, int targetFd, const QString& target) {
    // Only in an office's folder may another member have put her own file
    // under the target's name.
    if (!placeOf(QFileInfo(target).absolutePath()).office) return QString();
    struct stat ls;
    struct stat ts;
    const bool targetThere = targetFd >= 0 ? ::fstat(targetFd, &ts) == 0
                                           : ::lstat(encoded(target).constData(), &ts) == 0;
    if (!targetThere || !S_ISREG(ts.st_mode) || ::fstat(fd, &ls) != 0) return QString();
    const Target reader(leftover, ls, listOf(fd, QString(), ls), true);
    const QStringList who = notLetIn(
        writersOf(ts, targetFd >= 0 ? listOf(targetFd, QString(), ts) : listOf(-1, target, ts),
                  kRead),
        reader);
    if (who.isEmpty()) return QString();
    return QStringLiteral("「%1」は、%2%3も読めるため")
        .arg(shownName(QFileInfo(target).fileName()), reader.label(),
             who.join(QStringLiteral("、")));
}

QString readersRefusalOfAnswer(int fd, const QString& leftover, const QString& target) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()) return QString();
    return readersRefusal(fd, leftover, target);
}

namespace {
// The refusal of an answer about the leftover `path` that is no longer as
// the box described it.
FileError changedSinceJudged(const QString& path) {
    return {kErrFileAccess,
            QStringLiteral("「%1」が、確認した後に書き換えられたか、置き換えられたか、"
                           "書き込める人が変わったため、何もしていません。"
                           "もう一度「ドルヴァン」を起動して下さい。")
                .arg(shownName(QFileInfo(path).fileName()))};
}

// The same where what changed is not its bytes: another file, or none,
// under its name, or its access.
FileError notTheLeftoverJudged(const QString& path) {
    return {kErrFileAccess,
            QStringLiteral("「%1」が、確認した後に別のファイルに置き換えられたか、削除されたか、"
                           "書き込める人が変わったため、何もしていません。")
                .arg(shownName(QFileInfo(path).fileName()))};
}

// Whether the leftover open as `fd` (-1: looked at by its name) is the very
// leftover `held` judged: its disk and number, owner, group and
// permissions, and everyone who could write it; with `untouched`, its size
// and the time of its last change too.
bool isTheLeftover(const HeldLeftover& held, int fd, bool untouched) {
    struct stat st;
    const SeenFile now = fd >= 0 ? seenOpen(fd) : seenAt(held.path);
    return now.there &&
           (untouched ? untouchedFile(held.leftover, now) : stillTheFile(held.leftover, now)) &&
           (fd >= 0 || !held.readable) &&
           (fd >= 0 ? ::fstat(fd, &st) == 0 : ::lstat(encoded(held.path).constData(), &st) == 0) &&
           writersOfLeftover(fd, held.path, st) == held.writers;
}
}  // namespace

bool heldAsJudged(const HeldLeftover& held, int fd, FileError* error) {
    const bool same = isTheLeftover(held, fd, true);
    if (!same && error) *error = changedSinceJudged(held.path);
    return same;
}

FileError ownCopyFailure(const QString& name, const QString& target, const FileError& failure) {
    return {failure.number,
            QStringLiteral("「%1」の写しを、フォルダ「%2」に作れません。%3")
                .arg(shownName(name),
                     shownName(QDir::toNativeSeparators(QFileInfo(target).absolutePath())),
                     failure.text)};
}

bool stillAsJudged(const HeldLeftover& held, FileError* error) {
    const OpenLeftover now(held.path);
    // Written into since (its bytes, however written, are not the copy's)
    // is left to leaveAsFound: what is applied is the copy.
    if (isTheLeftover(held, now.fd, false)) return true;
    if (error) *error = notTheLeftoverJudged(held.path);
    return false;
}

bool holdsAsJudged(const HeldLeftover& held) {
    const OpenLeftover now(held.path);
    const SeenFile seen = seenOpen(now.fd);
    return held.judged && held.judged->fd() >= 0 && sameFile(seen, held.leftover) &&
           held.judged->sameBytes(now.fd);
}

QString ownCopyPath(const QString& target, const QString& name, FileError* error) {
    const QString folder = QFileInfo(target).absolutePath();
    const QString own = ownFolderBeside(folder);
    if (own.isEmpty()) {
        const int err = errno;
        FileError failed;
        setError(&failed, err, folder, Step::Write);
        if (error) {
            *error = {failed.number,
                      writeFailureCause(err) +
                          QStringLiteral("、「%1」の写しを置くフォルダを、フォルダ「%2」の中に"
                                         "作れません。")
                              .arg(shownName(name), shownName(QDir::toNativeSeparators(folder)))};
        }
        return QString();
    }
    return own + QLatin1Char('/') + name + QLatin1Char('.') +
           QUuid::createUuid().toString(QUuid::Id128).left(12);
}

QString keptPrefix(const QString& target, const QString& what) {
    return target + QLatin1Char('.') + what + QLatin1Char('-');
}

QString keptName(const QString& target, const QString& what, qint64 at) {
    const QString base = keptPrefix(target, what) + QDateTime::fromSecsSinceEpoch(at).toString(
                                                        QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    struct stat st;
    for (int n = 2; ::lstat(encoded(name).constData(), &st) == 0; ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

QString whoMayDecide(const QString& target) {
    const std::optional<Target> into = targetAt(target);
    return into ? whoDecides(*into, 0) : QStringLiteral("管理者");
}

namespace {

// The file a journal named `name` is of (".<file>.undo", or set aside by an
// earlier edition: ".<file>.undo.<hex>.aside"); "" for any other name.
QString journalTarget(const QString& name) {
    const bool aside = name.endsWith(QLatin1String(".aside"));
    const int end =
        aside ? name.lastIndexOf(QLatin1String(".undo."), name.size() - 7) : name.size() - 5;
    return end > 1 ? name.mid(1, end - 1) : QString();
}

// The journals named `names` in `dir` that wait for someone's word.
std::vector<HeldLeftover> heldAmong(const QDir& dir, const QStringList& names) {
    std::vector<HeldLeftover> held;
    for (const QString& name : names) {
        const QString file = journalTarget(name);
        if (file.isEmpty()) continue;
        const QString path = dir.filePath(file);
        const QString journal = dir.filePath(name);
        const OpenLeftover j(journal);
        struct stat js;
        if (j.fd < 0 || ::fstat(j.fd, &js) != 0 || !S_ISREG(js.st_mode)) {
            // One this user may not read is named where the rule refuses it
            // (no one could put it back without her word anyway).
            if (::lstat(encoded(journal).constData(), &js) != 0 || !S_ISREG(js.st_mode)) continue;
            const std::optional<Target> into = targetAt(path);
            const QString refused =
                into ? refusal(js, listOf(-1, journal, js), name, *into) : QString();
            if (!refused.isEmpty()) held.push_back(holdLeftover(-1, journal, path, refused));
            continue;
        }
        const JournalContents c = readJournal(j.fd, js);
        // Cut before its file was touched, it holds nothing the file lacks
        // (the next settle by one who holds the file removes it).
        if (!c.whole) continue;
        struct stat fs {};
        const std::optional<FileIdentity> now = identityAt(path, &fs);
        const std::optional<Target> into = targetAt(path);
        const QString refused = into ? refusal(j.fd, name, *into) : QString();
        const QString why = heldBecause(journal, path, c, js, now, fs, refused);
        if (why.isEmpty()) continue;
        HeldLeftover h = holdLeftover(j.fd, journal, path, why);
        h.cut = now && cutBy(j.fd, journal != undoJournalPath(path), c, js, fs, *now);
        // One of a file this user may not open may be being written this
        // moment: left to those who may decide.
        if (!h.decides && now && !mayUse(path, Use::Read)) continue;
        held.push_back(std::move(h));
    }
    return held;
}

// The target of `held` open as it was judged (for writing where
// `writable`), or -1 where none was there and none is; false with `error`
// where another file, or none, is under its name now.
bool openHeldTarget(const HeldLeftover& held, bool writable, int* fd, FileError* error) {
    *fd = -1;
    if (!held.into.there) {
        struct stat st;
        if (::lstat(encoded(held.target).constData(), &st) == 0) {
            if (error) *error = notTheFileSeen(held.target);
            return false;
        }
        return true;
    }
    *fd = ::open(encoded(held.target).constData(),
                 (writable ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int err = errno;
    if (*fd >= 0 && stillTheFile(held.into, seenOpen(*fd))) return true;
    if (*fd >= 0) {
        ::close(*fd);
        *fd = -1;
        if (error) *error = notTheFileSeen(held.target);
        return false;
    }
    // One she may write but not read is still the one described.
    if (!writable && stillTheFile(held.into, seenAt(held.target))) return true;
    if (error) {
        if (err == ENOENT || err == ELOOP)
            *error = notTheFileSeen(held.target);
        else
            setError(error, err, held.target, Step::Write);
    }
    return false;
}

// The mark of a file cut short and not put back: ".<name>.cut" beside it,
// these eight bytes, then lines of the kept file's name, the file's number,
// size and time of its last write (nanoseconds), who kept it aside and
// when, and how (0 kept on her word, 1 the journal moved as it is on her
// word; 2 and 3 the same where her answer could not be carried out), and
// who could have written the journal. The same bytes are kept on the file itself, as an
// attribute that only those who may write the file may set or remove.
constexpr char kCutOpening[] = "DVCUT01\n";
constexpr char kCutAttribute[] = "user.dorvane.cut";

QString cutMarkPath(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".cut");
}

// Marks the file open as `fd` (named `path`) cut short, its content before
// the save kept as `kept` (`moved`: the journal as it is; `unanswered`: kept
// where the answer could not be carried out). The mark beside it has the
// file's access, so that everyone who may use the file is told; the one on
// the file outlasts whatever those who may not write the file do to the
// mark beside it (a disk that keeps no such marks has the mark beside it
// alone).
bool markCutShort(int fd, const QString& path, const QString& kept, bool moved, bool unanswered,
                  const QString& writers, FileError* error) {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        setError(error, errno, path, Step::Read);
        return false;
    }
    const QByteArray bytes =
        QByteArray(kCutOpening) + QFileInfo(kept).fileName().toUtf8() + '\n' +
        QByteArray::number(quint64(st.st_ino)) + ' ' + QByteArray::number(qint64(st.st_size)) +
        ' ' + QByteArray::number(modifiedAt(st)) + '\n' + QByteArray::number(::geteuid()) + ' ' +
        QByteArray::number(QDateTime::currentSecsSinceEpoch()) + ' ' +
        QByteArray::number(int(moved) + (unanswered ? 2 : 0)) + '\n' + writers.toUtf8() + '\n';
    if (!keepBytesAs(bytes, cutMarkPath(path), fd, true, error)) return false;
    (void)::fsetxattr(fd, kCutAttribute, bytes.constData(), size_t(bytes.size()), 0);
    return true;
}

// A mark of a cut as read: the kept file's name and its lines.
struct CutMark {
    QByteArray kept;
    QList<QByteArray> file;  // number, size, last write
    QList<QByteArray> by;    // who kept it aside, when, whether moved
    QByteArray writers;
};

std::optional<CutMark> readCutMark(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    CutMark m{lines.value(1), lines.value(2).split(' '), lines.value(3).split(' '), lines.value(4)};
    if (!text.startsWith(kCutOpening) || m.file.size() != 3 || m.by.size() != 3)
        return std::nullopt;
    return m;
}

// Whether `mark` is of the file of status `fs` as it is: its size and the
// time of its last write, which a put-back, a save or a restore changes.
// Its number is not asked: a disk may number its files anew at each mount.
bool marks(const CutMark& mark, const struct stat& fs) {
    return mark.file[1].toLongLong() == qint64(fs.st_size) &&
           mark.file[2].toLongLong() == modifiedAt(fs);
}

// What a box says of the file `path` that the mark `mark` beside it (read
// as `cut`) calls cut short, where that mark is all there is and someone
// who may not write the file could have written it (`refused`: why, as
// the start of a sentence). It refuses the file, as every mark does, and
// vouches for nothing it says: not who kept what or when, nor that the file
// it names holds the content from before a save. That file is named with
// its owner and everyone who may write it, as it tells itself.
QString unbackedCutText(const QString& path, const QString& mark, const CutMark& cut,
                        const QString& refused, const QString& deciders) {
    const QString name = shownName(QFileInfo(path).fileName());
    const QString markName = shownName(QFileInfo(mark).fileName());
    const QString named = QString::fromUtf8(cut.kept);
    QString kept;
    struct stat ks;
    // Only a name beside the file: a mark may name anything.
    const bool beside = !named.isEmpty() && !named.contains(QLatin1Char('/')) &&
                        named != QLatin1String(".") && named != QLatin1String("..");
    const QString keptPath = QFileInfo(path).absolutePath() + QLatin1Char('/') + named;
    const OpenLeftover k(beside ? keptPath : QString());
    const bool there = beside && (k.fd >= 0 ? ::fstat(k.fd, &ks) == 0
                                            : ::lstat(encoded(keptPath).constData(), &ks) == 0);
    if (!named.isEmpty()) {
        kept = there && S_ISREG(ks.st_mode)
                   ? QStringLiteral(
                         "この印が控えとしている「%1」は、%2のファイルで、書き込めるのは"
                         "%3です（保存する前の内容とは限りません）。")
                         .arg(shownName(named), personName(ks.st_uid),
                              writersText(ks, k.fd >= 0 ? listOf(k.fd, QString(), ks)
                                                        : listOf(-1, keptPath, ks)))
                   : QStringLiteral("この印が控えとしている「%1」は、「%2」のそばにはありません。")
                         .arg(shownName(named), name);
    }
    return QStringLiteral(
               "ファイル「%1」は、保存が途中で終わったことを示す印「%2」がそばにあるため、使え"
               "ません。\r\r%3、この印だけでは本当に保存が途中で終わったものかは確かめられず、"
               "印に書かれていること（誰がいつ控えを残したか、どのファイルが控えか）も確かめられ"
               "ません。%4\r\rファイルの内容に問題がないことを確かめた場合は、%5がこの印「%2」"
               "を削除すると、ファイルを使えるようになります。")
        .arg(name, markName, refused, kept, deciders);
}

// What the marks of `path` say (the file there open as `fd`, or -1: looked
// at by its name), where one is of the file as it is. A mark only ever
// refuses: one that anyone could have written counts all the same, the box
// naming who could have, where the mark on the file itself does not back
// it. A mark of a file put back, saved again or replaced since holds
// nothing and goes, where this user may remove it.
QString cutShortOf(const QString& path, int fd) {
    const QString mark = cutMarkPath(path);
    struct stat fs;
    const bool there =
        fd >= 0 ? ::fstat(fd, &fs) == 0 : ::lstat(encoded(path).constData(), &fs) == 0;
    if (!there || !S_ISREG(fs.st_mode)) return QString();
    // On the file itself: set or removed only by one who may write it.
    QByteArray attribute(4096, '\0');
    const ssize_t an =
        fd >= 0 ? ::fgetxattr(fd, kCutAttribute, attribute.data(), size_t(attribute.size()))
                : ::lgetxattr(encoded(path).constData(), kCutAttribute, attribute.data(),
                              size_t(attribute.size()));
    attribute.truncate(an > 0 ? an : 0);
    std::optional<CutMark> onFile = readCutMark(attribute);
    if (an > 0 && !(onFile && marks(*onFile, fs))) {
        (void)(fd >= 0 ? ::fremovexattr(fd, kCutAttribute)
                       : ::lremovexattr(encoded(path).constData(), kCutAttribute));
        onFile.reset();
    }
    // Beside it.
    std::optional<CutMark> beside;
    const OpenLeftover m(mark);
    struct stat ms;
    if (m.fd >= 0 && ::fstat(m.fd, &ms) == 0 && S_ISREG(ms.st_mode)) {
        QByteArray text(4096, '\0');
        const ssize_t n = ::pread(m.fd, text.data(), size_t(text.size()), 0);
        text.truncate(n > 0 ? n : 0);
        beside = readCutMark(text);
        if (!(beside && marks(*beside, fs))) {
            struct stat now;
            if (beside && ::lstat(encoded(mark).constData(), &now) == 0 &&
                ms.st_ino == now.st_ino && ms.st_dev == now.st_dev)
                discard(mark);
            beside.reset();
        }
    }
    if (!onFile && !beside) return QString();
    const CutMark& cut = onFile ? *onFile : *beside;
    const QString keptName = shownName(QString::fromUtf8(cut.kept));
    const QString name = shownName(QFileInfo(path).fileName());
    const QString deciders = whoMayDecide(path);
    // Known from the mark beside it alone, which someone who may not write
    // the file could have written: it still refuses, but nothing it says is
    // vouched for. The file it names as the kept content is said to be
    // whose it is and who may write it, as the file itself tells, and no
    // one is told to copy it over the file.
    if (!onFile) {
        const QString refused =
            refusal(m.fd, QFileInfo(mark).fileName(),
                    Target(path, fs, fd >= 0 ? listOf(fd, QString(), fs) : listOf(-1, path, fs)));
        if (!refused.isEmpty()) return unbackedCutText(path, mark, cut, refused, deciders);
    }
    const QString how =
        cut.by[2] == "1" || cut.by[2] == "3"
            ? QStringLiteral(
                  "元に戻すには、「ドルヴァン」をすべて終了してから、「%1」の先頭の"
                  " 48 バイトと末尾の 8 バイトを除いた内容で「%2」を上書きして下さい。")
                  .arg(keptName, name)
            : QStringLiteral(
                  "元に戻すには、「ドルヴァン」をすべて終了してから、「%1」を「%2」に"
                  "上書きでコピーして下さい。")
                  .arg(keptName, name);
    const QString when = QDateTime::fromSecsSinceEpoch(cut.by[1].toLongLong())
                             .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    const QString why =
        cut.by[2] == "2" || cut.by[2] == "3"
            ? QStringLiteral(
                  "%1 に%2の答えを行えなかったため、保存する前の内容に戻さずに、"
                  "確認したときの控えの内容を残しました")
                  .arg(when, personName(cut.by[0].toUInt()))
            : QStringLiteral("%1 に%2が、保存する前の内容に戻さずに控えを残すことを選びました")
                  .arg(when, personName(cut.by[0].toUInt()));
    return QStringLiteral(
               "ファイル「%1」は、保存が途中で終わったままです（%2）。途中まで保存された内容は"
               "正しくないため、このファイルは使えません。\r\r保存する前の内容の控えは「%3」に"
               "残してあります（控えに書き込めたのは%4で、控えを作った人が書いたとは限りま"
               "せん）。%5（%6が行えます）")
        .arg(name, why, keptName, shownName(QString::fromUtf8(cut.writers)), how, deciders);
}

// Whether a copy failed for want of room on the disk.
bool noRoom(const FileError& error) { return error.number == kErrDiskFull; }

}  // namespace

QString cutShortText(const QString& path) { return cutShortOf(path, -1); }
QString cutShortText(const QString& path, int fd) { return cutShortOf(path, fd); }

JudgedCopy::JudgedCopy(int fd, const QString& path, const QString& target)
    : leftover_(fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1) {
    if (leftover_ < 0) {
        setError(&error_, errno, path, Step::Read);
        return;
    }
    take(path, target);
}

JudgedCopy::JudgedCopy(const HeldLeftover& held) {
    const OpenLeftover opened(held.path);
    const int err = errno;
    if (opened.fd < 0) {
        // Gone or replaced since it was judged is said so; else why it
        // cannot be read.
        if (held.readable && !heldAsJudged(held, -1, &error_)) return;
        if (err == EACCES || err == EPERM) {
            error_ = {kErrPermissionDenied,
                      QStringLiteral("「%1」を読み取る許可がないため、何もしていません。")
                          .arg(shownName(QFileInfo(held.path).fileName()))};
        } else {
            setError(&error_, err, held.path, Step::Read);
        }
        return;
    }
    leftover_ = ::fcntl(opened.fd, F_DUPFD_CLOEXEC, 0);
    if (leftover_ < 0) {
        setError(&error_, errno, held.path, Step::Read);
        return;
    }
    if (!heldAsJudged(held, leftover_, &error_)) return;
    take(held.path, held.target);
    // Not written while it was read, nor its access changed: the copy holds
    // the bytes that were judged.
    if (!path_.isEmpty() && !heldAsJudged(held, leftover_, &error_)) {
        if (own_) dropTemporary(path_);
        ::close(copy_);
        copy_ = -1;
        path_.clear();
    }
}

void JudgedCopy::take(const QString& path, const QString& target) {
    const QString name = QFileInfo(path).fileName();
    // A copy this run made (a working file brought whole) is out of every
    // other member's reach already: it is its own copy.
    const QString in = QFileInfo(path).absolutePath();
    if (folderHolding(in) != in) {
        copy_ = ::fcntl(leftover_, F_DUPFD_CLOEXEC, 0);
        if (copy_ < 0)
            setError(&error_, errno, path, Step::Read);
        else
            path_ = path;
        return;
    }
    const QString copy = ownCopyPath(target, name, &error_);
    if (copy.isEmpty()) return;
    const QString place = shownName(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
    // Made empty with the leftover's own access (what is made of it where
    // nothing was carries the access the leftover has), then its bytes,
    // read once to their end.
    FileError failure;
    if (!keepOpenFileAs(leftover_, 0, 0, path, copy, leftover_, &failure)) {
        error_ = ownCopyFailure(name, target, failure);
        return;
    }
    const auto drop = [&] {
        if (copy_ >= 0) ::close(copy_);
        copy_ = -1;
        dropTemporary(copy);
    };
    copy_ = ::open(encoded(copy).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (copy_ < 0) {
        setError(&error_, errno, copy, Step::Write);
        drop();
        return;
    }
    // Never put in place, and gone with the run should it end: no flush.
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(leftover_, buffer.data(), buffer.size(), at);
        if (n < 0) {
            setError(&error_, errno, path, Step::Read);
            drop();
            return;
        }
        if (n == 0) break;
        for (ssize_t written = 0; written < n;) {
            const ssize_t k =
                ::pwrite(copy_, buffer.data() + written, size_t(n - written), at + written);
            if (k < 0) {
                const int err = errno;
                setError(&error_, err, copy, Step::Write);
                error_.text = writeFailureCause(err) +
                              QStringLiteral("、「%1」の写しを、フォルダ「%2」に作れません。")
                                  .arg(shownName(name), place);
                drop();
                return;
            }
            written += k;
        }
        at += n;
        fileStep();
    }
    own_ = true;
    path_ = copy;
}

JudgedCopy::~JudgedCopy() {
    if (copy_ >= 0) ::close(copy_);
    if (leftover_ >= 0) ::close(leftover_);
    if (own_) dropTemporary(path_);
}

bool JudgedCopy::sameBytes(int fd) const {
    struct stat a;
    struct stat b;
    if (fd < 0 || copy_ < 0 || ::fstat(fd, &a) != 0 || ::fstat(copy_, &b) != 0) return false;
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) return true;
    if (a.st_size != b.st_size) return false;
    std::vector<char> one(1 << 20);
    std::vector<char> two(one.size());
    for (off_t at = 0; at < a.st_size;) {
        const ssize_t n = ::pread(fd, one.data(), one.size(), at);
        if (n <= 0 || ::pread(copy_, two.data(), size_t(n), at) != n ||
            std::memcmp(one.data(), two.data(), size_t(n)) != 0)
            return false;
        at += n;
    }
    return true;
}

void leaveAsFound(const HeldLeftover& held, bool remove, QString* changed) {
    if (changed) changed->clear();
    const QString folder = QFileInfo(held.path).absolutePath();
    const OpenLeftover found(held.path);
    const SeenFile seen = found.fd >= 0 ? seenOpen(found.fd) : seenAt(held.path);
    // Another file under its name, or none, is no longer the leftover: it
    // is left as it is.
    if (!sameFile(seen, held.leftover)) return;
    // Its status as it stands under its name (taking it changes that).
    bool asJudged = heldAsJudged(held, found.fd, nullptr);
    // What goes is first taken where no one else may write or rename it,
    // and its bytes judged there: what is removed is the very file compared.
    QString at = held.path;
    if (remove) {
        const QString taken = ownCopyPath(held.path, QFileInfo(held.path).fileName(), nullptr);
        if (!taken.isEmpty() &&
            ::rename(encoded(held.path).constData(), encoded(taken).constData()) == 0)
            at = taken;
    }
    const auto putBack = [&] {
        if (at == held.path) return;
        if (renameNew(encoded(at), encoded(held.path)) != 0) {
            // A file put under its name meanwhile keeps it: this one is
            // kept beside it, as it was found.
            const QString name = keptName(held.target, QLatin1String(kKeptChangedAfterCheck),
                                          QDateTime::currentSecsSinceEpoch());
            if (renameNew(encoded(at), encoded(name)) == 0 && changed) *changed = name;
        }
        tidyOwnFolderOf(at);
    };
    if (at != held.path && !stillTheFile(seen, seenAt(at))) {
        // Another file was put under its name as it was taken: not ours.
        putBack();
        return;
    }
    // Written into since its copy was taken: its times may not tell (a
    // write through a shared mapping), its bytes do.
    if (asJudged && held.judged && held.judged->fd() >= 0)
        asJudged = held.judged->sameBytes(found.fd);
    if (asJudged) {
        if (!remove) return;
        if ((at != held.path || stillTheFile(held.leftover, seenAt(at))) &&
            ::unlink(encoded(at).constData()) == 0) {
            syncToDisk(folder);
            tidyOwnFolderOf(at);
        }
        return;
    }
    const QString name = keptName(held.target, QLatin1String(kKeptChangedAfterCheck),
                                  QDateTime::currentSecsSinceEpoch());
    if (renameNew(encoded(at), encoded(name)) != 0) {
        putBack();
        return;
    }
    tidyOwnFolderOf(at);
    syncToDisk(QFileInfo(name).absolutePath());
    if (QFileInfo(name).absolutePath() != folder) syncToDisk(folder);
    if (changed) *changed = name;
}

FileError withoutJudgedCopy(const HeldLeftover& held) {
    if (held.judged) return held.judged->error();
    if (!held.readable) {
        return {kErrPermissionDenied,
                QStringLiteral("「%1」を読み取る許可がないため、何もしていません。")
                    .arg(shownName(QFileInfo(held.path).fileName()))};
    }
    return {kErrFileAccess,
            QStringLiteral("「%1」を確認したときの写しがないため、何もしていません。")
                .arg(shownName(QFileInfo(held.path).fileName()))};
}

namespace {

// The copy (held.judged) an answer acts on, where one was made.
const JudgedCopy* copyOf(const HeldLeftover& held) {
    return held.judged && held.judged->fd() >= 0 && !held.judged->path().isEmpty()
               ? held.judged.get()
               : nullptr;
}

// Keeps what the copy `copy` of `held` holds (of a journal, the bytes of its
// file as they were before its write; of anything else, all of it) as a new
// file beside the target named for `what` and when `held` was written, with
// the access of the file open as `file` (-1: this user's own alone) no
// wider than the leftover's. Where the disk has no room for that, the copy
// itself is put there as it is (of a journal, as kKeptCutSaveJournal),
// which needs none; `moved` says so. `kept` is where it lies.
bool keepCopy(const HeldLeftover& held, const JudgedCopy& copy, const QString& what, int file,
              QString* kept, bool* moved, FileError* error) {
    *moved = false;
    struct stat js;
    const JournalContents c =
        ::fstat(copy.fd(), &js) == 0 ? readJournal(copy.fd(), js) : JournalContents{};
    *kept = keptName(held.target, what, held.written);
    FileError failure;
    if (keepOpenFileAs(copy.fd(), c.whole ? qint64(c.from) : 0, c.whole ? qint64(c.length) : -1,
                       held.path, *kept, file, &failure, copy.leftover()))
        return true;
    if (!noRoom(failure)) {
        if (error) *error = failure;
        return false;
    }
    // Made only to be read, the copy was never flushed: it is before it
    // takes a name the office sees.
    if (what == QLatin1String(kKeptBeforeCutSave))
        *kept = keptName(held.target, QLatin1String(kKeptCutSaveJournal), held.written);
    if (::fsync(copy.fd()) != 0 || renameNew(encoded(copy.path()), encoded(*kept)) != 0) {
        if (error) *error = failure;
        return false;
    }
    syncToDisk(QFileInfo(*kept).absolutePath());
    tidyOwnFolderOf(copy.path());
    *moved = true;
    return true;
}

// Where a copy kept for `target` lies, as what follows an answer says it:
// its path from `shownFrom` (the office's folder, as the box names the
// client) where one is given, else "「000002.dat」と同じフォルダに「…」".
QString keptWhere(const QString& kept, const QString& target, const QString& shownFrom) {
    if (!shownFrom.isEmpty()) {
        return QStringLiteral("「%1」").arg(
            shownName(QDir::toNativeSeparators(QDir(shownFrom).relativeFilePath(kept))));
    }
    return QStringLiteral("「%1」と同じフォルダに「%2」")
        .arg(shownName(QFileInfo(target).fileName()), shownName(QFileInfo(kept).fileName()));
}

// putBackJournal once its copy is there to apply.
bool putBack(const HeldLeftover& held, const JudgedCopy& copy, QString* overwritten,
             FileError* error, QString* changed) {
    if (!stillAsJudged(held, error)) return false;
    struct stat js;
    if (::fstat(copy.fd(), &js) != 0) {
        setError(error, errno, held.path, Step::Read);
        return false;
    }
    const JournalContents c = readJournal(copy.fd(), js);
    if (!c.whole) {
        if (error) {
            *error = {kErrFileAccess,
                      QStringLiteral("「%1」は途中で切れているため、元に戻せません。")
                          .arg(shownName(QFileInfo(held.path).fileName()))};
        }
        return false;
    }
    int fd = -1;
    if (!openHeldTarget(held, true, &fd, error)) return false;
    const Descriptor file(fd);
    if (file.fd < 0) {
        // Its file was gone: it is made anew, open to no one the journal
        // was not.
        if (!keepOpenFileAs(copy.fd(), c.from, c.length, held.path, held.target, copy.leftover(),
                            error))
            return false;
    } else {
        if (!lockFile(file.fd)) {
            if (error) *error = beingWritten(held.target);
            return false;
        }
        // Its bytes go only where no one may read them who could not read
        // the journal (a member's own file put under the file's name).
        if (const QString why = readersRefusalOfAnswer(copy.leftover(), held.path, held.target);
            !why.isEmpty()) {
            if (error) {
                *error = {kErrPermissionDenied,
                          QStringLiteral("%1、「%2」の内容を書き込んでいません。")
                              .arg(why, shownName(QFileInfo(held.path).fileName()))};
            }
            return false;
        }
        // A journal of a write in place of this edition's beside it goes
        // first (one set aside by the earlier edition is older).
        if (held.path != undoJournalPath(held.target) &&
            !settleJournal(held.target, file.fd, true, error))
            return false;
        // What it writes over may be all the owner has, should the journal
        // not be what it seemed: kept first, no wider than the file.
        const QString kept = keptName(held.target, QLatin1String(kKeptOverwritten),
                                      QDateTime::currentSecsSinceEpoch());
        if (!keepOpenFileAs(file.fd, 0, -1, held.target, kept, file.fd, error)) return false;
        if (overwritten) *overwritten = kept;
        if (!writeBack(copy.fd(), c, file.fd)) {
            setError(error, errno, held.target, Step::Write);
            return false;
        }
    }
    leaveAsFound(held, true, changed);
    return true;
}

}  // namespace

void keepWhatWasJudged(const HeldLeftover& held, const QString& what, FileError* error,
                       const QString& shown, const QString& shownFrom) {
    const JudgedCopy* copy = copyOf(held);
    // Still under its name as it was shown: the next start asks again (not
    // a copy of this run's own, which goes with it).
    const QString in = QFileInfo(held.path).absolutePath();
    if (!copy || (folderHolding(in) == in && holdsAsJudged(held))) return;
    int fd = -1;
    const bool same = openHeldTarget(held, false, &fd, nullptr);
    const Descriptor file(fd);
    const QString name = shownName(shown.isEmpty() ? QFileInfo(held.path).fileName() : shown);
    QString kept;
    bool moved = false;
    FileError failure;
    QString said;
    if (!keepCopy(held, *copy, what, same ? file.fd : -1, &kept, &moved, &failure)) {
        said = QStringLiteral("確認したときの「%1」の写しも、残せませんでした。%2")
                   .arg(name, failure.text);
    } else {
        const bool before = what == QLatin1String(kKeptBeforeCutSave);
        said =
            (before && !moved ? QStringLiteral("確認したときの「%1」にあった保存する前の内容は、")
                              : QStringLiteral("確認したときの「%1」の内容は、"))
                .arg(name) +
            QStringLiteral("失われないよう、%1として残しました。")
                .arg(keptWhere(kept, held.target, shownFrom));
        // The file the cut save tore is not used as whole meanwhile, where
        // it is still the one the journal was of.
        if (before && held.cut && same && file.fd >= 0) {
            FileError unmarked;
            said += markCutShort(file.fd, held.target, kept, moved, true, held.writers, &unmarked)
                        ? QStringLiteral(
                              "「%1」は途中まで保存された今の内容のままで、元に戻す"
                              "まで使えません。")
                              .arg(shownName(QFileInfo(held.target).fileName()))
                        : unmarked.text;
        }
    }
    if (error) error->text += said;
}

bool putBackJournal(const HeldLeftover& held, QString* overwritten, FileError* error,
                    QString* changed, const QString& shownFrom) {
    if (overwritten) overwritten->clear();
    if (changed) changed->clear();
    const JudgedCopy* copy = copyOf(held);
    if (!copy) {
        if (error) *error = withoutJudgedCopy(held);
        return false;
    }
    if (putBack(held, *copy, overwritten, error, changed)) return true;
    // Nothing of what the box showed is lost for the answer not going ahead.
    keepWhatWasJudged(held, QLatin1String(kKeptBeforeCutSave), error, QString(), shownFrom);
    return false;
}

bool keepAside(const HeldLeftover& held, const QString& what, QString* kept, bool* moved,
               FileError* error, QString* changed, const QString& shownFrom) {
    if (moved) *moved = false;
    if (changed) changed->clear();
    // What is kept is the copy that was judged; only where none could be
    // made (no room, a leftover she may not read) does the leftover itself
    // go aside as it is, which needs neither.
    const JudgedCopy* copy = copyOf(held);
    if (!copy && held.readable && !(held.judged && noRoom(held.judged->error()))) {
        if (error) *error = withoutJudgedCopy(held);
        return false;
    }
    int fd = -1;
    if (!openHeldTarget(held, false, &fd, error) || (copy && !stillAsJudged(held, error))) {
        keepWhatWasJudged(held, what, error, QString(), shownFrom);
        return false;
    }
    const Descriptor file(fd);
    // A cut is judged from the journal itself as it was found, never from a
    // copy of it (which may be none): the file it tore is marked all the
    // same.
    const bool cut = what == QLatin1String(kKeptBeforeCutSave) && file.fd >= 0 && held.cut;
    // Of a journal, the file as it was; of anything else, all of it. With
    // the target's access no wider than the leftover's; her own alone where
    // she may not read the target, or none is there.
    QString name;
    bool move = !copy;
    if (copy && !keepCopy(held, *copy, what, file.fd, &name, &move, error)) return false;
    if (!copy) {
        name = keptName(held.target,
                        what == QLatin1String(kKeptBeforeCutSave)
                            ? QString::fromLatin1(kKeptCutSaveJournal)
                            : what,
                        held.written);
    }
    // Marked so before the journal goes, and never used meanwhile.
    if (cut && !markCutShort(file.fd, held.target, name, move, false, held.writers, error)) {
        // A copy goes again only where the journal still holds what it
        // holds; otherwise it is all there is of it.
        if (copy && !move && holdsAsJudged(held))
            ::unlink(encoded(name).constData());
        else if (copy && error)
            error->text += QStringLiteral("確認したときの内容は、%1として残しました。")
                               .arg(keptWhere(name, held.target, shownFrom));
        return false;
    }
    if (!copy) {
        // Only the leftover as it was judged goes aside as it is.
        const OpenLeftover now(held.path);
        if (!heldAsJudged(held, now.fd, error)) return false;
        if (renameNew(encoded(held.path), encoded(name)) != 0) {
            setError(error, errno, held.path, Step::Replace);
            return false;
        }
        syncToDisk(QFileInfo(name).absolutePath());
        if (QFileInfo(name).absolutePath() != QFileInfo(held.path).absolutePath())
            syncToDisk(QFileInfo(held.path).absolutePath());
    } else {
        leaveAsFound(held, true, changed);
    }
    if (moved) *moved = move;
    if (kept) *kept = name;
    return true;
}

bool rights::lockFile(int fd) {
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    return r == 0 || errno != EWOULDBLOCK;
}

FileError rights::beingWritten(const QString& target) {
    struct stat js;
    const QString who = ::lstat(encoded(undoJournalPath(target)).constData(), &js) == 0
                            ? personName(js.st_uid)
                            : QStringLiteral("ほかの利用者");
    return {kErrFileAccess,
            QStringLiteral("ファイル「%1」は、%2が書き込んでいる途中のため、書き込めません。"
                           "書き込みが終わってから、もう一度操作して下さい。")
                .arg(shownName(QFileInfo(target).fileName()), who)};
}

bool rights::writeInPlace(int made, const QString& temporary, const QString& target,
                          FileError* error, const SeenFile* onto, int* placed) {
    const auto failed = [&](int err, Step step) {
        dropTemporary(temporary);
        setError(error, err, target, step);
        return false;
    };
    Descriptor file(
        ::open(encoded(target).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (file.fd < 0) {
        const int err = errno;
        if ((err == EACCES || err == EPERM) && ::stat(encoded(target).constData(), &st) == 0) {
            dropTemporary(temporary);
            if (error) *error = notPermitted(target, st);
            return false;
        }
        return failed(err, Step::Replace);
    }
    // A pipe put in the file's place since it was looked at is no file to
    // write: it is left as it is.
    if (::fstat(file.fd, &st) != 0) return failed(errno, Step::Replace);
    if (!S_ISREG(st.st_mode)) {
        dropTemporary(temporary);
        if (error) *error = swappedError(target, st);
        return false;
    }
    if (!lockFile(file.fd)) {
        dropTemporary(temporary);
        if (error) *error = beingWritten(target);
        return false;
    }
    if (onto && !stillTheFile(*onto, seenOpen(file.fd))) {
        dropTemporary(temporary);
        if (error) *error = notTheFileSeen(target);
        return false;
    }
    if (!settleJournal(target, file.fd, true, error) || !dropDatabaseJournal(target, error)) {
        dropTemporary(temporary);
        return false;
    }
    // The bytes come from the very file made, open since it was made.
    struct stat ms;
    if (::fstat(made, &ms) != 0 || ::fstat(file.fd, &st) != 0) return failed(errno, Step::Replace);
    // (Held only as a path where it could not be read: opened again for
    // reading through that very descriptor.)
    const int flags = ::fcntl(made, F_GETFL);
    const Descriptor in(
        flags >= 0 && (flags & O_PATH) == 0
            ? ::fcntl(made, F_DUPFD_CLOEXEC, 0)
            : ::open(procPath(made).constData(),
                     O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) return failed(errno, Step::Replace);

    // The journal is made whole in this user's own folder, out of every
    // other member's reach, and only then put under its name beside the
    // file (never over a name there): a kill at any step leaves either no
    // journal and the file untouched, or the whole journal under its name.
    const QString journal = undoJournalPath(target);
    const QString folder = QFileInfo(target).absolutePath();
    const QString staged = temporaryPathBeside(journal);
    const JournalContents contents{2, true, kJournalHead, st.st_size, identityOf(file.fd, st)};
    Descriptor j(::open(encoded(staged).constData(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (j.fd < 0) return failed(errno, Step::Write);
    {
        char head[kJournalHead];
        std::memcpy(head, kJournalOpening, 8);
        putNumber(head + 8, quint64(st.st_size));
        putNumber(head + 16, contents.taken.device);
        putNumber(head + 24, contents.taken.number);
        putNumber(head + 32, contents.taken.bornSeconds);
        putNumber(head + 40, contents.taken.bornNanoseconds);
        const bool ok = giveAccess(j.fd, journalAccess(target, st), Access::Kept, &st) &&
                        ::pwrite(j.fd, head, sizeof head, 0) == ssize_t(sizeof head) &&
                        copyRange(file.fd, 0, j.fd, kJournalHead, st.st_size, true) &&
                        ::fsync(j.fd) == 0 &&
                        ::pwrite(j.fd, kJournalClosing, kJournalTail, kJournalHead + st.st_size) ==
                            kJournalTail &&
                        ::fsync(j.fd) == 0;
        if (!ok) {
            const int err = errno;
            dropTemporary(staged);
            return failed(err, Step::Write);
        }
    }
    struct stat js;
    if (::fstat(j.fd, &js) != 0 || renameNew(encoded(staged), encoded(journal)) != 0) {
        const int err = errno;
        dropTemporary(staged);
        // A name that could not be removed (its folder lets no one remove
        // it) is left alone, and so is the file.
        if (err == EEXIST) {
            dropTemporary(temporary);
            if (error) *error = beingWritten(target);
            return false;
        }
        return failed(err, Step::Write);
    }
    syncToDisk(folder);
    fileStep();

    // Ends the journal: it goes where it is still the one put there; where
    // it is not (a member's file renamed over it, which stays hers), or
    // cannot go, the journal is cut to nothing through its own descriptor,
    // so that it is never written back wherever it lies.
    const auto endJournal = [&] {
        if (removeMade(journal, js) != Removal::Gone) {
            (void)!::ftruncate(j.fd, 0);
            ::fsync(j.fd);
        }
    };
    const bool written = copyRange(in.fd, 0, file.fd, 0, ms.st_size, true) &&
                         ::ftruncate(file.fd, ms.st_size) == 0 && ::fsync(file.fd) == 0;
    const int err = errno;
    if (!written) {
        // What was written goes back at once from the journal as it was
        // made; should that fail too, the journal stays for the next start.
        if (writeBack(j.fd, contents, file.fd)) endJournal();
        return failed(err, Step::Replace);
    }
    fileStep();
    // The new bytes are on disk: the journal must never be written back.
    endJournal();
    notePlaced(target, st);
    dropTemporary(temporary);
    if (placed) *placed = ::fcntl(file.fd, F_DUPFD_CLOEXEC, 0);
    fileStep();
    return true;
}

QString undoJournalPath(const QString& target) {
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".undo");
}

bool settleInterruptedWrite(const QString& path, FileError* error) {
    struct stat js;
    if (::lstat(encoded(undoJournalPath(path)).constData(), &js) != 0) {
        // Left cut short on someone's word: not whole until put back.
        const QString cut = cutShortOf(path, -1);
        if (cut.isEmpty()) return true;
        if (error) *error = {kErrPermissionDenied, cut};
        return false;
    }
    // Never waiting on a pipe or a device put in the file's place.
    int fd = ::open(encoded(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    bool writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const Descriptor file(fd);
    if (file.fd >= 0) noteFirstLook(path, file.fd);
    if (file.fd >= 0 && !lockFile(file.fd)) {
        if (error) *error = beingWritten(path);
        return false;
    }
    return settleJournal(path, file.fd, writable, error);
}

std::vector<HeldLeftover> settleInterruptedWrites(const QString& folder) {
    const QDir dir(folder);
    const QStringList names =
        QDir(heldPath(folder))
            .entryList({QStringLiteral(".*.undo"), QStringLiteral(".*.undo.*.aside")},
                       QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (name.endsWith(QLatin1String(".undo")))
            settleInterruptedWrite(dir.filePath(journalTarget(name)), nullptr);
    }
    // An earlier edition set journals aside rather than write them back:
    // each is the only whole copy of its file where that was left cut short.
    for (const QString& name : names) {
        if (name.endsWith(QLatin1String(".aside")) && !journalTarget(name).isEmpty())
            settleAside(dir.filePath(name), dir.filePath(journalTarget(name)));
    }
    return heldAmong(dir, names);
}

}  // namespace db

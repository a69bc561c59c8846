#pragma once

// What the file steps of this library share about who may do what with a
// file: its access list, the rights it gives a user, the access a file
// made new in a folder takes, and the pieces of a write in place. Used
// by FileOps.cpp and Leftovers.cpp only; nothing outside the library
// includes it.
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "platform/FileOps.h"

namespace db::rights {

// What the system is given for `path`: through the held folder it is in,
// if any (heldPath), whatever a member put under the folder's name since.
inline QByteArray encoded(const QString& path) { return QFile::encodeName(heldPath(path)); }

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
List listOf(int fd, const QString& path, const struct stat& st);

// The entry of `list` tagged `tag` (the owner's, the group's, the mask or
// everyone else's); nullptr when it has none.
acl_entry_t entryOf(const List& list, acl_tag_t tag);

// Calls `visit(entry, tag)` for every entry of `list`, in its order.
template <class Visit>
void forEachEntry(const List& list, Visit visit) {
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list.get(), which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (::acl_get_tag_type(entry, &tag) == 0) visit(entry, tag);
    }
}

// The user or group a named entry is for; none where it cannot be read.
template <class Id>
std::optional<Id> qualifierOf(acl_entry_t entry) {
    auto* id = static_cast<Id*>(::acl_get_qualifier(entry));
    if (!id) return std::nullopt;
    const Id value = *id;
    ::acl_free(id);
    return value;
}

// The read, write and execute bits of an entry, as in a mode's last digit.
mode_t bitsOf(acl_entry_t entry);

void setBits(acl_entry_t entry, mode_t bits);

// What the mask leaves of every entry but the owner's and everyone
// else's: all of it where the list has no mask.
mode_t maskOf(const List& list);

// The permissions of `list` without its named users and groups: what a
// file system that keeps no lists may give the file. The group gets what
// the list lets the group have, never the mask (which makes room for the
// named entries).
mode_t plainMode(const List& list);

// The groups of the user `uid`: the process's own where it asks about
// itself (an id without an entry in the user database has them too), else
// as the user database gives them.
std::vector<gid_t> groupsOf(uid_t uid);

// Whether the user `uid` may do `want` (4 read, 2 write, 6 both) with a
// file of `st` with the access list `list`, as the system decides it: the
// owner by the owner's entry, a named user by that entry, a member of the
// file's or a named group by the groups (`groups`, where given, in place of
// those the user database gives her), everyone else by the last entry.
bool mayDo(uid_t uid, const struct stat& st, const List& list, mode_t want,
           const std::vector<gid_t>* groups = nullptr);

// Whether the user database of this computer knows the user `uid` (the
// process's own user it always does: its groups are the process's).
bool knownUser(uid_t uid);

// The members of the group `gid` as the user database gives them: those it
// names, and those whose own group it is.
std::vector<uid_t> membersOf(gid_t gid);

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

Place placeOf(const QString& folder);

// The permissions and list a file made new in `folder` (of `place`) takes,
// or one brought there from elsewhere where nothing was (a file of a
// staging folder): the folder's default list, as the system gives it to a
// file made there, or the place's mode.
List placeList(const QString& folder, const Place& place);

// Adds the user `uid` to `list` by name with at least `bits`, the mask
// made room for them; false when the list cannot take the entry.
bool nameUser(List& list, uid_t uid, mode_t bits);
// The same with exactly `bits`, the mask left as it is.
bool nameUserExactly(List& list, uid_t uid, mode_t bits);

// Keeps the mask of `list` from giving the group or a named entry more
// than it gave them before an entry is added (which recalculates it).
void holdToMask(List& list);

// The access a file made for a place is to have.
struct Wanted {
    uid_t owner = uid_t(-1);  // -1: whoever makes the file
    gid_t group = gid_t(-1);
    List list;  // permissions and access list
};

// The access of the file there (`old`, under the name `target`), for a
// file that takes its place.
Wanted keptAccess(const QString& target, const struct stat& old);

// Gives the open file `fd` the access `wanted`: the owner and group as far
// as the process may give them (a group that cannot be given gets no more
// than everyone else), then the permissions and list. A file system that
// keeps no list gets the permissions without the named entries. False
// when the file would be open to more than wanted; where it replaces
// `old` with a copy of its own (not Kept), a file system that keeps no
// permissions (a FAT stick) passes when it gives the file no more than
// the file replaced, and with nothing replaced there is nothing to narrow.
bool giveAccess(int fd, Wanted wanted, Access access, const struct stat* old);

// --- shared with the write in place (FileOps.cpp, Leftovers.cpp) ---------

enum class Step { Read, Write, Replace };

// The failure of `step` on `path` from the system's error number `err`
// (taken right after the failing call; 0 when none was given).
void setError(FileError* error, int err, const QString& path, Step step);

// A file of another owner that the user may not both read and write: it is
// not hers to write over.
FileError notPermitted(const QString& target, const struct stat& st);

// Takes the lock of the file open as `fd`, which every write of it holds
// from before it looks at the file's journal until the journal is gone (a
// write in place, a settle, a replacement). False only when another holds
// it; a file system that keeps no locks lets everyone on.
bool lockFile(int fd);

// Removes the temporary file `path` that a step made and did not put in
// place, and lets its own folder go where nothing else is in it.
void dropTemporary(const QString& path);

// Renames `from` to `to` where nothing is under that name, as rename(2)
// returns: a file system that cannot refuse to replace (some shares) is
// looked at just before.
int renameNew(const QByteArray& from, const QByteArray& to);

// Removes `path`, a name the program made (or a leftover it judged), only
// where it is still the file `made` (its disk and number): the name is
// taken into this user's own folder first, where no one else can reach it,
// looked at there on a descriptor, and only then unlinked. Whatever else a
// member put under the name (her own file renamed over it, a pipe, a
// link, a folder) goes back under its name (where another took that
// meanwhile, beside it), never destroyed. Where no own folder can be made,
// and for a name already in one, it is looked at right before it goes.
Removal removeMade(const QString& path, const struct stat& made);

// Notes that the file of status `st` was put in place as `target` by this
// run, so that a removal of `target` later in the run (removeFile) takes
// away that file only, never one a member put under the name since.
void notePlaced(const QString& target, const struct stat& st);

// The refusal of a step on `path` because what is under its name now is
// not the file the step judged or made, but `found` (another's file, a
// pipe, a link, a folder), which was left as it is.
FileError swappedError(const QString& path, const struct stat& found);

// A write of `target` refused because another is going on.
FileError beingWritten(const QString& target);

// Removes the journal of the database beside `target` (databaseJournalPath)
// just before a new file takes `target`'s name or its bytes: it belongs to
// the file replaced, and the database would roll it back into the new one
// at its first open for writing (pages of the file replaced, or of whoever
// put it there). Removed are a link, a pipe, a device or a socket under its
// name and an empty folder (none holds bytes of a file), and a plain file
// the database would roll back (rollsBack), or one this user cannot read to
// tell. A folder with something in it, which the database refuses, and a
// file of that name that is no journal are left. False (`error` says so)
// where one that must go cannot be removed: nothing is replaced then.
bool dropDatabaseJournal(const QString& target, FileError* error);

// Writes the new file open as `made` (named `temporary`, which goes once
// it is written) into the file `target` of another owner, keeping its
// inode and with it its owner, group, permissions and list, all or nothing
// through the file's journal (see Leftovers.h); with `onto`, only where it
// is still that very file. The journal is made in this user's own folder
// and put under its name beside the target only once it is whole on disk.
bool writeInPlace(int made, const QString& temporary, const QString& target, FileError* error,
                  const SeenFile* onto = nullptr);

}  // namespace db::rights

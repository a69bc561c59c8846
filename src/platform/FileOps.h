#pragma once

#include <sys/types.h>

#include <QString>
#include <functional>
#include <optional>

class QFile;

namespace db {

// Numbers of failed file steps, shown after the description as in
// "エラー:…(61)"; they are the numbers the program's file statements have
// always reported.
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrDeviceIO = 57;
inline constexpr int kErrDiskFull = 61;
inline constexpr int kErrPermissionDenied = 70;
inline constexpr int kErrFileAccess = 75;
inline constexpr int kErrPathNotFound = 76;

// Why a file step failed: its number and one Japanese sentence that names
// the cause (the disk is full, the file or folder may not be written, it
// is missing, the disk failed) and the file.
struct FileError {
    int number = 0;
    QString text;
};

// A file as it was looked at under a name: which file it was (its disk and
// number), whose, with what permissions, and its size and the moment its
// contents or status last changed. `there` is false where no plain file
// was under the name (nothing, a link, a pipe, a folder).
struct SeenFile {
    bool there = false;
    quint64 device = 0;
    quint64 number = 0;
    unsigned owner = 0;
    unsigned group = 0;
    unsigned mode = 0;
    qint64 size = 0;
    qint64 changed = 0;  // nanoseconds since the epoch
};
// The plain file under `path` as it stands (a link is not followed).
SeenFile seenAt(const QString& path);
// The file open as `fd`.
SeenFile seenOpen(int fd);
// Whether `a` and `b` are both there and the very same file (its disk and
// number), whatever became of its owner, permissions or bytes.
bool sameFile(const SeenFile& a, const SeenFile& b);
// Whether `now` is the very file `seen` was, with the same owner, group and
// permissions; or nothing there now where nothing was.
bool stillTheFile(const SeenFile& seen, const SeenFile& now);
// Whether the name `path` shows the file open as `fd` (a link there is not
// followed); where it does not, `found` says what is there instead, as a
// box calls it ("suzuki さんのファイル", "suzuki さんのパイプ", "suzuki さん
// のリンク", "suzuki さんのフォルダ"), "" where nothing is.
bool showsOpenFile(const QString& path, int fd, QString* found = nullptr);
// What is under `path` (a link not followed), as showsOpenFile calls it;
// "" where nothing is.
QString whatIsAt(const QString& path);
// The same, and not written nor its status changed since (its access list
// included: any change of it changes the status).
bool untouchedFile(const SeenFile& seen, const SeenFile& now);
// The refusal of a step on `path` because another file, or none, is under
// the name now than the one a box or a choice described.
FileError notTheFileSeen(const QString& path);

// Whose access a file made for a target takes: its owner, group,
// permissions and access list. A file's access belongs to its place, and
// a staged file's own (private) access never passes to what it brings.
//
// A file made new in a folder (where nothing was, or with Access::Placed)
// takes the folder's access, never the umask's: in an office's folder (one
// its group may write and no one else may) it is its maker's and the
// folder's group's to read and write, and nobody else's; in any other
// folder it is its maker's alone. A folder's default access list is kept
// within that. A copy made in an office's folder gives everyone else
// nothing either, whatever its original gave them.
enum class Access {
    // The place's: a file written over in place keeps its own, whatever
    // comes in (a client's file at its end, the client list and the files
    // a restore puts back, the working file at a take-in or a restore, the
    // settings, a print over a file kept), its owner too: a user who is not
    // an administrator writes another owner's file in place, and only one
    // she may read and write. Where nothing is there, a copy is made as
    // Carried, any other file as a new file of its folder.
    Kept,
    // The original's, its owner too where the process may give a file
    // away: the working file takes the access of the client chosen into it.
    Taken,
    // A copy in a new place: its original's group, permissions and access
    // list, owned by whoever makes it, or by the owner of the file it
    // replaces where that owner could read the original (a backup, the
    // copy a send makes, the copy kept before a take-in, a restored file
    // with nothing to replace). Where the copy (or, with Taken, the working
    // file) is not its original's owner's, she keeps her rights to it by
    // name: a member's copy of a colleague's client never locks its owner
    // out of it.
    Carried,
    // The folder's, as a file made new there, whatever was there before
    // and wherever its bytes come from: a new company's data from a
    // template, "kidou.ini", which every member of an office writes. The
    // file there is replaced, never written in place.
    Placed,
};

// Why a write failed, from the system's error number taken right after it,
// as a box begins its sentence: "ディスクがいっぱいのため" and the like.
QString writeFailureCause(int err);

// Whole-file replacement that never leaves a half-written target: the data
// goes to a temporary file in the target's folder, is flushed to disk and
// then renamed over the target, with the access `access` gives it (see
// copyToTemporaryBeside and renameOver). On failure the target is
// untouched, the temporary file is removed and `error` says why.
bool copyFileAtomically(const QString& source, const QString& target, Access access,
                        FileError* error = nullptr);

// A fresh temporary path for building a file before renaming it over
// `target`: in a folder of this user's own beside the target's, on the same
// disk (ownFolderBeside), so that no other member can open, rename or
// replace it before it stands under its name; in the target's folder
// itself only where no such folder can be made there (whose making then
// fails as the file's would).
QString temporaryPathBeside(const QString& target);

// A folder of this user's own in `folder` (its maker's alone, whatever the
// umask or a default access list would give it), made once per run and
// reached by a path that leads to the very folder made whatever a member
// renames in `folder` ("/proc/self/fd/N"). "" where it cannot be made
// (errno says why). It goes when the run ends, or when it is empty after a
// file made in it took its name (tidyOwnFolderOf), so that no disk is held.
QString ownFolderBeside(const QString& folder);
// The folder an own folder is in where `folder` is one, else `folder`.
QString folderHolding(const QString& folder);
// Whether `path` is in the own folder of `folder`.
bool inOwnFolderOf(const QString& path, const QString& folder);
// Lets the own folder that `path` was made in go where nothing is left in it.
void tidyOwnFolderOf(const QString& path);
// The folders whose own folders stay, empty, until the run ends or another
// set is given (the application folder and its client folder, where every
// save and switch makes its files): making and removing one at each step
// cost a switch more than its checks. Own folders of folders the new set
// leaves out go where they are empty.
void keepOwnFoldersIn(const QStringList& folders);
// Removes this user's own folders in `folder` that a run which was killed
// left behind (none a live run holds, nor another user's).
void removeOwnLeftovers(const QString& folder);

// A folder that others may rename while the program works in it (an
// office's client folder, whose folder every member may write; a folder
// chosen for a backup or a restore) is opened once and from then on
// reached through that descriptor: every file step of this library on a
// path in it, and every open or listing a caller makes through heldPath(),
// reaches the very folder first opened, whatever a member renames or puts
// under its name since. Holders of one folder share its descriptor; the
// last to go lets it go, so that a step's folder on a removable disk is
// not kept busy once the step ends.
//
// What is under the name when it is first held must be a folder itself:
// a link (whoever made it, its target is another name), a file, a pipe or
// nothing there is refused (error() says what was found, naming the folder
// as `shown`, its path by default). A folder held for the run (the
// client folder) that is removed since, with everything in it, is no
// longer held: its path is used as it is until it is held again (a later
// folder under the same path is a new one); one held for a step stays the
// step's, and nothing more is found in it.
class HeldFolder {
  public:
    enum class Length { Step, Run };
    HeldFolder() = default;
    explicit HeldFolder(const QString& folder, const QString& shown = {},
                        Length length = Length::Step);
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    bool held() const { return id_ != 0; }
    // Whether nothing was under the name (a folder not made yet).
    bool missing() const { return missing_; }
    const FileError& error() const { return error_; }
    // The folder as it was asked for ("" where none is held).
    const QString& folder() const { return key_; }

  private:
    void release();
    QString key_;
    quint64 id_ = 0;
    Length length_ = Length::Step;
    bool missing_ = false;
    FileError error_;
};

// `path` as a file step reaches it: through the descriptor of the held
// folder it is in ("/proc/self/fd/N/…"), else as it is. For what is given
// to the system (an open, a listing, the database's file layer), never for
// what a box shows: boxes name the folder as the user knows it.
QString heldPath(const QString& path);

// Opens `out`, named by temporaryPathBeside(target), as a new file for
// writing with the access of the file there (Access::Kept); false when it
// cannot be made (errno says why).
bool openTemporaryFile(QFile& out, const QString& target);

// Renames `temporary` over `target` (atomically on one file system) and
// flushes the folder, so the new name survives a power cut. With
// Access::Kept the new file takes the access of the file there now (or of
// the file a link there leads to): its owner and group as far as the
// process may give them, its permissions and access list; when it cannot
// be made as private, nothing is replaced. A user who is not an
// administrator cannot give a file away, so over a plain file of another
// owner the new bytes are written in place instead, with a journal that
// keeps the write all or nothing (the file keeps its inode, owner, group,
// permissions and list; see settleInterruptedWrite in Leftovers.h); one
// she may not read and write is refused, saying whom to ask. One write of a file at a
// time: while another holds the file's lock (a write in place going on),
// the replacement is refused and nothing is touched. A file made with
// Access::Taken, Access::Carried or Access::Placed keeps the access it was
// given when it was made (a program staged and checked, given the mode it
// runs with). A link under the target's name is replaced, not followed.
// With `onto`, only onto that very file, as copyOpenFileAtomically.
// A journal of the database beside the target (databaseJournalPath) is of
// the file replaced: it goes just before the new file takes the name, never
// to be rolled back into it. With `placed`, a new descriptor (for reading,
// the caller's) of the very file now under the name: whatever a member
// renames there afterwards, the caller keeps the file it put there.
bool renameOver(const QString& temporary, const QString& target, Access access,
                FileError* error = nullptr, const SeenFile* onto = nullptr, int* placed = nullptr);

// A box's name for the user `uid`: "yamada さん", or "ユーザー番号 1002 の
// 利用者" for an id the system has no name for.
QString personName(unsigned uid);
// The group `gid` by name, or "グループ番号 50".
QString groupName(unsigned gid);

// Whether this process may read, write or both a file, as the system
// decides it (its access list included).
enum class Use { Read, Write, ReadWrite };
bool mayUse(const QString& path, Use use);

// Whether the user `uid` may read, write or both `path` (a folder: write
// into it) as the system would decide it for her, her groups as the user
// database gives them: who the boxes may name as able to go on. False where
// nothing is there.
bool mayUseAs(unsigned uid, const QString& path, Use use);

// Whether this user may write over `path` with Access::Kept: an
// administrator and the file's owner may; anyone else only a file the
// system lets her read and write. Where nothing is there, anyone may.
bool mayWriteOver(const QString& path);
// The same for the plain file open as `fd`, whatever is under its name.
bool mayWriteOverOpen(int fd);

// The user who owns `path` ("" when it cannot be told), as personName.
QString ownerOf(const QString& path);
// The same for the file open as `fd`.
QString ownerOfOpen(int fd);

// The refusal of a change to `path` (a write over it, its removal) by a
// user it does not let read and write: it names the file and its owner,
// whom to ask.
FileError notPermittedError(const QString& path);

// Copies `source` to a fresh temporary file beside `target` and flushes it
// to disk, so that it can be checked before renameOver() puts it in place.
// With Access::Kept, a plain file of another owner that the user may not
// read and write is refused before anything is copied.
// Its access (see Access) is settled before anything is written into it:
// until then it is empty and its maker's alone. A group that cannot be
// given gets no more than everyone else; an access list that the target's
// file system cannot keep leaves the named users and groups out, never
// the file more open. Returns the temporary path; "" when the copy fails
// (nothing is left behind, `error` says why).
QString copyToTemporaryBeside(const QString& source, const QString& target, Access access,
                              FileError* error = nullptr);

// The staging folders of a grading database update in the application
// folder are named this and six random characters; a killed update leaves
// one behind for the next start to remove.
inline constexpr char kGradingStagingPrefix[] = ".grading-staging-";

// The name of the file that a temporary file of temporaryPathBeside() was
// made for (".Jgmas.dat.0123456789ab.tmp" gives "Jgmas.dat"); "" for any
// other name. Lets a folder that is not ours alone (a backup folder) be
// rid of our leftovers and nothing else.
QString temporaryTargetName(const QString& fileName);

// Flushes a file, or a folder (the names in it), to disk: a rename is
// durable only once the folder that holds the name is. False when it could
// not be opened or flushed (a pipe put under its name is not waited on).
bool syncToDisk(const QString& path);

// What a name that is no plain file holds, by its mode, as a box calls it:
// "フォルダ", "パイプ", "装置", "ソケット".
QString kindOf(mode_t mode);

// What is under `path` where it is no plain file, as a box calls it
// ("フォルダ", "パイプ", "装置", "ソケット"), its links followed as the
// database follows them; looked at before it is opened (opening a device
// may do something), then on a descriptor opened without waiting, so that
// a pipe put there meanwhile holds no one until someone writes into it.
// "" for a plain file, and where nothing is there or it cannot be looked
// at (whoever opens it next says why); `missing` says whether nothing is
// there to look at.
QString notPlainFile(const QString& path, bool* missing = nullptr);

// The journal the database keeps beside its file `path` while it commits
// into it ("Dorvane.dat-journal"). A run cut short inside a commit leaves
// it, and the database rolls it back into whatever file is under `path`
// the next time that is opened for writing.
QString databaseJournalPath(const QString& path);
// Whether the file open as `fd` is such a journal that the database would
// roll back: it begins as the database's journals begin once they hold
// pages to write back (before that, and after a commit, it writes nothing
// back).
bool rollsBack(int fd);

// Removes `path` and flushes its folder, so that the removal survives a
// power cut. True when the file is gone (also when it was not there).
bool removeFile(const QString& path, QString* error = nullptr);

// What became of a name removeTheFile was to remove.
enum class Removal {
    Gone,    // the very file is removed (or nothing was under the name)
    Kept,    // another file was under the name: it is there still, untouched
    Failed,  // it could not be removed (errno says why)
};
// Removes the name `path` where it is still the file `seen` (one this user
// made, or one she judged): taken into her own folder beside it first
// (ownFolderBeside) and looked at there, where no one else can change it,
// and only then removed. Another's file put under the name meanwhile is
// never removed: it goes back under its name, or, where another has taken
// that meanwhile, beside it under a name of its own.
Removal removeTheFile(const QString& path, const SeenFile& seen);

// The file that a write to `path` is meant for: `path` itself, or, where
// `path` is a symbolic link, the file its links lead to (absolute, with no
// link left in its folders), which is written in its own folder while the
// link stays a link. "" when a link leads to no file (a file or folder
// that is not there, links that lead round in a circle), and when the name
// is, or leads to, anything but a plain file (a folder, a device, a pipe,
// a socket): `error` says so.
QString linkedFile(const QString& path, FileError* error = nullptr);

// Gives the plain file open as `fd`, which this user made by other means
// (a lock file, made in her own folder before it takes its name in
// `folder`), the access a file made new in `folder` takes (see Access): a
// member's umask never keeps the others of an office from reading it.
// False when it cannot be given.
bool takeFolderAccess(int fd, const QString& folder);

// Makes the folder `path` with the folders on its way, each new one with
// the access of the folder it is made in (see Access): in an office's
// folder its group's too, new files in it taking the group; elsewhere its
// maker's alone. Each is settled before it takes its name, so that no
// change meant for it reaches a folder a member put under the name. True
// when it is there.
bool makeFolder(const QString& path);

// Writable for the program's purposes: the system lets us write and the file
// or folder is not marked read-only (a mark the system ignores for an
// administrator, but the user set it for a reason).
bool isWritable(const QString& path);

// Replaces `target` by `bytes` the same way: temporary file, flush, rename.
// The file there keeps its access (Access::Kept), or the new one takes its
// folder's (Access::Placed).
bool writeFileAtomically(const QString& target, const QByteArray& bytes, FileError* error = nullptr,
                         Access access = Access::Kept);

// A name read from the disk, as a box shows it: a character that would
// break or turn the box's text (a line break, a control or direction
// character) is shown as "?".
QString shownName(const QString& name);

// copyFileAtomically from the file open as `fd` (named `source` in a box):
// what is copied is the very file the caller looked at, whatever is put
// under its name meanwhile. A journal of `source` is the caller's to
// settle first. With `onto`, only onto that very file (or, where it saw
// none, where none is): where another file or none is under the name when
// it is written, nothing is written and `error` says so. `placed` as
// renameOver gives it.
bool copyOpenFileAtomically(int fd, const QString& source, const QString& target, Access access,
                            FileError* error = nullptr, const SeenFile* onto = nullptr,
                            int* placed = nullptr);

// A copy kept before an update, open as `fd` (named `source` in a box), put
// back over `target`, a file of this user's or none, the same way: where a
// plain file is there, with its owner, group and access list, no entry of
// which gives more than the copy gives the same user or group (everyone
// else no more than the copy gives everyone else), and the owner what the
// copy gives her; where none is (nothing, a link), with the copy's own
// access (Access::Carried). No one but its owner gets more than the file
// it replaces gives her: a file made private since the copy was kept, or
// put back from a copy that more could write, stays as closed as it is.
bool putBackOpenFile(int fd, const QString& source, const QString& target,
                     FileError* error = nullptr);

// Keeps `length` bytes (-1: all there are) of the file open as `fd` (named
// `source` in a box) from `from` on as the new file `target`, flushed to
// disk, and never over a file there (false, with `error` saying so): with
// the access of the file open as `model` as a copy of it (Access::Carried)
// where one is given, this user's own alone where `model` is -1 (a model
// she may not read, or none that may be shown), and the access of a file
// made new in its folder where none is given. With `within`, no wider than
// the file open as `within` either: who may read it is who may read both
// (a kept copy of a leftover is open to no one the leftover was not).
bool keepOpenFileAs(int fd, qint64 from, qint64 length, const QString& source,
                    const QString& target, std::optional<int> model, FileError* error = nullptr,
                    int within = -1);
// The same for `bytes`, over a file there where `replace`.
bool keepBytesAs(const QByteArray& bytes, const QString& target, int model, bool replace,
                 FileError* error = nullptr);

// copyFileAtomically with Access::Carried, the copy carrying the access of
// `model` in place of its source's: the copy a send makes of the working
// file is never open to more than the client's own file is now. With
// `from`, the copy is of the file open as `from` (named `source`),
// whatever is under its name.
bool copyWithAccessOf(const QString& source, const QString& target, const QString& model,
                      FileError* error, int from = -1);

// The same for a file that holds passwords: it is its owner's alone (0600),
// or read by its group too (0640, the group the folder gives it), from the
// moment it is made, whatever the process's umask would give, and where it
// replaces a file it keeps that file's owner and group but is never open
// to more than that.
enum class Readers { Owner, OwnerAndGroup };
bool writePrivateFileAtomically(const QString& target, const QByteArray& bytes, QString* error,
                                Readers readers = Readers::Owner);

// The same steps for callers that pass the failure on as text only.
bool copyFileAtomically(const QString& source, const QString& target, Access access,
                        QString* error);
bool renameOver(const QString& temporary, const QString& target, Access access, QString* error);
QString copyToTemporaryBeside(const QString& source, const QString& target, Access access,
                              QString* error);
bool writeFileAtomically(const QString& target, const QByteArray& bytes, QString* error,
                         Access access = Access::Kept);

// Test hook: called at every step that changes files (a temporary file
// opened, each piece of a copy written, the flush, the rename; a data file
// opened; a transaction committed), so that a test can end the process
// between any two of them.
void setFileStepHook(std::function<void()> hook);
void fileStep();

}  // namespace db

#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "platform/FileOps.h"

namespace db {

class JudgedCopy;

// What a run leaves behind for a later one to use, should it be cut short:
// the journal of a write in place, an update's journal and the copies it
// keeps, the note of the package it runs, the working file while
// "kidou.ini" names a client. In a folder an office shares, every member
// may rename any file and link any file she may write, so the name a
// leftover is found under, and its owner, say nothing of who wrote its
// bytes. It is used only where everyone who could have written it may
// write what it goes into: it is a plain file with one name, and its
// owner, and whoever else its permissions or its list let write it, may
// all write `target` (the file it changes, or where no file is there, the
// folder it would be made in). The owner of `target`, who may give herself
// any right to it, and an administrator count as its writers. A user this
// computer's user database does not know is taken as a member of the
// group of the office's folder `target` lies in (she wrote beside it,
// which only the office may), and of no group elsewhere.
//
// The program writes each of its leftovers so: writable by no one who may
// not write the file it is for.
//
// A leftover opened as it is found, to be judged and read (or copied) on
// this one descriptor: a link in its place is not followed, a pipe not
// waited on. `fd` is -1 where it cannot be opened (errno says why, right
// after); it is closed with its holder.
struct OpenLeftover {
    int fd = -1;
    explicit OpenLeftover(const QString& path);
    OpenLeftover(OpenLeftover&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
    OpenLeftover(const OpenLeftover&) = delete;
    OpenLeftover& operator=(const OpenLeftover&) = delete;
    OpenLeftover& operator=(OpenLeftover&&) = delete;
    ~OpenLeftover();
};

// Each returns why the leftover may not be used, as the start of a
// sentence ("…も書き込めるため"), or "" where it may.
QString leftoverRefusal(const QString& leftover, const QString& target);
// The same for the leftover open as `fd` (and read from it, so that what
// is judged is what is used), named `leftover` in the sentence.
QString leftoverRefusal(int fd, const QString& leftover, const QString& target);
// The same against the file open as `target` (named `targetPath`): what
// it goes into is that very file, whatever is under its name.
QString leftoverRefusal(int fd, const QString& leftover, int target, const QString& targetPath);
// For a leftover that acts in the name of the user `user` (the note of a
// run, whose processes a later start ends): only she, or an
// administrator, may have written it.
QString leftoverRefusalFor(int fd, const QString& leftover, unsigned user);

// --- what becomes of a leftover that is not used by itself --------------
//
// A leftover is judged long after its run, against its file as it is then:
// the file's access may have changed since (a client made private, a
// member's right to write it taken away, a member out of the group), the
// disk may number its files anew at each mount, an earlier edition may
// have left it. A genuine one may then look like one anyone could have
// written, and it is still the only whole copy of what its run was cut
// short in. So a leftover the rule refuses, or one whose file cannot be
// proved, is never destroyed on that judgement: it stays as it is, its
// file is not used as whole meanwhile, every start names it, and one who
// may write its file is shown what it is and decides: put it back (or save
// it into its file), or keep it aside as a copy of her own no wider than
// the file (keepAside). Nothing such a leftover holds is applied without
// that word.
struct HeldLeftover {
    QString path;         // where it lies
    QString target;       // the file it goes into
    QString why;          // why it is not used by itself: "…ため"
    unsigned writer = 0;  // its owner, who need not be who wrote its bytes
    qint64 written = 0;   // when it was last written (seconds since the epoch)
    // Everyone who could have written it as it is, its owner first:
    // "sato さん、グループ「office」の全員".
    QString writers;
    QString deciders;  // who may decide: "yamada さんか、管理者"
    // This user may decide: she may write the target (and read it, where
    // it is there).
    bool decides = false;
    // This user may read it: only then can it be put back or saved; one she
    // may not read she may still keep aside (it is moved aside).
    bool readable = false;
    // Of a journal: its file was written after it (its save had begun), so
    // that the file is as the cut save left it.
    bool cut = false;
    // It and its target as they were judged: an answer acts only on these
    // very files, and only where neither was changed since (another file
    // put under either name, the leftover written again or its access
    // changed, or, where no target was there, one made meanwhile).
    SeenFile leftover;
    SeenFile into;
    // Its bytes as they were judged, copied before any box shows it
    // (JudgedCopy): what an answer puts back, saves or keeps. None where
    // this user does not decide or nothing is asked; one that could not be
    // made says why.
    std::shared_ptr<const JudgedCopy> judged;
};

// The leftover open as `fd` (named `path`; -1 where this user may not
// read it) that goes into `target`, held for `why`; where `why` is said
// and this user decides, with its copy (judged).
HeldLeftover holdLeftover(int fd, const QString& path, const QString& target, const QString& why);

// Who may decide what becomes of a leftover kept for `target` (the file it
// goes into, or a folder left as it is): its owner and an administrator,
// "yamada さんか、管理者" ("管理者" where an administrator owns it).
QString whoMayDecide(const QString& target);

// Why the bytes of the leftover open as `fd` (named `leftover`) may not go
// into `target` as it stands by themselves: someone may read `target` who
// may not read the leftover (a file put under a client's name that its
// maker may read) ("「000004.dat」は、「Dorvane.dat」を読めない…も読めるため");
// "" where everyone who may read `target` may read the leftover, and
// outside an office's folder (see FileOps.h), where no one else writes.
QString readersRefusal(int fd, const QString& leftover, const QString& target);
// The same for an answer of this user's that writes the leftover's bytes
// into `target`: "" too where the leftover is her own, whose readers are
// hers to choose (she may open it to anyone).
QString readersRefusalOfAnswer(int fd, const QString& leftover, const QString& target);

// Whether the held leftover `held`, open again as `fd` (-1 where this user
// may not read it: looked at by its name), is as it was judged: false, with
// `error` said, where another file is under its name, it was written or its
// access changed since, or who could have written it is no longer who it
// was.
bool heldAsJudged(const HeldLeftover& held, int fd, FileError* error);

// An answer about a held leftover acts on a copy of it, never on the
// leftover read again: whoever could have written it may write it again at
// any moment, and a write through a shared mapping of it changes its bytes
// and none of its times. The copy is taken once, as the leftover is judged
// and before any box shows it, into a folder of this user's alone on the
// same disk as the leftover's target (ownFolderBeside: an answer needs no
// other disk), with the leftover's own access. Whatever reaches the
// leftover after that is left to leaveAsFound.
class JudgedCopy {
  public:
    // The copy of the leftover open as `fd` (named `path`) that goes into
    // `target`. A file of this run's own folder (a copy already) is its
    // own copy.
    JudgedCopy(int fd, const QString& path, const QString& target);
    // The copy of the held leftover `held`, opened again by its name: only
    // as it was judged (heldAsJudged), before it is read and after.
    explicit JudgedCopy(const HeldLeftover& held);
    ~JudgedCopy();
    JudgedCopy(const JudgedCopy&) = delete;
    JudgedCopy& operator=(const JudgedCopy&) = delete;
    // The copy, this user's alone; "" where it could not be made (error()
    // says why and where: a leftover she may not read, one changed as it
    // was read, no room on the disk).
    const QString& path() const { return path_; }
    // The copy, open for reading.
    int fd() const { return copy_; }
    // The leftover as it was read, still open: who may read it is asked of
    // it. -1 where it could not be opened.
    int leftover() const { return leftover_; }
    const FileError& error() const { return error_; }
    // Whether the file open as `fd` holds the very bytes of the copy.
    bool sameBytes(int fd) const;

  private:
    void take(const QString& path, const QString& target);
    int leftover_ = -1;
    QString path_;
    int copy_ = -1;
    bool own_ = false;  // the copy is this one's to remove
    FileError error_;
};

// A fresh name in this user's own folder beside `target`'s folder for a
// copy of the file named `name` ("…/.dorvane-own-…/000002.dat.0123456789ab");
// "" with `error` naming the cause and the folder where no such folder can
// be made there.
QString ownCopyPath(const QString& target, const QString& name, FileError* error);

// A copy of the file named `name` that could not be made in the own folder
// beside `target`'s (`failure`: why), as a box says it: what was copied
// and where, then the cause.
FileError ownCopyFailure(const QString& name, const QString& target, const FileError& failure);

// Why an answer about `held` has no copy of it to act on (held.judged
// none, or one that could not be made), as a box says it.
FileError withoutJudgedCopy(const HeldLeftover& held);

// Whether the held leftover `held` is, under its name, still as it was
// judged as an answer begins: heldAsJudged, and holding the bytes of its
// copy (judged) where it has one. False with `error` said otherwise: what
// the box described is no longer there to act on.
bool stillAsJudged(const HeldLeftover& held, FileError* error);

// What becomes of the held leftover `held` once an answer has applied its
// copy (JudgedCopy): where it is no longer as it was judged (written into
// after its copy was taken: its bytes are not the copy's, or its status
// changed), it is kept as it was found, moved to a new name beside its
// target that nothing takes up by itself (kKeptChangedAfterCheck), and
// `changed` says where; otherwise, with `remove`, it goes (a journal put
// back or kept aside), and without, it stays (a working file whose input
// was saved). What goes is first taken out of every other member's reach
// and looked at there, so that what is removed is the very file judged.
void leaveAsFound(const HeldLeftover& held, bool remove, QString* changed);

// Writes the held journal `held` back onto its file (a new file with the
// journal's access where none was there when it was judged) and removes it,
// on the word of one who may write the file: what is written is its copy
// taken as it was judged (held.judged), only while the journal is still as
// it was judged (stillAsJudged), and only into a file no one may read who
// could not read the journal (readersRefusal). What the file held until
// then is kept first as a new file beside it, of this user's with the
// file's access (`overwritten`; "" where no file was there). The journal, where written
// into after its copy was taken, is kept as found (`changed`, see
// leaveAsFound). False with `error` where it cannot (the journal or the
// file is not the one described any more, the file is being written, no
// copy of the journal, a file others may read).
bool putBackJournal(const HeldLeftover& held, QString* overwritten, FileError* error,
                    QString* changed = nullptr);

// Keeps what `held` holds (of a journal, the file's bytes as they were
// before its write), as its copy (held.judged) shows it, as a new file
// beside its target, this user's with the target's access no wider than
// the leftover's (who may read it is who may read both; her own alone
// where she may not read the target or none is there), named after the target,
// `what` and when it was written ("000002.dat.before-cut-save-20261215-140312"),
// and removes `held`, only while it is still as it was judged
// (stillAsJudged). Where no copy could be made (no room for it on the disk,
// a leftover she may not read), the leftover itself is moved to that name
// (of a journal, to "…cut-save-journal-…": the journal as it is), keeping
// its own access; `moved` says so. Of a journal that cut its file
// (held.cut, judged from the journal as it was found, whatever became of
// its copy), the file is then marked cut short (see cutShortText): it is
// not used until it is put back or replaced. `kept` is the new file's
// path; `changed` as putBackJournal says it.
bool keepAside(const HeldLeftover& held, const QString& what, QString* kept, bool* moved,
               FileError* error, QString* changed = nullptr);

// What keepAside names its files: "before-cut-save" for the bytes of a
// journal, "cut-save-journal" for a journal moved as it is, "unsaved-input"
// for a working file's; "overwritten" for what an answer writes over
// (putBackJournal, and the input saved on the word of one who may write the
// client).
inline constexpr char kKeptBeforeCutSave[] = "before-cut-save";
inline constexpr char kKeptCutSaveJournal[] = "cut-save-journal";
inline constexpr char kKeptUnsavedInput[] = "unsaved-input";
inline constexpr char kKeptOverwritten[] = "overwritten";
// A leftover written into after the copy an answer applied was taken, as
// it was found (leaveAsFound).
inline constexpr char kKeptChangedAfterCheck[] = "changed-after-check";
// How each name keepAside gives a file kept for `target` as `what` begins
// (the time it was written follows): "…/000002.dat.before-cut-save-".
QString keptPrefix(const QString& target, const QString& what);
// A free name for a file kept for `target` as `what`, of the time `at`
// (seconds since the epoch): keptPrefix and "20261215-140312", "-2" and on
// where that is taken.
QString keptName(const QString& target, const QString& what, qint64 at);

// Where a save of `path` was cut short and, on the word of one who may
// write it, its content from before the save kept aside rather than put
// back (keepAside): why the file may not be used, with where that content
// lies and how it is put back, as a box says it; "" where the file is not
// so (it was put back, saved again or replaced since: its size or the time
// of its last write are no longer those marked). A mark only ever refuses:
// one that someone who may not write the file could have written still
// counts, but the box then vouches for nothing it says: it names who could
// have written it, the file it calls the kept content with that file's own
// owner and writers, and tells no one to copy that file over this one. The
// cut is marked twice: beside the file (".<name>.cut"), and on the file
// itself, where only those who may write the file can change or remove
// it, so that it outlasts a narrowing of the file's access, a folder's
// snapshot of links, the mark removed by a member who may only read the
// file, and a disk that numbers its files anew (which keeps no such mark
// on its files).
QString cutShortText(const QString& path);

// The journal of a write in place over `target` (".<name>.undo" beside
// it): the file as it was, until the new bytes are on disk.
QString undoJournalPath(const QString& target);

// Puts a file whose write in place was cut short (a kill, a power cut) back
// as it was before it, from its whole journal, and removes the journal; a
// journal cut short itself is removed, the file never having been touched,
// and so is a link or a folder under a journal's name. A journal is written
// back by itself only onto the very file it was taken from (its number and
// birth, in the folder it lies in: the disk may be mounted anew since) and
// only where leftoverRefusal lets it; any other whole journal (one that
// someone who may not write the file could have written as the file is
// now, one whose file cannot be proved, one of an earlier format, one whose
// file is gone) is held (see HeldLeftover). While a write in place of the
// file is going on (its writer holds the file's lock), nothing is touched.
// True when nothing is pending (also when there is no journal). False when
// this user cannot do it, a journal is held, the file was left cut short
// on someone's word (cutShortText), or the file is being written (`error`
// names who wrote it, why, and who may mend it): the file must not be used
// meanwhile.
bool settleInterruptedWrite(const QString& path, FileError* error = nullptr);
// The same for every journal in `folder`, as far as this user can; what is
// left is refused when its file is used. Returns the journals that wait for
// the word of one who may write their files, with those an earlier edition
// set aside (".<name>.undo.<hex>.aside", which it never wrote back) and that
// could not go back by themselves (see HeldLeftover). A journal whose file
// this user may not open is left out (it may be one being written this
// moment), unless she may decide.
std::vector<HeldLeftover> settleInterruptedWrites(const QString& folder);

}  // namespace db

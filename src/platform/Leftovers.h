#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "platform/FileOps.h"

namespace db {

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
    QString path;          // where it lies
    QString target;        // the file it goes into
    QString why;           // why it is not used by itself: "…ため"
    unsigned writer = 0;   // its owner, who last wrote it as far as can be told
    qint64 written = 0;    // when it was last written (seconds since the epoch)
    QString deciders;      // who may decide: "yamada さんか、管理者"
    bool decides = false;  // this user may: she may write the target and read it
    // The very file that was judged, so that what is put back or kept is
    // what the box described, whatever is put under its name meanwhile.
    quint64 device = 0;
    quint64 number = 0;
};

// The leftover open as `fd` (named `path`) that goes into `target`, held
// for `why`.
HeldLeftover holdLeftover(int fd, const QString& path, const QString& target, const QString& why);

// Who may decide what becomes of a leftover kept for `target` (the file it
// goes into, or a folder left as it is): its owner and an administrator,
// "yamada さんか、管理者" ("管理者" where an administrator owns it).
QString whoMayDecide(const QString& target);

// Writes the held journal `held` back onto its file (a new file of its
// folder where none is there any more) and removes it, on the word of one
// who may write the file. False with `error` where it cannot (the journal
// is not the one described any more, the file is being written).
bool putBackJournal(const HeldLeftover& held, FileError* error);

// Keeps what `held` holds (of a journal, the file's bytes as they were
// before its write) as a new file beside its target, this user's with the
// target's access (no wider than the target is now; her own alone where
// she may not read the target), named after the target, `what` and when it
// was written ("000002.dat.before-cut-save-20261215-140312"), and removes
// `held`. `kept` is the new file's path.
bool keepAside(const HeldLeftover& held, const QString& what, QString* kept, FileError* error);

// What keepAside names its files: "before-cut-save" for the bytes of a
// journal, "unsaved-input" for a working file's.
inline constexpr char kKeptBeforeCutSave[] = "before-cut-save";
inline constexpr char kKeptUnsavedInput[] = "unsaved-input";
// How each name keepAside gives a file kept for `target` as `what` begins
// (the time it was written follows): "…/000002.dat.before-cut-save-".
QString keptPrefix(const QString& target, const QString& what);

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
// this user cannot do it, a journal is held, or the file is being written
// (`error` names who wrote it, why, and who may mend it): the file must not
// be used meanwhile.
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

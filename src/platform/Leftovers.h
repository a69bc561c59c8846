#pragma once

#include <QString>
#include <utility>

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

// The journal of a write in place over `target` (".<name>.undo" beside
// it): the file as it was, until the new bytes are on disk.
QString undoJournalPath(const QString& target);

// Puts a file whose write in place was cut short (a kill, a power cut) back
// as it was before it, from its whole journal, and removes the journal; a
// journal cut short itself is removed, the file never having been touched.
// A journal is written back only onto the very file it was taken from (its
// number and birth, in the folder it lies in: the disk may be mounted
// anew since) and only where leftoverRefusal lets it; any other journal
// (one of a file deleted and made anew since, one that someone who may not
// write the file could have written, one of an earlier format, a link) is
// removed, never to be applied: it would keep the file's bytes wider than
// the file does. While a write in place of the file is going on (its
// writer holds the file's lock), nothing is touched.
// True when nothing is pending (also when there is no journal). False when
// this user cannot do it, or the file is being written (`error` names who
// wrote it and who may mend it): the file must not be used meanwhile.
bool settleInterruptedWrite(const QString& path, FileError* error = nullptr);
// The same for every journal in `folder`, as far as this user can; what is
// left is refused when its file is used. Journals an earlier edition set
// aside beside their files go too.
void settleInterruptedWrites(const QString& folder);

}  // namespace db

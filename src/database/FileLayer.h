#pragma once

#include <QString>

// The files of the database as the database reaches them (SQLite's file
// layer). In an office's folder any member may create, rename and remove
// any name, so the database never opens a name by itself as the system's
// own layer would: the data file and its journal are opened without
// following a link and without waiting (a pipe would hold the run until
// someone wrote into it), checked on the descriptor to be plain files, and
// used through that descriptor alone; a new journal is always a file made
// new, never one found under its name; a journal found beside a file is
// written back into it only from a descriptor that was judged (by the
// caller, or here by the rule every leftover goes by: Leftovers.h); the
// shared-memory index (WAL) is never used, and the database's temporary
// files are in memory, never in a folder of anyone's. Locks are taken on
// the descriptor (open file description locks) in the database's own
// byte ranges, so that connections of one process keep apart from each
// other as they do from other processes.
namespace db::layer {

// Makes the layer the database's default, once; every connection opened
// afterwards goes through it (as does a test's layer made over it).
void install();

// While one lives, the connection this thread opens takes its data file
// from the descriptor `file` (-1: opened by its name) and, should a cut
// commit have to be written back as it is first read, its journal from
// `journal` (-1: the one under the journal's name, judged here). What the
// layer refused meanwhile is kept for refusal().
class Opening {
  public:
    Opening(int file, int journal);
    ~Opening();
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;
    // Why the open of `path` failed with the result `code` (extended), as
    // the sentence a box shows, where the layer refused a file or found a
    // journal it would not write back; "" where it did not (the cause is
    // the database's). `create`: a missing file was to be made.
    QString refusal(const QString& path, int code, bool create) const;

  private:
    void* outer_;  // an open this one runs inside of, if any
};

// The same for a statement on the data file `path` that failed with
// `code`: a journal put beside the file while it was open, which is never
// written back by itself.
QString refusal(const QString& path, int code);

}  // namespace db::layer

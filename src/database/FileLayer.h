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

// The file a run placed or judged as `path` (the working file of an
// office: the client switch, a start that takes over a run's input, a
// take-in, a new data set), held for the rest of the run: every
// connection opened by that name reaches that very file, whatever a member
// puts under the name meanwhile (her own file, a pipe, a link, a folder):
// it is read, and saved from, as it is. It is written only while its name
// shows it: a journal beside another file would be written back into that
// file after a kill, so a write meanwhile is refused, naming what stands
// there; only a journal its own connections made is taken for its journal.
// `fd` (a descriptor of the file) becomes the layer's; -1 lets the name go,
// to be opened by itself again.
void hold(const QString& path, int fd);
// A new descriptor of the file held as `path` (the caller's to close), or
// -1 where none is held.
int heldFile(const QString& path);
// Where the run holds `path` (named `label` in a box: "作業中のデータファイル
// 「Dorvane.dat」") and its name no longer shows the file held (a member
// renamed her own file, a pipe, a link or a folder over it, or took it
// away): what is under the name, as a box says it ("…の名前には、今、
// suzuki さんのファイルが置かれています…"); "" where the name shows the file
// held, or none is held.
QString heldNameText(const QString& path, const QString& label);

}  // namespace db::layer

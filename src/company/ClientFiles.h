#pragma once

#include <QString>
#include <vector>

#include "database/DataMaintenance.h"
#include "database/Openers.h"
#include "platform/Leftovers.h"

namespace company {

// "kidou.ini": the client company whose data the working file holds, or the
// normal-end mark. One line in CP932: a blank, the code, a blank, the name,
// CR LF.
inline constexpr char kKidouFileName[] = "kidou.ini";
inline constexpr int kNormalEndCode = 999999;
inline constexpr char kNormalEndText[] = "正常終了";

// Client codes that can name a file in the client folder; 0 means "none
// selected" and 999999 is the normal-end mark.
inline constexpr int kFirstClientCode = 1;
inline constexpr int kLastClientCode = 999998;
inline bool isClientCode(qint64 code) {
    return code >= kFirstClientCode && code <= kLastClientCode;
}

// Path of "kidou.ini" in the application folder.
QString kidouPath(const QString& appPath);

struct KidouEntry {
    int code = 0;
    QString name;
    bool valid = false;
};

// Writes the line to a temporary file beside "kidou.ini", flushes it to disk
// and renames it into place, so a crash leaves the old line or the new one.
bool writeKidou(const QString& appPath, int code, const QString& name, QString* error = nullptr);

// Reads the code (a whole number up to the first blank or comma) and the
// name (up to the end of the line or the first comma). Blanks around either
// and a byte-order mark are passed over (a file saved by a text editor).
// `valid` is false when the file is missing, is not a plain file, or does
// not start with a whole number. Of its first line no more than
// kKidouMaxBytes is read: the line the program writes is a few dozen bytes.
inline constexpr qint64 kKidouMaxBytes = 64 * 1024;
KidouEntry readKidou(const QString& appPath);

// The line names a client company whose data the working file holds: not
// the normal-end mark, not 0, and not a missing or unreadable file.
inline bool namesClient(const KidouEntry& e) {
    return e.valid && e.code != 0 && e.code != kNormalEndCode;
}

// Path of a client company's file: "data/" + the code as six digits + ".dat".
// The name is built in the database layer, which backup and restore share.
using db::clientFilePath;

// Creates the folder "data" when it is missing.
bool ensureClientFolder(const QString& appPath, QString* error = nullptr);

// Saves the working file over the file of client `code`, after checking
// that the code can name a client file, that the working file holds that
// very company (jigyo_mas.管理No) and that it passes an integrity check,
// and that it is no file someone who may not write the client's file could
// have written (judgeLeftInput). A refusal copies nothing and says why
// in `error`. A client chosen to be read only (setReadOnlyClient) is not
// saved: true, nothing copied.
bool copyWorkingFileToClient(const QString& appPath, int code, QString* error);

// The working file of a run that ended otherwise ("kidou.ini" naming client
// `named`), as a start finds it. Taken as that client's unsaved input by
// itself only where it holds that very client (jigyo_mas.管理No) and no one
// could have written it who may not write the client's file (a member may
// put her own file under its name); otherwise it is held (see
// db::HeldLeftover): kept as it is until one who may write the client's
// file has said whether it is saved into it.
//
// A commit into it cut short (its database journal beside it) goes back
// first where the journal may by itself (settleWorkingJournal); where it
// waits still, what is judged is a whole copy of it (WholeCopy), and a
// journal the rule refuses keeps it from being taken by itself too. What an
// answer about it would apply is copied before any box shows it: the held
// working file for one who decides (held.judged), and a journal that waits
// (journal.judged), into folders of this user's own on the office's disk.
struct LeftInput {
    int code = 0;           // the client it holds: its own number, else `named`
    db::HeldLeftover held;  // `held.why` empty: taken as that client's input
    bool readable = false;  // this user could open it (else nothing is judged)
    // The journal of a cut commit that waits beside it (`path` "": none,
    // the file is whole): what is saved or kept of it is a whole copy, and
    // the file and its journal as found are kept (keepAsFound).
    db::HeldLeftover journal;
};
LeftInput judgeLeftInput(const QString& appPath, int named);

// Saves the held working file `held` (of client `code`) into the client's
// file on the word of one who may write it: checked as
// copyWorkingFileToClient checks it, but for the rule she has answered;
// only the working file and the client's file the box described, each as
// it was then, and only into a file no one may read who could not read the
// working file. What is saved is its copy taken as it was judged, before
// the box showed it (held.judged), and only while the working file still
// holds those bytes (db::stillAsJudged): one written into since is left as
// it is, and `error` says so. Written into as it is saved, it is kept as it
// was found (`changed`, see db::leaveAsFound).
// What the client's file held until then is kept first as a new file
// beside it, hers with the file's access (`overwritten`). Where its journal
// `journal` waits beside the working file, a whole copy of it is saved.
bool saveLeftInput(const QString& appPath, const db::HeldLeftover& held, int code,
                   QString* overwritten, QString* error, const db::HeldLeftover& journal = {},
                   QString* changed = nullptr);

// The client file of `code` as it was when its data were brought into the
// working file (chosen, or taken over at a start): the working file is
// saved only onto that very file, or where none was, where none is.
void rememberClientFile(const QString& appPath, int code, const db::SeenFile& file);

// What the file of client `code` holds now, said in one sentence for a box
// about input not saved into it: its last save, or a save of it cut short
// whose journal waits beside it, or that it cannot be told.
QString clientStateText(const QString& appPath, int code);

// A box's words for the file `path` that a leftover goes into: a client's
// file by its number and name where the list can be read
// (「事業所「青葉建設」（事業所番号 1）のデータファイル「data/000001.dat」」),
// any other file by its name.
// With `list`, the client list as read already.
QString fileLabel(const QString& appPath, const QString& path,
                  const std::vector<db::ClientRow>* list = nullptr);

// The client chosen by a user whose office lets her only read its file
// (0: none). Its data are shown and printed in the working file, and
// nothing is saved back into its file.
void setReadOnlyClient(int code);
int readOnlyClient();

}  // namespace company

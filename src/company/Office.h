#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "company/ClientFiles.h"
#include "platform/Leftovers.h"

// Office mode keeps each client company in a file of its own under "data"
// and the company being processed in the working file "Dorvane.dat". The
// steps below move data between them in an order that survives a kill at
// any moment: every whole file is swapped by a rename, and "kidou.ini" is
// the commit record. It holds the normal-end mark only while every change
// is in a client file, and otherwise the code of the company that the
// working file holds.
//
// Each step shows its own message when it refuses or fails (Japanese, in a
// message box) and then returns false; true means it completed.
namespace company {

// What the panel shows in place of the company name while no client
// company is selected; the refusals of that state say the same.
inline constexpr char kNoClientText[] = "事業所が指定されていません！";

// Removes what a killed swap left behind: the temporary files of
// db::temporaryPathBeside in the application folder and in "data", after
// putting back, as far as this user can, each file whose write in place
// was cut short (db::settleInterruptedWrites). (The
// staging folders of an update are the update's own to clear: one still
// in use by another running copy of the program must stay.)
// Returns the journals that wait for the word of one who may write their
// files (see askAboutHeldLeftovers).
std::vector<db::HeldLeftover> removeLeftoverTemporaries(const QString& appPath);

// Unloads every open window but the panel and the office windows, so that
// each work screen saves into the working file before it is copied. False
// when one stays because its save failed (it said why): the caller stops.
// The windows named in `alsoKeep` stay too (the window that asks).
//
// The same rule holds wherever the periods change under the windows: before
// a period is renumbered, deleted, chosen, added or converted, and before the
// working file is replaced. Every window that holds a period's values saves
// them under the period it was opened for and goes, so that none is left
// holding a number the file no longer means. The company-information window
// of a client (事業所情報) is one of them: what was typed in it is saved into
// the company record of its company and period. A registration of a new
// client stays: it belongs to no company or period yet.
bool unloadWorkScreens(const QStringList& alsoKeep = {});

// Puts the client company being processed away: open work screens save,
// the working file goes into the company's own file, then "kidou.ini" gets
// the normal-end mark; GLB_KanriNo := 0 and GLB_JigyoMei := "". With no
// client company selected only the globals are cleared. A failed save
// shows "エラー:" and the reason, keeps the company selected and returns
// false. The caller puts the panel into its no-company state after true.
bool SaveAndDeselectClient();

// The company switch to client `code` named `name`. The chosen file is
// checked first (one this user may not read, one whose write in place by
// another member was cut short and cannot be put back by her, not a
// company file of ours, damaged, another client's data, data older than
// 2008, or a current period laid out for another region than the
// installation's: its message, and nothing changes). A file the office
// lets her only read is chosen read only once she agrees: she may look at
// it and print it, nothing is saved into its file, and "kidou.ini" keeps
// the mark (readOnlyClient). Then the company being processed is saved
// into its own file, the mark is written, the chosen file is copied into
// the working file and "kidou.ini" names it; GLB_KanriNo and GLB_JigyoMei
// follow. The caller refreshes the company state and the rule version
// after true.
bool SelectCompany(int code, const QString& name);

// The words for a client file that holds another company than its name
// says: "事業所番号 2 のデータファイル「data/000002.dat」には、別の事業所
// （事業所番号 5）のデータが入っています。" (`held` without a value: a
// record without a number).
QString otherCompanyText(int code, const QString& fileLabel, const std::optional<qint64>& held);

// A registration or a code change to `code` while "data" already holds a
// file of that code that the list does not name (a restore whose list
// lacked it left it there): the message naming the file, and true. Such a
// file is some client's data and is never overwritten.
bool refuseUnlistedClientFile(int code);

// True when the client list holds `code`.
bool IsCompanyCodeUsed(int code);

// A client whose file this user may not write (another member's that the
// office lets her only read, or not at all; see db::mayWriteOver) is not
// hers to delete: the box names the client, its file and its owner, and
// true.
bool refuseClientDeletion(int code, const QString& name);

// Deletes client `code` named `name`: refused as above before anything is
// removed; otherwise its list row, then its file, then the journal of a
// write in place left beside it (db::undoJournalPath), which belongs to
// no client once the file is gone. False with a message when the row or
// the file cannot be removed (a file that cannot be deleted is reported);
// a journal that stays is reported as a file no longer needed. The file
// removed is the one `asked` saw (the file a question was about; without
// it, the file there now): another put under its name since stays, and is
// said.
bool DeleteClient(int code, const QString& name, const db::SeenFile* asked = nullptr);

// After the working file has been written for client `code` and committed
// (a registration: the new data set with its company record; an edit: the
// record with any renumbering or conversion), brings the client file, the
// list row and "kidou.ini" in line with it, in an order a kill survives:
// - `oldCode` 0, a registration: the working file to the new client file,
//   a new list row, then "kidou.ini";
// - otherwise an edit of client `oldCode`: the working file to the file of
//   `code`, "kidou.ini", the list row (its code changed when the code
//   changed), then the file of `oldCode` removed when the code changed.
// A new code whose file exists is refused (refuseUnlistedClientFile), and
// so is an edit of a client chosen read only. A journal of a write in place
// left beside the new code's file goes before the file is made (a client
// of that code deleted, and a kill before its journal went): written back
// later, it would put that client's data into the new one's file.
// Sets GLB_KanriNo and GLB_JigyoMei on success.
bool StoreClient(int oldCode, int code, const QString& name, const QString& kana);

}  // namespace company

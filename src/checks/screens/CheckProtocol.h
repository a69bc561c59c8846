#pragma once

// How the calculation-check windows are opened and closed: one check window
// at a time, a score screen cannot close while one is open, a check window
// cannot close while its point table is open, and the command panel closes
// them all. Also the explanation button 解説 that every check window has.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace checks {

// Opens the check window `name` from a score screen:
//  1. while a check window is open: beep and "開いている計算チェックの画面を
//     閉じてから別画面を開いてください。" (information, "オープンエラー");
//     nothing else happens;
//  2. `prepare` saves the opener's rows and sets the selectors the window
//     reads (GLB_CheckKind, GLB_KoshuIndex, GLB_CheckItem, ...);
//  3. the window loads; a load that fails shows "エラー:" with the
//     description and leaves no window and GLB_CalcCheckOpen False;
//  4. the window is shown modeless at Top 0, Left 3150.
// True when the window is shown. A failure inside `prepare` (saving the
// rows) is shown as every failed save is ("データ保存エラー") and opens
// nothing.
bool OpenCheckWindow(const QString& name, const std::function<void()>& prepare = {});

// For the own 閉じる of the six score screens (Frm_Keiei, Frm_Kanko,
// Frm_Kanko2, Frm_Syokuta, Frm_Syokuta_2011, Frm_Syokuta_2012): true, after
// beep and "開いている計算チェックの画面を閉じてから画面を閉じてください。"
// ("クローズエラー"), while a check window is open; the screen then stays.
// The command panel unloads these screens without asking. The same step as
// platform::refuseCloseWhileCheckOpen, which their close goes through.
bool RefuseCloseWhileCheckOpen();

// For a check window's 閉じる: true, after beep and "開いている別表の画面を
// 閉じてから画面を閉じてください。" ("クローズエラー"), while `tableOpen`.
bool RefuseCloseWhileTableOpen(bool tableOpen);

// The command panel's current-state buttons: unloads every check window and
// point table that is loaded (windows not built yet are simply not loaded),
// then sets GLB_CalcCheckOpen, GLB_CalcTblOpen and GLB_W5TableOpen to False
// and GLB_CheckKind to "".
void CloseAllCheckWindows();
// The windows CloseAllCheckWindows unloads, in that order: the names of
// checkWindowTable() (CheckRegistry.h), so every registered check window.
const QStringList& checkWindowNames();

// Shows the point table `name` modeless at Top 0, Left 3150; an open table
// is only brought to the front. A table whose load fails shows the error
// and stays closed.
void ShowPointTable(const QString& name = QStringLiteral("Frm_Calc_Tbl"));

// 解説 of every check window, with the item key of the window:
//  1. asks "解説ページへアクセスします。解説を参照しない場合はキャンセルして
//     ください。" (OK/Cancel, exclamation, "確認メッセージ"); anything but OK
//     ends here;
//  2. runs the reachability test CheckInternet under a wait cursor;
//  3. reachable ("1"): opens KaisetuUrl(key); otherwise "ネット接続ができませ
//     ん。ご使用のPCがインターネットに接続可能か確認してください。"
//     (critical, "確認メッセージ").
// A settings file that cannot be used at 2 or 3 stops it with the settings
// box (設定エラー), nothing probed or opened.
void Cmd_Kaisetu(const QString& key, QWidget* window = nullptr);

// The web host of the explanation pages: the installation setting
// [Network] KaisetuHost (state/Settings.h, with its default), without a
// trailing "/"; "" when the settings cannot be used, which `problem` then
// says.
QString KaisetuHost(QString* problem = nullptr);
// host + "/kaisei08/dorv_kaisetu.php?" + key (the bare key, no name); ""
// as KaisetuHost.
QString KaisetuUrl(const QString& key, QString* problem = nullptr);

}  // namespace checks

/*
 * Opens, refuses and closes the check windows and their point tables, and sends the user to the
 * explanation page. A check window comes up only while GLB_CalcCheckOpen is False: the opener's
 * step runs, then the window is loaded, and it is shown last. A single window asks
 * RefuseCloseWhileTableOpen before it closes, while CloseAllCheckWindows unloads them all by name
 * and then resets the shared flags.
 */
#include "checks/screens/CheckProtocol.h"

#include "checks/screens/CheckRegistry.h"
#include "checks/screens/CheckWindow.h"
#include "company/Failures.h"
#include "database/CommonRoutines.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

namespace checks {

namespace screens = platform::screens;
using platform::Buttons;
using platform::Icon;

namespace {

void refuse(const QString& text, const QString& title) {
    platform::beep();
    platform::msgBox(text, Buttons::Ok, Icon::Information, title);
}

// Loads a check window or point table afresh; on failure the error has
// been shown and nothing stays loaded.
bool loadFresh(const QString& name) {
    if (screens::isLoaded(name)) screens::unload(name);
    // A screen that is not a CheckChild has no load step here and counts as loaded.
    auto* child = qobject_cast<CheckChild*>(screens::get(name));
    if (child && !child->load()) {
        screens::unload(name);
        return false;
    }
    return true;
}

}  // namespace

bool OpenCheckWindow(const QString& name, const std::function<void()>& prepare) {
    if (GLB.GLB_CalcCheckOpen != app::kFalse) {
        refuse(QStringLiteral("開いている計算チェックの画面を閉じてから別画面を開いてください。"),
               QStringLiteral("オープンエラー"));
        // The user is shown the window that has to be closed first.
        if (QWidget* open = openCheckWindow()) screens::bringForward(open);
        return false;
    }
    try {
        // This has to come before the load, which reads the selectors set here.
        if (prepare) prepare();
    } catch (const std::exception& e) {
        // The opener's rows could not be saved: the same box as every
        // other failed save.
        company::showErrorBox(e, QStringLiteral("データ保存エラー"));
        return false;
    }
    if (!loadFresh(name)) {
        // With no window left to close, a flag still set would refuse every later check window.
        GLB.GLB_CalcCheckOpen = app::kFalse;
        return false;
    }
    screens::show(name, kCheckTop, kCheckLeft, screens::Modality::Modeless);
    return true;
}

bool RefuseCloseWhileCheckOpen() { return platform::refuseCloseWhileCheckOpen(); }

bool RefuseCloseWhileTableOpen(bool tableOpen) {
    if (!tableOpen) return false;
    refuse(QStringLiteral("開いている別表の画面を閉じてから画面を閉じてください。"),
           QStringLiteral("クローズエラー"));
    return true;
}

const QStringList& checkWindowNames() {
    static const QStringList names = [] {
        QStringList out;
        for (const CheckWindowEntry& e : checkWindowTable()) out << e.name;
        return out;
    }();
    return names;
}

void CloseAllCheckWindows() {
    for (const QString& name : checkWindowNames()) screens::unload(name);
    GLB.GLB_CalcCheckOpen = app::kFalse;
    GLB.GLB_CalcTblOpen = app::kFalse;
    GLB.GLB_W5TableOpen = app::kFalse;
    GLB.GLB_CheckKind.clear();
}

void ShowPointTable(const QString& name) {
    // An open table is not loaded again here, even if the selectors have changed since.
    if (QWidget* open = screens::find(name)) {
        screens::bringForward(open);
        return;
    }
    if (!loadFresh(name)) return;
    screens::show(name, kCheckTop, kCheckLeft, screens::Modality::Modeless);
}

QString KaisetuHost(QString* problem) { return app::readKaisetuHost(GLB.GLB_AppPath, problem); }

QString KaisetuUrl(const QString& key, QString* problem) {
    const QString host = KaisetuHost(problem);
    // An empty host is passed on as it is, so the caller never gets a path without a host.
    return host.isEmpty() ? host : host + QStringLiteral("/kaisei08/dorv_kaisetu.php?") + key;
}

void Cmd_Kaisetu(const QString& key, QWidget* window) {
    const platform::Answer answer = platform::msgBox(
        QStringLiteral(
            "解説ページへアクセスします。解説を参照しない場合はキャンセルしてください。"),
        Buttons::OkCancel, Icon::Exclamation, QStringLiteral("確認メッセージ"), 1, window);
    if (answer != platform::Answer::Ok) return;
    QString reach;
    QString problem;
    {
        // The block ends the wait cursor before any of the message boxes below appears.
        platform::WaitCursor wait;
        reach = CheckInternet(&problem);
    }
    bool number = false;
    // Compared as a number, so "1" with blanks around it and "1.0" both count as reachable; an
    // empty or other text does not.
    const double value = reach.trimmed().toDouble(&number);
    const QString target = number && value == 1 ? KaisetuUrl(key, &problem) : QString();
    // The problem may come from the probe or from the host setting. Tested first, it keeps an
    // empty target from being reported as a missing connection.
    if (!problem.isEmpty()) {
        platform::showSettingsProblem(problem, window);
        return;
    }
    if (!target.isEmpty()) {
        OpenDocument(target);
        return;
    }
    platform::msgBox(QStringLiteral("ネット接続ができません。ご使用のPCがインターネットに接続可能か"
                                    "確認してください。"),
                     Buttons::Ok, Icon::Critical, QStringLiteral("確認メッセージ"), 1, window);
}

}  // namespace checks

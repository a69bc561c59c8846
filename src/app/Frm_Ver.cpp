/*
 * Shows the release text, the user's name and the user ID, and starts an external
 * system-information program on request. The constructor builds the widgets and fills the two user
 * labels from the globals, taking GLB_JimusyoMei in office mode and GLB_JigyoMei otherwise. The
 * commands for the external program are read anew at each click and handed over as a list.
 * Settings that cannot be used and a list from which nothing starts lead to different messages.
 */
#include "app/Frm_Ver.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "state/GlobalState.h"
#include "state/Settings.h"
#include "state/SettingsFile.h"

namespace app {

using platform::tw;

Frm_Ver::Frm_Ver() : platform::WorkScreen(QStringLiteral("Frm_Ver")) {
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setClientSizeTwips(5925, 3585);
    setFont(QFont(QString::fromUtf8(platform::kPGothic), 9));

    auto* logo = new QLabel(QStringLiteral("Dorvane"), this);
    logo->setObjectName(QStringLiteral("picIcon"));
    // The position is in twips and goes through tw, but width and height are plain pixels.
    logo->setGeometry(tw(240), tw(105), 91, 35);
    logo->setAlignment(Qt::AlignCenter);
    QFont lf = logo->font();
    lf.setBold(true);
    lf.setItalic(true);
    lf.setPointSize(11);
    logo->setFont(lf);
    logo->setStyleSheet(QStringLiteral("color: #000080;"));

    // The release text is a literal, so it changes only by editing this line.
    lblTitle = new QLabel(QStringLiteral("ドルヴァン Ver.2023J  2024.07.24"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(tw(1740), tw(105), tw(3420), tw(285));
    auto* revision = new QLabel(QStringLiteral("（2023年改正 対応版）"), this);
    revision->setObjectName(QStringLiteral("lblVersion"));
    revision->setGeometry(tw(3075), tw(390), tw(2400), tw(285));
    for (int y : {690, 2580}) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(tw(105), tw(y), tw(5700), 3);
    }

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(tw(375), tw(780), tw(4950), tw(1155));
    Lbl_User = new QLabel(QStringLiteral("利 用 者："), frame);
    Lbl_User->setObjectName(QStringLiteral("Lbl_User"));
    // The label is a child of the frame, so its position counts from the frame's corner: 375 + 240
    // = 615 twips from the dialog's left edge and 780 + 240 = 1020 from its top.
    Lbl_User->setGeometry(tw(240), tw(240), tw(4560), tw(285));
    Lbl_UserID = new QLabel(QStringLiteral("ユーザーID："), frame);
    Lbl_UserID->setObjectName(QStringLiteral("Lbl_UserID"));
    Lbl_UserID->setGeometry(tw(240), tw(660), tw(4560), tw(285));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(tw(4290), tw(2700), tw(1380), tw(345));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(tw(2745), tw(3000), tw(1380), tw(345));
    // OK doubles as the cancel button, as the dialog has nothing to discard.
    setCancelButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, [this] { unloadSelf(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [] { StartSysInfo(); });

    // Load.
    Lbl_User->setText(QStringLiteral("利 用 者：") +
                      (isOfficeMode() ? GLB.GLB_JimusyoMei : GLB.GLB_JigyoMei));
    // setText replaces the whole text, so the caption is put in front again.
    Lbl_UserID->setText(QStringLiteral("ユーザーID：") + GLB.GLB_UserID);
    cmdOK->setFocus();
}

void Frm_Ver::keyPressEvent(QKeyEvent* event) {
    // OK is the default button: Enter closes the dialog from anywhere but
    // the other button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        focusWidget() != cmdSysInfo) {
        // click() emits clicked, so the key takes the same way out as the mouse.
        cmdOK->click();
        return;
    }
    // Enter pressed on cmdSysInfo also arrives here, so it is not taken for OK.
    platform::WorkScreen::keyPressEvent(event);
}

QStringList Frm_Ver::systemInfoCommands(QString* problem) {
    return readProgramCommands(GLB.GLB_AppPath, QStringLiteral("SystemInfo"),
                               {QStringLiteral("hardinfo"), QStringLiteral("gnome-system-monitor"),
                                QStringLiteral("plasma-systemmonitor"),
                                QStringLiteral("xfce4-taskmanager")},
                               problem);
}

void Frm_Ver::StartSysInfo() {
    QString problem;
    const QStringList commands = systemInfoCommands(&problem);
    // Tested before the list is used: the list is empty in this case, and the message at the end
    // would hide the real cause.
    if (!problem.isEmpty()) {
        platform::showSettingsProblem(problem);
        return;
    }
    if (platform::startFirstAvailable(commands)) return;
    platform::msgBox(QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), platform::Buttons::Ok,
                     platform::Icon::None, QStringLiteral("ドルヴァン"));
}

}  // namespace app

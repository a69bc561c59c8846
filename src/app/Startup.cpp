#include "app/Startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>

#include "app/Frm_Command.h"
#include "app/Frm_Main.h"
#include "app/ShellScreens.h"
#include "app/state/GlobalState.h"
#include "app/state/Settings.h"
#include "database/DataVersion.h"
#include "database/FileOps.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"

namespace app {

int runProgram() {
    platform::installFontSubstitutions();
    QApplication::setFont(QFont(QString::fromUtf8(platform::kPGothic), 9));
    platform::installHelpKey(qApp);

    GLB.GLB_DbPassword = QString::fromLatin1(db::kDbPassword);
    db::setPassword(GLB.GLB_DbPassword);
    const QString appPath = defaultAppPath();
    const std::unique_ptr<QLockFile> lock = acquireInstanceLock(appPath);
    if (!lock) return 1;
    GLB.GLB_AppPath = appPath;
    registerAllScreens();

    Frm_Main main;
    try {
        if (!main.Form_Load()) return 1;
    } catch (const db::Error& e) {
        platform::msgBox(QStringLiteral("エラー:%1 (%2)").arg(e.message()).arg(e.code),
                         platform::Buttons::Ok, platform::Icon::Critical,
                         QStringLiteral("ドルヴァン"));
        return 1;
    }
    main.show();
    return QApplication::exec();
}

std::unique_ptr<QLockFile> acquireInstanceLock(const QString& appPath) {
    QDir().mkpath(appPath);
    auto lock = std::make_unique<QLockFile>(appPath + QStringLiteral("/Dorvane.lock"));
    // Only a running program holds the lock; the lock of one that died is
    // taken over, however recent.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        platform::beep();
        platform::msgBox(
            QStringLiteral(
                "すでに「ドルヴァン」が起動されています。複数起動することはできません。"),
            platform::Buttons::Ok, platform::Icon::Information, QStringLiteral("複数起動エラー"));
        return nullptr;
    }
    return lock;
}

void swapUpdater(const QString& folder) {
    const QString delivered = folder + QStringLiteral("/ProvexUP.exe");
    if (!QFileInfo::exists(delivered)) return;
    // The old updater stays in place until the new one replaces it.
    db::renameOver(delivered, folder + QStringLiteral("/Provex.exe"));
}

void createCompanyRecord(const InstallSettings& s) {
    db::Connection c = db::OpenMainDatabase();
    QStringList columns = {QStringLiteral("管理No"),       QStringLiteral("地域CD"),
                           QStringLiteral("地域名"),       QStringLiteral("事業所名"),
                           QStringLiteral("法人個人識別"), QStringLiteral("処理決算期"),
                           QStringLiteral("UserID")};
    std::vector<db::Value> values = {s.customerNo, s.regionCode.left(2), s.prefecture,
                                     s.officeName, s.legalForm,          s.period,
                                     s.userId};
    for (const auto& [column, value] : s.profile) {
        columns << column;
        values.push_back(value);
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    db::Statement ins =
        c.prepare(QStringLiteral("INSERT INTO jigyo_mas (%1) VALUES (%2);")
                      .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (size_t i = 0; i < values.size(); ++i) {
        // Empty texts of the profile are stored as Null, as the entry screens do.
        const db::Value& v = values[i];
        ins.bind(static_cast<int>(i) + 1,
                 v.typeId() == QMetaType::QString && v.toString().isEmpty() ? db::Value() : v);
    }
    ins.run();
}

void RefreshCompanyState() {
    {
        db::Connection c = db::OpenMainDatabase();
        db::Statement s =
            c.prepare(QStringLiteral("SELECT 処理決算期, 法人個人識別 FROM jigyo_mas;"));
        if (s.next()) {
            GLB.GLB_Kessanki = static_cast<int16_t>(s.value(0).toInt());
            GLB.GLB_HoKoKbn = s.value(1);
        }
    }
    GLB.GLB_DataVer = GetDataVersion(GLB.GLB_Kessanki);
    UpgradeTables();

    Frm_Command* panel = Frm_Command::instance();
    panel->KsKi_Dsp->setText(QStringLiteral("第%1期").arg(GLB.GLB_Kessanki));
    panel->Syamei->setText(GLB.GLB_JigyoMei);
    for (platform::CommandButton* b :
         {panel->Cmd_KsZ1, panel->Cmd_KsZ2, panel->Cmd_KsZ4, panel->Cmd_Sim1, panel->Cmd_Sim2,
          panel->Cmd_Sim3, panel->Cmd_Hojyo1, panel->Cmd_Hojyo2, panel->Cmd_Hojyo4}) {
        b->setEnabled(true);
    }
    panel->ApplyLegalForm();
}

}  // namespace app

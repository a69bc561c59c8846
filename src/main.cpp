#include <QApplication>
#include <QDir>

#include "app/Frm_Main.h"
#include "app/Startup.h"
#include "app/state/GlobalState.h"
#include "app/state/Settings.h"
#include "database/Database.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    platform::installFontSubstitutions();
    QApplication::setFont(QFont(QString::fromUtf8(platform::kPGothic), 10));

    GLB.GLB_DbPassword = QString::fromLatin1(db::kDbPassword);
    db::setPassword(GLB.GLB_DbPassword);
    GLB.GLB_AppPath = app::defaultAppPath();

    try {
        if (!app::loadCompanyAtStart()) return 1;
    } catch (const db::Error& e) {
        platform::msgBox(QStringLiteral("エラー:%1 (%2)").arg(e.message()).arg(e.code),
                         platform::Buttons::Ok, platform::Icon::Critical,
                         QStringLiteral("ドルヴァン"));
        return 1;
    }
    app::Frm_Main main;
    main.show();
    return qapp.exec();
}

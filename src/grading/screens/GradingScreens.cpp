/*
 * Ties each grading window's name to a lambda that builds a new, parentless window whenever it is
 * called, so registering creates none of them.
 */
#include "grading/screens/GradingScreens.h"

#include "grading/screens/Frm_HatyuSitei.h"
#include "grading/screens/Frm_Kakuduke.h"
#include "platform/PageOpener.h"
#include "platform/Screens.h"
#include "reports/Rpt_Kakudu.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

namespace grading {

void registerGradingScreens() {
    namespace screens = platform::screens;
    screens::registerFactory(QStringLiteral("Frm_Kakuduke"), [] { return new Frm_Kakuduke; });
    screens::registerFactory(QStringLiteral("Frm_HatyuSitei"), [] { return new Frm_HatyuSitei; });
    screens::registerFactory(QStringLiteral("Rpt_Kakudu"), [] { return new reports::Rpt_Kakudu; });
    screens::registerFactory(QStringLiteral("Frm_KakuHpOpen"), [] {
        return new platform::PageOpener(
            {"Frm_KakuHpOpen", "『ドルヴァン』 格付け情報ページへアクセス",
             "『ドルヴァンコンサルティングネットワーク』の「格付け情報」ページにアクセスします。",
             "インターネットにアクセスできるよう準備をして［アクセス実行］をクリックしてください。",
             600, [](QString* problem) {
                 // Read when this callback runs, not at registration, so GLB_AppPath counts as it
                 // stands then.
                 const QString host = app::readServiceWebHost(GLB.GLB_AppPath, problem);
                 // An empty host is returned bare; with the path appended, the result would no
                 // longer be empty and would pass for an address.
                 return host.isEmpty() ? host : host + QStringLiteral("/kakuduke/kaku_top.php");
             }});
    });
}

}  // namespace grading

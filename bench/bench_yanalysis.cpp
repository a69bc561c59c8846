// The Y analysis on a company with 10 periods: opening each of the Y
// screen, the Y comparison (both modes), the transitional-measure
// comparison and the advice screen (median of 11 opens), and drawing the
// advice sheet and the former-indicator sheet on a recording target.
#include <QApplication>
#include <cstdio>

#include "BenchSupport.h"
#include "TestAppFolder.h"
#include "analysis/screens/Frm_Advice.h"
#include "analysis/screens/Frm_Gekihen.h"
#include "analysis/screens/Frm_Keiei.h"
#include "analysis/screens/Frm_KeieiKz.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "print/PrintTarget.h"
#include "reports/Rpt_Advice.h"
#include "reports/Rpt_BsekiHK.h"
#include "state/GlobalState.h"

namespace {

namespace screens = platform::screens;

void prepare(TestAppFolder& app) {
    bench::buildCompany(app, 10);
    db::Connection c = db::OpenMainDatabase();
    c.run(
        QStringLiteral("UPDATE Kandaka_Gj SET 完工高前々期=1000+工種CD, 完工高前期=2000+工種CD, "
                       "完工高基準=3000+工種CD, 完工高平均=2500, 技術者1=2 WHERE 工種CD % 3 = 0;"));
    c.run(QStringLiteral(
        "UPDATE Ks_Zaihyo SET 金額=1000000*建設科目CD, 改善後残高=900000*建設科目CD;"));
    c.run(
        QStringLiteral("INSERT OR REPLACE INTO XW_Yoso (決算期, 要素CD, 現状, 改善後) "
                       "VALUES (10, 21, 1.5, 2), (10, 28, 3, 2), (10, 50, 800, 810);"));
    GLB.GLB_Kessanki = 10;
    GLB.GLB_DataVer = 5;
    GLB.GLB_RuleVersion = 4;
    GLB.GLB_KiSelect = 1;
}

double openMs(const QString& name, int mode) {
    return bench::medianMs(11, [&] {
        GLB.GLB_GenjoKaizen = static_cast<uint8_t>(mode);
        screens::get(name);
        screens::unload(name);
        QCoreApplication::processEvents();  // lets the unloaded window go
    });
}

}  // namespace

int main(int argc, char** argv) {
    bench::headless();
    QApplication qapp(argc, argv);
    platform::MessageRecorder boxes;
    screens::registerFactory(QStringLiteral("Frm_Keiei"), [] { return new analysis::Frm_Keiei; });
    screens::registerFactory(QStringLiteral("Frm_KeieiKz"),
                             [] { return new analysis::Frm_KeieiKz; });
    screens::registerFactory(QStringLiteral("Frm_Gekihen"),
                             [] { return new analysis::Frm_Gekihen; });
    screens::registerFactory(QStringLiteral("Frm_Advice"), [] { return new analysis::Frm_Advice; });

    TestAppFolder app;
    prepare(app);
    const double keiei = openMs(QStringLiteral("Frm_Keiei"), 1);
    const double kz2 = openMs(QStringLiteral("Frm_KeieiKz"), 2);
    const double kz4 = openMs(QStringLiteral("Frm_KeieiKz"), 4);
    const double gekihen = openMs(QStringLiteral("Frm_Gekihen"), 1);
    const double advice = openMs(QStringLiteral("Frm_Advice"), 1);

    reports::AdvicePage advicePage;
    reports::FormerSheet former;
    {
        db::Connection c = db::OpenMainDatabase();
        advicePage.sheet = analysis::loadAdviceSheet(c, 10);
        former = reports::loadFormerSheet(c, 2, 10);
    }
    const double loadFormer = bench::medianMs(11, [&] {
        db::Connection c = db::OpenMainDatabase();
        former = reports::loadFormerSheet(c, 4, 10);
    });
    const double drawAdvice = bench::medianMs(11, [&] {
        print::RecordingTarget t{print::PrintState()};
        reports::drawAdvicePage(advicePage, t);
    });
    const double drawFormer = bench::medianMs(11, [&] {
        print::RecordingTarget t{print::PrintState()};
        reports::drawFormerSheet(former, 0, t);
    });

    std::printf("open Frm_Keiei            %8.2f ms\n", keiei);
    std::printf("open Frm_KeieiKz, mode 2  %8.2f ms\n", kz2);
    std::printf("open Frm_KeieiKz, mode 4  %8.2f ms\n", kz4);
    std::printf("open Frm_Gekihen          %8.2f ms\n", gekihen);
    std::printf("open Frm_Advice           %8.2f ms\n", advice);
    std::printf("load former sheet         %8.2f ms\n", loadFormer);
    std::printf("draw advice sheet         %8.2f ms\n", drawAdvice);
    std::printf("draw former sheet         %8.2f ms\n", drawFormer);
    if (!boxes.boxes().empty()) {
        std::fprintf(stderr, "bench_yanalysis: a message box: %s\n",
                     qPrintable(boxes.boxes().front().text));
        return 1;
    }
    return 0;
}

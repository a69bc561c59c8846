// The improvement simulation of the work-type rows on a company with 10
// periods, each operation on the data file as the window runs it.
#include <QCoreApplication>
#include <cstdio>

#include "BenchSupport.h"
#include "TestAppFolder.h"
#include "database/Openers.h"
#include "simulation/CaseCopies.h"
#include "state/GlobalState.h"

namespace {

// The copies between the cases of the current period, each on a connection
// of its own (the median of 21).
void benchCaseCopies() {
    TestAppFolder app;
    bench::buildCurrentCompany(app, 10);
    GLB.GLB_DataVer = 5;
    GLB.GLB_RuleVersion = 4;
    {
        db::Connection c = db::OpenMainDatabase();
        c.exec(
            QStringLiteral("UPDATE Kandaka_Gj SET 完工高基準=3000+工種CD, 総合評点P=700, "
                           "改0完工高基準=3100+工種CD, "
                           "改0総合評点P=720;"
                           "UPDATE W_Yoso SET 現状=要素CD, 改善後0=要素CD WHERE 要素CD<>210;"
                           "UPDATE Ks_Zaihyo SET 金額=建設科目CD*1000, 借方=100;"));
    }
    const int period = GLB.GLB_Kessanki;
    const auto time = [](const char* what, auto&& operation) {
        const double ms = bench::medianMs(21, [&] {
            db::Connection c = db::OpenMainDatabase();
            operation(c);
        });
        std::printf("%-28s %8.2f ms\n", what, ms);
    };
    time("save into copy 1", [&](db::Connection& c) { simulation::SaveKaizenSlot(c, period, 1); });
    time("saved copy 1 found", [&](db::Connection& c) { simulation::HasKaizenSlot(c, period, 1); });
    time("load copy 1", [&](db::Connection& c) { simulation::LoadKaizenSlot(c, period, 1); });
    time("改善前 => 改善後", [&](db::Connection& c) { simulation::CopyMaeToGo(c, period); });
    time("改善後 => 改善前", [&](db::Connection& c) { simulation::CopyGoToMae(c, period); });
    time("print check", [&](db::Connection& c) { simulation::WorkingCaseProcessed(c, period); });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    bench::prepareRun(DORVANE_TEMPLATE_DIR);
    benchCaseCopies();
    return 0;
}

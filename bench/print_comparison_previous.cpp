// Cost of opening each previous-period comparison sheet on a 10-period
// company: the load (rows, W items, the X2 and Y runs of periods 9 and 10)
// plus the first drawing on the preview at zoom 1.
#include <cstdio>

#include "BenchSupport.h"
#include "database/Database.h"
#include "print/PrintTarget.h"
#include "reports/ComparisonReport.h"
#include "state/GlobalState.h"

void benchPreviousPeriodComparison() {
    TestAppFolder folder;
    bench::buildCurrentCompany(folder, 10);
    GLB.GLB_RuleVersion = 4;
    {
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral(
            "UPDATE Kandaka_Gj SET 評点X1=800, 完工高平均=3456789, 元請完工高平均=345678, "
            "技術者1=3, 技術者2=4, 評点Z=900 WHERE 決算期 IN (9, 10);"));
        c.run(QStringLiteral(
            "UPDATE W_Yoso SET 現状=1 WHERE 決算期 IN (9, 10) AND 要素CD IN (100, 200);"));
    }
    print::PrintState state;  // zoom 1, preview
    state.offsetX = 10;
    state.offsetY = 5;
    const int rounds = 31;
    for (auto settingsOf : {&reports::kaizenHKzenSettings, &reports::kaizenzenHK2011Settings,
                            &reports::kaizenzenHK2012Settings}) {
        const reports::ComparisonReportSettings settings = settingsOf();
        auto openOnce = [&] {
            db::Connection c = db::OpenMainDatabase();
            const reports::ComparisonReportData data =
                reports::LoadComparisonReportData(c, settings);
            print::PreviewTarget target(state, 11907, 16840, print::vbColor(print::kWhite));
            reports::DrawComparisonSheet(*settings.layout, data, 0, target);
            return target.image().width();
        };
        openOnce();  // font caches warm
        std::printf("%s, periods 9 and 10 of 10, preview at zoom 1\n", qPrintable(settings.name));
        std::printf("load + first drawing, median of %d: %.2f ms\n", rounds,
                    bench::medianMs(rounds, openOnce));
    }
}

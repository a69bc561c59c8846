// Cost of opening the improvement comparisons with all five columns in
// use: the load (rows, W items, the X2 and Y runs of five cases) plus the
// first drawing on the preview at zoom 1, for the newest period of a
// 10-period company under the sheet's rules; then a redraw alone, as a zoom
// step or a work-type choice pays it.
#include <cstdio>

#include "BenchSupport.h"
#include "database/Database.h"
#include "print/PrintTarget.h"
#include "reports/ComparisonReport.h"
#include "state/GlobalState.h"

namespace {

void benchComparison(const reports::ComparisonReportSettings& settings, int ruleVersion,
                     const char* rules) {
    TestAppFolder folder;
    bench::buildCurrentCompany(folder, 10);
    GLB.GLB_RuleVersion = static_cast<uint8_t>(ruleVersion);
    {
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral(
            "UPDATE Kandaka_Gj SET 評点X1=800, 完工高平均=3456789, 元請完工高平均=345678, "
            "技術者1=3, 技術者2=4, 技術者6=5, 評点Z=900, 改0評点X1=810, 改0評点Z=910, "
            "改1評点X1=820, 改1評点Z=920, 改2評点X1=830, 改2評点Z=930, 改3評点X1=840, "
            "改3評点Z=940 WHERE 決算期=10;"));
        c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=10 AND 要素CD=210;"),
              {ruleVersion});
        c.run(
            QStringLiteral("UPDATE W_Yoso SET 改善後0=現状, 改善後1=現状, 改善後2=現状, "
                           "改善後3=現状 WHERE 決算期=10;"));
        c.run(
            QStringLiteral("UPDATE W_Yoso SET 現状=1, 改善後0=1, 改善後1=1, 改善後2=1, "
                           "改善後3=1 WHERE 決算期=10 AND 要素CD IN (100, 200);"));
    }

    print::PrintState state;  // zoom 1, preview
    state.offsetX = 10;
    state.offsetY = 10;
    auto drawOn = [&](const reports::ComparisonReportData& data) {
        print::PreviewTarget target(state, 11907, 16840, print::vbColor(print::kWhite));
        reports::DrawComparisonSheet(*settings.layout, data, 0, target);
        return target.image().width();
    };
    int columns = 0;
    auto openOnce = [&] {
        db::Connection c = db::OpenMainDatabase();
        const reports::ComparisonReportData data = reports::LoadComparisonReportData(c, settings);
        columns = data.columnCount;
        return drawOn(data);
    };
    auto drawOnce = [&, data = [&] {
        db::Connection c = db::OpenMainDatabase();
        return reports::LoadComparisonReportData(c, settings);
    }()] { return drawOn(data); };

    openOnce();  // font caches warm
    const int rounds = 31;
    std::printf("improvement comparison (%s), period 10 of 10, %d columns, preview at zoom 1\n",
                rules, columns);
    std::printf("load + first drawing, median of %d: %.2f ms\n", rounds,
                bench::medianMs(rounds, openOnce));
    std::printf("redraw alone, median of %d: %.2f ms\n", rounds, bench::medianMs(rounds, drawOnce));
}

}  // namespace

void benchImprovementComparisons() {
    benchComparison(reports::kaizenHK2008Settings(), 1, "2008 rules");
    benchComparison(reports::kaizenHK2011Settings(), 2, "2011 rules");
    benchComparison(reports::kaizenHK2012Settings(), 4, "2012 rules and later");
}

// Cost of opening the result sheet of the later rules: the load (work-type
// rows, W items, the X2 and Y runs) plus one drawing on the preview at zoom
// 1, for the newest period of a 10-period company. Every opening pays the
// load once and every zoom step the drawing.
#include <cstdio>

#include "BenchSupport.h"
#include "database/Database.h"
#include "platform/Fonts.h"
#include "print/PrintTarget.h"
#include "reports/Kekka2012Layout.h"
#include "state/GlobalState.h"

void benchResultSheet2012() {
    TestAppFolder folder;
    bench::buildCurrentCompany(folder, 10);
    GLB.GLB_GenjoKaizen = 1;
    GLB.GLB_RuleVersion = 4;
    {
        db::Connection c = db::OpenMainDatabase();
        // Every work type with a P and seven-digit amounts.
        c.run(
            QStringLiteral("UPDATE Kandaka_Gj SET 総合評点P=700+工種CD, 評点X1=800, "
                           "完工高前平均=1234567, 完工高基準=2345678, 完工高平均=3456789, "
                           "元請完工高前平均=123456, 元請完工高基準=234567, 元請完工高平均=345678, "
                           "技術者1=3, 技術者2=4, 技術者6=5, 評点Z=900 WHERE 決算期=10;"));
    }

    print::PrintState state;  // zoom 1, preview
    state.offsetX = 3;
    state.offsetY = 2;
    auto openOnce = [&] {
        db::Connection c = db::OpenMainDatabase();
        const reports::Kekka2012Sheet sheet = reports::LoadKekka2012Sheet(c);
        print::PreviewTarget target(state, 16840, 11907, print::vbColor(print::kWhite));
        reports::DrawKekka2012Sheet(sheet, target);
        return target.image().width();
    };
    auto drawOnce = [&, sheet = [] {
        db::Connection c = db::OpenMainDatabase();
        return reports::LoadKekka2012Sheet(c);
    }()] {
        print::PreviewTarget target(state, 16840, 11907, print::vbColor(print::kWhite));
        reports::DrawKekka2012Sheet(sheet, target);
        return target.image().width();
    };

    openOnce();  // font caches warm
    const int rounds = 31;
    std::printf("result sheet (2012 rules and later), period 10 of 10, preview at zoom 1\n");
    std::printf("load + drawing, median of %d: %.2f ms\n", rounds,
                bench::medianMs(rounds, openOnce));
    std::printf("drawing alone, median of %d: %.2f ms\n", rounds,
                bench::medianMs(rounds, drawOnce));
}

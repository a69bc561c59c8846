// Drawing the four result pages (2008 and 2011 result sheets, the overall
// score comparison, the transitional-measure comparison) on the preview at
// zoom 1 with every row filled: the cost of each zoom step and each page
// setup. Loading is paid once per opening and measured beside it.
#include <cstdio>

#include "BenchSupport.h"
#include "database/Database.h"
#include "platform/Fonts.h"
#include "print/PrintTarget.h"
#include "reports/Rpt_Gekihen.h"
#include "reports/Rpt_KankoHK.h"
#include "reports/Rpt_Kekka.h"
#include "state/GlobalState.h"

void benchResultPages() {
    TestAppFolder folder;
    bench::buildCurrentCompany(folder, 10);
    GLB.GLB_GenjoKaizen = 2;
    {
        db::Connection c = db::OpenMainDatabase();
        for (const char* prefix : {"", "改0"}) {
            c.run(QStringLiteral(
                      "UPDATE Kandaka_Gj SET %1総合評点P=700+工種CD, %1評点X1=800, "
                      "%1完工高前平均=1234567, %1完工高基準=2345678, %1完工高平均=3456789, "
                      "%1元請完工高前平均=123456, %1元請完工高基準=234567, "
                      "%1元請完工高平均=345678, %1技術者1=3, %1技術者2=4, %1技術者3=5, "
                      "%1技術者4=6, %1技術者5=7, %1技術者6=8, %1評点Z=900 WHERE 決算期>=9;")
                      .arg(QString::fromUtf8(prefix)));
        }
    }
    analysis::GekihenTable table;
    for (auto& row : table.rows) {
        row.p = {701, 702, 703, 703};
        row.best = {false, false, true, true};
    }

    print::PrintState state;  // zoom 1, preview
    state.offsetX = 3;
    state.offsetY = 2;
    db::Connection c = db::OpenMainDatabase();
    const reports::KekkaSheet kekka = reports::LoadKekkaSheet(c, 2, reports::kekkaCodes2011());
    const reports::KankoHKSheet hikaku = reports::LoadKankoHKSheet(c, 2);
    const reports::GekihenSheet gekihen = reports::LoadGekihenSheet(c, &table);

    auto page = [&](auto&& draw) {
        return [&, draw] {
            print::PreviewTarget target(state, 16840, 11907, print::vbColor(print::kWhite));
            draw(target);
            return target.image().width();
        };
    };
    const auto draw2008 = page([&](print::PrintTarget& t) {
        reports::DrawKekkaSheet(kekka, reports::kekkaLayout2008(), t);
    });
    const auto draw2011 = page([&](print::PrintTarget& t) {
        reports::DrawKekkaSheet(kekka, reports::kekkaLayout2011(), t);
    });
    const auto drawHikaku =
        page([&](print::PrintTarget& t) { reports::DrawKankoHKSheet(hikaku, t); });
    const auto drawGekihen =
        page([&](print::PrintTarget& t) { reports::DrawGekihenSheet(gekihen, t); });
    draw2008();  // font caches warm

    const int rounds = 31;
    std::printf("draw Rpt_Kekka        %.2f ms\n", bench::medianMs(rounds, draw2008));
    std::printf("draw Rpt_Kekka_2011   %.2f ms\n", bench::medianMs(rounds, draw2011));
    std::printf("draw Rpt_KankoHK      %.2f ms\n", bench::medianMs(rounds, drawHikaku));
    std::printf("draw Rpt_Gekihen      %.2f ms\n", bench::medianMs(rounds, drawGekihen));
    std::printf("load result sheet     %.2f ms\n", bench::medianMs(rounds, [&] {
                    return reports::LoadKekkaSheet(c, 2, reports::kekkaCodes2011()).rows.size();
                }));
    std::printf("load comparison       %.2f ms\n", bench::medianMs(rounds, [&] {
                    return reports::LoadKankoHKSheet(c, 2).columns.size();
                }));
}

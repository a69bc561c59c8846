// The three improvement views of the work-type rows on a company with 10
// periods: opening each view (seeding at the entry once, rows of both
// cases, Y and X2 of the improved statements, widgets, first draw), opening
// with closing (the save of the view's kind), and one cell taken as it is
// left (model, recompute, redraw of the changed texts; no file).
#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "BenchSupport.h"
#include "TestAppFolder.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "simulation/screens/Frm_KankoKaiz.h"
#include "state/GlobalState.h"

namespace {

namespace screens = platform::screens;
using simulation::KaizView;
using simulation::KankoKaizScreen;

void prepare(TestAppFolder& app) {
    bench::buildCompany(app, 10);
    db::Connection c = db::OpenMainDatabase();
    c.run(QStringLiteral(
        "UPDATE Kandaka_Gj SET 完工高前々期=1000+工種CD, 完工高前期=2000+工種CD, "
        "完工高基準=3000+工種CD, 技術者2=工種CD % 4, 元請完工高基準=500+工種CD, 総合評点P=600 "
        "WHERE 工種CD % 3 = 0;"));
    GLB.GLB_Kessanki = 10;
    GLB.GLB_DataVer = 5;
    GLB.GLB_RuleVersion = 4;
    GLB.GLB_GenjoKaizen = 2;
    GLB.GLB_KiSelect = 1;
    GLB.GLB_QNo = 74;
}

}  // namespace

int main(int argc, char** argv) {
    bench::headless();
    QApplication qapp(argc, argv);
    platform::MessageRecorder boxes;
    for (KaizView v : {KaizView::Completed, KaizView::Staff, KaizView::Prime}) {
        screens::registerFactory(KankoKaizScreen::nameOf(v),
                                 [v] { return new KankoKaizScreen(v); });
    }

    TestAppFolder app;
    prepare(app);
    struct Timing {
        const char* name;
        double open, openClose;
    };
    std::vector<Timing> timings;
    for (KaizView v : {KaizView::Completed, KaizView::Staff, KaizView::Prime}) {
        const QString name = KankoKaizScreen::nameOf(v);
        const auto [open, openClose] = bench::timeOpening(name);
        timings.push_back({v == KaizView::Completed ? "Frm_KankoKaiz"
                           : v == KaizView::Staff   ? "Frm_KankoKaiz2"
                                                    : "Frm_KankoKaiz3",
                           open, openClose});
    }

    const QString entry = KankoKaizScreen::nameOf(KaizView::Completed);
    auto* k = screens::get<KankoKaizScreen>(entry);
    k->show();
    QApplication::setActiveWindow(k);
    for (int i = 0; i < 100 && QApplication::focusWidget() != k->Kijun[4]; ++i) {
        k->Kijun[4]->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    if (QApplication::focusWidget() != k->Kijun[4]) {
        std::fprintf(stderr, "bench_simulation: no focus on the cell\n");
        return 1;
    }
    int edits = 0;
    const double edit = bench::medianMs(101, [&] {
        k->Kijun[4]->setText(QString::number(5000 + edits++));
        k->commitPendingEdit();
    });
    screens::unloadAll();

    if (!boxes.boxes().empty()) {
        std::fprintf(stderr, "bench_simulation: %s\n", qPrintable(boxes.boxes().front().text));
        return 1;
    }
    std::printf("improvement views, 10 periods\n");
    for (const Timing& t : timings) {
        std::printf("%-15s open %8.3f ms   open and close (save) %8.3f ms\n", t.name, t.open,
                    t.openClose);
    }
    std::printf("one amount cell left (recompute, redraw)      %8.4f ms\n", edit);
    return 0;
}

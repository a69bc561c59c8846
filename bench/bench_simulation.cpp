// The three improvement views of the work-type rows on a company with 10
// periods: opening each view (seeding at the entry once, rows of both
// cases, Y and X2 of the improved statements, widgets, first draw), opening
// with closing (the save of the view's kind), and one cell taken as it is
// left (model, recompute, redraw of the changed texts; no file); then the
// copies between the cases, each on the data file as the copy window runs it;
// the W improvement screens of each rule set (opening, closing, one cell);
// and the six previous-period comparison views (opening and closing: they
// read both periods and write nothing).
#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "BenchSupport.h"
#include "TestAppFolder.h"
#include "app/ShellScreens.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "simulation/CaseCopies.h"
#include "simulation/screens/Frm_KankoKaiz.h"
#include "simulation/screens/Frm_Syokutakaiz.h"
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

// A W improvement screen (the 2008 rules, or the 2012 rules and later) on a
// 10-period company: opening (seeding once, both columns, X2 of both
// cases, first draw), with closing (the save and the P of the working
// case), and one item cell left (points and W; X2 is rerun only when the
// basis changes).
int benchWItems(const char* screen, int ruleVersion) {
    TestAppFolder app;
    bench::buildCompany(app, 10);
    GLB.GLB_Kessanki = 10;
    GLB.GLB_DataVer = 5;
    GLB.GLB_RuleVersion = static_cast<uint8_t>(ruleVersion);
    GLB.GLB_GenjoKaizen = 2;
    GLB.GLB_KiSelect = 1;
    GLB.GLB_QNo = 73;
    const QString name = QString::fromLatin1(screen);
    const auto [open, openClose] = bench::timeOpening(name);
    auto* w = screens::get<simulation::Frm_Syokutakaiz>(name);
    const double edit = bench::timeCellEdits(w, w->cell(QStringLiteral("Kjm_0")),
                                             [](int i) { return QString::number(i % 50); });
    if (edit < 0) {
        std::fprintf(stderr, "bench_simulation: no focus on Kjm(0)\n");
        return 1;
    }
    screens::unloadAll();
    std::printf("\nW improvement screen, 10 periods\n");
    std::printf("%-20s open %8.3f ms   open and close (save) %8.3f ms\n", screen, open, openClose);
    std::printf("one item cell left (points, redraw)           %8.4f ms\n", edit);
    return 0;
}

// The previous-period comparisons on a 10-period company whose current
// state holds amounts, staff and W items in both of the last two periods.
int benchComparisons() {
    TestAppFolder app;
    prepare(app);
    {
        db::Connection c = db::OpenMainDatabase();
        c.run(
            QStringLiteral("UPDATE W_Yoso SET 現状=要素CD % 7 WHERE 要素CD<>210 AND 要素CD>=100;"));
    }
    GLB.GLB_GenjoKaizen = 4;
    struct View {
        const char* name;
        int ruleVersion;
    };
    const View views[] = {
        {"Frm_KankoKaizzen", 4}, {"Frm_KankoKaiz2zen", 4},     {"Frm_KankoKaiz3zen", 4},
        {"Frm_SyokutaHKzen", 1}, {"Frm_SyokutaHKzen_2011", 2}, {"Frm_SyokutaHKzen_2012", 4},
    };
    std::printf("\nprevious-period comparisons, 10 periods\n");
    for (const View& v : views) {
        GLB.GLB_RuleVersion = static_cast<uint8_t>(v.ruleVersion);
        const auto [open, openClose] = bench::timeOpening(QString::fromLatin1(v.name));
        std::printf("%-22s open %8.3f ms   open and close %8.3f ms\n", v.name, open, openClose);
    }
    screens::unloadAll();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bench::headless();
    QApplication qapp(argc, argv);
    bench::prepareRun(DORVANE_TEMPLATE_DIR);
    platform::MessageRecorder boxes;
    // Every window as the program registers it.
    app::registerAllScreens();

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
    const double edit =
        bench::timeCellEdits(k, k->Kijun[4], [](int i) { return QString::number(5000 + i); });
    if (edit < 0) {
        std::fprintf(stderr, "bench_simulation: no focus on the cell\n");
        return 1;
    }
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
    std::printf("\ncopies between the cases, 10 periods\n");
    benchCaseCopies();
    if (const int failed = benchWItems("Frm_Syokutakaiz", 1)) return failed;
    if (const int failed = benchWItems("Frm_Syokutakaiz_2011", 2)) return failed;
    if (const int failed = benchWItems("Frm_Syokutakaiz_2012", 4)) return failed;
    if (const int failed = benchComparisons()) return failed;
    if (!boxes.boxes().empty()) {
        std::fprintf(stderr, "bench_simulation: %s\n", qPrintable(boxes.boxes().front().text));
        return 1;
    }
    return 0;
}

// Cost of drawing report pages on the preview at zoom 1: the statements
// page (a fresh page image, 42 lines with four amounts each), the result
// pages of every rule version and the comparison pages. Every zoom step and
// page setup pays a drawing once. Opening the radar chart screen is timed
// with its pages.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "BenchSupport.h"
#include "TestAppFolder.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "platform/Fonts.h"
#include "print/PrintTarget.h"
#include "state/GlobalState.h"
#include "statements/screens/Rpt_KsZai.h"

void benchResultPages();               // print_result_pages.cpp
void benchResultSheet2012();           // print_result_sheet_2012.cpp
void benchYPages();                    // print_y_pages.cpp
void benchImprovementComparisons();    // print_comparison_2012.cpp
void benchPreviousPeriodComparison();  // print_comparison_previous.cpp

namespace {

void benchStatementsPage() {
    TestAppFolder folder;
    folder.createCompany(1, 1);
    GLB.GLB_JigyoMei = QStringLiteral("株式会社ドルヴァン建設");
    GLB.GLB_Kanrisya = 11;
    GLB.GLB_JimusyoMei = QStringLiteral("会計事務所");
    db::Connection c = db::OpenMainDatabase();
    // A full page: 42 lines in 600-641, every amount seven digits or more.
    for (int code = 600; code < 600 + statements::kMaxLines; ++code) {
        c.run(QStringLiteral("INSERT INTO Ks_Zaihyo (決算期, 建設科目CD, 科目分類識別, 建設科目名, "
                             "金額, 借方, 貸方, 改善後残高) VALUES (1, ?, 'Ipk', ?, ?, ?, ?, ?);"),
              {code, QStringLiteral("勘定科目%1").arg(code), 12345678.0 * code, 1234567.0,
               -7654321.0, 98765432.0});
    }
    const statements::KsZaiPage page =
        statements::LoadKsZaiPage(c, 1, {600, 600 + statements::kMaxLines - 1});

    print::PrintState state;  // zoom 1, margins 10 mm, preview
    state.offsetX = 10;
    state.offsetY = 10;
    auto drawOnce = [&] {
        print::PreviewTarget target(state, 11907, 16840, print::vbColor(print::kWhite));
        statements::DrawKsZaiPage(page, target);
        return target.image().width();
    };

    QElapsedTimer t;
    t.start();
    drawOnce();
    const double firstMs = t.nsecsElapsed() / 1e6;
    const int rounds = 50;
    t.restart();
    int sink = 0;
    for (int i = 0; i < rounds; ++i) sink += drawOnce();
    const double perDrawMs = t.nsecsElapsed() / 1e6 / rounds;
    std::printf("statements page, %zu lines, preview at zoom 1 (%d px wide)\n", page.lines.size(),
                sink / rounds);
    std::printf("first drawing (font caches cold): %.2f ms\n", firstMs);
    std::printf("drawing, mean of %d: %.2f ms\n", rounds, perDrawMs);
}

}  // namespace

int main(int argc, char** argv) {
    bench::headless();
    QApplication app(argc, argv);
    bench::prepareRun(DORVANE_TEMPLATE_DIR);
    benchStatementsPage();
    benchResultPages();
    benchResultSheet2012();
    benchYPages();
    benchImprovementComparisons();
    benchPreviousPeriodComparison();
    return 0;
}

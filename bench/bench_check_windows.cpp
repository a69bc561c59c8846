// Cost of opening and closing the calculation-check windows and point tables
// on a company file of ten periods: what the user waits for between pressing
// a check button (or 別表) and seeing the window. Each row is one window and
// its hand-over; a window built later is one more line in kRows.
#include <QApplication>
#include <cstdio>
#include <functional>

#include "BenchSupport.h"
#include "checks/screens/CheckProtocol.h"
#include "checks/screens/CheckRegistry.h"
#include "checks/screens/CheckWindow.h"
#include "checks/screens/Frm_Calc_Tbl.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace {

constexpr int kPeriods = 10;
constexpr int kRounds = 50;

enum class Kind { Check, Table };

struct Row {
    const char* label;
    const char* window;
    Kind kind;
    std::function<void()> handOver;  // the selectors the opener sets
};

// One row per window and item.
const Row kRows[] = {
    {"別表 X21", "Frm_Calc_Tbl", Kind::Table, [] { GLB.GLB_CalcTblType = checks::kTblX21; }},
    {"P 土木一式", "Frm_XZP_Calc_Check", Kind::Check,
     [] {
         GLB.GLB_CheckKind = QStringLiteral("P");
         GLB.GLB_KoshuIndex = 0;
     }},
    {"Y X7", "Frm_Y1_Calc_Check", Kind::Check, [] { GLB.GLB_CheckItem = 6; }},
    {"X2 item 1", "Frm_X2_Calc_Check", Kind::Check, [] { GLB.GLB_W2XCheckItem = 1; }},
    {"W total (2011-)", "Frm_W_Calc_Check_2011", Kind::Check, [] { GLB.GLB_W2XCheckItem = 9; }},
};

void openAndClose(const Row& row) {
    const QString name = QString::fromUtf8(row.window);
    if (row.kind == Kind::Table) {
        row.handOver();
        checks::ShowPointTable(name);
    } else {
        checks::OpenCheckWindow(name, row.handOver);
    }
    if (auto* w = qobject_cast<checks::CheckChild*>(platform::screens::find(name))) {
        w->Tojiru_Click();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char** argv) {
    bench::headless();
    QApplication qapp(argc, argv);
    TestAppFolder app;
    bench::buildCompany(app, kPeriods);
    GLB.GLB_Kessanki = kPeriods;
    GLB.GLB_RuleVersion = 4;
    GLB.GLB_GenjoKaizen = 1;
    checks::registerCheckWindows();
    platform::MessageRecorder boxes;  // a refusal or error is counted, never shown

    std::printf("%-28s %10s\n", "window", "open+close ms");
    for (const Row& row : kRows) {
        openAndClose(row);  // first load: fonts, styles
        const double ms = bench::medianMs(kRounds, [&row] { openAndClose(row); });
        std::printf("%-28s %10.3f\n", row.label, ms);
    }
    if (!boxes.boxes().empty()) {
        std::printf("messages shown: %zu (first: %s)\n", boxes.boxes().size(),
                    qPrintable(boxes.boxes().front().text));
        return 1;
    }
    return 0;
}

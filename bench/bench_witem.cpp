// The three X2/W item screens on a company with 10 periods: opening each
// (Y, the rows, X2, widgets, first draw) and one cell taken as it is left
// (row 1 checked, X2 and every point recomputed, changed texts redrawn).
#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "BenchSupport.h"
#include "TestAppFolder.h"
#include "analysis/screens/WItemScreen.h"
#include "app/ShellScreens.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace {

namespace screens = platform::screens;

struct Screen {
    const char* name;
    int rule;
};
constexpr Screen kScreens[] = {
    {"Frm_Syokuta", 1}, {"Frm_Syokuta_2011", 2}, {"Frm_Syokuta_2012", 4}};

}  // namespace

int main(int argc, char** argv) {
    bench::headless();
    QApplication qapp(argc, argv);
    platform::MessageRecorder boxes;
    app::registerAllScreens();

    TestAppFolder app;
    bench::buildCompany(app, 10);
    GLB.GLB_Kessanki = 10;
    GLB.GLB_DataVer = 5;
    GLB.GLB_GenjoKaizen = 1;
    GLB.GLB_KiSelect = 1;
    GLB.GLB_QNo = 54;

    std::printf("X2/W item screens, 10 periods\n");
    for (const Screen& s : kScreens) {
        GLB.GLB_RuleVersion = static_cast<uint8_t>(s.rule);
        const QString name = QString::fromLatin1(s.name);
        const double open = bench::medianMs(11, [&name] {
            screens::get(name);
            screens::unload(name);
        });
        auto* w = screens::get<analysis::WItemScreen>(name);
        const double edit = bench::timeCellEdits(
            w, w->cell(QStringLiteral("Enen")), [](int i) { return QString::number(10 + i % 30); });
        if (edit < 0) {
            std::fprintf(stderr, "bench_witem: no focus on Enen in %s\n", s.name);
            return 1;
        }
        screens::unloadAll();
        std::printf("%-18s open and close (load, save, P)  %8.3f ms\n", s.name, open);
        std::printf("%-18s one cell left (recompute, redraw) %7.3f ms\n", s.name, edit);
    }
    if (!boxes.boxes().empty()) {
        std::fprintf(stderr, "bench_witem: %s\n", qPrintable(boxes.boxes().front().text));
        return 1;
    }
    return 0;
}

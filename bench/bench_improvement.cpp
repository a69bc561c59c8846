// The financial improvement screen on a company with 10 periods: opening
// the screen, one debit cell of the largest sheet taken as it is left (the
// model and the chain, no file), and a sheet switch (the save with
// CalcKaizenZaihyo and CalcYScore(2), then the next sheet loaded).
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "BenchSupport.h"
#include "TestAppFolder.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"
#include "statements/improvement/screens/Frm_KsZaiUP.h"

using statements::improvement::Frm_KsZaiUP;
using statements::improvement::ImprovementSheet;

int main(int argc, char** argv) {
    bench::headless();
    QApplication a(argc, argv);
    platform::setMessageHook([](const platform::MessageRecord&) { return platform::Answer::Yes; });
    TestAppFolder app;
    bench::buildCompany(app, 10);
    GLB.GLB_Kessanki = 10;
    GLB.GLB_DataVer = 5;
    GLB.GLB_HoKoKbn = 1;
    GLB.GLB_KingakuTani = 1;
    GLB.GLB_KiSelect = 1;
    GLB.GLB_TiikiCD = QStringLiteral("13");
    platform::screens::registerFactory(QStringLiteral("Frm_KsZaiUP"),
                                       statements::improvement::makeFrm_KsZaiUP);

    const double open = bench::medianMs(15, [] {
        platform::screens::get(QStringLiteral("Frm_KsZaiUP"));
        platform::screens::unload(QStringLiteral("Frm_KsZaiUP"));
    });
    auto* s = platform::screens::get<Frm_KsZaiUP>(QStringLiteral("Frm_KsZaiUP"));
    s->Cmd_Upz_Click(6);  // 販売費・一般管理費: the most lines
    ImprovementSheet sheet = s->sheet();
    int64_t v = 0;
    const double edit = bench::medianMs(2001, [&sheet, &v] { sheet.edit(0, 1, ++v); }) * 1000;
    int next = 0;
    const double sheetSwitch = bench::medianMs(21, [s, &next] {
        next = (next + 1) % 5;
        s->Cmd_Upz_Click(next);
    });
    platform::screens::unloadAll();
    std::printf("open %.2f ms, cell edit %.1f us, sheet switch %.2f ms\n", open, edit, sheetSwitch);
    return 0;
}

// The statement screens on a company with 10 periods, for both legal forms:
// opening a sheet (load, subtotals, summary), one cell edit (the model's
// recompute, no file), closing with the save and the totals; the two total
// routines alone; the previous-period screen's load and save.
#include <QApplication>
#include <cstdio>

#include "BenchSupport.h"
#include "TestAppFolder.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"
#include "statements/SheetModel.h"
#include "statements/SheetStore.h"
#include "statements/StatementTotals.h"
#include "statements/screens/Frm_KsZaihyo.h"
#include "statements/screens/Frm_KsZaihyoKJ.h"
#include "statements/screens/Frm_KsZenki.h"

namespace {

namespace screens = platform::screens;

double timeEdit(const statements::SheetDesign& design) {
    statements::SheetModel model(design);
    model.setSheet(100, false, 5);
    {
        db::Connection c = db::OpenMainDatabase();
        statements::loadSheetLines(c, 10, 100, 129, model);
        statements::loadSummaryValues(c, 10, false, model);
    }
    int edits = 0;
    return bench::medianMs(101, [&] {
        model.lines[3].text[statements::kAmount] = std::to_string(1000 + edits++);
        model.leaveAmount(3);
    });
}

void prepare(TestAppFolder& app, int legalForm) {
    bench::buildCompany(app, 10, 1, legalForm);
    db::Connection c = db::OpenMainDatabase();
    c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=建設科目CD*1000 WHERE 金額編集識別<>0;"));
    GLB.GLB_Kessanki = 10;
    GLB.GLB_DataVer = 5;
    GLB.GLB_HoKoKbn = legalForm;
    GLB.GLB_TableName = QStringLiteral("Ks_Zaihyo");
    GLB.GLB_KamokuFrom = 100;
    GLB.GLB_KamokuTo = 129;
    GLB.GLB_KamokuLastRow = legalForm == 1 ? QStringLiteral("13") : QStringLiteral("12");
    GLB.GLB_QNo = 41;
}

}  // namespace

int main(int argc, char** argv) {
    bench::headless();
    QApplication qapp(argc, argv);
    platform::MessageRecorder boxes;
    screens::registerFactory(QStringLiteral("Frm_KsZaihyo"),
                             [] { return new statements::Frm_KsZaihyo; });
    screens::registerFactory(QStringLiteral("Frm_KsZaihyoKJ"),
                             [] { return new statements::Frm_KsZaihyoKJ; });
    screens::registerFactory(QStringLiteral("Frm_KsZenki"), [] {
        return new statements::Frm_KsZenki(statements::Frm_KsZenki::LegalForm::Corporation);
    });

    double corpOpen, corpClose, corpEdit, totals, kaizen, zenkiOpen, zenkiSave;
    {
        TestAppFolder app;
        prepare(app, 1);
        std::tie(corpOpen, corpClose) = bench::timeOpening(QStringLiteral("Frm_KsZaihyo"));
        corpEdit = timeEdit(statements::corporationDesign());
        totals = bench::medianMs(21, [] { statements::CalcZaihyoTotals(2); });
        kaizen = bench::medianMs(21, [] { statements::CalcKaizenZaihyo(); });
        zenkiOpen = bench::timeOpening(QStringLiteral("Frm_KsZenki")).first;
        zenkiSave = bench::medianMs(11, [] {
            screens::get<statements::Frm_KsZenki>(QStringLiteral("Frm_KsZenki"))->Tojiru_Click();
        });
    }
    double kjOpen, kjClose, kjEdit;
    {
        TestAppFolder app;
        prepare(app, 2);
        std::tie(kjOpen, kjClose) = bench::timeOpening(QStringLiteral("Frm_KsZaihyoKJ"));
        kjEdit = timeEdit(statements::individualDesign());
    }
    if (!boxes.boxes().empty()) {
        std::fprintf(stderr, "bench_statements: %s\n", qPrintable(boxes.boxes().front().text));
        return 1;
    }
    std::printf("                                          corporation  individual\n");
    std::printf("open a sheet (load, subtotals, widgets)   %8.3f ms  %8.3f ms\n", corpOpen, kjOpen);
    std::printf("open and close (save, totals, balances)   %8.3f ms  %8.3f ms\n", corpClose,
                kjClose);
    std::printf("one amount cell left (no file)            %8.4f ms  %8.4f ms\n", corpEdit, kjEdit);
    std::printf("CalcZaihyoTotals, 10 periods              %8.3f ms\n", totals);
    std::printf("CalcKaizenZaihyo, 10 periods              %8.3f ms\n", kaizen);
    std::printf("previous-period screen: load              %8.3f ms\n", zenkiOpen);
    std::printf("previous-period screen: load and save     %8.3f ms\n", zenkiSave);
    return 0;
}

// The transitional-measure comparison screen: its cells from the table, the
// marks, the hand-over of the table to its sheet, the agreement with the
// completed-amount screen, and that it writes nothing.
#include <QPushButton>
#include <QTest>

#include "ScreenSteps.h"
#include "YScreenTestSupport.h"
#include "analysis/screens/Frm_Kanko.h"
#include "platform/WorkScreen.h"

using analysis::Frm_Gekihen;

namespace {

// Holds the screen against things a test can reach without it: the table object behind the cells,
// the pointer its sheet gets, the completed-amount grid and the working file. Every test starts
// its own program on the data of workTypes, which is written before the start, and opens the
// screen through openGekihen. Where a test changes the file later, it does so before the screen
// opens, because the opening is what reads it.
const QString kScreen = QStringLiteral("Frm_Gekihen");

// Gives nullptr when the load failed and the screen was unloaded again; loadFailure relies on
// that.
Frm_Gekihen* openGekihen(ytest::Started& p) {
    return p.open<Frm_Gekihen>(kScreen, 1, 56, QStringLiteral("現状分析－激変緩和措置比較"));
}

// Rows 0 and 2 of period 2 with amounts and staff; the other rows empty.
void workTypes(db::Connection& c) {
    bounds::setLines(c, 2, QStringLiteral("金額"), bounds::kBetterStatements);
    c.run(
        QStringLiteral("UPDATE Kandaka_Gj SET 完工高前々期=300000, 完工高前期=300000, "
                       "完工高基準=300000, 技術者1=3 WHERE 決算期=2 AND 工種CD=0;"));
    // Row 2 grows from year to year, so its mean depends on the years taken: (200,000 + 900,000) ÷
    // 2 = 550,000, but 1,200,000 ÷ 3 = 400,000. Row 0 gives 300,000 either way.
    c.run(
        QStringLiteral("UPDATE Kandaka_Gj SET 完工高前々期=100000, 完工高前期=200000, "
                       "完工高基準=900000, 元請完工高基準=50000, 技術者2=2 "
                       "WHERE 決算期=2 AND 工種CD=2;"));
    // Preset values of two elements that Frm_Kanko writes when it is unloaded;
    // ownBasesMatchTheGrid has them replaced before it compares.
    c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=2 AND 要素CD=?;"), {600000, 202});
    c.run(QStringLiteral("UPDATE W_Yoso SET 現状=? WHERE 決算期=2 AND 要素CD=?;"), {533333, 203});
}

}  // namespace

class TestFrmGekihen : public QObject {
    Q_OBJECT
  private slots:
    // The expected text and colour come from the screen's own table, so this checks that values
    // and marks land in the right cells, not the arithmetic behind them.
    void cellsFromTheTable() {
        ytest::Started p(&workTypes);
        Frm_Gekihen* w = openGekihen(p);
        QVERIFY(w);
        const analysis::GekihenTable& t = w->table();
        for (int r = 0; r < analysis::kGekihenRows; ++r) {
            for (std::size_t col = 0; col < 4; ++col) {
                QLineEdit* cell = w->cells[col][size_t(r)];
                const auto& p = t.rows[size_t(r)].p[col];
                // A missing value has to leave the cell empty rather than show 0. Inside this loop
                // p is the table's value, not the started program.
                QCOMPARE(cell->text(), p ? QString::number(*p) : QString());
                QCOMPARE(steps::baseColour(cell), t.rows[size_t(r)].best[col]
                                                      ? Frm_Gekihen::kBestColour
                                                      : Frm_Gekihen::kCellColour);
            }
        }
        // Keeps the loop above from passing on a table that is empty throughout.
        QVERIFY(t.rows[0].computed() && t.rows[2].computed() && !t.rows[1].computed());
        QCOMPARE(w->Title->text(), QStringLiteral("現状分析－激変緩和措置比較"));
        QVERIFY(p.boxes.boxes().empty());
    }

    // The sheet reaches the table of the open screen; it is gone with it.
    void sheetGetsTheTable() {
        ytest::Started p(&workTypes);
        Frm_Gekihen* w = openGekihen(p);
        const analysis::GekihenTable* handed = nullptr;
        // Runs while the sheet is up. Comparing addresses afterwards shows that the sheet reads
        // the screen's own table and not a copy.
        p.log.onModal = [&](QWidget*) { handed = analysis::openGekihenTable(); };
        const QString before = ytest::dump();
        w->Prt->click();
        QVERIFY(p.log.shown(QStringLiteral("Rpt_Gekihen"), platform::screens::Modality::Modal));
        QCOMPARE(handed, &w->table());
        w->Tojiru->click();
        QCOMPARE(analysis::openGekihenTable(), nullptr);
        QCOMPARE(ytest::dump(), before);
    }

    // The cell of the period's own bases (2 years, the period's equity)
    // holds the P the completed-amount screen shows for the row.
    void ownBasesMatchTheGrid() {
        ytest::Started p(&workTypes);
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE W_Yoso SET 現状=2 WHERE 決算期=2 AND 要素CD=201;"));
            c.run(QStringLiteral("UPDATE W_Yoso SET 現状=1 WHERE 決算期=2 AND 要素CD=1;"));
        }
        GLB.GLB_QNo = 55;
        platform::screens::show(QStringLiteral("Frm_Kanko"), 0, 3150,
                                platform::screens::Modality::Modeless);
        auto* kanko = qobject_cast<analysis::Frm_Kanko*>(
            platform::screens::find(QStringLiteral("Frm_Kanko")));
        QVERIFY(kanko);
        // Taken out as plain numbers now, because the unload below ends the screen and its model.
        const int p0 = kanko->model().line(0).p;
        const int p2 = kanko->model().line(2).p;
        platform::screens::unload(QStringLiteral("Frm_Kanko"));  // saves 202, 203 and W
        Frm_Gekihen* w = openGekihen(p);
        QCOMPARE(w->cells[analysis::kGekihen2YearOwnEquity][0]->text(), QString::number(p0));
        QCOMPARE(w->cells[analysis::kGekihen2YearOwnEquity][2]->text(), QString::number(p2));
    }

    void loadFailure() {
        ytest::Started p(&workTypes);
        // Renamed only after the start, so it is the load of the screen that fails and not the
        // start of the program.
        db::OpenMainDatabase().exec(
            QStringLiteral("ALTER TABLE Kandaka_Gj RENAME TO Kandaka_old;"));
        QVERIFY(!openGekihen(p));
        QCOMPARE(p.boxes.boxes().size(), size_t(1));
        QVERIFY(p.boxes.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
        QCOMPARE(analysis::openGekihenTable(), nullptr);
    }
};

QTEST_MAIN(TestFrmGekihen)
#include "test_frm_gekihen.moc"

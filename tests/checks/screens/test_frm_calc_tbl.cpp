// The point-table window: which row it marks for the band the engine's
// lookup used, the texts of that row and its neighbours, the size of each
// table, and what a rule change does to the texts.

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "TestAppFolder.h"
#include "TestFiles.h"
#include "checks/screens/CheckProtocol.h"
#include "checks/screens/Frm_Calc_Tbl.h"
#include "engine/PointTables.h"
#include "engine/X1Z.h"
#include "platform/Screens.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"

using checks::Frm_Calc_Tbl;
using testfiles::child;

namespace {

// The band the engine's lookup of `table` reports for `input`, as the check
// data leaves it in the band global of that table.
void setBand(int type, int rule, qint64 input) {
    engine::PointLookup l;
    switch (type) {
        case checks::kTblX1:
            // X1 and Z2 pick their lookup by rule: 1 takes the 2008 one and any other value the
            // 2011 one, so rules 2, 3 and 4 give one band for the same input. The other three
            // tables ignore the rule.
            l = rule == 1 ? engine::CalcX1Score2008(input) : engine::CalcX1Score2011(input);
            GLB.GLB_X1Band = static_cast<int16_t>(l.band);
            break;
        case checks::kTblX21:
            GLB.GLB_X21Band = static_cast<int16_t>(engine::lookupPoints(engine::kX21, input).band);
            break;
        case checks::kTblX22:
            GLB.GLB_X22Band = static_cast<int16_t>(engine::lookupPoints(engine::kX22, input).band);
            break;
        case checks::kTblZ2:
            l = rule == 1 ? engine::CalcZ2Score2008(input) : engine::CalcZ2Score2011(input);
            GLB.GLB_Z2Band = static_cast<int16_t>(l.band);
            break;
        case checks::kTblZ1:
            GLB.GLB_Z1Band = static_cast<int16_t>(engine::lookupPoints(engine::kZ1, input).band);
            break;
    }
}

QLabel* cell(QWidget& w, const QString& array, int index) {
    // Looks a label up by object name, the array name and index joined by an underscore: row 40 of
    // lbl_HyouTen is "lbl_HyouTen_40". The names given to the labels must keep this pattern.
    return child<QLabel>(w, QStringLiteral("%1_%2").arg(array).arg(index));
}

bool marked(QLabel* l) {
    // The mark is nothing but the label's background colour, so this reads the palette and needs
    // no painted window.
    return l->palette().color(QPalette::Window) == platform::vbColor(checks::kTblUsedColor);
}

int visibleRows(Frm_Calc_Tbl& w) {
    int n = 0;
    // isVisibleTo asks whether the label would show if the window did, so the count also holds for
    // a window that was loaded but never shown.
    for (QLabel* l : w.lbl_HyouTen) n += l->isVisibleTo(&w) ? 1 : 0;
    return n;
}

}  // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data exists. init is the exception: it runs before every test and every data row.
class TestFrmCalcTbl : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        platform::screens::registerFactory(QStringLiteral("Frm_Calc_Tbl"),
                                           [] { return new Frm_Calc_Tbl; });
    }

    void marksBandInUse_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rule");
        QTest::addColumn<qint64>("input");
        // Rows count from 0 at the highest band, so the last row holds the smallest inputs. That
        // row has no lower bound and row 0 no upper one; the missing bound is expected as an empty
        // text.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("height");
        // Money inputs are in thousands of yen: 10000 is 1,000万円, exactly the lower bound of row
        // 40. The next case, 9999, is one unit less and must fall to row 41, which pins the bound
        // as inclusive.
        QTest::newRow("X1 rule 1, 10,000")
            << 1 << 1 << qint64(10000) << 40 << "　11×（年間平均完成工事高）÷2,000＋464"
            << "1,000万円以上"
            << "1,200万円未満" << 42 << 9360;
        QTest::newRow("X1 rule 1, 9,999")
            << 1 << 1 << qint64(9999) << 41 << "　129×（年間平均完成工事高）÷10,000＋390"
            << ""
            << "1,000万円未満" << 42 << 9360;
        QTest::newRow("X1 rule 1, top") << 1 << 1 << qint64(100000000) << 0 << "2,268"
                                        << "1,000億円以上"
                                        << "" << 42 << 9360;
        // The later rules share one top score, 2,309 against 2,268 under rule 1. The rule number
        // goes into the row name to keep the three cases apart in the output.
        for (int rule : {2, 3, 4}) {
            QTest::addRow("X1 rule %d, top", rule) << 1 << rule << qint64(250000000) << 0 << "2,309"
                                                   << "1,000億円以上"
                                                   << "" << 42 << 9360;
        }
        // Texts are compared character by character, so the space after ÷ belongs to the expected
        // formula.
        QTest::newRow("X1 rule 1, spaced divisor")
            << 1 << 1 << qint64(15000000) << 8 << "　75×（年間平均完成工事高）÷ 5,000,000＋1,348"
            << "150億円以上"
            << "200億円未満" << 42 << 9360;
        QTest::newRow("X21 last row")
            << 2 << 4 << qint64(9999) << 46 << "　223×（自己資本額）÷10,000＋361"
            << ""
            << "1,000万円未満" << 47 << 10410;
        QTest::newRow("X22 zero") << 3 << 4 << qint64(0) << 36 << "　78×（平均利益額）÷10,000＋547"
                                  << ""
                                  << "1,000万円未満" << 37 << 8565;
        // The constant 1112 is expected without a thousands separator, unlike 1,348 in the X1
        // case. Adding a comma on one side only would fail the comparison.
        QTest::newRow("Z2 rule 2, missing separator")
            << 4 << 2 << qint64(1500000) << 18 << "　70×（年間平均元請完成工事高）÷500,000＋1112"
            << "15億円以上"
            << "20億円未満" << 42 << 9315;
        // Same input and row as the case before, but another formula: the rule changes the score
        // while the band and its bounds stay. Z2 also has 42 rows like X1, yet a height of 9315
        // instead of 9360, so height does not follow from the row count alone.
        QTest::newRow("Z2 rule 1")
            << 4 << 1 << qint64(1500000) << 18 << "　61×（年間平均元請完成工事高）÷500,000＋967"
            << "15億円以上"
            << "20億円未満" << 42 << 9315;
        // Z1 takes a plain number, not money, so its bounds carry no unit.
        QTest::newRow("Z1 15,500") << 5 << 4 << qint64(15500) << 0 << "2,335"
                                   << "15,500以上"
                                   << "" << 30 << 7170;
        QTest::newRow("Z1 35") << 5 << 4 << qint64(35) << 24 << "　63×（技術職員数値）÷ 10 ＋ 633"
                               << "30以上"
                               << "40未満" << 30 << 7170;
    }

    void marksBandInUse() {
        QFETCH(int, type);
        QFETCH(int, rule);
        QFETCH(qint64, input);
        QFETCH(int, row);
        QFETCH(QString, formula);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(int, rows);
        QFETCH(int, height);

        TestAppFolder app(false);
        // Rule, type and band must all be set before the window opens, because they decide which
        // table is built and which row is marked.
        GLB.GLB_RuleVersion = static_cast<uint8_t>(rule);
        GLB.GLB_CalcTblType = static_cast<int16_t>(type);
        setBand(type, rule, input);
        checks::ShowPointTable();
        auto* w =
            qobject_cast<Frm_Calc_Tbl*>(platform::screens::find(QStringLiteral("Frm_Calc_Tbl")));
        QVERIFY(w);
        QCOMPARE(GLB.GLB_CalcTblOpen, app::kTrue);
        // The global holds the index of the last row, not the number of rows: 41 for a table of
        // 42.
        QCOMPARE(int(GLB.GLB_TblBandCount), rows - 1);

        QCOMPARE(cell(*w, QStringLiteral("lbl_HyouTen"), row)->text(), formula);
        // Bounds are stored in pairs, upper at 2 × row and lower at 2 × row + 1. Row 40 therefore
        // has its upper bound in label 80 and its lower in 81.
        QCOMPARE(cell(*w, QStringLiteral("lbl_Gak"), 2 * row + 1)->text(), lower);
        QCOMPARE(cell(*w, QStringLiteral("lbl_Gak"), 2 * row)->text(), upper);
        // Checks the unmarked rows too, so a second marked row fails; the message gives the row
        // number.
        for (int r = 0; r < rows; ++r) {
            QVERIFY2(marked(w->lbl_HyouTen[r]) == (r == row), qPrintable(QString::number(r)));
        }
        QCOMPARE(visibleRows(*w), rows);
        // With 42 rows the last bound in use is label 83, and 84 must be hidden. The label array
        // therefore has to be longer than twice the largest row count.
        QVERIFY(w->lbl_Gak[2 * rows - 1]->isVisibleTo(w));
        QVERIFY(!w->lbl_Gak[2 * rows]->isVisibleTo(w));
        QCOMPARE(w->height(), platform::tw(height));
        QCOMPARE(w->width(), platform::tw(checks::kTblWidth));
        QCOMPARE(cell(*w, QStringLiteral("lbl_HyouTen"), row)->y(),
                 platform::tw(checks::kTblFirstRowTop + checks::kTblRowStep * row));

        // Closing unloads the window, so w is not used after this line.
        QVERIFY(w->Tojiru_Click());
        QCOMPARE(GLB.GLB_CalcTblOpen, app::kFalse);
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_Calc_Tbl")));
    }

    void headings_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("header");
        QTest::newRow("X1") << 1 << "別表　年間平均完成工事高"
                            << "許可を受けた建設業に係る建設工事の種類別年間平均完成工事高";
        QTest::newRow("X21") << 2 << "別表　自己資本額"
                             << "自己資本の額又は平均自己資本の額";
        QTest::newRow("X22") << 3 << "別表　平均利益額"
                             << "平均利益額";
        QTest::newRow("Z2") << 4 << "別表　年間平均元請完成工事高"
                            << "許可を受けた建設業に係る建設工事の種類別年間平均元請完成工事高";
        QTest::newRow("Z1") << 5 << "別表　技術職員数値"
                            << "技術職員数値";
    }

    void headings() {
        QFETCH(int, type);
        QFETCH(QString, subtitle);
        QFETCH(QString, header);
        TestAppFolder app(false);
        GLB.GLB_CalcTblType = static_cast<int16_t>(type);
        // Loaded directly on the stack, without ShowPointTable or the registered factory; only the
        // texts set by load are of interest.
        Frm_Calc_Tbl w;
        QVERIFY(w.load());
        QCOMPARE(w.Lbl_SubTitle->text(), subtitle);
        QCOMPARE(w.Label56->text(), header);
        QCOMPARE(w.Label14->text(), QStringLiteral("：使用される式を表します。"));
        QCOMPARE(w.windowTitle(), QStringLiteral(" "));
    }

    // A rule change rewrites the X1 and Z2 formulas, never their bounds.
    void ruleChangeKeepsBounds() {
        TestAppFolder app(false);
        for (int type : {checks::kTblX1, checks::kTblZ2}) {
            GLB.GLB_CalcTblType = static_cast<int16_t>(type);
            GLB.GLB_RuleVersion = 1;
            checks::BuildCalcTblBands();
            checks::BuildCalcTblFormulas();
            // These are copies, so the second build below cannot alter them through the globals.
            const QStringList bands1 = GLB.GLB_TblBandText;
            const QStringList formulas1 = GLB.GLB_TblFormulaText;
            GLB.GLB_RuleVersion = 3;
            checks::BuildCalcTblBands();
            checks::BuildCalcTblFormulas();
            QCOMPARE(GLB.GLB_TblBandText, bands1);
            QCOMPARE(GLB.GLB_TblFormulaText.size(), formulas1.size());
            QVERIFY(GLB.GLB_TblFormulaText != formulas1);
            // Index 0 is reached only after the lists proved equal in length and different, which
            // rules out two empty lists.
            QVERIFY(GLB.GLB_TblFormulaText[0] != formulas1[0]);
        }
        QCOMPARE(checks::tblBandTexts(checks::kTblX1), checks::tblBandTexts(checks::kTblZ2));
        // One set for the other tables, whatever the rule.
        QCOMPARE(checks::tblFormulaTexts(checks::kTblX21, 1),
                 checks::tblFormulaTexts(checks::kTblX21, 4));
    }

    // Another table type builds nothing: the count drops to 0 and the window
    // shows no rows, not the rows of the table built before.
    void unknownTypeShowsNoRows() {
        TestAppFolder app(false);
        // A real table is built first so that there are old rows which could wrongly show up
        // again.
        GLB.GLB_CalcTblType = checks::kTblX21;
        checks::BuildCalcTblBands();
        checks::BuildCalcTblFormulas();
        QCOMPARE(int(GLB.GLB_TblBandCount), 46);
        const QStringList before = GLB.GLB_TblBandText;
        GLB.GLB_CalcTblType = 7;
        checks::BuildCalcTblBands();
        // The build leaves the old texts in place for an unknown type, so the count, not the text
        // list, tells whether there is anything to show.
        QCOMPARE(GLB.GLB_TblBandText, before);
        Frm_Calc_Tbl w;
        QVERIFY(w.load());
        QCOMPARE(int(GLB.GLB_TblBandCount), 0);
        // Checked apart from the count, since elsewhere the count is one less than the rows and 0
        // would then mean a single row.
        QCOMPARE(visibleRows(w), 0);
        for (QLabel* l : w.lbl_Gak) QVERIFY(!l->isVisibleTo(&w));
        QCOMPARE(w.Lbl_SubTitle->text(), QString());
    }

    // A second 別表 raises the open table; it is not loaded again.
    void secondShowOnlyRaises() {
        TestAppFolder app(false);
        int loads = 0;
        // The hook holds a reference to the local counter. It is removed before the first
        // QCOMPARE, because a failing check returns at once and would leave the hook pointing at a
        // dead variable.
        platform::screens::setEventHook([&loads](const platform::screens::Event& e) {
            if (e.kind == platform::screens::Event::Load) ++loads;
        });
        GLB.GLB_CalcTblType = checks::kTblZ1;
        GLB.GLB_Z1Band = 3;
        checks::ShowPointTable();
        QWidget* first = platform::screens::find(QStringLiteral("Frm_Calc_Tbl"));
        GLB.GLB_Z1Band = 5;  // cannot change while open; the table keeps its row
        checks::ShowPointTable();
        platform::screens::setEventHook({});
        QCOMPARE(loads, 1);
        auto* w =
            qobject_cast<Frm_Calc_Tbl*>(platform::screens::find(QStringLiteral("Frm_Calc_Tbl")));
        QCOMPARE(w, first);
        // Still the band from the first show: 3, not the 5 set in between.
        QCOMPARE(w->usedRow(), 3);
        platform::screens::unload(QStringLiteral("Frm_Calc_Tbl"));
        // Gone by another route than 閉じる, the table holds nothing open.
        QCOMPARE(GLB.GLB_CalcTblOpen, app::kFalse);
    }
};

// Supplies main with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestFrmCalcTbl)
#include "test_frm_calc_tbl.moc"

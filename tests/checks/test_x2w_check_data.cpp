// The X2 and W check data: the W items of a period as the check windows show
// them, the X2 texts, the reader over a company file, and which window each
// button of the X2/W screens opens.

#include <QtTest>
#include <map>

#include "CompanyFixture.h"
#include "checks/X2WCheckData.h"
#include "checks/screens/W2XDispatch.h"
#include "database/Openers.h"
#include "state/GlobalState.h"

using checks::W2XScreen;
using checks::X2WCheckData;
using checks::X2WInputs;
using Values = std::map<int, double>;

// The alias is needed because the comma in std::map<int, double> would split the macro argument.
// The registration lets QFETCH and addColumn carry the map as a column type.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(W2XScreen)

namespace {

// hasWRows stays true even for an empty map, so a missing code means a row without a value and
// reads as 0. noRows() clears the flag to get the other case, a period that has no rows.
X2WInputs inputs(int ruleVersion, const Values& values) {
    X2WInputs in;
    in.ruleVersion = ruleVersion;
    in.hasWRows = true;
    in.values = values;
    return in;
}

// Reads just the first w1FlagCount entries, five under rules 1 and 2 and six under rules 3 and 4.
// Comparing the resulting list therefore checks the count as well as the values.
QList<int> shownFlags(const X2WCheckData& d) {
    QList<int> out;
    for (int i = 0; i < d.w1FlagCount; ++i) out << d.w1Flags[static_cast<std::size_t>(i)];
    return out;
}

// Places the flags at consecutive codes from 101: {1, 2} becomes 101 = 1 and 102 = 2. A sixth
// entry lands on 106, which the first two rule versions do not use.
Values w1Flags(const QList<int>& flags) {
    Values v;
    for (int i = 0; i < flags.size(); ++i) v[101 + i] = flags[i];
    return v;
}

}  // namespace

class TestX2WCheckData : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls this before each test function and each data row. Without it a rule version or
    // score left in GLB by one row, as dispatch() leaves GLB_RuleVersion at 3, would reach the
    // next one.
    void init() { app::resetState(); }

    // --- W items ------------------------------------------------------

    void w1_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<int>("y1");
        QTest::addColumn<int>("y2");
        QTest::addColumn<int>("w1");
        // With five flags the last three earn 15 points each, so 3 × 15 = 45. The first two earn
        // nothing when they are 1.
        QTest::newRow("rule 1, all joined")
            << 1 << QList<int>{1, 1, 1, 1, 1} << QList<int>{1, 1, 1, 1, 1} << 3 << 0 << 45;
        // A 0 in the first two flags costs 30 here, while a 2 there neither costs nor earns: 0 ×
        // 15 − 1 × 30 = −30.
        QTest::newRow("rule 2, one insurance missing, one not applicable")
            << 2 << QList<int>{0, 2, 0, 0, 0} << QList<int>{0, 2, 0, 0, 0} << 0 << 1 << -30;
        // With six flags the first three are the insurances, and a missing one costs 40: 3 × 15 −
        // 3 × 40 = −75.
        QTest::newRow("rule 3, no insurance, all systems")
            << 3 << QList<int>{0, 0, 0, 1, 1, 1} << QList<int>{0, 0, 0, 1, 1, 1} << 3 << 3 << -75;
        // The first 3 turns into 0 and so counts as a missing insurance, the last one as a system
        // not joined: 2 × 15 − 1 × 40 = −10.
        QTest::newRow("rule 4, stored 3 shows and counts as 0")
            << 4 << QList<int>{3, 1, 1, 1, 1, 3} << QList<int>{0, 1, 1, 1, 1, 0} << 2 << 1 << -10;
        // Under the 2008 and 2011 rules 106 is no flag at all.
        QTest::newRow("rule 2 ignores 106")
            << 2 << QList<int>{1, 1, 0, 0, 0, 1} << QList<int>{1, 1, 0, 0, 0} << 0 << 0 << 0;
    }

    void w1() {
        QFETCH(int, rule);
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, shown);
        QFETCH(int, y1);
        QFETCH(int, y2);
        QFETCH(int, w1);
        const X2WCheckData d = checks::BuildX2WCheckData(inputs(rule, w1Flags(stored)));
        QCOMPARE(shownFlags(d), shown);
        QCOMPARE(d.w1JoinCount, y1);
        QCOMPARE(d.w1NotJoinCount, y2);
        QCOMPARE(d.w1Score, w1);
    }

    // Codes above their range are taken as 0; the years points are those of
    // the years shown, before the deduction that the stored W2 carries.
    void ranges_data() {
        QTest::addColumn<Values>("stored");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("yearsPoints");
        QTest::addColumn<int>("bousai");
        QTest::addColumn<int>("hourei");
        // The points are 2 × (years − 5), so 20 years give 30.
        QTest::newRow("in range") << Values{{111, 20}, {121, 1}, {131, 2}} << 20 << 30 << 1 << 2;
        // Each value lies above the range of its code and falls to 0 instead of being cut to the
        // highest allowed value. With the years at 0 the points are 0 too.
        QTest::newRow("above") << Values{{111, 250}, {121, 2}, {131, 3}} << 0 << 0 << 0 << 0;
        // 200 years are still accepted, but 2 × (200 − 5) = 390 is capped at 60.
        QTest::newRow("200 years") << Values{{111, 200}} << 200 << 60 << 0 << 0;
    }

    void ranges() {
        QFETCH(Values, stored);
        QFETCH(int, years);
        QFETCH(int, yearsPoints);
        QFETCH(int, bousai);
        QFETCH(int, hourei);
        Values v = stored;
        v[110] = -30;  // stored W2 of 20 years under civil rehabilitation
        v[211] = 1;
        // The stored −30 must come through in w2StoredScore while w2Score is worked out from the
        // years, so the two fields differ in every row of the table.
        const X2WCheckData d = checks::BuildX2WCheckData(inputs(4, v));
        QCOMPARE(d.eigyoNensu, years);
        QCOMPARE(d.w2Score, yearsPoints);
        QCOMPARE(d.w2StoredScore, -30);
        QCOMPARE(d.saiseiFlag, 1);
        QCOMPARE(d.bousaiFlag, bousai);
        QCOMPARE(d.houreiCode, hourei);
    }

    // The average completed amount of all work types by the average basis.
    void averageTotal_data() {
        QTest::addColumn<Values>("basis");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("2") << Values{{201, 2}} << qint64(2345678) << "2,345,678";
        QTest::newRow("3") << Values{{201, 3}} << qint64(3000001) << "3,000,001";
        // Only a basis of 3 selects the amount under 203. A 0 or a missing code 201 falls back to
        // basis 2 and the amount under 202.
        QTest::newRow("0") << Values{{201, 0}} << qint64(2345678) << "2,345,678";
        QTest::newRow("empty") << Values{} << qint64(2345678) << "2,345,678";
    }

    void averageTotal() {
        QFETCH(Values, basis);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        Values v = basis;
        // The two amounts differ so that the total shows which code was read. Both are above
        // 1,000,000 and so fall in the same row of the W5 table, which is why the points checked
        // below hold for every basis.
        v[202] = 2345678;
        v[203] = 3000001;
        v[141] = 3;
        v[142] = 1;
        v[143] = 1;
        const X2WCheckData d = checks::BuildX2WCheckData(inputs(2, v));
        QCOMPARE(d.avgKandakaTotal, total);
        QCOMPARE(d.avgKandakaTotalText, text);
        // The W5 parts from the same values: 会計監査人 20, value 1.4 in the
        // row from 1,000,000 gives 6 (1.2 and more).
        QCOMPARE(d.w5.kansaPoints, 20);
        QCOMPARE(d.w5.kaikeiPoints, 6);
        // QCOMPARE on floats allows for rounding, but both sides must have the same type, hence
        // the f suffix.
        QCOMPARE(d.w5.value, 1.4f);
    }

    // W7 and W8 from rule version 2, W9 and W10 at rule version 4 only.
    void ruleGates_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("w7");
        QTest::addColumn<int>("w8");
        QTest::addColumn<int>("w9");
        QTest::addColumn<int>("w10");
        // Every rule gets the same stored values, so a 0 in this table comes from the gate and not
        // from missing data.
        QTest::newRow("1") << 1 << 0 << 0 << 0 << 0;
        QTest::newRow("2") << 2 << 12 << 10 << 0 << 0;
        QTest::newRow("3") << 3 << 12 << 10 << 0 << 0;
        QTest::newRow("4") << 4 << 12 << 10 << 2 << 8;
    }

    void ruleGates() {
        QFETCH(int, rule);
        QFETCH(int, w7);
        QFETCH(int, w8);
        QFETCH(int, w9);
        QFETCH(int, w10);
        // 213, 216 and 233 hold the scores expected for W7, W8 and W10. W9 has no code of its own
        // here: its 2 is the sum of the two points under 224 and 227.
        Values v{{212, 8},  {213, 12}, {214, 1}, {215, 1}, {216, 10}, {221, 20},  {222, 3},
                 {223, 15}, {224, 1},  {225, 1}, {226, 5}, {227, 1},  {228, 300}, {229, 10},
                 {230, 2},  {231, 10}, {232, 0}, {233, 8}, {200, 987}};
        const X2WCheckData d = checks::BuildX2WCheckData(inputs(rule, v));
        QCOMPARE(d.w7Score, w7);
        // The count under 212 is gated together with its score: the stored 8 reads 0 under rule 1.
        QCOMPARE(d.kikaiCount, w7 ? 8 : 0);
        QCOMPARE(d.w8Score, w8);
        QCOMPARE(d.w9Score(), w9);
        QCOMPARE(d.w10Score, w10);
        if (rule == 4) {
            // The 20 under code 221 is shared by both pairs. The extra parentheses keep the commas
            // inside the braces from splitting the macro arguments.
            QCOMPARE(d.jyakunenKeizoku, (std::array<int, 2>{3, 20}));
            QCOMPARE(d.jyakunenShinki, (std::array<int, 2>{1, 20}));
            QCOMPARE(d.cpdCounts, (std::array<int, 2>{300, 10}));
            QCOMPARE(d.ginoCounts, (std::array<int, 3>{2, 10, 0}));
        }
        // The total is taken as stored under 200 for every rule version, not summed from the items
        // above.
        QCOMPARE(d.wScore, 987);
    }

    // A period without W_Yoso rows: no flag is counted as missing.
    void noRows() {
        X2WInputs in = inputs(4, Values{});
        in.hasWRows = false;
        // calcWork[0] feeds the middle X2_1 text, which has to appear even though the period has
        // no W rows.
        in.x2.calcWork[0] = 1234567;
        const X2WCheckData d = checks::BuildX2WCheckData(in);
        QCOMPARE(d.w1NotJoinCount, 0);
        QCOMPARE(d.w1Score, 0);
        QCOMPARE(d.x21Texts[1], QStringLiteral("1,234,567"));
        // The same inputs with rows but no values: three insurances missing.
        in.hasWRows = true;
        // Three insurances at 0 cost 40 each under rule 4: −120.
        QCOMPARE(checks::BuildX2WCheckData(in).w1Score, -120);
    }

    // --- X2 texts -------------------------------------------------------

    void x2Texts() {
        engine::X2Inputs x;
        x.equity = 1234567;
        x.equityPrevious = -2000;
        x.operatingProfit = 1000000;
        x.operatingProfitPrevious = 900000;
        // Four lines of 1,000,000,000 thousand yen: beyond a 32-bit sum.
        x.depreciation = {1000000000, 1000000000, 1000000000, 1000000000};
        x.depreciationPrevious = {1, 2, 3, 4};
        // Basis 2 averages the previous and the current period: (1,234,567 − 2,000) / 2 =
        // 616,283.5, shown as 616,283.
        x.equityBasis = 2;
        X2WInputs in = inputs(4, Values{});
        // The real X2 computation fills the inputs, so the texts are checked against the layout it
        // produces and not against a hand-made copy of it.
        in.x2 = engine::computeX2(x);
        const X2WCheckData d = checks::BuildX2WCheckData(in);
        // The texts run previous period, current period, adopted amount. The arrays without an
        // adopted amount hold the first two.
        QCOMPARE(d.x21Texts, (std::array<QString, 3>{"-2,000", "1,234,567", "616,283"}));
        QCOMPARE(d.eigyoRiekiTexts, (std::array<QString, 2>{"900,000", "1,000,000"}));
        QCOMPARE(d.genkaShokyakuTexts, (std::array<QString, 2>{"10", "4,000,000,000"}));
        // Operating profit plus depreciation: 900,000 + 10 and 1,000,000 + 4,000,000,000, then
        // their average (900,010 + 4,001,000,000) / 2 = 2,000,950,005.
        QCOMPARE(d.x22Texts, (std::array<QString, 3>{"900,010", "4,001,000,000", "2,000,950,005"}));
        QCOMPARE(d.x22ScoreText, QStringLiteral("2,447"));
        QCOMPARE(d.x2ScoreText, QString::number(in.x2.x2));
        // The check for a missing comma proves something only when the score has four digits.
        // Unlike the X2_2 score, the X2 score is shown without separators.
        QVERIFY(in.x2.x2 >= 1000);
        QVERIFY(!d.x2ScoreText.contains(QLatin1Char(',')));
        QCOMPARE(d.equityBasis, 2);
    }

    // --- reader and adapter on a company file --------------------------

    void readsCurrentStateOfThePeriod() {
        TestAppFolder app;
        // Two periods are built so that a read from the wrong one can be noticed: code 212 gets 7
        // in period 1 and 9 in period 2.
        fixture::buildPeriods(app, 1, 2);
        {
            // The block closes this connection before the reader opens the file.
            db::Connection c = db::OpenMainDatabase();
            // Clearing both columns first removes the values of the fixture. The flags are 1 in 現状
            // and 0 in 改善後0, so a read from the wrong column would show zeros. The amount is in
            // yen and shows in thousands: 1,234,567,000 becomes 1,234,567.
            c.exec(QStringLiteral(
                "UPDATE W_Yoso SET 現状=NULL, 改善後0=NULL;"
                "UPDATE W_Yoso SET 現状=1, 改善後0=0 WHERE 決算期=2 AND 要素CD BETWEEN 101 AND 106;"
                "UPDATE W_Yoso SET 現状=250 WHERE 決算期=2 AND 要素CD=111;"
                "UPDATE W_Yoso SET 現状=3 WHERE 決算期=2 AND 要素CD=201;"
                "UPDATE W_Yoso SET 現状=4321 WHERE 決算期=2 AND 要素CD=203;"
                "UPDATE W_Yoso SET 現状=7 WHERE 決算期=1 AND 要素CD=212;"
                "UPDATE W_Yoso SET 現状=9 WHERE 決算期=2 AND 要素CD=212;"
                "UPDATE Ks_Zaihyo SET 金額=1234567000 WHERE 決算期=2 AND 建設科目CD=319;"));
        }
        GLB.GLB_GenjoKaizen = 1;
        GLB.GLB_KiSelect = 1;
        // The call returns the data and also stores it in GLB, so both can be compared.
        const X2WCheckData d = checks::GetX2WCheckData();
        QCOMPARE(GLB.GLB_W1Flags, (std::array<uint8_t, 6>{1, 1, 1, 1, 1, 1}));
        QCOMPARE(GLB.GLB_W1Score, int16_t(45));
        // The stored 250 years are above the range and read as 0.
        QCOMPARE(GLB.GLB_EigyoNensu, int16_t(0));
        QCOMPARE(GLB.GLB_AvgKandakaTotal, qint64(4321));
        QCOMPARE(GLB.GLB_KikaiCount, int16_t(9));
        QCOMPARE(GLB.GLB_X21Texts[1], QStringLiteral("1,234,567"));
        QCOMPARE(GLB.GLB_X21ScoreText, d.x21ScoreText);
        // The run left its results as every X2 run does.
        QCOMPARE(GLB.GLB_CalcWork[0], qint64(1234567));
        QCOMPARE(GLB.GLB_X2ScoreText, QString::number(GLB.GLB_X2Score));

        // Outside the current-state analysis nothing is read: the flags all
        // read 0 and count as missing.
        GLB.GLB_GenjoKaizen = 2;
        checks::GetX2WCheckData();
        QCOMPARE(GLB.GLB_W1Flags, (std::array<uint8_t, 6>{}));
        // The rows still count as present here, so the three insurances at 0 are missing. After
        // the rows are deleted below, the same zeros give a count of 0.
        QCOMPARE(GLB.GLB_W1NotJoinCount, 3);
        QCOMPARE(GLB.GLB_KikaiCount, int16_t(0));
        QCOMPARE(GLB.GLB_X21Texts[1], QStringLiteral("1,234,567"));

        // No rows for the period: every W value 0, the X2 texts still built.
        GLB.GLB_GenjoKaizen = 1;
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=2;"));
        }
        checks::GetX2WCheckData();
        QCOMPARE(GLB.GLB_W1NotJoinCount, 0);
        QCOMPARE(GLB.GLB_W1Score, int16_t(0));
        QCOMPARE(GLB.GLB_X21Texts[1], QStringLiteral("1,234,567"));
    }

    // What a period of rule version 4 showed does not stay behind for a
    // period of an earlier rule version.
    void laterPeriodDoesNotLeak() {
        Values v{{224, 1}, {227, 1}, {233, 8}, {221, 20}};
        checks::StoreX2WCheckData(checks::BuildX2WCheckData(inputs(4, v)));
        // Makes sure the rule 4 values really reached GLB. Otherwise the zeros expected below
        // would prove nothing.
        QCOMPARE(GLB.GLB_JyakunenShinkiTen, int16_t(1));
        QCOMPARE(GLB.GLB_W10Score, int16_t(8));
        for (int rule : {2, 3}) {
            // Fills GLB again on each pass. Without it rule 3 would start from the zeros that rule
            // 2 had just left.
            checks::StoreX2WCheckData(checks::BuildX2WCheckData(inputs(4, v)));
            checks::StoreX2WCheckData(checks::BuildX2WCheckData(inputs(rule, v)));
            QCOMPARE(GLB.GLB_JyakunenShinkiTen, int16_t(0));
            QCOMPARE(GLB.GLB_JyakunenKeizokuTen, int16_t(0));
            QCOMPARE(GLB.GLB_JyakunenKeizoku[1], int16_t(0));
            QCOMPARE(GLB.GLB_W10Score, int16_t(0));
        }
    }

    // --- which window each button opens ----------------------------------

    void dispatch_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("windows");  // rule-1, rule-2, rule-3/4 screen
        const QString x2 = QStringLiteral("Frm_X2_Calc_Check");
        const QString w1 = QStringLiteral("Frm_W1_Calc_Check");
        const QString w12 = QStringLiteral("Frm_W1_Calc_Check2012");
        // The W5 button opens the window with W2 in its name, while the W2 button opens others.
        // The variable is named after the button.
        const QString w5 = QStringLiteral("Frm_W2_Calc_Check");
        // An empty name means that the button opens no window on that screen.
        const QString none;
        QTest::newRow("0") << 0 << "X2_1" << QStringList{x2, x2, x2};
        QTest::newRow("1") << 1 << "X2_2" << QStringList{x2, x2, x2};
        QTest::newRow("2") << 2 << "X2" << QStringList{x2, x2, x2};
        QTest::newRow("3") << 3 << "W1" << QStringList{w1, w1, w12};
        QTest::newRow("4") << 4 << "W2"
                           << QStringList{w1, "Frm_W2_Calc_Check_2011", "Frm_W2_Calc_Check_2011"};
        QTest::newRow("5") << 5 << "W3" << QStringList{w1, w1, w12};
        QTest::newRow("6") << 6 << "W4" << QStringList{w1, w1, w12};
        QTest::newRow("7") << 7 << "W5" << QStringList{w5, w5, w5};
        QTest::newRow("8") << 8 << "W6" << QStringList{w1, w1, w12};
        QTest::newRow("9") << 9 << "W"
                           << QStringList{w1, "Frm_W_Calc_Check_2011", "Frm_W_Calc_Check_2011"};
        QTest::newRow("10") << 10 << "W7"
                            << QStringList{none, "Frm_W7_Calc_Check_2011",
                                           "Frm_W7_Calc_Check_2011"};
        QTest::newRow("11") << 11 << "W8"
                            << QStringList{none, "Frm_W8_Calc_Check_2011",
                                           "Frm_W8_Calc_Check_2011"};
        QTest::newRow("12") << 12 << "W9" << QStringList{none, none, "Frm_W9_Calc_Check_2015"};
        QTest::newRow("13") << 13 << "W10" << QStringList{none, none, "Frm_W10_Calc_Check_2021"};
        // 14 and −1 lie just outside the items 0 to 13 and must give an empty caption and no
        // window.
        QTest::newRow("14") << 14 << "" << QStringList{none, none, none};
        QTest::newRow("-1") << -1 << "" << QStringList{none, none, none};
    }

    void dispatch() {
        QFETCH(int, item);
        QFETCH(QString, caption);
        QFETCH(QStringList, windows);
        QCOMPARE(checks::W2XCaption(item), caption);
        // The order must match the columns of the windows list, since s indexes both.
        const W2XScreen screens[] = {W2XScreen::Rule2008, W2XScreen::Rule2011, W2XScreen::Rule2012};
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(checks::W2XCheckWindow(item, screens[s], 4), windows[s]);
        }
        // Under GLB_RuleVersion.
        GLB.GLB_RuleVersion = 3;
        // Without a version argument the function takes GLB_RuleVersion. Version 3 must give the
        // same window as the 4 passed above.
        QCOMPARE(checks::W2XCheckWindow(item, W2XScreen::Rule2012), windows[2]);
    }

    // The rule-3/4 screen on a period of the earlier rules opens the window
    // of those rules for W1, W3, W4 and W6 only.
    void dispatchFallback() {
        const QString w1 = QStringLiteral("Frm_W1_Calc_Check");
        for (int rule : {1, 2}) {
            for (int item : {3, 5, 6, 8}) {
                QCOMPARE(checks::W2XCheckWindow(item, W2XScreen::Rule2012, rule), w1);
            }
            // W2 and W9 stand for the buttons that do not fall back: they keep the window of the
            // screen whatever the period's rule.
            QCOMPARE(checks::W2XCheckWindow(4, W2XScreen::Rule2012, rule),
                     QStringLiteral("Frm_W2_Calc_Check_2011"));
            QCOMPARE(checks::W2XCheckWindow(12, W2XScreen::Rule2012, rule),
                     QStringLiteral("Frm_W9_Calc_Check_2015"));
        }
        GLB.GLB_RuleVersion = 2;
        QCOMPARE(checks::W2XCheckWindow(3, W2XScreen::Rule2012), w1);
        // An explicit version wins over GLB_RuleVersion, which is still 2 here.
        QCOMPARE(checks::W2XCheckWindow(3, W2XScreen::Rule2012, 3),
                 QStringLiteral("Frm_W1_Calc_Check2012"));
    }
};

QTEST_MAIN(TestX2WCheckData)
#include "test_x2w_check_data.moc"

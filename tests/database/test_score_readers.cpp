// Score runs on a company file: which rows and columns Y, X2, the W total
// and the P recomputation read, the work area they leave behind, and the
// stored P they rewrite. Expected figures come from the review's tables and
// worked examples (the ratio bounds with A 6.05 / Y 1595 and A -4.72 / Y 0,
// the X21 and X22 bands, the P examples).

#include <QDate>
#include <QtTest>
#include <chrono>
#include <map>

#include "BoundStatements.h"
#include "TestAppFolder.h"
#include "company/PeriodOps.h"
#include "database/Openers.h"
#include "database/RuleVersion.h"
#include "database/ScoreGlobals.h"
#include "database/ScoreReaders.h"
#include "state/GlobalState.h"
#include "statements/StatementTotals.h"

namespace {

using bounds::kBetterStatements;
using bounds::kWorseStatements;
using bounds::Lines;
using bounds::setLines;
using Ratios = std::array<float, 8>;

constexpr Ratios kBetter{-0.3f, 0.9f, 63.6f, 5.1f, 350.0f, 68.5f, 15.0f, 100.0f};
constexpr Ratios kWorse{5.1f, 18.0f, 6.5f, -8.5f, -76.5f, -68.6f, -10.0f, -3.0f};
// No amounts at all: sales 0 gives x1 5.1, x2 18, x4 -8.5; fixed assets 0
// gives x5 -76.5; total capital 0 gives x6 0; x3 meets its lower bound.
constexpr Ratios kNoAmounts{5.1f, 18.0f, 6.5f, -8.5f, -76.5f, 0.0f, 0.0f, 0.0f};

bool closeTo(float a, float b) { return std::fabs(double(a) - double(b)) < 1e-4; }

QByteArray show(const Ratios& r) {
    QByteArray s;
    for (float v : r) s += QByteArray::number(double(v), 'g', 9) + ' ';
    return s;
}

// A company file of periods 1 and 2: the first period as a new data set
// builds it, the second copied from it.
db::Connection openTwoPeriods(TestAppFolder& app, int legalForm, const QString& region) {
    app.createCompany(legalForm, 1, region);
    db::Connection c = db::OpenMainDatabase();
    for (const char* table : {"Ks_Zaihyo", "W_Yoso", "Kandaka_Gj"}) {
        c.exec(QStringLiteral("CREATE TEMP TABLE copy AS SELECT * FROM %1 WHERE 決算期=1;"
                              "UPDATE copy SET 決算期=決算期+1;"
                              "INSERT INTO %1 SELECT * FROM copy;"
                              "DROP TABLE copy;")
                   .arg(QString::fromUtf8(table)));
    }
    c.run(QStringLiteral("INSERT INTO Ks_Ki (決算期) VALUES (2);"));
    GLB.GLB_Kessanki = 2;
    GLB.GLB_KiSelect = 1;
    GLB.GLB_GenjoKaizen = 1;
    GLB.GLB_YKaizenFlag = 0;
    return c;
}

// A period laid out for another region than the installation's: its
// statement lines as a new period of that region gets them.
void layOutPeriodFor(db::Connection& c, int period, const QString& region) {
    const QString installed = GLB.GLB_TiikiCD;
    GLB.GLB_TiikiCD = region;
    c.run(QStringLiteral("DELETE FROM Ks_Zaihyo WHERE 決算期=?;"), {period});
    CreatePeriodKsZaihyo(c, period, region == QLatin1String("01") ? 6 : 5);
    GLB.GLB_TiikiCD = installed;
}

void setElement(db::Connection& c, int period, int code, const QString& column,
                const db::Value& v) {
    c.run(QStringLiteral("UPDATE W_Yoso SET %1=? WHERE 決算期=? AND 要素CD=?;").arg(column),
          {v, period, code});
}

// P, X1 and Z of one work type in the columns of a prefix.
void setWorkType(db::Connection& c, int position, const QString& prefix, const db::Value& p, int x1,
                 int z) {
    c.run(QStringLiteral("UPDATE Kandaka_Gj SET %1総合評点P=?, %1評点X1=?, %1評点Z=? "
                         "WHERE 決算期=2 AND 工種CD=?;")
              .arg(prefix),
          {p, x1, z, position});
}

db::Value storedP(db::Connection& c, int position, const QString& prefix) {
    return c.scalar(
        QStringLiteral("SELECT %1総合評点P FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=?;")
            .arg(prefix),
        {position});
}

}  // namespace

Q_DECLARE_METATYPE(Ratios)
Q_DECLARE_METATYPE(Lines)

class TestScoreReaders : public QObject {
    Q_OBJECT

  private slots:
    // ------------------------------------------------------------------ Y

    void yReadsTheRunsPeriodAndColumn_data() {
        QTest::addColumn<int>("legalForm");
        QTest::addColumn<int>("kiSelect");
        QTest::addColumn<int>("kaizenFlag");
        QTest::addColumn<int>("scenario");
        QTest::addColumn<int>("filledPeriod");
        QTest::addColumn<QString>("filledColumn");
        QTest::addColumn<bool>("better");
        QTest::addColumn<Ratios>("ratios");
        QTest::addColumn<float>("a");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("keptScenario");

        QTest::newRow("corporation, better bounds")
            << 1 << 1 << 0 << 1 << 2 << "金額" << true << kBetter << 6.05f << 1595 << 0;
        QTest::newRow("individual, worse bounds")
            << 2 << 1 << 0 << 1 << 2 << "金額" << false << kWorse << -4.72f << 0 << 0;
        QTest::newRow("period before the current one")
            << 1 << 2 << 0 << 1 << 1 << "金額" << true << kBetter << 6.05f << 1595 << 0;
        QTest::newRow("scenario 4 reads 改善後残高2")
            << 1 << 1 << 1 << 4 << 2 << "改善後残高2" << true << kBetter << 6.05f << 1595 << 4;
        QTest::newRow("without the flag any scenario but 1 reads 改善後残高")
            << 1 << 1 << 0 << 4 << 2 << "改善後残高" << true << kBetter << 6.05f << 1595 << 0;
    }

    void yReadsTheRunsPeriodAndColumn() {
        QFETCH(int, legalForm);
        QFETCH(int, kiSelect);
        QFETCH(int, kaizenFlag);
        QFETCH(int, scenario);
        QFETCH(int, filledPeriod);
        QFETCH(QString, filledColumn);
        QFETCH(bool, better);
        QFETCH(Ratios, ratios);
        QFETCH(float, a);
        QFETCH(int, y);
        QFETCH(int, keptScenario);

        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, legalForm, QStringLiteral("13"));
        setLines(c, filledPeriod, filledColumn, better ? kBetterStatements : kWorseStatements);
        GLB.GLB_KiSelect = static_cast<uint8_t>(kiSelect);
        GLB.GLB_YKaizenFlag = static_cast<uint8_t>(kaizenFlag);
        GLB.GLB_YScenario = 9;

        CalcYScore(static_cast<uint8_t>(scenario));

        QVERIFY2(GLB.GLB_YRatio == ratios, show(GLB.GLB_YRatio));
        QCOMPARE(GLB.GLB_YValueA, a);
        QCOMPARE(int(GLB.GLB_YScore), y);
        QCOMPARE(int(GLB.GLB_YScenario), keptScenario);
        // The chart measures the distance from the worse bound: 100 at the
        // better bounds, 0 at the worse ones.
        for (float v : GLB.GLB_YChartValue) QVERIFY(closeTo(v, better ? 100.0f : 0.0f));
    }

    void yWorkAreaHoldsEachLineInThousandYen() {
        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, 1, QStringLiteral("13"));
        setLines(c, 2, QStringLiteral("金額"), kBetterStatements);
        // National layout: the allowance stands in 114, advances received in
        // 209; 210 is another liability.
        setLines(c, 2, QStringLiteral("金額"),
                 {{114, 1000999.0}, {209, 7000000.0}, {210, 9000000.0}});

        CalcYScore(c, 1);

        const std::array<int32_t, 14> work{10000,  0,      0,       20000000, 100000,
                                           100000, 100000, 1000000, 1000000,  10000,
                                           0,      100000, 2108000, 2000000};
        for (std::size_t i = 0; i < work.size(); ++i) QCOMPARE(GLB.GLB_CalcWork[i], work[i]);
        QCOMPARE(GLB.GLB_YInputs[0], 2000000);  // ordinary profit of the period before
        QCOMPARE(GLB.GLB_YInputs[2], 2000000);  // depreciation
        QCOMPARE(GLB.GLB_YInputs[7], 1000);     // allowance
        QCOMPARE(GLB.GLB_YInputs[19], 7000);    // advances received
        QCOMPARE(GLB.GLB_YScore, int16_t(1595));
    }

    // Each period is read by the layout it was made in, also an earlier
    // period made for the other region than the installation's, and a
    // national period of the layout before 2008 that a region "01"
    // installation calls 53, and the oldest layout, without a version line.
    // Every layout holds the same figures: sales 200,000,000 (thousand yen),
    // depreciation 3,000, allowance 4,000, advances received 8,000, equity
    // 50,000 and total capital 90,000; the lines of the other layouts hold
    // other figures.
    void regionReadsItsOwnLines_data() {
        QTest::addColumn<QString>("installed");  // GLB_TiikiCD
        QTest::addColumn<QString>("madeFor");    // the region the period read was made for
        // Its line 99: 0 as made; 2 comes without 552; -1 none at all.
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("kiSelect");
        QTest::addColumn<Lines>("lines");
        // Region "01": sales are 400 + 410, each cut to thousands first;
        // depreciation 552, allowance 115, advances received 210 (format 6).
        const Lines regional{{480, 2468999999.0}, {400, 150000000400.0}, {410, 50000000700.0},
                             {552, 3000999.0},    {115, 4000000.0},      {209, 5000000.0},
                             {210, 8000000.0},    {319, 50000000.0},     {399, 90000000.0}};
        // National: sales are the total 402 of 400 and 401; depreciation 536,
        // allowance 114, advances received 209 (210 is another liability).
        const Lines national{{480, 2468999999.0},   {400, 150000000400.0}, {401, 50000000700.0},
                             {402, 200000000999.0}, {536, 3000999.0},      {114, 4000000.0},
                             {209, 8000000.0},      {210, 5000000.0},      {319, 50000000.0},
                             {399, 90000000.0}};
        // The national layout before 2008 keeps advances received in 208.
        Lines before2008 = national;
        before2008[208] = 8000000.0;
        before2008[209] = 5000000.0;
        before2008[210] = 0.0;
        // The oldest layout closes the balance sheet with 298 and 299.
        Lines oldest = before2008;
        oldest[298] = 50000000.0;
        oldest[299] = 90000000.0;
        oldest[319] = 7000000.0;
        oldest[399] = 9000000.0;
        QTest::newRow("region 01") << "01"
                                   << "01" << 0 << 1 << regional;
        QTest::newRow("region 01, the period before national") << "01"
                                                               << "13" << 0 << 2 << national;
        QTest::newRow("national, the period before of region 01") << "13"
                                                                  << "01" << 0 << 2 << regional;
        QTest::newRow("region 01, the period before of the national layout before 2008")
            << "01"
            << "13" << 2 << 2 << before2008;
        QTest::newRow("region 01, the current period of the national layout before 2008")
            << "01"
            << "13" << 1 << 1 << before2008;
        QTest::newRow("national, the period before of the national layout before 2008")
            << "13"
            << "13" << 2 << 2 << before2008;
        QTest::newRow("national, the period before of the oldest layout")
            << "13"
            << "13" << -1 << 2 << oldest;
    }

    void regionReadsItsOwnLines() {
        QFETCH(QString, installed);
        QFETCH(QString, madeFor);
        QFETCH(int, mark);
        QFETCH(int, kiSelect);
        QFETCH(Lines, lines);
        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, 1, installed);
        const int period = kiSelect == 2 ? 1 : 2;
        if (madeFor != installed) layOutPeriodFor(c, period, madeFor);
        if (mark < 0) {
            c.run(QStringLiteral("DELETE FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=99;"),
                  {period});
        } else if (mark != 0) {
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 並び順=? WHERE 決算期=? AND 建設科目CD=99;"),
                  {mark, period});
            c.run(QStringLiteral("DELETE FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD=552;"),
                  {period});
        }
        // Net interest of 2,468,999 on sales of 200,000,000 (thousand yen)
        // gives x1 1.235.
        setLines(c, period, QStringLiteral("金額"), lines);
        GLB.GLB_KiSelect = static_cast<uint8_t>(kiSelect);

        CalcYScore(c, 1);
        QCOMPARE(GLB.GLB_CalcWork[7], 200000000);
        QCOMPARE(GLB.GLB_YRatio[0], 1.235f);
        QCOMPARE(GLB.GLB_YInputs[2], 3000);    // depreciation
        QCOMPARE(GLB.GLB_YInputs[7], 4000);    // allowance
        QCOMPARE(GLB.GLB_YInputs[19], 8000);   // advances received
        QCOMPARE(GLB.GLB_CalcWork[4], 50000);  // equity
        QCOMPARE(GLB.GLB_CalcWork[5], 90000);  // total capital
        const int32_t cashFlow = GLB.GLB_CalcWork[12];
        const int32_t cashFlowBefore = GLB.GLB_CalcWork[13];

        // X2 takes the same depreciation; its run leaves the Y cash flows in
        // 12 and 13.
        CalcX2Score(c, 1, 0);
        QCOMPARE(GLB.GLB_CalcWork[6], 3000);
        QCOMPARE(GLB.GLB_CalcWork[21], 3000);
        QCOMPARE(GLB.GLB_CalcWork[12], cashFlow);
        QCOMPARE(GLB.GLB_CalcWork[13], cashFlowBefore);
        // The named period's score, as the previous-period reports read it.
        QCOMPARE(x2Of(c, period, 1).calcWork[6], 3000);
        QCOMPARE(x2Of(c, period, 1).calcWork[0], 50000);  // equity
    }

    // A period of the oldest layout (no version line) scores from the lines
    // it closes its balance sheet with, 298 and 299: typed and closed here,
    // the totals keep them; as an earlier release left them, they stand as
    // they are. The sheet: 受取手形 20,000,000, 土地 10,000,000, 支払手形
    // 10,000,000, 資本金 10,000,000; 繰越利益剰余金 balances at 10,000,000,
    // so equity is 20,000 and total capital 30,000 (thousand yen), as the
    // sheet shows them. By hand: no sales gives x1 5.1, x2 18, x4 -8.5; no
    // gross profit x3 6.5; x5 20,000 / 10,000 = 200; x6 20,000 / 30,000 =
    // 66.667; cash flow 0 - 20,000 (receivables) + 10,000 (payables) =
    // -10,000, averaged with 0: x7 -0.05; retained earnings 10,000: x8 0.1.
    // A = Int(-234.818 + 0.501) / 100 = -2.35; Y = Int(167.3 x -2.35 + 583
    // + 0.501) = 190. (With a total capital of 0, x6 would be 0 and Y 91.)
    void oldestLayoutScoresFromItsClosingLines_data() {
        QTest::addColumn<QString>("installed");  // GLB_TiikiCD: 51 national, 52 region "01"
        QTest::addColumn<bool>("closedHere");    // typed and closed, or left with its totals
        QTest::newRow("51, typed and closed") << "13" << true;
        QTest::newRow("52, typed and closed") << "01" << true;
        QTest::newRow("51, as an earlier release left it") << "13" << false;
        QTest::newRow("52, as an earlier release left it") << "01" << false;
    }

    void oldestLayoutScoresFromItsClosingLines() {
        QFETCH(QString, installed);
        QFETCH(bool, closedHere);
        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, 1, installed);
        c.run(QStringLiteral("DELETE FROM Ks_Zaihyo WHERE 決算期=2 AND 建設科目CD=99;"));
        const QString amount = QStringLiteral("金額");
        setLines(c, 2, amount,
                 {{101, 20000000.0}, {139, 10000000.0}, {200, 10000000.0}, {250, 10000000.0}});
        if (closedHere) {
            statements::CalcZaihyoTotals(c, statements::kZaiColumnKingaku);
        } else {
            // The totals an earlier release wrote: 319 and 399 of that
            // release hold other figures.
            setLines(c, 2, amount,
                     {{129, 20000000.0},
                      {149, 10000000.0},
                      {179, 10000000.0},
                      {199, 30000000.0},
                      {229, 10000000.0},
                      {249, 10000000.0},
                      {281, 10000000.0},
                      {289, 10000000.0},
                      {298, 20000000.0},
                      {299, 30000000.0},
                      {319, 7000000.0},
                      {399, 9000000.0}});
        }

        CalcYScore(c, 1);
        QCOMPARE(GLB.GLB_CalcWork[4], 20000);  // equity
        QCOMPARE(GLB.GLB_CalcWork[5], 30000);  // total capital
        const Ratios ratios{5.1f, 18.0f, 6.5f, -8.5f, 200.0f, 66.667f, -0.05f, 0.1f};
        QVERIFY2(GLB.GLB_YRatio == ratios, show(GLB.GLB_YRatio));
        QCOMPARE(GLB.GLB_YValueA, -2.35f);
        QCOMPARE(int(GLB.GLB_YScore), 190);
    }

    void firstPeriodMeasuresX3OnItsOwnCapital_data() {
        QTest::addColumn<QVariant>("capitalBefore");  // line 830, yen
        QTest::addColumn<float>("x3");
        // Gross profit 6,000 on total capital 40,000 (thousand yen): 15 %
        // on the period's own capital, where half of it would floor to
        // 30,000 and give 20 %.
        QTest::newRow("line 830 empty") << QVariant() << 15.0f;
        QTest::newRow("line 830 0") << QVariant(0.0) << 15.0f;
        QTest::newRow("line 830 of 80,000: the average 60,000") << QVariant(80000000.0) << 10.0f;
    }

    void firstPeriodMeasuresX3OnItsOwnCapital() {
        QFETCH(QVariant, capitalBefore);
        QFETCH(float, x3);
        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, 1, QStringLiteral("13"));
        setLines(c, 2, QStringLiteral("金額"), {{399, 40000000.0}, {419, 6000000.0}});
        c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=? WHERE 決算期=2 AND 建設科目CD=830;"),
              {capitalBefore});

        CalcYScore(c, 1);
        QCOMPARE(GLB.GLB_CalcWork[5], 40000);
        QCOMPARE(GLB.GLB_YRatio[2], x3);
    }

    void periodWithoutRowsIsScoredFromZeroAmounts() {
        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, 1, QStringLiteral("13"));
        setLines(c, 1, QStringLiteral("金額"), kBetterStatements);
        GLB.GLB_Kessanki = 1;
        CalcYScore(c, 1);
        QCOMPARE(GLB.GLB_YScore, int16_t(1595));

        // The period before the first one has no rows: its ratios are those
        // of a period without amounts, not the last run's.
        GLB.GLB_KiSelect = 2;
        CalcYScore(c, 1);
        QVERIFY2(GLB.GLB_YRatio == kNoAmounts, show(GLB.GLB_YRatio));
        QCOMPARE(GLB.GLB_YValueA, -3.24f);
        QCOMPARE(GLB.GLB_YScore, int16_t(41));
        for (int i = 0; i < 14; ++i) QCOMPARE(GLB.GLB_CalcWork[i], 0);

        // X2 of that period: no equity and no profit give X21 361, X22 547
        // and X2 Int(908 / 2) = 454, whatever the Y run left in the work area.
        GLB.GLB_KiSelect = 1;
        CalcYScore(c, 1);
        GLB.GLB_KiSelect = 2;
        CalcX2Score(c, 1, 0);
        for (int i = 0; i < 12; ++i) QCOMPARE(GLB.GLB_CalcWork[i], 0);
        QCOMPARE(GLB.GLB_X21Score, int16_t(361));
        QCOMPARE(GLB.GLB_X22Score, int16_t(547));
        QCOMPARE(GLB.GLB_X2Score, int16_t(454));
    }

    // ----------------------------------------------------------------- X2

    void x2ReadsTheCasesLinesAndBasis_data() {
        QTest::addColumn<int>("caseCode");
        QTest::addColumn<int>("basisArgument");
        QTest::addColumn<QVariant>("storedBasis");  // in the case's W_Yoso column
        QTest::addColumn<QString>("statementColumn");
        QTest::addColumn<int>("equity");          // yen of line 319
        QTest::addColumn<int>("equityPrevious");  // yen of line 829
        QTest::addColumn<bool>("withProfit");
        QTest::addColumn<int>("basisUsed");
        QTest::addColumn<int>("x21BaseRaw");
        QTest::addColumn<int>("x21Base");
        QTest::addColumn<int>("x21");
        QTest::addColumn<int>("x22");
        QTest::addColumn<int>("x2");

        // 9,999 gives X21 583; a profit average of 9,999 gives X22 624.
        QTest::newRow("equity of the period alone")
            << 1 << 0 << QVariant(1) << "金額" << 9999999 << 2000000000 << true << 1 << 9999 << 9999
            << 583 << 624 << 603;
        // Two-year average of 100,001 and 100,000 is 100,000 (rounded down).
        QTest::newRow("stored two-year average")
            << 1 << 0 << QVariant(2) << "金額" << 100001000 << 100000000 << false << 2 << 100000
            << 100000 << 715 << 547 << 631;
        QTest::newRow("argument 2 overrides a stored 1")
            << 1 << 2 << QVariant(1) << "金額" << 100001000 << 100000000 << false << 2 << 100000
            << 100000 << 715 << 547 << 631;
        QTest::newRow("empty basis counts as the period alone")
            << 1 << 0 << QVariant() << "金額" << 100001000 << 100000000 << false << 1 << 100001
            << 100001 << 715 << 547 << 631;
        QTest::newRow("negative equity") << 1 << 0 << QVariant(1) << "金額" << -5000000 << 0
                                         << false << 1 << -5000 << 0 << 361 << 547 << 454;
        QTest::newRow("case 3 reads 改善後残高1 and 改善後1")
            << 3 << 0 << QVariant(2) << "改善後残高1" << 100001000 << 100000000 << false << 2
            << 100000 << 100000 << 715 << 547 << 631;
    }

    void x2ReadsTheCasesLinesAndBasis() {
        QFETCH(int, caseCode);
        QFETCH(int, basisArgument);
        QFETCH(QVariant, storedBasis);
        QFETCH(QString, statementColumn);
        QFETCH(int, equity);
        QFETCH(int, equityPrevious);
        QFETCH(bool, withProfit);
        QFETCH(int, basisUsed);
        QFETCH(int, x21BaseRaw);
        QFETCH(int, x21Base);
        QFETCH(int, x21);
        QFETCH(int, x22);
        QFETCH(int, x2);

        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, 1, QStringLiteral("13"));
        const QString elementColumn =
            caseCode == 1 ? QStringLiteral("現状") : QStringLiteral("改善後%1").arg(caseCode - 2);
        // The other columns hold the opposite basis, so a run that reads the
        // wrong one shows it.
        for (const char* col : {"現状", "改善後0", "改善後1"}) {
            setElement(c, 2, 1, QString::fromUtf8(col), storedBasis.toInt() == 2 ? 1 : 2);
        }
        setElement(c, 2, 1, elementColumn, storedBasis);
        Lines lines{{319, double(equity)}, {829, double(equityPrevious)}};
        if (withProfit) {
            // Profit before interest, tax and depreciation: 10,000 in the
            // period, 9,999 in the period before (the odd yen are cut per line).
            lines.insert({{469, 8000000.0},
                          {436, 1000000.0},
                          {724, 500000.0},
                          {729, 300000.0},
                          {536, 200999.0},
                          {832, 9000000.0},
                          {831, 500000.0},
                          {835, 300000.0},
                          {836, 100000.0},
                          {837, 99999.0}});
        }
        setLines(c, 2, statementColumn, lines);

        CalcX2Score(static_cast<uint8_t>(caseCode), static_cast<uint8_t>(basisArgument));

        QCOMPARE(GLB.GLB_CalcWork[20], basisUsed);
        QCOMPARE(GLB.GLB_X21BaseRaw, x21BaseRaw);
        QCOMPARE(GLB.GLB_X21Base, x21Base);
        QCOMPARE(int(GLB.GLB_X21Score), x21);
        QCOMPARE(int(GLB.GLB_X22Score), x22);
        QCOMPARE(int(GLB.GLB_X2Score), x2);
        QCOMPARE(GLB.GLB_ScoreFloor[0], int16_t(454));
        if (withProfit) {
            QCOMPARE(GLB.GLB_CalcWork[21], 10000);
            QCOMPARE(GLB.GLB_CalcWork[22], 9999);
            QCOMPARE(GLB.GLB_X22BaseRaw, 9999);
            QCOMPARE(GLB.GLB_X21Band, int16_t(46));
            QCOMPARE(GLB.GLB_X22Band, int16_t(36));
        }
    }

    void caseOutsideOneToFiveIsRefused() {
        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, 1, QStringLiteral("13"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CalcX2Score(c, 6, 0));
        GLB.GLB_YKaizenFlag = 1;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CalcYScore(c, 0));
    }

    // ------------------------------------------------------------ W and P

    void wTotalFollowsThePeriodEnd_data() {
        QTest::addColumn<QVariant>("reiwaYear");
        QTest::addColumn<QVariant>("month");
        QTest::addColumn<QVariant>("day");
        QTest::addColumn<int>("firstItem");  // the other seven items are 0 or 10
        QTest::addColumn<int>("w");
        QTest::addColumn<QDate>("periodEnd");

        QTest::newRow("2023-08-14, sum 50")
            << QVariant(5) << QVariant(8) << QVariant(14) << 10 << 437 << QDate(2023, 8, 14);
        QTest::newRow("2023-08-13, sum 50")
            << QVariant(5) << QVariant(8) << QVariant(13) << 10 << 475 << QDate(2023, 8, 13);
        QTest::newRow("2024-03-31, sum -3")
            << QVariant(6) << QVariant(3) << QVariant(31) << -3 << -26 << QDate(2024, 3, 31);
        QTest::newRow("2023-03-31, sum -3")
            << QVariant(5) << QVariant(3) << QVariant(31) << -3 << -28 << QDate(2023, 3, 31);
        QTest::newRow("impossible date")
            << QVariant(5) << QVariant(2) << QVariant(30) << 10 << 475 << QDate();
        QTest::newRow("empty day")
            << QVariant(5) << QVariant(8) << QVariant() << 10 << 475 << QDate();
    }

    void wTotalFollowsThePeriodEnd() {
        QFETCH(QVariant, reiwaYear);
        QFETCH(QVariant, month);
        QFETCH(QVariant, day);
        QFETCH(int, firstItem);
        QFETCH(int, w);
        QFETCH(QDate, periodEnd);

        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, 1, QStringLiteral("13"));
        c.run(QStringLiteral("DELETE FROM jigyo_mas;"));
        c.run(QStringLiteral("INSERT INTO jigyo_mas (決算期終了年, 決算期終了月, 決算期終了日) "
                             "VALUES (?, ?, ?);"),
              {reiwaYear, month, day});
        // An earlier date must not survive a record that forms none.
        GLB.GLB_KijunDate = std::chrono::year{2030} / 1 / 1;
        const int16_t first = static_cast<int16_t>(firstItem);
        const int16_t rest = firstItem == -3 ? 0 : 10;

        QCOMPARE(CalcWScore8Items({first, rest, rest, rest, rest, 0, 0, 0}), w);
        if (periodEnd.isValid()) {
            QVERIFY(GLB.GLB_KijunDate.has_value());
            QCOMPARE(int(GLB.GLB_KijunDate->year()), periodEnd.year());
            QCOMPARE(unsigned(GLB.GLB_KijunDate->month()), unsigned(periodEnd.month()));
            QCOMPARE(unsigned(GLB.GLB_KijunDate->day()), unsigned(periodEnd.day()));
        } else {
            QVERIFY(!GLB.GLB_KijunDate.has_value());
        }
    }

    void wTotalWithoutCompanyRecordKeepsTheLastDate() {
        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, 1, QStringLiteral("13"));
        c.run(QStringLiteral("DELETE FROM jigyo_mas;"));
        GLB.GLB_KijunDate = std::chrono::year{2023} / 8 / 14;
        QCOMPARE(CalcWScore8Items(c, {10, 10, 10, 10, 10, 0, 0, 0}), 437);
        QVERIFY(GLB.GLB_KijunDate == std::chrono::year{2023} / 8 / 14);
    }

    void recalcPRewritesTheModesColumns_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("untouched");
        QTest::addColumn<QVariantList>("expected");  // P at positions 0, 2, 6, 31, 32, 33

        // Current state: Y 0 and X2 454 from the statements, W 0. X1 0 and
        // Z 450 give 180.6, rounded 181; X1 700 and Z 750 give 430.6, 431.
        QTest::newRow("current state") << 1 << ""
                                       << "改0" << QVariantList{181, QVariant(), 431, 181, 7, 7};
        // Working case: Y 1595 from the after-improvement balances, X2 852
        // from them with the case's own two-year basis (X21 669 on 50,000,
        // X22 1035 on 1,000,000), W 1000. X1 700 and Z 750 give 959.3, 959;
        // X1 0 and Z 450 give 709.3, 709.
        QTest::newRow("working improvement case")
            << 2 << "改0"
            << "" << QVariantList{959, QVariant(), 709, 709, 7, 7};
    }

    void recalcPRewritesTheModesColumns() {
        QFETCH(int, mode);
        QFETCH(QString, written);
        QFETCH(QString, untouched);
        QFETCH(QVariantList, expected);

        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, 1, QStringLiteral("13"));
        Lines worse = kWorseStatements;
        worse[289] = -1000000000.0;  // a corporation's x8 below its bound
        setLines(c, 2, QStringLiteral("金額"), worse);
        setLines(c, 2, QStringLiteral("改善後残高"), kBetterStatements);
        setElement(c, 2, 1, QStringLiteral("現状"), 1);
        setElement(c, 2, 1, QStringLiteral("改善後0"), 2);
        setElement(c, 2, 200, QStringLiteral("現状"), 0);
        setElement(c, 2, 200, QStringLiteral("改善後0"), 1000);
        setWorkType(c, 0, QString(), 1, 0, 450);
        setWorkType(c, 2, QString(), QVariant(), 700, 750);
        setWorkType(c, 6, QString(), 1, 700, 750);
        setWorkType(c, 31, QString(), 5, 0, 450);
        setWorkType(c, 32, QString(), 7, 700, 750);
        setWorkType(c, 33, QString(), 7, 0, 450);
        setWorkType(c, 0, QStringLiteral("改0"), 1, 700, 750);
        setWorkType(c, 2, QStringLiteral("改0"), QVariant(), 700, 750);
        setWorkType(c, 6, QStringLiteral("改0"), 1, 0, 450);
        setWorkType(c, 31, QStringLiteral("改0"), 5, 0, 450);
        setWorkType(c, 32, QStringLiteral("改0"), 7, 700, 750);
        setWorkType(c, 33, QStringLiteral("改0"), 7, 0, 450);
        GLB.GLB_GenjoKaizen = static_cast<uint8_t>(mode);

        RecalcPAllKoshu();

        const std::array<int, 6> positions{0, 2, 6, 31, 32, 33};
        const QVariantList seeded{1, QVariant(), 1, 5, 7, 7};
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const db::Value p = storedP(c, positions[i], written);
            QVERIFY2(p.isNull() == expected[int(i)].isNull(),
                     qPrintable(QString::number(positions[i])));
            if (!p.isNull()) QCOMPARE(p.toInt(), expected[int(i)].toInt());
            const db::Value other = storedP(c, positions[i], untouched);
            QCOMPARE(other.isNull(), seeded[int(i)].isNull());
            if (!other.isNull()) QCOMPARE(other.toInt(), seeded[int(i)].toInt());
        }
    }

    // A period missing a row: と・解 (32) keeps its stored figure; P is
    // only ever written for the rows that hold one, found by their code.
    void recalcPLeavesTheLastRowsAloneWhenARowIsMissing() {
        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, 1, QStringLiteral("13"));
        setLines(c, 2, QStringLiteral("金額"), kBetterStatements);
        setWorkType(c, 31, QString(), 5, 0, 450);
        setWorkType(c, 32, QString(), 7, 700, 750);
        c.run(QStringLiteral("DELETE FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=5;"));
        GLB.GLB_GenjoKaizen = 1;
        RecalcPAllKoshu();
        QCOMPARE(storedP(c, 32, QString()).toInt(), 7);
        QVERIFY(storedP(c, 31, QString()).toInt() != 5);
    }

    // ----------------------------------------------------- rule version

    void ruleVersionOfAPeriod_data() {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("rule2015");
        QTest::newRow("no row") << false << QVariant() << 1 << false;
        QTest::newRow("empty value") << true << QVariant() << 1 << false;
        QTest::newRow("2012 rules") << true << QVariant(3) << 3 << false;
        QTest::newRow("2015 rules") << true << QVariant(4) << 4 << true;
    }

    void ruleVersionOfAPeriod() {
        QFETCH(bool, hasRow);
        QFETCH(QVariant, stored);
        QFETCH(int, rule);
        QFETCH(bool, rule2015);
        TestAppFolder app;
        db::Connection c = openTwoPeriods(app, 1, QStringLiteral("13"));
        if (!hasRow) {
            c.run(QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=2 AND 要素CD=210;"));
        } else {
            setElement(c, 2, 210, QStringLiteral("現状"), stored);
        }
        QCOMPARE(GetRuleVersion(c, 2), rule);
        QCOMPARE(IsRuleVersion2015(c, 2), rule2015);
    }

    // ------------------------------------------------ result variables

    void lookupsMoveTheirBandOnlyWhenMatched() {
        app::resetState();
        QCOMPARE(CalcX1Score2011(0), int16_t(397));
        QCOMPARE(GLB.GLB_X1Band, int16_t(41));
        QCOMPARE(CalcX1Score2011(-1), int16_t(0));
        QCOMPARE(GLB.GLB_X1Band, int16_t(41));

        QCOMPARE(CalcZ2Score2008(100000000), int16_t(2491));
        QCOMPARE(GLB.GLB_Z2Band, int16_t(0));
        QCOMPARE(CalcZ1Score({0, 0, 0, 0, 4, 0}), 559);
        QCOMPARE(GLB.GLB_Z1Band, int16_t(29));
        QCOMPARE(CalcX21Score(10000), int16_t(584));
        QCOMPARE(GLB.GLB_X21Band, int16_t(45));
        QCOMPARE(CalcX22Score(10000), int16_t(625));
        QCOMPARE(CalcX22Score(-5), int16_t(0));
        QCOMPARE(GLB.GLB_X22Band, int16_t(35));

        QCOMPARE(CalcZScore(510, 210), int16_t(450));
        QCOMPARE(GLB.GLB_ZMin, int16_t(450));
    }

    void wItemsLeaveTheirParts() {
        app::resetState();
        GLB.GLB_ScoreFloor[1] = 99;
        QCOMPARE(CalcWScore2008({-3, 0, 0, 0, 0, 0}), int16_t(0));
        QCOMPARE(GLB.GLB_ScoreFloor[1], int16_t(0));
        QCOMPARE(CalcWScore2008({10, 10, 10, 10, 0, 0}), int16_t(400));

        // 500,000 of average completed amounts with one accountant: 8 points,
        // and the auditor adds 20.
        QCOMPARE(CalcW5Score(3, 500000, 1, 0), int16_t(28));
        QCOMPARE(GLB.GLB_W5Value, 1.0f);
        QCOMPARE(GLB.GLB_W5KaikeiPoints, 8);
        QCOMPARE(GLB.GLB_W5KansaPoints, 20);
    }
};

QTEST_GUILESS_MAIN(TestScoreReaders)
#include "test_score_readers.moc"

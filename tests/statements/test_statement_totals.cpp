// Statement totals and after-improvement balances on periods built from the
// real templates, for both legal forms and both statement layouts (region
// "13": national, "01": regional). Expected figures are worked out by hand.
#include <QTest>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "TestAppFolder.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "state/GlobalState.h"
#include "statements/StatementTotals.h"

using statements::CalcKaizenZaihyo;
using statements::CalcZaihyoTotals;

namespace {

using Amounts = std::vector<std::pair<int, double>>;

constexpr int kCorp = 1;
constexpr int kIndiv = 2;
constexpr double kMarker = 777;

db::Value cell(int code, const char* column) {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT %1 FROM Ks_Zaihyo WHERE 決算期=1 AND 建設科目CD=?;")
                        .arg(QString::fromUtf8(column)),
                    {code});
}
double amount(int code) { return cell(code, "金額").toDouble(); }
double after(int code) { return cell(code, "改善後残高").toDouble(); }

void setColumn(const Amounts& amounts, const char* column) {
    db::Connection c = db::OpenMainDatabase();
    for (const auto& [code, v] : amounts) {
        const int n =
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET %1=? WHERE 決算期=1 AND 建設科目CD=?;")
                      .arg(QString::fromUtf8(column)),
                  {v, code});
        if (n != 1) qFatal("line %d is not in the period", code);
    }
}
void setAmounts(const Amounts& amounts) { setColumn(amounts, "金額"); }

// Stale figures in every computed line, so that a total the run forgets to
// write, or a sum that reads a total's old value, shows.
void staleTotals() {
    db::Connection c = db::OpenMainDatabase();
    c.run(
        QStringLiteral("UPDATE Ks_Zaihyo SET 金額=1, 借方=1, 貸方=1, 改善後残高=1 "
                       "WHERE 決算期=1 AND 金額編集識別=0 AND 建設科目CD BETWEEN 100 AND 799;"));
}

// A line the layout lacks, added to see that the run leaves it alone.
void addLine(int code, double value) {
    db::Connection c = db::OpenMainDatabase();
    c.run(QStringLiteral("INSERT INTO Ks_Zaihyo (決算期, 建設科目CD, 金額, 借方, 貸方, 改善後残高) "
                         "VALUES (1, ?, ?, ?, ?, ?);"),
          {code, value, value, value, value});
}

// A balance sheet worked out by hand (yen).
// Corporation: assets 10,000,000 + (3,000,000 - 1,000,000) = 12,000,000;
// liabilities 4,000,000 + 2,000,000; 資本金 1,000,000, 資本準備金 200,000,
// 利益準備金 500,000, 自己株式 △200,000, 評価差額 100,000.
const Amounts kCorpSheet{{100, 10'000'000}, {130, 3'000'000}, {132, 1'000'000}, {200, 4'000'000},
                         {231, 2'000'000},  {250, 1'000'000}, {260, 200'000},   {270, 500'000},
                         {290, 200'000},    {300, 100'000}};
// Individual: the same assets and liabilities; 期首資本金 3,000,000,
// 事業主借勘定 400,000, 事業主貸勘定 △500,000, so the capital C is 2,900,000.
const Amounts kIndivSheet{{100, 10'000'000}, {130, 3'000'000}, {132, 1'000'000}, {200, 4'000'000},
                          {231, 2'000'000},  {250, 3'000'000}, {251, 400'000},   {273, 500'000}};

// Profit and loss with both cost reports. 完成工事高 50,000,000 against a
// completed-works cost of 20,000,000 + 15,000,000 + 経費 5,000,000; side
// business: sales 5,000,000, goods 1,000,000 + 3,000,000 - 500,000 plus the
// manufactured 600,000 + 100,000 - 200,000 = 500,000; expenses 6,000,000;
// interest 100,000 received, 300,000 paid.
Amounts incomeAmounts(bool region01) {
    Amounts a{{400, 50'000'000}, {530, 20'000'000}, {533, 15'000'000}, {700, 1'000'000},
              {701, 3'000'000},  {704, 500'000},    {720, 600'000},    {725, 100'000},
              {727, 200'000},    {421, 6'000'000},  {470, 100'000},    {480, 300'000}};
    if (region01) {
        // 経費 is the total of its breakdown there.
        a.insert(a.end(), {{410, 5'000'000}, {540, 2'000'000}, {552, 3'000'000}});
    } else {
        a.insert(a.end(), {{401, 5'000'000}, {534, 5'000'000}});
    }
    return a;
}

}  // namespace

class TestStatementTotals : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;

    void company(int legalForm, const QString& region = QStringLiteral("13")) {
        app_ = std::make_unique<TestAppFolder>();
        app_->createCompany(legalForm, 1, region);
    }

    static void addForms() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("region");
        QTest::newRow("corporation 13") << kCorp << "13";
        QTest::newRow("corporation 01") << kCorp << "01";
        QTest::newRow("individual 13") << kIndiv << "13";
        QTest::newRow("individual 01") << kIndiv << "01";
    }

  private slots:
    void cleanup() { app_.reset(); }

    // Only counted, visible lines enter a class sum, subtracted ones negated.
    // The improvement totals count the hidden lines as well.
    void classSums_data() { addForms(); }
    void classSums() {
        QFETCH(int, form);
        QFETCH(QString, region);
        company(form, region);
        const int allowance = region == QLatin1String("01") ? 115 : 114;
        setAmounts({{100, 5000}, {allowance, 1000}, {101, 700}, {103, 300}});
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 非表示識別=1 WHERE 建設科目CD=101;"));
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 集計識別=0 WHERE 建設科目CD=103;"));
        }
        CalcZaihyoTotals(statements::kZaiColumnKingaku);
        QCOMPARE(GLB.GLB_ZaiCalcMode, statements::kZaiColumnKingaku);
        QCOMPARE(amount(129), 4000.0);
        QCOMPARE(amount(199), 4000.0);

        CalcKaizenZaihyo();
        QCOMPARE(after(129), 4700.0);
        QCOMPARE(after(199), 4700.0);
    }

    // The run computes the column it is given and no other.
    void otherColumns() {
        company(kCorp);
        setColumn({{100, 2500}, {114, 500}}, "仮金額");
        setAmounts({{100, 9}});
        CalcZaihyoTotals(statements::kZaiColumnKariKingaku);
        QCOMPARE(GLB.GLB_ZaiCalcMode, statements::kZaiColumnKariKingaku);
        QCOMPARE(cell(129, "仮金額").toDouble(), 2000.0);
        QVERIFY(cell(129, "金額").isNull());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CalcZaihyoTotals(4));
    }

    void balanceSheetCorporation() {
        company(kCorp);
        setAmounts(kCorpSheet);
        setAmounts({{299, kMarker}, {529, kMarker}});  // lines of an individual
        CalcZaihyoTotals(statements::kZaiColumnKingaku);
        const std::vector<std::pair<int, double>> expected{
            {129, 10'000'000}, {149, 2'000'000}, {179, 2'000'000}, {199, 12'000'000},
            {229, 4'000'000},  {248, 2'000'000}, {249, 6'000'000}, {269, 200'000},
            {281, 4'400'000},  {289, 4'900'000}, {298, 5'900'000}, {303, 100'000},
            {319, 6'000'000},  {399, 12'000'000}};
        for (const auto& [code, v] : expected) QCOMPARE(amount(code), v);
        QCOMPARE(amount(299), kMarker);
        QCOMPARE(amount(529), kMarker);
    }

    // 281 balances the sheet; the individual's own totals 298 (純資産合計) and
    // 299 (負債純資産合計) agree with 319 and 399.
    void balanceSheetIndividual_data() {
        QTest::addColumn<QString>("region");
        QTest::newRow("13") << "13";
        QTest::newRow("01") << "01";
    }
    void balanceSheetIndividual() {
        QFETCH(QString, region);
        company(kIndiv, region);
        setAmounts(kIndivSheet);
        const QList<int> corporationOnly{189, 269, 289, 303, 499, 509, 510, 519};
        for (int code : corporationOnly) setAmounts({{code, kMarker}});
        CalcZaihyoTotals(statements::kZaiColumnKingaku);
        const std::vector<std::pair<int, double>> expected{
            {199, 12'000'000}, {249, 6'000'000}, {281, 3'100'000}, {319, 6'000'000},
            {399, 12'000'000}, {298, 6'000'000}, {299, 12'000'000}};
        for (const auto& [code, v] : expected) QCOMPARE(amount(code), v);
        for (int code : corporationOnly) QCOMPARE(amount(code), kMarker);
    }

    // The regional layout keeps 完成工事原価 in 401 and the gross profits in
    // 409 and 411; the national one in 403, 413, 417 with 402 and 414 as
    // sums. Lines of the other layout, added here, stay as they are; 401 of
    // the national layout is an entered sales line. Data of one region is
    // totalled by its own layout also where the installation is of the
    // other region, and so is national data of the layout before 2008,
    // which a region "01" installation calls 53.
    void profitAndLoss_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<int>("mark");  // line 99; 0: as the template made it
        QTest::newRow("corporation 13") << kCorp << "13"
                                        << "13" << 0;
        QTest::newRow("corporation 01") << kCorp << "01"
                                        << "01" << 0;
        QTest::newRow("individual 13") << kIndiv << "13"
                                       << "13" << 0;
        QTest::newRow("individual 01") << kIndiv << "01"
                                       << "01" << 0;
        QTest::newRow("corporation 01, installed as 13") << kCorp << "01"
                                                         << "13" << 0;
        QTest::newRow("corporation 13, installed as 01") << kCorp << "13"
                                                         << "01" << 0;
        QTest::newRow("corporation 13 before 2008, installed as 01") << kCorp << "13"
                                                                     << "01" << 1;
    }
    void profitAndLoss() {
        QFETCH(int, form);
        QFETCH(QString, region);
        QFETCH(QString, installed);
        QFETCH(int, mark);
        const bool region01 = region == QLatin1String("01");
        company(form, region);
        if (mark != 0) {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 並び順=? WHERE 建設科目CD=99;"), {mark});
        }
        GLB.GLB_TiikiCD = installed;
        setAmounts(incomeAmounts(region01));
        if (form == kCorp) setAmounts({{501, 1'000'000}, {511, 1'200'000}});
        staleTotals();
        const QList<int> otherLayout =
            region01 ? QList<int>{402, 403, 413, 414, 417} : QList<int>{409, 411};
        for (int code : otherLayout) addLine(code, kMarker);

        CalcZaihyoTotals(statements::kZaiColumnKingaku);
        std::vector<std::pair<int, double>> expected{
            {539, 40'000'000}, {418, 1'000'000}, {419, 11'000'000}, {468, 6'000'000},
            {469, 5'000'000},  {479, 100'000},   {488, 300'000},    {489, 4'800'000},
            {726, 700'000},    {702, 500'000},   {728, 500'000},    {703, 4'500'000},
            {705, 4'000'000}};
        if (region01) {
            expected.insert(expected.end(), {{534, 5'000'000},
                                             {579, 5'000'000},
                                             {401, 40'000'000},
                                             {409, 10'000'000},
                                             {411, 4'000'000}});
        } else {
            expected.insert(expected.end(), {{401, 5'000'000},
                                             {402, 55'000'000},
                                             {403, 40'000'000},
                                             {413, 4'000'000},
                                             {414, 44'000'000},
                                             {417, 10'000'000}});
        }
        if (form == kCorp) {
            expected.insert(expected.end(), {{509, 1'000'000}, {510, 3'800'000}, {519, 2'600'000}});
        } else {
            expected.insert(expected.end(), {{529, 4'800'000}});
        }
        for (const auto& [code, v] : expected) QCOMPARE(amount(code), v);
        for (int code : otherLayout) QCOMPARE(amount(code), kMarker);

        CalcKaizenZaihyo();
        for (const auto& [code, v] : expected) {
            QCOMPARE(after(code), v);
            QCOMPARE(cell(code, "借方").toDouble(), 0.0);
        }
        for (int code : otherLayout) {
            QCOMPARE(amount(code), kMarker);
            QCOMPARE(cell(code, "借方").toDouble(), kMarker);
            QCOMPARE(cell(code, "貸方").toDouble(), kMarker);
        }
    }

    // A deficit and a loss are stored negative; nothing is rounded.
    void negativeAndFractions() {
        company(kCorp);
        setAmounts({{100, 1'000'000.5}, {200, 5'000'000}, {250, 1'000'000}, {421, 2'000'000}});
        CalcZaihyoTotals(statements::kZaiColumnKingaku);
        QCOMPARE(amount(129), 1'000'000.5);
        QCOMPARE(amount(281), -4'999'999.5);
        QCOMPARE(amount(519), -2'000'000.0);
    }

    // Without any counted line the class sums are empty and nothing is written.
    void periodWithoutCountedLines() {
        company(kCorp);
        setAmounts({{100, 5000}});
        staleTotals();
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 集計識別=0;"));
        CalcZaihyoTotals(statements::kZaiColumnKingaku);
        for (int code : {129, 199, 281, 399, 489, 702, 728}) QCOMPARE(amount(code), 1.0);
    }

    // A failure midway leaves the period as it was before the run.
    void failureRollsBack_data() {
        QTest::addColumn<bool>("improvement");
        QTest::newRow("totals") << false;
        QTest::newRow("improvement") << true;
    }
    void failureRollsBack() {
        QFETCH(bool, improvement);
        company(kCorp);
        setAmounts({{100, 5000}, {421, 300}});
        setColumn({{100, 40}}, "借方");
        staleTotals();
        {
            db::Connection c = db::OpenMainDatabase();
            // 489 comes late in the table; the line pass writes only 改善後残高.
            c.exec(QStringLiteral(
                "CREATE TRIGGER fail_489 BEFORE UPDATE OF 金額, 借方 ON Ks_Zaihyo "
                "WHEN NEW.建設科目CD = 489 BEGIN SELECT RAISE(ABORT, 'injected'); END;"));
        }
        if (improvement) {
            QVERIFY_THROWS_EXCEPTION(db::Error, CalcKaizenZaihyo());
        } else {
            QVERIFY_THROWS_EXCEPTION(db::Error, CalcZaihyoTotals(statements::kZaiColumnKingaku));
        }
        QCOMPARE(amount(129), 1.0);
        QCOMPARE(cell(129, "借方").toDouble(), 1.0);
        QCOMPARE(after(129), 1.0);
        QVERIFY(cell(100, "改善後残高").isNull());  // the line pass is undone too
    }

    // On the caller's connection the run sees the caller's uncommitted
    // amounts and goes with the caller's transaction.
    void insideCallersTransaction() {
        company(kCorp);
        staleTotals();
        {
            db::Connection c = db::OpenMainDatabase();
            db::Transaction tx(c);
            c.run(
                QStringLiteral("UPDATE Ks_Zaihyo SET 金額=800 WHERE 決算期=1 AND 建設科目CD=100;"));
            CalcZaihyoTotals(c, statements::kZaiColumnKingaku);
            CalcKaizenZaihyo(c);
            QCOMPARE(
                c.scalar(QStringLiteral(
                             "SELECT 改善後残高 FROM Ks_Zaihyo WHERE 決算期=1 AND 建設科目CD=199;"))
                    .toDouble(),
                800.0);
        }  // not committed
        QCOMPARE(amount(199), 1.0);
        QCOMPARE(after(199), 1.0);
    }

    // 金額 1000, 借方 200, 貸方 50 on lines of each kind.
    void lineBalances_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("expected");
        QTest::newRow("debit line 現金預金") << 100 << 1150.0;
        QTest::newRow("credit line 支払手形") << 200 << 850.0;
        QTest::newRow("subtracted debit line 減価償却累計額") << 132 << 850.0;
        QTest::newRow("subtracted credit line 事業主貸勘定") << 273 << 1150.0;
        QTest::newRow("no side (version line)") << 99 << 850.0;
    }
    void lineBalances() {
        QFETCH(int, code);
        QFETCH(double, expected);
        company(kIndiv);
        setColumn({{code, 1000}}, "金額");
        setColumn({{code, 200}}, "借方");
        setColumn({{code, 50}}, "貸方");
        CalcKaizenZaihyo();
        QCOMPARE(after(code), expected);
        // A line with nothing in it gets 0, not an empty balance.
        QCOMPARE(cell(101, "改善後残高"), db::Value(0.0));
    }

    // With no adjustment anywhere the improvement columns repeat the
    // statements: every balance equals its amount and every total's debit and
    // credit are 0 (an individual's 事業主貸勘定 included).
    void noAdjustmentsRepeatTheStatements_data() { addForms(); }
    void noAdjustmentsRepeatTheStatements() {
        QFETCH(int, form);
        QFETCH(QString, region);
        company(form, region);
        setAmounts(form == kCorp ? kCorpSheet : kIndivSheet);
        setAmounts(incomeAmounts(region == QLatin1String("01")));
        CalcZaihyoTotals(statements::kZaiColumnKingaku);
        CalcKaizenZaihyo();
        QCOMPARE(after(199), 12'000'000.0);
        QCOMPARE(after(489), 4'800'000.0);
        db::Connection c = db::OpenMainDatabase();
        db::Statement s = c.prepare(QStringLiteral(
            "SELECT 建設科目CD FROM Ks_Zaihyo WHERE 決算期=1 AND 建設科目CD BETWEEN 100 AND 799 "
            "AND (IFNULL(金額, 0) <> 改善後残高 OR IFNULL(借方, 0) <> 0 OR IFNULL(貸方, 0) <> "
            "0);"));
        QStringList differing;
        while (s.next()) differing << s.value(0).toString();
        QCOMPARE(differing, QStringList());
    }

    // Adjustments that move an amount within a section or into the capital
    // leave the totals they should.
    void balancedAdjustments() {
        company(kCorp);
        setAmounts(kCorpSheet);
        CalcZaihyoTotals(statements::kZaiColumnKingaku);
        setColumn({{132, 100}}, "借方");  // Dr 減価償却累計額
        setColumn({{130, 100}}, "貸方");  // Cr 建物・構築物
        CalcKaizenZaihyo();
        QCOMPARE(after(130), 2'999'900.0);
        QCOMPARE(after(132), 999'900.0);
        QCOMPARE(after(149), 2'000'000.0);
        QCOMPARE(after(281), 4'400'000.0);
        QCOMPARE(cell(149, "借方").toDouble(), -100.0);
        QCOMPARE(cell(149, "貸方").toDouble(), 100.0);
    }

    // An individual takes 100 out of the business's cash against 事業主貸勘定:
    // the capital falls, the profit stays.
    void individualDrawing() {
        company(kIndiv);
        setAmounts(kIndivSheet);
        CalcZaihyoTotals(statements::kZaiColumnKingaku);
        setColumn({{273, 100}}, "借方");
        setColumn({{100, 100}}, "貸方");
        CalcKaizenZaihyo();
        QCOMPARE(after(273), 500'100.0);
        QCOMPARE(after(199), 11'999'900.0);
        QCOMPARE(after(281), 3'100'000.0);
        QCOMPARE(after(298), 5'999'900.0);
        QCOMPARE(after(299), 11'999'900.0);
        QCOMPARE(after(399), 11'999'900.0);
    }
};

QTEST_GUILESS_MAIN(TestStatementTotals)
#include "test_statement_totals.moc"

// The former indicators X1 to X12 that the statement totals derive into
// XW_Yoso 21..32, on companies typed by hand; every expected figure is worked
// out by hand beside it.
#include <QTest>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "TestAppFolder.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "state/GlobalState.h"
#include "statements/StatementTotals.h"

using statements::CalcZaihyoTotals;

namespace {

using Amounts = std::vector<std::pair<int, double>>;

constexpr int kCorp = 1;
constexpr int kIndiv = 2;
const QString kNational = QStringLiteral("13");
const QString kRegion01 = QStringLiteral("01");

void setAmounts(const Amounts& amounts) {
    db::Connection c = db::OpenMainDatabase();
    for (const auto& [code, v] : amounts) {
        const int n =
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=? WHERE 決算期=1 AND 建設科目CD=?;"),
                  {v, code});
        if (n != 1) qFatal("line %d is not in the period", code);
    }
}

db::Value indicator(int code, const char* column = "現状") {
    return db::OpenMainDatabase().scalar(
        QStringLiteral("SELECT %1 FROM XW_Yoso WHERE 決算期=1 AND 要素CD=?;")
            .arg(QString::fromUtf8(column)),
        {code});
}

void recompute() { CalcZaihyoTotals(statements::kZaiColumnKingaku); }

// A corporation in the region "01" layout (data version 6), the one that
// carries every line the twelve formulas read (売掛金 102 and 買掛金 202 are
// lines of that layout only). Yen.
//
// Balance sheet
//   現金預金 100 7,000,000; 受取手形 101 2,000,000; 売掛金 102 1,000,000;
//   完成工事未収入金 103 5,000,000; 未成工事支出金 106 5,000,000;
//   材料貯蔵品 107 200,000; 貸倒引当金 115 △200,000
//     → 流動資産 129 = 20,000,000
//   土地 139 8,000,000; 投資有価証券 160 2,100,000; 貸倒引当金 177 △100,000
//     → 固定資産 179 = 10,000,000;  資産合計 199 = 30,000,000
//   支払手形 200 1,500,000; 工事未払金 201 2,500,000; 買掛金 202 500,000;
//   短期借入金 203 3,000,000; 未払金 205 1,500,000; 未成工事受入金 210 1,000,000
//     → 流動負債 229 = 10,000,000
//   社債 230 2,000,000; 長期借入金 231 6,000,000 → 固定負債 248 = 8,000,000
//     → 負債合計 249 = 18,000,000
//   資本金 250 10,000,000 → 繰越利益剰余金 281 = 30M − 18M − 10M = 2,000,000
//     → 純資産 319 = 12,000,000; 負債純資産合計 399 = 30,000,000
// Previous period as the period keeps it: 総資本 830 20,000,000; 貸倒引当金
// 824 150,000 and 825 50,000.
// Profit and loss
//   完成工事高 400 110,000,000; 兼業事業売上高 410 10,000,000 → 売上高 120,000,000
//   材料費 530 30,000,000; 労務費 531 20,000,000 (うち労務外注費 532 8,000,000);
//   外注費 533 40,000,000; 経費 534 = 動力用水光熱費 540 4,000,000 + 減価償却費
//   552 1,000,000 = 5,000,000 → 完成工事原価 95,000,000, 完成工事総利益 15,000,000
//   当期商品仕入高 701 6,000,000 → 兼業事業総利益 418 = 4,000,000
//     → 売上総利益 419 = 19,000,000
//   従業員給料手当 421 12,400,000; 減価償却費 436 600,000 → 468 13,000,000
//     → 営業利益 469 = 6,000,000
//   受取利息配当金 470 300,000; 支払利息 480 1,500,000 → 経常利益 489 = 4,800,000
//   法人税等 511 1,500,000; 法人税等調整額 512 100,000 → 当期純利益 519 = 3,200,000
//   兼業の減価償却費 724 100,000 and 729 300,000 (lines no sum counts)
const Amounts kCorporation01{
    {100, 7'000'000},  {101, 2'000'000},  {102, 1'000'000},   {103, 5'000'000},  {106, 5'000'000},
    {107, 200'000},    {115, 200'000},    {139, 8'000'000},   {160, 2'100'000},  {177, 100'000},
    {200, 1'500'000},  {201, 2'500'000},  {202, 500'000},     {203, 3'000'000},  {205, 1'500'000},
    {210, 1'000'000},  {230, 2'000'000},  {231, 6'000'000},   {250, 10'000'000}, {830, 20'000'000},
    {824, 150'000},    {825, 50'000},     {400, 110'000'000}, {410, 10'000'000}, {530, 30'000'000},
    {531, 20'000'000}, {532, 8'000'000},  {533, 40'000'000},  {540, 4'000'000},  {552, 1'000'000},
    {701, 6'000'000},  {421, 12'400'000}, {436, 600'000},     {470, 300'000},    {480, 1'500'000},
    {511, 1'500'000},  {512, 100'000},    {724, 100'000},     {729, 300'000},
};

}  // namespace

Q_DECLARE_METATYPE(Amounts)

class TestAdviceIndicators : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> app_;

    void company(int legalForm, const QString& region) {
        app_ = std::make_unique<TestAppFolder>();
        app_->createCompany(legalForm, 1, region);
    }

  private slots:
    void cleanup() { app_.reset(); }

    // Every indicator of the hand-typed corporation. The period starts
    // without its XW_Yoso rows: they are created with their names.
    void corporation_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("expected");
        // 営業利益 6,000,000 ÷ 売上高 120,000,000 × 100
        QTest::newRow("X1") << 21 << "売上高営業利益率" << 5.0;
        // 経常利益 4,800,000 ÷ ((30,000,000 + 20,000,000) ÷ 2) × 100
        QTest::newRow("X2") << 22 << "総資本経常利益率" << 19.2;
        // (当期純利益 3,200,000 + 減価償却 600,000 + 1,000,000 + 100,000 + 300,000
        //  + 引当金増減 (200,000 + 100,000 − 150,000 − 50,000) + 法人税等調整額
        //  100,000 − 配当金 0) = 5,400,000 ÷ 120,000,000 × 100
        QTest::newRow("X3") << 23 << "キャッシュフロー対売上高比率" << 4.5;
        // (2,000,000 + 5,000,000 + 1,000,000 + 5,000,000 − 1,500,000 − 2,500,000
        //  − 500,000 − 1,000,000) = 7,500,000 ÷ (120,000,000 ÷ 12) months
        QTest::newRow("X4") << 24 << "必要運転資金月商倍率" << 0.75;
        // (2,000,000 + 5,000,000 + 1,000,000 + 5,000,000 − 1,000,000)
        //  = 12,000,000 ÷ (120,000,000 + 5,000,000) × 100
        QTest::newRow("X5") << 25 << "立替工事高比率" << 9.6;
        // (2,000,000 + 5,000,000 + 1,000,000) ÷ 10,000,000 months
        QTest::newRow("X6") << 26 << "受取勘定月商倍率" << 0.8;
        // 12,000,000 ÷ 30,000,000 × 100
        QTest::newRow("X7") << 27 << "自己資本比率" << 40.0;
        // (3,000,000 + 6,000,000 + 割引手形 0 + 2,000,000) ÷ 10,000,000 months
        QTest::newRow("X8") << 28 << "有利子負債月商倍率" << 1.1;
        // (1,500,000 − 300,000) ÷ 120,000,000 × 100
        QTest::newRow("X9") << 29 << "純支払利息比率" << 1.0;
        // 12,000,000 ÷ 10,000,000 × 100
        QTest::newRow("X10") << 30 << "自己資本対固定資産比率" << 120.0;
        // (12,000,000 + 8,000,000) ÷ 10,000,000 × 100
        QTest::newRow("X11") << 31 << "長期固定適合比率" << 200.0;
        // (120,000,000 − 30,000,000 − 40,000,000 − 8,000,000) ÷ 10,000,000 × 100
        QTest::newRow("X12") << 32 << "付加価値対固定資産比率" << 420.0;
    }
    void corporation() {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(double, expected);
        company(kCorp, kRegion01);
        db::OpenMainDatabase().run(QStringLiteral("DELETE FROM XW_Yoso WHERE 決算期=1;"));
        setAmounts(kCorporation01);
        recompute();
        QCOMPARE(indicator(code).toDouble(), expected);
        QCOMPARE(indicator(code, "要素名").toString(), name);
    }

    // The lines that move with the layout and the legal form.
    void layoutsAndForms_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("region");
        QTest::addColumn<Amounts>("amounts");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("expected");
        // National layout (version 5): 売上高 is 402 = 400 + 401 and
        // 未成工事受入金 is 209; 210 is 預り金 there and stays out.
        // (3,000,000 + 4,000,000 + 5,000,000 − 1,000,000 − 2,000,000 − 3,000,000)
        //  = 6,000,000 ÷ ((100,000,000 + 20,000,000) ÷ 12) months
        QTest::newRow("X4 national")
            << kCorp << kNational
            << Amounts{{400, 100'000'000}, {401, 20'000'000}, {101, 3'000'000},
                       {103, 4'000'000},   {106, 5'000'000},  {200, 1'000'000},
                       {201, 2'000'000},   {209, 3'000'000},  {210, 7'000'000}}
            << 24 << 0.6;
        // National layout: the cost report's depreciation is 536, a part of
        // 経費 534. 完成工事高 60,000,000 − 材料費 40,000,000 − 経費 2,000,000
        // − 給料 12,000,000 = 当期純利益 6,000,000;
        // (6,000,000 + 1,200,000) ÷ 60,000,000 × 100
        QTest::newRow("X3 national, 536") << kCorp << kNational
                                          << Amounts{{400, 60'000'000},
                                                     {530, 40'000'000},
                                                     {534, 2'000'000},
                                                     {536, 1'200'000},
                                                     {421, 12'000'000}}
                                          << 23 << 12.0;
        // An individual: 当期純利益 is 事業主利益 529 (= 489), not 519, and
        // there is no 法人税等調整額; 519 and 512 hold stale figures.
        // 完成工事高 60,000,000 − 材料費 40,000,000 − 給料 13,000,000 − 減価償却
        // 1,000,000 = 6,000,000; (6,000,000 + 1,000,000) ÷ 60,000,000 × 100
        // = 11.6666… → 11.667
        QTest::newRow("X3 individual")
            << kIndiv << kNational
            << Amounts{{400, 60'000'000}, {530, 40'000'000}, {421, 13'000'000},
                       {436, 1'000'000},  {519, 9'999'999},  {512, 500'000}}
            << 23 << 11.667;
        // An individual's 自己資本 is 期首資本金 + 事業主借 − 事業主貸 + 事業主利益:
        // 現金預金 10,000,000; 支払手形 4,000,000; 期首資本金 5,000,000,
        // 事業主借勘定 500,000, 事業主貸勘定 △1,500,000 → 281 = 2,000,000,
        // 自己資本 6,000,000 ÷ 総資本 10,000,000 × 100
        QTest::newRow("X7 individual") << kIndiv << kRegion01
                                       << Amounts{{100, 10'000'000},
                                                  {200, 4'000'000},
                                                  {250, 5'000'000},
                                                  {251, 500'000},
                                                  {273, 1'500'000}}
                                       << 27 << 60.0;
    }
    void layoutsAndForms() {
        QFETCH(int, form);
        QFETCH(QString, region);
        QFETCH(Amounts, amounts);
        QFETCH(int, code);
        QFETCH(double, expected);
        company(form, region);
        setAmounts(amounts);
        recompute();
        QCOMPARE(indicator(code).toDouble(), expected);
    }

    // Without sales every indicator over sales has no figure: stale values
    // are emptied, not left standing. Without the previous period's 総資本
    // the period's own total stands alone.
    void zeroDenominators() {
        company(kCorp, kNational);
        db::OpenMainDatabase().run(QStringLiteral(
            "UPDATE XW_Yoso SET 現状=99 WHERE 決算期=1 AND 要素CD BETWEEN 21 AND 32;"));
        // 現金預金 1,000,000, 土地 1,000,000, 資本金 2,000,000; 受取利息 100,000.
        setAmounts({{100, 1'000'000}, {139, 1'000'000}, {250, 2'000'000}, {470, 100'000}});
        recompute();
        for (int code : {21, 23, 24, 25, 26, 28, 29}) {
            QVERIFY2(indicator(code).isNull(), qPrintable(QString::number(code)));
        }
        // 経常利益 100,000 ÷ 総資本 2,000,000 × 100 (not ÷ 1,000,000)
        QCOMPARE(indicator(22).toDouble(), 5.0);
        QCOMPARE(indicator(27).toDouble(), 100.0);  // 2,000,000 ÷ 2,000,000 × 100
        QCOMPARE(indicator(30).toDouble(), 200.0);  // 2,000,000 ÷ 1,000,000 × 100
        QCOMPARE(indicator(31).toDouble(), 200.0);  // (2,000,000 + 0) ÷ 1,000,000 × 100
        QCOMPARE(indicator(32).toDouble(), 0.0);    // 付加価値 0 ÷ 1,000,000: a figure, 0

        // An empty balance sheet: 総資本 and 固定資産 are 0 as well.
        setAmounts({{100, 0}, {139, 0}, {250, 0}, {470, 0}});
        recompute();
        for (int code = 21; code <= 32; ++code) {
            QVERIFY2(indicator(code).isNull(), qPrintable(QString::number(code)));
        }
    }

    // Only the balances feed the indicators; another column leaves them.
    void otherColumns() {
        company(kCorp, kNational);
        setAmounts({{100, 1'000'000}, {250, 1'000'000}});
        db::OpenMainDatabase().run(
            QStringLiteral("UPDATE Ks_Zaihyo SET 改善後残高=金額 * 2 WHERE 決算期=1;"));
        CalcZaihyoTotals(statements::kZaiColumnKaizen);
        QVERIFY(indicator(27).isNull());
        recompute();
        QCOMPARE(indicator(27).toDouble(), 100.0);
    }

    // The indicators are written in the totals' transaction: a failure
    // storing them undoes the totals as well.
    void failureRollsBack() {
        company(kCorp, kNational);
        setAmounts({{100, 1'000'000}, {250, 1'000'000}});
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(
                QStringLiteral("CREATE TRIGGER fail_x7 BEFORE UPDATE OF 現状 ON XW_Yoso "
                               "WHEN NEW.要素CD = 27 BEGIN SELECT RAISE(ABORT, 'injected'); END;"));
        }
        QVERIFY_THROWS_EXCEPTION(db::Error, recompute());
        QVERIFY(db::OpenMainDatabase()
                    .scalar(QStringLiteral(
                        "SELECT 金額 FROM Ks_Zaihyo WHERE 決算期=1 AND 建設科目CD=199;"))
                    .isNull());
    }
};

QTEST_MAIN(TestAdviceIndicators)
#include "test_advice_indicators.moc"

#include <QTest>
#include <map>

#include "CompanyFixture.h"
#include "company/CarryOver.h"
#include "database/Openers.h"
#include "statements/StatementTotals.h"

namespace {

using Lines = std::map<int, double>;  // 建設科目CD -> yen

// Period `source` typed anew with `typed` and closed as its sheets close it
// (the statement totals).
void typeAndClose(int source, const Lines& typed) {
    db::Connection c = db::OpenMainDatabase();
    c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=NULL WHERE 決算期=?;"), {source});
    for (const auto& [line, yen] : typed) {
        c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=? WHERE 決算期=? AND 建設科目CD=?;"),
              {yen, source, line});
    }
    const int16_t current = GLB.GLB_Kessanki;
    GLB.GLB_Kessanki = static_cast<int16_t>(source);
    statements::CalcZaihyoTotals(c, statements::kZaiColumnKingaku);
    GLB.GLB_Kessanki = current;
}

// Periods 1 to 3; period `source` takes the layout of `version` and holds
// its own code as the amount of every line, so a carried amount names the
// line it came from.
// The company record names the region the company's data was made for
// (地域CD) when `companyRegion` is given.
void prepare(TestAppFolder& app, const QString& region, int source, int version,
             const QVariant& companyRegion = {}) {
    fixture::buildPeriods(app, 1, 3, 1, region);
    db::Connection c = db::OpenMainDatabase();
    fixture::fillSourcePeriod(c, source, version);
    c.run(QStringLiteral("UPDATE jigyo_mas SET 地域CD=?;"), {companyRegion});
    // Old figures in the target are overwritten.
    c.run(
        QStringLiteral("UPDATE Ks_Zaihyo SET 金額=-1, 改善後残高=-1 WHERE 決算期=3 AND "
                       "建設科目CD BETWEEN 800 AND 838;"));
}

QList<int> carried(int first, int last) {
    db::Connection c = db::OpenMainDatabase();
    QList<int> out;
    for (int line = first; line <= last; ++line) {
        const double amount = db::toNumber(c.scalar(
            QStringLiteral("SELECT 金額 FROM Ks_Zaihyo WHERE 決算期=3 AND 建設科目CD=?;"), {line}));
        const double improved = db::toNumber(c.scalar(
            QStringLiteral("SELECT 改善後残高 FROM Ks_Zaihyo WHERE 決算期=3 AND 建設科目CD=?;"),
            {line}));
        if (amount != improved) return {};
        out << int(amount);
    }
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(Lines)

class TestCarryOver : public QObject {
    Q_OBJECT
  private slots:
    void previousPeriod_data() {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("version");
        QTest::addColumn<QVariant>("companyRegion");  // 地域CD
        // Of lines 820 to 838: the line each is carried from (0 = none),
        // which holds its own code as its amount; for a period typed anew
        // and closed (`typed`), the amounts carried.
        QTest::addColumn<QList<int>>("sources");
        QTest::addColumn<Lines>("typed");
        // A version-6 layout keeps its allowance in 115 and its cost-report
        // depreciation in 552 (the region "01" template has no 114 or 536).
        QTest::newRow("6") << "01" << 6 << QVariant()
                           << QList<int>{101, 103, 106, 107, 115, 177, 200, 201, 210, 319,
                                         399, 436, 469, 489, 511, 552, 724, 729, 281}
                           << Lines{};
        QTest::newRow("5") << "13" << 5 << QVariant()
                           << QList<int>{101, 103, 106, 107, 114, 177, 200, 201, 209, 319,
                                         399, 436, 469, 489, 511, 536, 724, 729, 281}
                           << Lines{};
        QTest::newRow("4") << "01" << 4 << QVariant()
                           << QList<int>{101, 103, 106, 107, 115, 177, 200, 201, 209, 319,
                                         399, 436, 469, 489, 511, 552, 724, 729, 281}
                           << Lines{};
        QTest::newRow("52") << "01" << 52 << QVariant()
                            << QList<int>{101, 103, 106, 107, 114, 177, 200, 201, 208, 298,
                                          299, 436, 469, 489, 511, 552, 724, 0,   281}
                            << Lines{};
        QTest::newRow("51") << "13" << 51 << QVariant()
                            << QList<int>{101, 103, 106, 107, 114, 177, 200, 201, 208, 298,
                                          299, 436, 469, 489, 511, 536, 724, 0,   281}
                            << Lines{};
        // Without a version line, the company record tells the region: a
        // national company's oldest layout under a region "01" installation.
        QTest::newRow("no line, national company in region 01")
            << "01" << 52 << QVariant("13")
            << QList<int>{101, 103, 106, 107, 114, 177, 200, 201, 208, 298,
                          299, 436, 469, 489, 511, 536, 724, 0,   281}
            << Lines{};
        // An empty version line tells no region: the installation's, here the
        // regional layout before 2008.
        QTest::newRow("empty version line in region 01")
            << "01" << 0 << QVariant("13")
            << QList<int>{101, 103, 106, 107, 115, 177, 200, 201, 209, 319,
                          399, 436, 469, 489, 511, 552, 724, 729, 281}
            << Lines{};
        // The oldest layout typed and closed here (受取手形 20,000,000, 土地
        // 10,000,000, 支払手形 10,000,000, 資本金 10,000,000): equity 298 and
        // the total 299 the sheet shows, 資本金 with 繰越利益剰余金 10,000,000,
        // and 負債純資産合計 = 資産合計 30,000,000.
        const Lines typed{
            {101, 20000000.0}, {139, 10000000.0}, {200, 10000000.0}, {250, 10000000.0}};
        const QList<int> closed{20000000, 0, 0, 0, 0, 0, 10000000, 0, 0,       20000000,
                                30000000, 0, 0, 0, 0, 0, 0,        0, 10000000};
        QTest::newRow("51, typed and closed") << "13" << 51 << QVariant() << closed << typed;
        QTest::newRow("52, typed and closed") << "01" << 52 << QVariant() << closed << typed;
    }
    void previousPeriod() {
        QFETCH(QString, region);
        QFETCH(int, version);
        QFETCH(QVariant, companyRegion);
        QFETCH(QList<int>, sources);
        QFETCH(Lines, typed);
        TestAppFolder app;
        prepare(app, region, 2, version, companyRegion);
        if (!typed.empty()) typeAndClose(2, typed);
        QVERIFY(CarryPrevPeriodAmounts(3, 2));
        QCOMPARE(carried(820, 838), sources);
    }

    void twoPeriodsBack_data() {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("version");
        QTest::addColumn<QList<int>>("sources");  // of lines 800 to 808
        QTest::newRow("4") << "01" << 4 << QList<int>{101, 103, 106, 107, 115, 177, 200, 201, 209};
        QTest::newRow("52") << "01" << 52
                            << QList<int>{101, 103, 106, 107, 114, 177, 200, 201, 208};
        QTest::newRow("6") << "01" << 6 << QList<int>{101, 103, 106, 107, 115, 177, 200, 201, 210};
    }
    void twoPeriodsBack() {
        QFETCH(QString, region);
        QFETCH(int, version);
        QFETCH(QList<int>, sources);
        TestAppFolder app;
        prepare(app, region, 1, version);
        QVERIFY(CarryPrev2PeriodAmounts(3, 2));
        QCOMPARE(carried(800, 808), sources);
        // The previous-period block is not touched.
        QCOMPARE(carried(820, 820), QList<int>{-1});
    }

    void emptySourceAmountsAndMissingLines() {
        TestAppFolder app;
        prepare(app, QStringLiteral("13"), 2, 5);
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral(
                "UPDATE Ks_Zaihyo SET 金額=NULL WHERE 決算期=2 AND 建設科目CD=101;"));
            c.run(QStringLiteral("DELETE FROM Ks_Zaihyo WHERE 決算期=2 AND 建設科目CD=103;"));
            c.run(QStringLiteral("DELETE FROM Ks_Zaihyo WHERE 決算期=3 AND 建設科目CD=838;"));
        }
        CarryPrevPeriodAmounts(3, 2);
        const QList<int> got = carried(820, 837);
        QCOMPARE(got.size(), 18);
        QCOMPARE(got[0], 0);
        QCOMPARE(got[1], 0);
        QCOMPARE(got[2], 106);
        db::Connection c = db::OpenMainDatabase();
        QVERIFY(
            !c.scalar(QStringLiteral("SELECT 1 FROM Ks_Zaihyo WHERE 決算期=3 AND 建設科目CD=838;"))
                 .isValid());
    }

    void withoutAnEarlierPeriodNothingIsWritten() {
        TestAppFolder app;
        fixture::buildPeriods(app, 1, 3);
        const QString before = fixture::dumpMain();
        // The caller learns that there was nothing to carry.
        QVERIFY(!CarryPrevPeriodAmounts(1, 2));
        QVERIFY(!CarryPrev2PeriodAmounts(2, 2));
        QCOMPARE(fixture::dumpMain(), before);
    }
};

QTEST_GUILESS_MAIN(TestCarryOver)
#include "test_carry_over.moc"

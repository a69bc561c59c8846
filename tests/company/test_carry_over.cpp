#include <QTest>

#include "CompanyFixture.h"
#include "company/CarryOver.h"
#include "database/Openers.h"

namespace {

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

class TestCarryOver : public QObject {
    Q_OBJECT
  private slots:
    void previousPeriod_data() {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("version");
        QTest::addColumn<QVariant>("companyRegion");  // 地域CD
        QTest::addColumn<QList<int>>("sources");      // of lines 820 to 838; 0 = no source
        // A version-6 layout keeps its allowance in 115 and its cost-report
        // depreciation in 552 (the region "01" template has no 114 or 536).
        QTest::newRow("6") << "01" << 6 << QVariant()
                           << QList<int>{101, 103, 106, 107, 115, 177, 200, 201, 210, 319,
                                         399, 436, 469, 489, 511, 552, 724, 729, 281};
        QTest::newRow("5") << "13" << 5 << QVariant()
                           << QList<int>{101, 103, 106, 107, 114, 177, 200, 201, 209, 319,
                                         399, 436, 469, 489, 511, 536, 724, 729, 281};
        QTest::newRow("4") << "01" << 4 << QVariant()
                           << QList<int>{101, 103, 106, 107, 115, 177, 200, 201, 209, 319,
                                         399, 436, 469, 489, 511, 552, 724, 729, 281};
        QTest::newRow("52") << "01" << 52 << QVariant()
                            << QList<int>{101, 103, 106, 107, 114, 177, 200, 201, 208, 298,
                                          299, 436, 469, 489, 511, 552, 724, 0,   281};
        QTest::newRow("51") << "13" << 51 << QVariant()
                            << QList<int>{101, 103, 106, 107, 114, 177, 200, 201, 208, 298,
                                          299, 436, 469, 489, 511, 536, 724, 0,   281};
        // Without a version line, the company record tells the region: a
        // national company's oldest layout under a region "01" installation.
        QTest::newRow("no line, national company in region 01")
            << "01" << 52 << QVariant("13")
            << QList<int>{101, 103, 106, 107, 114, 177, 200, 201, 208, 298,
                          299, 436, 469, 489, 511, 536, 724, 0,   281};
        // An empty version line tells no region: the installation's, here the
        // regional layout before 2008.
        QTest::newRow("empty version line in region 01")
            << "01" << 0 << QVariant("13")
            << QList<int>{101, 103, 106, 107, 115, 177, 200, 201, 209, 319,
                          399, 436, 469, 489, 511, 552, 724, 729, 281};
    }
    void previousPeriod() {
        QFETCH(QString, region);
        QFETCH(int, version);
        QFETCH(QVariant, companyRegion);
        QFETCH(QList<int>, sources);
        TestAppFolder app;
        prepare(app, region, 2, version, companyRegion);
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

// The W items of the X2/W screens recomputed from their values, one table
// per rule version; the expected points are those of the rules' tables and
// worked examples.

#include <QStringList>
#include <QTest>

#include "analysis/WItemRecompute.h"

using analysis::recomputeWItems;
using analysis::WItemValues;

namespace {

// "101=1,102=0" -> the values by code.
WItemValues values(const QString& text) {
    WItemValues v;
    // SkipEmptyParts makes an empty text give an empty map, which the "2011 all 0" row relies on.
    for (const QString& pair : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Every pair needs its "=": both halves are read without a check. A code given twice keeps
        // its last value.
        const QStringList kv = pair.split(QLatin1Char('='));
        v[kv[0].toInt()] = kv[1].toLongLong();
    }
    return v;
}

std::optional<std::chrono::year_month_day> periodEnd(const QString& iso) {
    // An empty text stands for a period without an end date, handed on as nullopt rather than as
    // some default day.
    if (iso.isEmpty()) return std::nullopt;
    const QStringList p = iso.split(QLatin1Char('-'));
    // The first operand has to be a chrono year for the slashes to build a date; with plain ints
    // they would divide.
    return std::chrono::year{p[0].toInt()} / p[1].toInt() / p[2].toInt();
}

}  // namespace

// Qt Test runs each slot once per row of the slot with the same name plus "_data", so a new case
// needs only a new row.
class TestWItemRecompute : public QObject {
    Q_OBJECT

  private slots:
    // expect: the points by the code they are stored under.
    void points_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("items");
        // The rows write 0ll because the type streamed in must match the column's. It is 0 in each
        // row, so the expected 150 points can only come from 151 and 152.
        QTest::addColumn<qlonglong>("average");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("expect");
        const QString zeros6 = QStringLiteral("101=0,102=0,103=0,104=0,105=0,106=0");
        const QString ones6 = QStringLiteral("101=1,102=1,103=1,104=1,105=1,106=1");
        // 2012 and later: six flags, 40 per insurance not joined.
        QTest::newRow("2012 all 0") << 3 << zeros6 << 0ll << ""
                                    << "100=-120";
        QTest::newRow("2012 all 1") << 3 << ones6 << 0ll << ""
                                    << "100=45";
        // A 2 in 101-103 escapes the penalty: the same row with zeros there gives 3 x -40 = -120.
        QTest::newRow("2012 2 in 101-103")
            << 3 << "101=2,102=2,103=2,104=0,105=0,106=0" << 0ll << ""
            << "100=0";
        QTest::newRow("2012 young staff not scored")
            << 3 << ones6 + ",221=20,222=3,225=1,239=1,214=1" << 0ll << ""
            << "100=45,224=0,216=5";
        // The same items as the row above under the next rule: 45 + 1 (224) + 1 (227) = 47, and
        // 239 lifts 216 from 5 to 8.
        QTest::newRow("2015 young staff and eco")
            << 4 << ones6 + ",221=20,222=3,225=1,239=1,214=1" << 0ll << ""
            << "100=47,224=1,227=1,216=8";
        // The points of 240 and 241 also count in 100: 45 + 5 + 10 = 60.
        QTest::newRow("2015 WLB and 就業履歴") << 4 << ones6 + ",235=1,238=2" << 0ll << ""
                                               << "240=5,241=10,100=60";
        // 2011: five flags, 30 per insurance not joined.
        QTest::newRow("2011 101 102 at 2") << 2 << "101=2,102=2" << 0ll << ""
                                           << "100=0";
        // Codes left out score as 0: two insurances at -30 make -60.
        QTest::newRow("2011 all 0") << 2 << "" << 0ll << ""
                                    << "100=-60";
        QTest::newRow("2011 all 1") << 2 << "101=1,102=1,103=1,104=1,105=1" << 0ll << ""
                                    << "100=45";
        // The last day of the old factor: -60 - 60 - 30 = -150, and -150 x 9.5 = -1425.
        QTest::newRow("2011 W before 2023-08-14") << 2 << "211=1,131=2" << 0ll << "2023-08-13"
                                                  << "100=-60,110=-60,130=-30,200=-1425";
        // The same -150 a day later: x 8.75 = -1312.5, stored as -1312, so the half is cut toward
        // zero.
        QTest::newRow("2011 W from 2023-08-14") << 2 << "211=1,131=2" << 0ll << "2023-08-14"
                                                << "200=-1312";
        // Two points for each year past five, less 60 while 211 is 1: (30 - 5) x 2 - 60 = -10.
        QTest::newRow("Saisei 30 years") << 2 << "111=30,211=1" << 0ll << ""
                                         << "110=-10";
        QTest::newRow("Saisei 5 years") << 2 << "111=5,211=1" << 0ll << ""
                                        << "110=-60";
        QTest::newRow("W7 1") << 2 << "212=1" << 0ll << ""
                              << "213=5";
        QTest::newRow("W7 8") << 2 << "212=8" << 0ll << ""
                              << "213=12";
        // 8 and 9 share 12 points, so the scale does not climb by one at every step.
        QTest::newRow("W7 9") << 2 << "212=9" << 0ll << ""
                              << "213=12";
        QTest::newRow("W7 14") << 2 << "212=14" << 0ll << ""
                               << "213=15";
        QTest::newRow("W7 99") << 2 << "212=99" << 0ll << ""
                               << "213=15";
        QTest::newRow("W8 ISO both") << 2 << "214=1,215=1" << 0ll << ""
                                     << "216=10";
        // 2008: W floored at 0, no factor.
        QTest::newRow("2008 101=1 102=0") << 1 << "101=1,102=0" << 0ll << ""
                                          << "100=-30";
        // The six parts add up to 45 + 60 + 20 + 0 + 30 + 25 = 180, and ten times that is 1800.
        QTest::newRow("2008 W 1800")
            << 1
            << "101=1,102=1,103=1,104=1,105=1,111=35,121=1,141=3,142=1,151=10000000,152=10000000"
            << 0ll << ""
            << "100=45,110=60,120=20,130=0,140=30,150=25,200=1800";
        // The parts keep their negative points (-60 - 30 = -90); only the total is held at 0.
        QTest::newRow("2008 floor") << 1 << "131=2" << 0ll << ""
                                    << "100=-60,130=-30,200=0";
        QTest::newRow("2008 years 5") << 1 << "111=5" << 0ll << ""
                                      << "110=0";
        QTest::newRow("2008 years 6") << 1 << "111=6" << 0ll << ""
                                      << "110=2";
        QTest::newRow("2008 years 34") << 1 << "111=34" << 0ll << ""
                                       << "110=58";
        QTest::newRow("2008 years 35") << 1 << "111=35" << 0ll << ""
                                       << "110=60";
        // The mean of 50,000 and 49,999 is 49,999.5, which must not be rounded up into the first
        // scoring step.
        QTest::newRow("2008 W6 49,999") << 1 << "141=3,151=50000,152=49999" << 0ll << ""
                                        << "150=0";
        QTest::newRow("2008 W6 50,000") << 1 << "141=3,151=50000,152=50000" << 0ll << ""
                                        << "150=1";
        // The same amounts as the row above, but 141 is 2 instead of 3, and that alone takes the
        // point away.
        QTest::newRow("audit 2 no W6") << 1 << "141=2,151=50000,152=50000" << 0ll << ""
                                       << "150=0";
        QTest::newRow("audit 5 earns nothing") << 2 << "141=5,151=9000000,152=9000000" << 0ll << ""
                                               << "140=0,150=0";
    }

    void points() {
        QFETCH(int, rule);
        QFETCH(QString, items);
        QFETCH(qlonglong, average);
        QFETCH(QString, end);
        QFETCH(QString, expect);
        const analysis::WItemScores s =
            recomputeWItems(values(items), rule, average, periodEnd(end));
        // Only the codes named in expect are compared; a row says nothing about the others.
        for (const auto& [code, want] : values(expect)) {
            // Checked before the dereference below, since reading an empty optional is undefined;
            // QVERIFY2 leaves the slot on failure and names the code.
            QVERIFY2(s.storedPoint(code).has_value(), qPrintable(QString::number(code)));
            QCOMPARE(*s.storedPoint(code), want);
        }
    }

    void youngStaff_data() {
        QTest::addColumn<int>("all");
        QTest::addColumn<int>("young");
        QTest::addColumn<int>("ratio");
        QTest::addColumn<int>("continuingPoints");
        QTest::addColumn<int>("newPoints");
        QTest::newRow("3/20") << 20 << 3 << 15 << 1 << 1;
        // 2/15 is 13.3 %, cut to 13: too little for the continuing point, which 15 earns, but
        // enough for the new one.
        QTest::newRow("2/15") << 15 << 2 << 13 << 0 << 1;
        // 1/150 is 0.67 %, cut to 0 and not rounded to 1, so the new point is lost too.
        QTest::newRow("1/150") << 150 << 1 << 0 << 0 << 0;
        QTest::newRow("1/100") << 100 << 1 << 1 << 0 << 1;
        // In floating point 29 / 100 * 100 falls just under 29 and would be cut to 28.
        QTest::newRow("29/100") << 100 << 29 << 29 << 1 << 1;
        // With no staff the ratio has no divisor; the result is 0 even though 5 young are given.
        QTest::newRow("no staff") << 0 << 5 << 0 << 0 << 0;
    }

    // The same 若年数 entered as continuing and as newly hired staff.
    void youngStaff() {
        QFETCH(int, all);
        QFETCH(int, young);
        QFETCH(int, ratio);
        QFETCH(int, continuingPoints);
        QFETCH(int, newPoints);
        // One count serves both arguments, so the ratios must agree and only the thresholds can
        // make the points differ.
        const analysis::YoungStaff y = analysis::computeYoungStaff(all, young, young);
        QCOMPARE(y.continuingRatio, ratio);
        QCOMPARE(y.newRatio, ratio);
        QCOMPARE(y.continuingPoints, continuingPoints);
        QCOMPARE(y.newPoints, newPoints);
    }
};

// No application object is created, so the slots here cannot rely on an event loop or widgets.
QTEST_APPLESS_MAIN(TestWItemRecompute)
#include "test_witem_recompute.moc"

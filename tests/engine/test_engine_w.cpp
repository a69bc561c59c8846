// W items and W totals.

#include <QtTest>

#include "engine/WScore.h"

using namespace std::chrono;

// Tests the W items one by one and then the totals built from them. Most tests are pairs: a _data
// function lists inputs with the expected points, and the function of the same name fetches one
// row and calls the engine. Rows sit mostly on both sides of a step, so that a bound moved by one
// shows up.
class TestEngineW : public QObject {
    Q_OBJECT

  private slots:
    void w1Points() {
        // The arguments are the joined and the not joined count: 3 × 15 = 45 and 2 × -30 = -60.
        // Under the 2012 rule each missing one costs 40, hence -80.
        QCOMPARE(engine::CalcW1Score2008(3, 0), 45);
        QCOMPARE(engine::CalcW1Score2008(0, 2), -60);
        QCOMPARE(engine::CalcW1Score2012(0, 2), -80);
    }

    void w1FromFlags_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<int>("joined");
        QTest::addColumn<int>("notJoined");
        QTest::addColumn<int>("points");
        // Five flags are set but only three count as joined, which gives 3 × 15 = 45.
        QTest::newRow("rule 1, all 1") << 1 << QList<int>{1, 1, 1, 1, 1} << 3 << 0 << 45;
        // Of the four 0 flags only one counts as not joined: 1 × -30.
        QTest::newRow("rule 2, 適用外 counts in neither")
            << 2 << QList<int>{0, 2, 0, 0, 0} << 0 << 1 << -30;
        // Rule 3 takes six flags and the higher deduction: 3 × 15 - 3 × 40 = -75.
        QTest::newRow("rule 3, three insurances missing")
            << 3 << QList<int>{0, 0, 0, 1, 1, 1} << 3 << 3 << -75;
        QTest::newRow("stored 3 counts as 無")
            << 4 << QList<int>{3, 1, 1, 0, 0, 0} << 0 << 1 << -40;
    }

    void w1FromFlags() {
        QFETCH(int, rule);
        QFETCH(QList<int>, flags);
        QFETCH(int, joined);
        QFETCH(int, notJoined);
        QFETCH(int, points);
        const std::vector<int> v(flags.begin(), flags.end());
        const engine::W1Result r = engine::computeW1(rule, v);
        QCOMPARE(r.joined, joined);
        QCOMPARE(r.notJoined, notJoined);
        QCOMPARE(r.points, points);
    }

    void w2_data() {
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("points2008");
        QTest::addColumn<int>("points2011");
        QTest::newRow("5 years") << 5 << 0 << 0 << 0;
        // Two points for each year above five: (6 - 5) × 2 = 2, and (35 - 5) × 2 = 60 two rows
        // down.
        QTest::newRow("6 years") << 6 << 0 << 2 << 2;
        QTest::newRow("34 years") << 34 << 0 << 58 << 58;
        QTest::newRow("35 years") << 35 << 0 << 60 << 60;
        QTest::newRow("35 years, rehabilitation") << 35 << 1 << 60 << 0;
        // The flag takes 60 off the 2011 points only, and the result may go below zero: 2 - 60 =
        // -58.
        QTest::newRow("6 years, rehabilitation") << 6 << 1 << 2 << -58;
        QTest::newRow("20 years, rehabilitation") << 20 << 1 << 30 << -30;
        // A negative number of years is a wrong entry and earns nothing.
        QTest::newRow("negative years") << -1 << 0 << 0 << 0;
    }

    void w2() {
        QFETCH(int, years);
        QFETCH(int, flag);
        QFETCH(int, points2008);
        QFETCH(int, points2011);
        QCOMPARE(engine::CalcW2Score(years), points2008);
        const engine::W2Result r = engine::CalcW2Score2011(years, flag);
        QCOMPARE(r.points, points2011);
        // yearsPoints holds the points before the deduction, so it must equal the 2008 result
        // whatever the flag is.
        QCOMPARE(r.yearsPoints, points2008);
    }

    void w3w4() {
        QCOMPARE(engine::CalcBousaiPoints(1), 20);
        QCOMPARE(engine::CalcBousaiPoints(0), 0);
        // Only code 1 earns the 20 points; any other code tried here counts as nothing.
        QCOMPARE(engine::CalcBousaiPoints(2), 0);
        QCOMPARE(engine::CalcHoreiPoints(0), 0);
        QCOMPARE(engine::CalcHoreiPoints(1), -15);
        QCOMPARE(engine::CalcHoreiPoints(2), -30);
        // A code past the known ones brings no deduction, rather than the largest one.
        QCOMPARE(engine::CalcHoreiPoints(3), 0);
    }

    void w5_data() {
        QTest::addColumn<int>("audit");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("kansa");
        QTest::addColumn<int>("kaikei");
        // total is in thousand yen, so 500,000 is 5億. The value is first × 1.0 + second × 0.4, and
        // the total selects the row of bounds that turns it into kaikei points.
        QTest::newRow("one accountant") << 0 << 500000LL << 1 << 0 << 1.0f << 0 << 8;
        QTest::newRow("two second-class") << 0 << 500000LL << 0 << 2 << 0.8f << 0 << 8;
        QTest::newRow("one second-class") << 0 << 500000LL << 0 << 1 << 0.4f << 0 << 6;
        QTest::newRow("auditor adds 20") << 3 << 500000LL << 1 << 0 << 1.0f << 20 << 8;
        QTest::newRow("auditor, value 1.2") << 3 << 500000LL << 0 << 3 << 1.2f << 20 << 10;
        QTest::newRow("value 0, 1億-10億") << 2 << 500000LL << 0 << 0 << 0.0f << 10 << 0;
        QTest::newRow("value 2.2") << 1 << 500000LL << 1 << 3 << 2.2f << 2 << 10;
        // The same 0.4 that gives 6 points at 5億 gives 10 here, because 99,999 thousand yen is
        // just below 1億 and falls into the easiest row.
        QTest::newRow("below 1億: 0.4 gives 10") << 0 << 99999LL << 0 << 1 << 0.4f << 0 << 10;
        QTest::newRow("600億 and more: 2.8 gives 2") << 0 << 60000000LL << 2 << 2 << 2.8f << 0 << 2;
        // A negative total is rated like 600億 and more, not like the smallest companies: 2.8 gives
        // 2 points in both rows.
        QTest::newRow("negative total on the top row") << 0 << -1LL << 2 << 2 << 2.8f << 0 << 2;
    }

    void w5() {
        QFETCH(int, audit);
        QFETCH(qint64, total);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(float, value);
        QFETCH(int, kansa);
        QFETCH(int, kaikei);
        const engine::W5Result r = engine::CalcW5Score(audit, total, first, second);
        // Compares with == on purpose of exactness, as QCOMPARE would accept a nearby float. Nine
        // significant digits in the message are enough to tell any two floats apart.
        QVERIFY2(r.value == value, QByteArray::number(double(r.value), 'g', 9));
        QCOMPARE(r.kansaPoints, kansa);
        QCOMPARE(r.kaikeiPoints, kaikei);
        QCOMPARE(r.points, kansa + kaikei);
    }

    void w6_data() {
        QTest::addColumn<int>("audit");
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("cost");
        QTest::addColumn<int>("points");
        // Audit code 2 earns nothing even with amounts that bring 25 points under code 3.
        QTest::newRow("no auditor") << 2 << 10000000LL << 10000000LL << 0;
        // Points depend on the average of the two years: (49,999 + 50,001) / 2 = 50,000 just
        // reaches the first step, while 49,999 in the next row misses it.
        QTest::newRow("average 50,000") << 3 << 49999LL << 50001LL << 1;
        QTest::newRow("49,999") << 3 << 49999LL << 49999LL << 0;
        QTest::newRow("100,000") << 3 << 100000LL << 100000LL << 2;
        QTest::newRow("1,999,999") << 3 << 1999999LL << 1999999LL << 20;
        QTest::newRow("2,000,000") << 3 << 2000000LL << 2000000LL << 21;
        QTest::newRow("10,000,000") << 3 << 10000000LL << 10000000LL << 25;
        QTest::newRow("negative") << 3 << -100000LL << -100000LL << 0;
    }

    void w6() {
        QFETCH(int, audit);
        QFETCH(qint64, before);
        QFETCH(qint64, cost);
        QFETCH(int, points);
        QCOMPARE(engine::CalcW6Level(audit, before, cost).points, points);
    }

    void w7_data() {
        QTest::addColumn<int>("machines");
        QTest::addColumn<int>("points");
        QTest::newRow("none") << 0 << 0;
        // Up to 8 machines the rows follow machines + 4. After that a point takes more machines,
        // and from 14 on the result stays at 15, as the row with 40 shows.
        QTest::newRow("1") << 1 << 5;
        QTest::newRow("7") << 7 << 11;
        QTest::newRow("8") << 8 << 12;
        QTest::newRow("11") << 11 << 13;
        QTest::newRow("13") << 13 << 14;
        QTest::newRow("14") << 14 << 15;
        QTest::newRow("40") << 40 << 15;
        QTest::newRow("negative") << -3 << 0;
    }

    void w7() {
        QFETCH(int, machines);
        QFETCH(int, points);
        QCOMPARE(engine::CalcW7Score(machines), points);
    }

    void w8_data() {
        QTest::addColumn<int>("eco");
        QTest::addColumn<int>("iso9001");
        QTest::addColumn<int>("iso14001");
        QTest::addColumn<int>("points");
        QTest::newRow("both ISO") << 1 << 1 << 1 << 10;
        // Eco-action adds nothing beside ISO 14001: the result is 5, not 8. Without 14001 it does
        // count, so the next row is 5 + 3 = 8.
        QTest::newRow("14001 with eco-action") << 1 << 0 << 1 << 5;
        QTest::newRow("9001 with eco-action") << 1 << 1 << 0 << 8;
        QTest::newRow("9001 alone") << 0 << 1 << 0 << 5;
        QTest::newRow("eco-action alone") << 1 << 0 << 0 << 3;
        QTest::newRow("nothing") << 0 << 0 << 0 << 0;
        // A 14001 code other than 0 or 1 brings the whole item to 0, although the same two other
        // flags give 8 with code 0.
        QTest::newRow("14001 code 2") << 1 << 1 << 2 << 0;
    }

    void w8() {
        QFETCH(int, eco);
        QFETCH(int, iso9001);
        QFETCH(int, iso14001);
        QFETCH(int, points);
        QCOMPARE(engine::CalcW8Score(eco, iso9001, iso14001), points);
    }

    void workLifeBalance_data() {
        QTest::addColumn<int>("josei");
        QTest::addColumn<int>("jisedai");
        QTest::addColumn<int>("youth");
        QTest::addColumn<int>("points");
        // Only the highest of the three marks counts; the youth mark adds nothing to the 4 points.
        QTest::newRow("the best, not the sum") << 4 << 0 << 1 << 4;
        QTest::newRow("プラチナえるぼし") << 1 << 0 << 0 << 5;
        QTest::newRow("えるぼし第2段目") << 3 << 0 << 0 << 3;
        QTest::newRow("トライくるみん") << 0 << 3 << 0 << 3;
        QTest::newRow("プラチナくるみん") << 0 << 1 << 1 << 5;
        // Codes outside the known ones earn 0 in each of the three columns.
        QTest::newRow("unknown codes") << 9 << 9 << 2 << 0;
    }

    void workLifeBalance() {
        QFETCH(int, josei);
        QFETCH(int, jisedai);
        QFETCH(int, youth);
        QFETCH(int, points);
        QCOMPARE(engine::CalcWlbPoints(josei, jisedai, youth), points);
    }

    void workHistory() {
        QCOMPARE(engine::CalcCcusPoints(1), 15);
        QCOMPARE(engine::CalcCcusPoints(2), 10);
        QCOMPARE(engine::CalcCcusPoints(0), 0);
        // An unknown code earns nothing, just like 0.
        QCOMPARE(engine::CalcCcusPoints(3), 0);
    }

    void w10_data() {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("technicians");
        QTest::addColumn<int>("levelUp");
        QTest::addColumn<int>("skilled");
        QTest::addColumn<int>("deducted");
        QTest::addColumn<int>("cpdPoints");
        QTest::addColumn<int>("skillPoints");
        QTest::addColumn<int>("points");
        QTest::newRow("300 units, 10 technicians") << 300 << 10 << 0 << 0 << 0 << 10 << 0 << 10;
        // 45 units each instead of 30 still give 10, the cap of the CPD points.
        QTest::newRow("450 units, 10 technicians") << 450 << 10 << 0 << 0 << 0 << 10 << 0 << 10;
        // 200 / 10 = 20 units each give 6 points and 2 / 10 = 0.2 gives 10. Weighted by head count
        // this is 0.5 × 6 + 0.5 × 10 = 8.
        QTest::newRow("half and half") << 200 << 10 << 2 << 10 << 0 << 6 << 10 << 8;
        // 0.1 × 7 + 0.9 × 7 must stay 7.
        QTest::newRow("1 technician, 9 skilled") << 21 << 1 << 1 << 9 << 0 << 7 << 7 << 7;
        // All 5 skilled workers are deducted, so the base of the ratio is 0 and the two level-ups
        // must give 0 points instead of a division by zero.
        QTest::newRow("all skilled deducted") << 0 << 0 << 2 << 5 << 5 << 0 << 0 << 0;
        QTest::newRow("nobody") << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0;
    }

    void w10() {
        QFETCH(int, units);
        QFETCH(int, technicians);
        QFETCH(int, levelUp);
        QFETCH(int, skilled);
        QFETCH(int, deducted);
        QFETCH(int, cpdPoints);
        QFETCH(int, skillPoints);
        QFETCH(int, points);
        const engine::W10Result r =
            engine::CalcW10Score(units, technicians, levelUp, skilled, deducted);
        QCOMPARE(r.cpdPoints, cpdPoints);
        QCOMPARE(r.skillUpPoints, skillPoints);
        QCOMPARE(r.points, points);
    }

    void skillUpSteps_data() {
        QTest::addColumn<int>("levelUp");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("points");
        QTest::newRow("below 0.015") << 1 << 100 << 0;
        // One point per 0.015, with the bound included: 3 / 200 is exactly one step and 27 / 200 =
        // 0.135 is nine. Such ratios have no exact binary form, so a plain floating-point cut
        // could land one point low.
        QTest::newRow("0.015") << 3 << 200 << 1;
        QTest::newRow("0.135") << 27 << 200 << 9;
        QTest::newRow("0.15") << 3 << 20 << 10;
    }

    void skillUpSteps() {
        QFETCH(int, levelUp);
        QFETCH(int, base);
        QFETCH(int, points);
        // The outer arguments stay 0, leaving levelUp / base as the only thing that varies.
        QCOMPARE(engine::CalcSkillUpPoints(0, levelUp, base, 0), points);
    }

    void cpdSteps() {
        QCOMPARE(engine::CalcCpdPoints(29, 10, 0), 0);  // 2.9 units each
        QCOMPARE(engine::CalcCpdPoints(30, 10, 0), 1);
        // 29.9 units each are cut to nine full steps of 3, not rounded up to ten.
        QCOMPARE(engine::CalcCpdPoints(299, 10, 0), 9);
        // Without technicians there is no average, and the units alone earn nothing.
        QCOMPARE(engine::CalcCpdPoints(30, 0, 0), 0);
    }

    void total2008_data() {
        QTest::addColumn<int>("sum");
        QTest::addColumn<int>("w");
        // A negative item sum ends at 0 here, unlike the eight-item total further down.
        QTest::newRow("-3") << -3 << 0;
        QTest::newRow("40") << 40 << 400;
    }

    void total2008() {
        QFETCH(int, sum);
        QFETCH(int, w);
        // Five items are 1 and the first makes up the rest, so an item left out of the addition
        // would change itemSum: for 40 it is 35 + 5.
        const engine::WTotal2008 r = engine::CalcWScore2008({sum - 5, 1, 1, 1, 1, 1});
        QCOMPARE(r.itemSum, sum);
        QCOMPARE(r.w, w);
    }

    void periodEnd_data() {
        QTest::addColumn<int>("reiwa");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("factor");
        QTest::newRow("2023-08-13") << 5 << 8 << 13 << true << 190;
        // 2023-08-14 is the first day with 175; the day before still has 190. The factor is a
        // numerator over 200.
        QTest::newRow("2023-08-14") << 5 << 8 << 14 << true << 175;
        QTest::newRow("2024-03-31") << 6 << 3 << 31 << true << 175;
        // 2023 is no leap year. Impossible dates yield no value, and the factor then falls back to
        // 190.
        QTest::newRow("2023-02-29 is no date") << 5 << 2 << 29 << false << 190;
        QTest::newRow("month 13") << 5 << 13 << 1 << false << 190;
        QTest::newRow("day 0") << 6 << 3 << 0 << false << 190;
    }

    void periodEnd() {
        QFETCH(int, reiwa);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, valid);
        QFETCH(int, factor);
        const auto date = engine::periodEndFromCompanyRecord(reiwa, month, day);
        QCOMPARE(date.has_value(), valid);
        // Read only for valid rows, since an empty optional must not be dereferenced. Reiwa 5 is
        // 2018 + 5 = 2023.
        if (valid) QCOMPARE(int(date->year()), 2018 + reiwa);
        QCOMPARE(engine::wFactorNumerator(date), factor);
    }

    void emptyPeriodEndUsesTheEarlierFactor() {
        // Each of the three parts is left out once; one missing part is enough to have no date.
        QVERIFY(!engine::periodEndFromCompanyRecord(std::nullopt, 8, 14));
        QVERIFY(!engine::periodEndFromCompanyRecord(5, std::nullopt, 14));
        QVERIFY(!engine::periodEndFromCompanyRecord(5, 8, std::nullopt));
        QCOMPARE(engine::wFactorNumerator(std::nullopt), 190);
    }

    void total8Items_data() {
        QTest::addColumn<int>("sum");
        QTest::addColumn<bool>("afterChange");
        QTest::addColumn<int>("w");
        // 500 × 175 / 200 = 437.5, and the fraction is dropped rather than rounded.
        QTest::newRow("S 500, 175/200") << 50 << true << 437;
        QTest::newRow("S 500, 190/200") << 50 << false << 475;
        // Fix cuts toward zero, and there is no floor at 0.
        QTest::newRow("S -30, 175/200") << -3 << true << -26;
        // -30 × 190 / 200 = -28.5 becomes -28; rounding down would give -29.
        QTest::newRow("S -30, 190/200") << -3 << false << -28;
    }

    void total8Items() {
        QFETCH(int, sum);
        QFETCH(bool, afterChange);
        QFETCH(int, w);
        // The two neighbouring days around the change of factor, so the pair also pins the date on
        // which it switches.
        const year_month_day date = afterChange ? 2023y / August / 14d : 2023y / August / 13d;
        const engine::WTotal8Items r =
            engine::computeWScore8Items({sum - 7, 1, 1, 1, 1, 1, 1, 1}, date);
        QCOMPARE(r.s, 10 * sum);
        QCOMPARE(r.w, w);
    }

    void total8ItemsWithoutADate() {
        // Same sum of 50 as in the table; 475 shows that a missing date takes 190 / 200.
        QCOMPARE(engine::computeWScore8Items({50, 0, 0, 0, 0, 0, 0, 0}, std::nullopt).w, 475);
    }
};

QTEST_APPLESS_MAIN(TestEngineW)
#include "test_engine_w.moc"

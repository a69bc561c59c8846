// Averages of completed amounts, the X1, Z2 and Z1 point tables and Z.

#include <QtTest>

#include "engine/RuleVersion.h"
#include "engine/X1Z.h"

// Checks the engine's averages, its X1, Z2 and Z1 point lookups and the combined Z against fixed
// expected numbers. QtTest runs a test slot once for each row that the slot of the same name plus
// _data supplies. A row's values must follow the order and the types of the addColumn calls, and
// QFETCH finds them by column name. Many lookup rows stand in pairs on either side of a band edge,
// so an edge moved by one fails. The slots share no state and can run alone or in any order.
class TestEngineX1Z : public QObject {
    Q_OBJECT

  private slots:
    // With basis 2 the earlier part is p1 itself. With basis 3 it is the rounded mean of p2 and p1
    // and then counts twice: 1, 2, 4 gives 1.5, taken as 2, and (2 × 2 + 4) / 3 = 2.67 gives 3.
    void averages_data() {
        QTest::addColumn<int>("basis");
        QTest::addColumn<qint64>("p2");
        QTest::addColumn<qint64>("p1");
        QTest::addColumn<qint64>("p0");
        QTest::addColumn<qint64>("average");
        QTest::addColumn<qint64>("prevPart");

        // The mean is 100.5, so 101 shows that a half goes up.
        QTest::newRow("basis 2, 100 and 101") << 2 << 0LL << 100LL << 101LL << 101LL << 100LL;
        QTest::newRow("basis 2, 1 and 2") << 2 << 0LL << 1LL << 2LL << 2LL << 1LL;
        // The earlier periods are rounded first: the plain mean would give 2.
        QTest::newRow("basis 3, 1 2 4") << 3 << 1LL << 2LL << 4LL << 3LL << 2LL;
        // One third goes down to 0: the last step rounds to the nearest number and not simply
        // upward.
        QTest::newRow("basis 3, 0 0 1") << 3 << 0LL << 0LL << 1LL << 0LL << 0LL;
        QTest::newRow("basis 0 is three-year") << 0 << 1LL << 2LL << 4LL << 3LL << 2LL;
        // A work type of a billion thousand yen must not overflow the sums.
        QTest::newRow("basis 3, 1e9 each")
            << 3 << 1000000000LL << 1000000000LL << 1000000000LL << 1000000000LL << 1000000000LL;
        QTest::newRow("basis 2, 1e9 each")
            << 2 << 0LL << 1000000000LL << 1000000000LL << 1000000000LL << 1000000000LL;
    }

    void averages() {
        QFETCH(int, basis);
        QFETCH(qint64, p2);
        QFETCH(qint64, p1);
        QFETCH(qint64, p0);
        QFETCH(qint64, average);
        QFETCH(qint64, prevPart);
        // The casts give both sides of QCOMPARE the same type, whatever integer type the engine
        // returns.
        QCOMPARE(qint64(engine::CalcKandakaAverage(basis, p2, p1, p0)), average);
        QCOMPARE(qint64(engine::CalcKandakaPrevPart(basis, p2, p1, p0)), prevPart);
    }

    void x1_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<qint64>("average");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("band");

        // Band numbers fall as the average rises. This row and the next differ by 1 in the
        // average, which moves the band from 41 to 40 and the points from 518 to 519.
        QTest::newRow("rule 1, 9,999") << 1 << 9999LL << 518 << 41;
        QTest::newRow("rule 1, 10,000") << 1 << 10000LL << 519 << 40;
        QTest::newRow("rule 1, 99,999,999") << 1 << 99999999LL << 2267 << 1;
        QTest::newRow("rule 1, 100,000,000") << 1 << 100000000LL << 2268 << 0;
        // Ten times the average of the row above earns the same points: the score stays flat in
        // band 0.
        QTest::newRow("rule 1, 1,000,000,000") << 1 << 1000000000LL << 2268 << 0;
        // 86 × 50,000,000 is beyond 32 bits.
        QTest::newRow("rule 1, 50,000,000") << 1 << 50000000LL << 1971 << 3;
        QTest::newRow("rule 2, 0") << 2 << 0LL << 397 << 41;
        QTest::newRow("rule 4, 99,999,999") << 4 << 99999999LL << 2308 << 1;
        QTest::newRow("rule 3, 100,000,000") << 3 << 100000000LL << 2309 << 0;
        QTest::newRow("negative") << 1 << -1LL << 0 << -1;
    }

    void x1() {
        QFETCH(int, rule);
        QFETCH(qint64, average);
        QFETCH(int, points);
        QFETCH(int, band);
        // The rule number decides which table is read, and the rows tell the tables apart:
        // 99,999,999 scores 2,267 under rule 1 but 2,308 under rule 4.
        const engine::PointLookup r = engine::usesRules2011(rule)
                                          ? engine::CalcX1Score2011(average)
                                          : engine::CalcX1Score2008(average);
        QCOMPARE(r.points, points);
        QCOMPARE(r.band, band);
        // Band 0 is a real match, the top one; only a negative band means that no band was found.
        QCOMPARE(r.matched(), band >= 0);
    }

    void z2_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<qint64>("average");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("band");

        // An average of 0 still finds a band and earns points, unlike the negative average in the
        // last row.
        QTest::newRow("rule 1, 0") << 1 << 0LL << 210 << 41;
        QTest::newRow("rule 1, 99,999,999") << 1 << 99999999LL << 2490 << 1;
        QTest::newRow("rule 1, 100,000,000") << 1 << 100000000LL << 2491 << 0;
        QTest::newRow("rule 1, 300,000,000") << 1 << 300000000LL << 2491 << 0;
        QTest::newRow("rule 1, 30,000,000") << 1 << 30000000LL << 1986 << 5;
        QTest::newRow("rule 2, 0") << 2 << 0LL << 241 << 41;
        QTest::newRow("rule 4, 100,000,000") << 4 << 100000000LL << 2865 << 0;
        QTest::newRow("negative") << 2 << -5LL << 0 << -1;
    }

    void z2() {
        QFETCH(int, rule);
        QFETCH(qint64, average);
        QFETCH(int, points);
        QFETCH(int, band);
        const engine::PointLookup r = engine::usesRules2011(rule)
                                          ? engine::CalcZ2Score2011(average)
                                          : engine::CalcZ2Score2008(average);
        QCOMPARE(r.points, points);
        QCOMPARE(r.band, band);
    }

    void z1_data() {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<qint64>("staffValue");
        QTest::addColumn<int>("points");  // -1: only the band is known
        QTest::addColumn<int>("band");

        QTest::newRow("nobody") << QList<int>{0, 0, 0, 0, 0, 0} << 0LL << 510 << 29;
        QTest::newRow("one 監理技術者補佐 is 4")
            << QList<int>{0, 0, 0, 0, 0, 1} << 4LL << 559 << 29;
        QTest::newRow("one 1級技術者 is 5") << QList<int>{0, 1, 0, 0, 0, 0} << 5LL << 572 << 28;
        // The counts are weighted by position: 1,000 × 5 at index 1, 500 × 2 at index 3, 99 × 1 at
        // index 4 and 100 × 4 at index 5 make 6,499, and indices 0 and 2 add the other 9,000. One
        // more at index 4 reaches the top band.
        QTest::newRow("15,499") << QList<int>{1000, 1000, 1000, 500, 99, 100} << 15499LL << 2334
                                << 1;
        QTest::newRow("15,500") << QList<int>{1000, 1000, 1000, 500, 100, 100} << 15500LL << 2335
                                << 0;
        QTest::newRow("30 in band 24") << QList<int>{0, 0, 0, 0, 30, 0} << 30LL << -1 << 24;
        QTest::newRow("35 in band 24") << QList<int>{0, 0, 0, 0, 35, 0} << 35LL << -1 << 24;
        QTest::newRow("39 in band 24") << QList<int>{0, 0, 0, 0, 39, 0} << 39LL << -1 << 24;
        // 20 people at weight 2 make 40, so the band follows the weighted value and not the head
        // count.
        QTest::newRow("40 in band 23") << QList<int>{0, 0, 0, 20, 0, 0} << 40LL << -1 << 23;
        QTest::newRow("49 in band 23") << QList<int>{0, 0, 0, 0, 49, 0} << 49LL << -1 << 23;
    }

    void z1() {
        QFETCH(QList<int>, counts);
        QFETCH(qint64, staffValue);
        QFETCH(int, points);
        QFETCH(int, band);
        engine::StaffCounts c{};
        // A row must list at least as many counts as StaffCounts has slots, or this index runs
        // past the end of the list.
        for (std::size_t i = 0; i < c.size(); ++i) c[i] = counts[qsizetype(i)];
        const engine::Z1Result r = engine::CalcZ1Score(c);
        QCOMPARE(qint64(r.staffValue), staffValue);
        if (points >= 0) QCOMPARE(r.z1.points, points);
        QCOMPARE(r.z1.band, band);
    }

    void z_data() {
        QTest::addColumn<int>("z1");
        QTest::addColumn<int>("z2");
        QTest::addColumn<int>("z");
        // 510 and 210 are the scores that the rows above expect for no staff and for a rule 1
        // average of 0, so this is Z for a company with neither.
        QTest::newRow("floor 450") << 510 << 210 << 450;
        QTest::newRow("above the floor") << 510 << 241 << 456;
    }

    void z() {
        QFETCH(int, z1);
        QFETCH(int, z2);
        QFETCH(int, z);
        QCOMPARE(engine::CalcZScore(z1, z2).z, z);
    }
};

// The calculations need no event loop or window, so the main function creates no application
// object.
QTEST_APPLESS_MAIN(TestEngineX1Z)
#include "test_engine_x1z.moc"

// The work-type model over the working improvement case: the case's own
// columns and W items, Y and X2 of the improved statements, the before
// blocks as stored, and the three save kinds of the improvement views.

#include <QtTest>
#include <optional>

#include "CompanyFixture.h"
#include "analysis/KankoModel.h"
#include "analysis/WItemModel.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "simulation/CaseSeeding.h"
#include "state/GlobalState.h"

using analysis::KankoModel;
using Amount = engine::Amount;
using Half = KankoModel::Half;

namespace {

constexpr int kWorking = 2;

// Periods 1 and 2, period 2 current, rule version 4, the working case
// seeded from a current state that holds `sql`'s rows.
void makeCompany(TestAppFolder& app, const QString& sql = QString()) {
    fixture::buildPeriods(app, 1, 2);
    GLB.GLB_KiSelect = 1;
    GLB.GLB_GenjoKaizen = 2;
    db::Connection c = db::OpenMainDatabase();
    if (!sql.isEmpty()) c.exec(sql);
    simulation::SeedWorkingCaseIfEmpty(c, 2);
}

db::Value stored(int position, const char* column) {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT %1 FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=?;")
                        .arg(QString::fromUtf8(column)),
                    {position});
}

db::Value element(int code, const char* column = "改善後0") {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT %1 FROM W_Yoso WHERE 決算期=2 AND 要素CD=?;")
                        .arg(QString::fromUtf8(column)),
                    {code});
}

QString query(const QString& sql) {
    db::Connection c = db::OpenMainDatabase();
    db::Statement s = c.prepare(sql);
    return fixture::rowTexts(s).join(QLatin1Char('\n'));
}

QString workingP() {
    return query(QStringLiteral(
        "SELECT 工種CD, 改0総合評点P FROM Kandaka_Gj WHERE 決算期=2 ORDER BY 工種CD;"));
}

// Everything of the period that is not the working case.
QString outsideTheWorkingCase() {
    return query(QStringLiteral(
               "SELECT 工種CD, 工種略, 完工高前々期, 完工高前期, 完工高前平均, 完工高基準, "
               "完工高平均, 評点X1, 技術者1, 技術者2, 技術者3, 技術者4, 技術者5, 技術者6, "
               "評点Z1, 元請完工高前々期, 元請完工高前期, 元請完工高前平均, 元請完工高基準, "
               "元請完工高平均, 評点Z2, 評点Z, 総合評点P, 改1総合評点P FROM Kandaka_Gj "
               "ORDER BY 決算期, 工種CD;")) +
           query(QStringLiteral(
               "SELECT 決算期, 要素CD, 現状, 改善後1 FROM W_Yoso ORDER BY 決算期, 要素CD;"));
}

KankoModel plainModel(int basis, const scores::WorkTypeRowInputs& rows,
                      const scores::WItemInputs& w = {}) {
    analysis::KankoSettings s;
    s.caseCode = kWorking;
    s.ruleVersion = 4;
    s.storedBasis = basis;
    s.w = w;
    return KankoModel(2, rows, s);
}

}  // namespace

class TestKankoCase : public QObject {
    Q_OBJECT

  private slots:
    void averages_data() {
        QTest::addColumn<int>("basis");
        QTest::addColumn<int>("zenzenki");  // −1 blank
        QTest::addColumn<int>("zenki");
        QTest::addColumn<int>("kijun");
        QTest::addColumn<qint64>("part");
        QTest::addColumn<qint64>("average");
        QTest::newRow("2 years") << 2 << -1 << 101 << 102 << 101LL << 102LL;
        QTest::newRow("3 years") << 3 << 100 << 101 << 102 << 101LL << 101LL;
        QTest::newRow("3 years from the whole part") << 3 << 0 << 1 << 0 << 1LL << 1LL;
        QTest::newRow("base period alone") << 2 << -1 << -1 << 100 << 0LL << 50LL;
    }

    void averages() {
        QFETCH(int, basis);
        QFETCH(int, zenzenki);
        QFETCH(int, zenki);
        QFETCH(int, kijun);
        QFETCH(qint64, part);
        QFETCH(qint64, average);
        const auto amount = [](int v) { return v < 0 ? std::nullopt : std::optional<Amount>(v); };
        scores::WorkTypeRowInputs rows;
        rows[4].completed = {amount(zenzenki), amount(zenki), amount(kijun)};
        rows[4].prime = rows[4].completed;
        const KankoModel m = plainModel(basis, rows);
        for (const engine::KandakaAverage& a :
             {m.line(4).completedAverage, m.line(4).primeAverage}) {
            QCOMPARE(a.prevPart, part);
            QCOMPARE(a.average, average);
        }
    }

    // One accountant: 10 W5 points below a total of 100,000, 8 from it.
    // W = Fix(10 × W5 × 190 / 200): 95, then 76; an untouched line (Z 456:
    // Z1 510 of no staff, Z2 241 of no prime amount) has P
    // Int(0.25 × 456 + 0.15 × W + 0.501): 128, then 125.
    void oneAmountAcrossAW5BandMovesEveryP() {
        scores::WorkTypeRowInputs rows;
        rows[0].completed = {std::nullopt, Amount(99999), Amount(99999)};
        scores::WItemInputs w;
        w.count142 = 1;
        KankoModel m = plainModel(2, rows, w);
        QCOMPARE(m.w5(), 10);
        QCOMPARE(m.line(3).p, 128);
        m.setCompleted(0, analysis::kKijun, 100001);
        m.recompute();
        QCOMPARE(m.w5(), 8);
        QCOMPARE(m.w(), 76);
        QCOMPARE(m.line(3).p, 125);
    }

    // Row 0 completed only, row 2 staff only, row 5 管理補佐 3 only, row 7 a
    // lone prime 前々期 on the two-year basis: each view saved in turn keeps
    // every input, and every view and the stored P agree.
    void theThreeViewsKeepEachOthersInputs() {
        TestAppFolder app;
        makeCompany(app);
        {
            KankoModel m = KankoModel::load(kWorking);
            m.setCompleted(0, analysis::kZenki, 201);
            m.setCompleted(0, analysis::kKijun, 300);
            m.setStaff(2, 0, 2);
            m.setStaff(5, 5, 3);
            m.setPrime(7, analysis::kZenzenki, 50);
            m.recompute();
            m.save(Half::Completed);
        }
        const KankoModel first = KankoModel::load(kWorking);
        KankoModel::load(kWorking).save(Half::Staff);
        KankoModel::load(kWorking).save(Half::Prime);
        KankoModel::load(kWorking).save(Half::Completed);

        QCOMPARE(stored(0, "改0完工高基準").toLongLong(), 300LL);
        QCOMPARE(stored(0, "改0完工高平均").toLongLong(), 251LL);  // Int(501 / 2 + 0.5)
        QCOMPARE(stored(2, "改0技術者1").toInt(), 2);
        QCOMPARE(stored(5, "改0技術者6").toInt(), 3);
        QCOMPARE(stored(7, "改0元請完工高前々期").toLongLong(), 50LL);
        QCOMPARE(stored(7, "改0元請完工高平均").toLongLong(), 0LL);
        QVERIFY(stored(0, "改0技術者1").isNull());
        QVERIFY(stored(2, "改0完工高基準").isNull());
        // The current state is untouched: it had nothing.
        QVERIFY(stored(0, "完工高基準").isNull());

        const KankoModel last = KankoModel::load(kWorking);
        for (int line : {0, 2, 5, 7}) {
            QCOMPARE(last.line(line).p, first.line(line).p);
            QCOMPARE(last.line(line).z, first.line(line).z);
            QCOMPARE(stored(line, "改0総合評点P").toInt(), last.line(line).p);
            QCOMPARE(stored(line, "改0評点Z").toInt(), last.line(line).z);
        }
        // Z1 of 管理補佐 3: staff value 12 scores above no staff at all.
        QVERIFY(last.line(5).z1.z1.points != last.line(3).z1.z1.points);

        const QString before = workingP();
        {
            db::Connection c = db::OpenMainDatabase();
            RecalcPAllKoshu(c, kWorking);
        }
        QCOMPARE(workingP(), before);
    }

    // The order a user takes: the current X2/W, the W improvement (it seeds
    // an empty working case: the work-type rows have no P yet), the current
    // completed amounts on the three-year basis, then the completed-amount
    // improvement. Its opening seeds the work-type rows, which still have no
    // P, with the basis and totals they were saved with, and leaves the W
    // items edited before as they are.
    void theNaturalOrderReachesTheWorkingCase() {
        TestAppFolder app;
        fixture::buildPeriods(app, 1, 2);
        GLB.GLB_KiSelect = 1;
        db::Connection c = db::OpenMainDatabase();
        const std::array<int, 3> owned{codes::kW2Score, codes::kYearsInBusiness, codes::kWTotal};

        GLB.GLB_GenjoKaizen = 1;
        analysis::WItemModel current = analysis::WItemModel::load(c);
        current.setValue(codes::kYearsInBusiness, 20);
        current.recompute(c);
        current.save(c, owned);

        GLB.GLB_GenjoKaizen = 2;
        QVERIFY(simulation::SeedWorkingCaseIfEmpty(c, 2));
        analysis::WItemModel improved =
            analysis::WItemModel::load(c, analysis::WItemSide{2, kWorking, true}, std::nullopt);
        QCOMPARE(improved.storedItem(codes::kYearsInBusiness, analysis::WItemWidth::Int16, false),
                 std::int64_t{20});
        improved.setValue(codes::kYearsInBusiness, 30);
        improved.recompute(c);
        improved.save(c, owned);

        GLB.GLB_GenjoKaizen = 1;
        KankoModel civil = KankoModel::load(c, 1);
        civil.setBasis(3);
        civil.setCompleted(0, analysis::kZenzenki, 300000);
        civil.setCompleted(0, analysis::kZenki, 400000);
        civil.setCompleted(0, analysis::kKijun, 500000);
        civil.recompute();
        civil.save(c, Half::Completed);
        QVERIFY(!stored(0, "総合評点P").isNull());
        QCOMPARE(stored(0, "完工高平均").toLongLong(), 400000LL);
        QCOMPARE(stored(0, "評点X1").toInt(), 884);

        GLB.GLB_GenjoKaizen = 2;
        QVERIFY(simulation::SeedWorkingCaseIfEmpty(c, 2));
        KankoModel after = KankoModel::load(c, kWorking);
        QCOMPARE(after.line(0).completed[analysis::kKijun].value_or(0), Amount(500000));
        // The same amounts on the same basis: the before side's average and
        // X1, not the two-year 450,000 and 901.
        QCOMPARE(after.basis(), 3);
        QCOMPARE(after.line(0).completedAverage.average, Amount(400000));
        QCOMPARE(after.line(0).x1, 884);
        QCOMPARE(after.wItems().years, 30);
        QVERIFY(after.line(0).p > 0);
        after.save(c, Half::Completed);
        QCOMPARE(stored(0, "改0総合評点P").toInt(), after.line(0).p);
        QCOMPARE(element(codes::kYearsInBusiness).toInt(), 30);
        QCOMPARE(element(codes::kYearsInBusiness, "現状").toInt(), 20);
        // W follows the completed amount (W5) from the edited years, not
        // from the current state's.
        QCOMPARE(element(codes::kWTotal).toInt(), after.w());
        // Reopening seeds nothing again.
        QVERIFY(!simulation::SeedWorkingCaseIfEmpty(c, 2));
    }

    // A financial improvement: the views score the working case with Y and X2
    // of the improved statements, the same as the stored P's recompute.
    void theWorkingCaseTakesTheImprovedStatements() {
        TestAppFolder app;
        makeCompany(
            app,
            QStringLiteral("INSERT OR IGNORE INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (2, 402), "
                           "(2, 489), (2, 319), (2, 399);"
                           "UPDATE Ks_Zaihyo SET 改善後残高=500000000 WHERE 決算期=2 AND "
                           "建設科目CD IN (402, 319, 399);"
                           "UPDATE Ks_Zaihyo SET 改善後残高=60000000 WHERE 決算期=2 AND "
                           "建設科目CD=489;"));
        const KankoModel current = KankoModel::load(1);
        KankoModel m = KankoModel::load(kWorking);
        QVERIFY(m.y() != current.y());
        QVERIFY(m.x2() != current.x2());
        m.setCompleted(4, analysis::kKijun, 5000);
        m.recompute();
        m.save(Half::Completed);
        KankoModel::load(kWorking).save(Half::Staff);
        QCOMPARE(stored(4, "改0総合評点P").toInt(), m.line(4).p);
    }

    // Under any analysis mode the model of the working case writes the 改0
    // columns and 改善後0, nothing of the current state.
    void theWorkingCaseWritesOnlyItsOwnColumns() {
        TestAppFolder app;
        makeCompany(app, QStringLiteral("UPDATE Kandaka_Gj SET 完工高基準=700, 総合評点P=600 "
                                        "WHERE 決算期=2 AND 工種CD=3;"
                                        "UPDATE W_Yoso SET 現状=7 WHERE 決算期=2;"));
        GLB.GLB_GenjoKaizen = 1;
        const QString before = outsideTheWorkingCase();
        KankoModel m = KankoModel::load(kWorking);
        m.setCompleted(3, analysis::kKijun, 900);
        m.setStaff(3, 1, 4);
        m.setBasis(3);
        m.recompute();
        m.save(Half::Completed);
        m.save(Half::Staff);
        m.save(Half::Prime);
        QCOMPARE(outsideTheWorkingCase(), before);
        QCOMPARE(stored(3, "改0完工高基準").toLongLong(), 900LL);
        QCOMPARE(element(201).toInt(), 3);
    }

    // "3": 201 := 3 and both totals of the averages, in 改善後0.
    void threeYearBasisIsSavedWithBothTotals() {
        TestAppFolder app;
        makeCompany(app);
        KankoModel m = KankoModel::load(kWorking);
        m.setCompleted(0, analysis::kZenzenki, 100);
        m.setCompleted(0, analysis::kZenki, 101);
        m.setCompleted(0, analysis::kKijun, 102);
        m.setPrime(0, analysis::kZenzenki, 100);
        m.setPrime(0, analysis::kZenki, 101);
        m.setPrime(0, analysis::kKijun, 102);
        m.setBasis(3);
        m.recompute();
        QCOMPARE(m.completedTotals().heikin, Amount(101));
        QCOMPARE(m.primeTotalsWithOther().heikin, Amount(101));
        m.save(Half::Completed);
        QCOMPARE(element(201).toInt(), 3);
        QCOMPARE(element(202).toLongLong(), 102LL);  // Int(203 / 2 + 0.5)
        QCOMPARE(element(203).toLongLong(), 101LL);
        QCOMPARE(stored(0, "改0元請完工高平均").toLongLong(), 101LL);
        QVERIFY(element(201, "現状").isNull());
    }

    // Position 33 counts in the completed totals, 202 and the prime totals
    // of the prime view; its row is never written.
    void positionThirtyThreeCountsAndStaysUnwritten() {
        TestAppFolder app;
        makeCompany(app, QStringLiteral("UPDATE Kandaka_Gj SET 完工高基準=1000, "
                                        "元請完工高基準=1000 WHERE 決算期=2 AND 工種CD=33;"));
        const QString row33 =
            query(QStringLiteral("SELECT * FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=33;"));
        KankoModel m = KankoModel::load(kWorking);
        QCOMPARE(m.completedTotals().kijun, Amount(1000));
        QCOMPARE(m.twoYearTotal(), Amount(500));
        QCOMPARE(m.primeTotalsWithOther().kijun, Amount(1000));
        QCOMPARE(m.primeTotalsWithOther().heikin, Amount(500));
        QCOMPARE(m.primeTotals().kijun, Amount(0));
        m.save(Half::Completed);
        m.save(Half::Staff);
        m.save(Half::Prime);
        QCOMPARE(query(QStringLiteral("SELECT * FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=33;")),
                 row33);
        QCOMPARE(element(202).toLongLong(), 500LL);
    }

    // A blank beside an entry is saved as 0 and reads back as an entry.
    void blanksBesideAnEntryComeBackAsZero() {
        TestAppFolder app;
        makeCompany(app);
        KankoModel m = KankoModel::load(kWorking);
        m.setCompleted(6, analysis::kKijun, 100);
        m.recompute();
        QCOMPARE(m.line(6).completedAverage.prevPart, Amount(0));
        QCOMPARE(m.line(6).completedAverage.average, Amount(50));
        m.save(Half::Completed);
        const KankoModel again = KankoModel::load(kWorking);
        QCOMPARE(again.line(6).completed[analysis::kZenzenki], std::optional<Amount>(0));
        QCOMPARE(again.line(6).completed[analysis::kZenki], std::optional<Amount>(0));
    }

    // The before blocks: the current state's stored figures as they stand,
    // totals without the sub-types but with position 33; the basis in use.
    void theBeforeBlocksShowTheStoredCurrentState() {
        TestAppFolder app;
        makeCompany(app, QStringLiteral(
                             "UPDATE Kandaka_Gj SET 総合評点P=612, 評点Z=700, 評点X1=800, "
                             "完工高前平均=200, 完工高平均=250, 元請完工高平均=40 "
                             "WHERE 決算期=2 AND 工種CD=0;"
                             "UPDATE Kandaka_Gj SET 完工高平均=7 WHERE 決算期=2 AND 工種CD=1;"
                             "UPDATE Kandaka_Gj SET 完工高平均=30, 元請完工高平均=5 "
                             "WHERE 決算期=2 AND 工種CD=33;"
                             "UPDATE Kandaka_Gj SET 改0総合評点P=1 WHERE 決算期=2 AND 工種CD=0;"));
        const KankoModel m = KankoModel::load(kWorking);
        QCOMPARE(m.before(0).shownP, std::optional<int>(612));
        QCOMPARE(m.before(0).shownZ, std::optional<int>(700));
        QCOMPARE(m.before(0).shownX1, std::optional<int>(800));
        QCOMPARE(m.before(3).shownP, std::nullopt);
        QCOMPARE(m.beforeCompletedTotals().maeHeikin, Amount(200));
        QCOMPARE(m.beforeCompletedTotals().heikin, Amount(280));
        QCOMPARE(m.beforePrimeTotals().heikin, Amount(45));
        QCOMPARE(m.currentBasis(), 2);  // 201 empty
    }

    void aFailedSaveLeavesTheFileUnchanged() {
        TestAppFolder app;
        makeCompany(app);
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(
                QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON W_Yoso "
                               "WHEN NEW.要素CD=200 BEGIN SELECT RAISE(ABORT, 'x'); END;"));
        }
        const QString before = fixture::dumpMain();
        KankoModel m = KankoModel::load(kWorking);
        m.setCompleted(0, analysis::kKijun, 900);
        m.recompute();
        QVERIFY_THROWS_EXCEPTION(db::Error, m.save(Half::Completed));
        QCOMPARE(fixture::dumpMain(), before);
    }
};

QTEST_GUILESS_MAIN(TestKankoCase)
#include "test_kanko_case.moc"

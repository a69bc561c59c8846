// Per-work-type check data of the X1, Z and P windows: averages, sums, bands
// and display texts from plain inputs, and the reader over a company file.

#include <QtTest>
#include <optional>

#include "CompanyFixture.h"
#include "checks/XzpCheckData.h"
#include "database/Openers.h"
#include "state/GlobalState.h"

using checks::XzpInputs;
using checks::XzpPath;
using Amounts = std::array<std::optional<qint64>, 3>;

Q_DECLARE_METATYPE(std::optional<int>)

namespace {

XzpInputs inputs(XzpPath path, int ruleVersion = 4, std::optional<int> basis = 2) {
    XzpInputs in;
    in.path = path;
    in.ruleVersion = ruleVersion;
    in.storedBasis = basis;
    return in;
}

void setCompleted(XzpInputs& in, int r, std::optional<qint64> p2, std::optional<qint64> p1,
                  std::optional<qint64> p0) {
    in.rows[static_cast<std::size_t>(r)].completed = {p2, p1, p0};
}

void setPrime(XzpInputs& in, int r, std::optional<qint64> p2, std::optional<qint64> p1,
              std::optional<qint64> p0) {
    in.rows[static_cast<std::size_t>(r)].prime = {p2, p1, p0};
}

const checks::XzpRowTexts& texts(const checks::XzpCheckData& d, int r) { return d.row(r).texts; }

}  // namespace

class TestXzpCheckData : public QObject {
    Q_OBJECT

  private slots:
    void init() { app::resetState(); }

    // The adopted average and its 前平均, in both paths (completed amounts on
    // the X/P path, prime-contract amounts on the Z path).
    void averages_data() {
        QTest::addColumn<std::optional<int>>("basis");
        QTest::addColumn<Amounts>("amounts");
        QTest::addColumn<int>("adopted");
        QTest::addColumn<QString>("heikin");
        QTest::addColumn<QString>("maeHeikin");

        const std::optional<qint64> none;
        QTest::newRow("basis 2") << std::optional<int>(2) << Amounts{none, 1, 2} << 2 << "2"
                                 << "1";
        QTest::newRow("basis 3") << std::optional<int>(3) << Amounts{1, 2, 4} << 3 << "3"
                                 << "2";
        QTest::newRow("basis Null") << std::optional<int>() << Amounts{none, 1, 2} << 2 << "2"
                                    << "1";
        QTest::newRow("basis 0") << std::optional<int>(0) << Amounts{none, 1, 2} << 2 << "2"
                                 << "1";
        QTest::newRow("separators")
            << std::optional<int>(2) << Amounts{none, 1234566, 1234568} << 2 << "1,234,567"
            << "1,234,566";
    }

    void averages() {
        QFETCH(std::optional<int>, basis);
        QFETCH(Amounts, amounts);
        QFETCH(int, adopted);
        QFETCH(QString, heikin);
        QFETCH(QString, maeHeikin);

        XzpInputs xp = inputs(XzpPath::XP, 4, basis);
        setCompleted(xp, 7, amounts[0], amounts[1], amounts[2]);
        const checks::XzpCheckData d = checks::BuildXzpCheckData(xp);
        QCOMPARE(d.avgBasis, adopted);
        QCOMPARE(texts(d, 7).heikin, heikin);
        QCOMPARE(texts(d, 7).maeHeikin, maeHeikin);

        XzpInputs z = inputs(XzpPath::Z, 4, basis);
        setPrime(z, 7, amounts[0], amounts[1], amounts[2]);
        const checks::XzpCheckData dz = checks::BuildXzpCheckData(z);
        QCOMPARE(texts(dz, 7).heikin, heikin);
        QCOMPARE(texts(dz, 7).maeHeikin, maeHeikin);
    }

    // The W5 accountant points go by the total average completed amount: the
    // sub-type rows 1, 6 and 13 stay out of it, rows 32 and 33 count. One
    // accountant scores 10 below a total of 100,000 and 8 from there on.
    void w5Sum_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("kaikeiPoints");

        QTest::newRow("sub-types") << QList<int>{1, 6, 13} << 0LL << 10;
        QTest::newRow("row 32") << QList<int>{32} << 100000LL << 8;
        QTest::newRow("row 33") << QList<int>{33} << 100000LL << 8;
        QTest::newRow("row 0") << QList<int>{0} << 100000LL << 8;
    }

    void w5Sum() {
        QFETCH(QList<int>, rows);
        QFETCH(qint64, total);
        QFETCH(int, kaikeiPoints);

        XzpInputs in = inputs(XzpPath::XP);
        in.w.count142 = 1;
        for (int r : rows) setCompleted(in, r, std::nullopt, 100000, 100000);
        const checks::XzpCheckData d = checks::BuildXzpCheckData(in);
        QCOMPARE(qint64(d.heikin2Total), total);
        QCOMPARE(d.w5.kaikeiPoints, kaikeiPoints);
        // A sub-type row still gets its own X1 and texts: 19 × 100,000 ÷
        // 20,000 + 616.
        QCOMPARE(texts(d, rows.first()).x1, QStringLiteral("711"));
    }

    // The W total and P under the 2008 rules (W2 as stored) and the later
    // rules (W2 from the years; eight items).
    void wAndP_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("w");
        QTest::addColumn<QString>("p");

        // X1 of 0: 390; Z2 of 0: 210; Z from the stored Z1 700:
        // Int((2800 + 210) / 5) = 602. Items 10 + 20 (W2 as stored) = 30,
        // W = 300. P = 97.5 + 120 + 140 + 150.5 + 45 = 553.
        QTest::newRow("rule 1") << 1 << 300 << "553";
        // X1 397, Z2 241, Z Int(3041 / 5) = 608. W2 = 2 × (10 − 5) = 10;
        // S = 10 × (10 + 10 + 5 + 5) = 300; the period end 2022-03-31 takes
        // 190 / 200: 285. P = 99.25 + 120 + 140 + 152 + 42.75 = 554.
        QTest::newRow("rule 4") << 4 << 285 << "554";
    }

    void wAndP() {
        QFETCH(int, rule);
        QFETCH(int, w);
        QFETCH(QString, p);

        XzpInputs in = inputs(XzpPath::XP, rule);
        in.w.w1 = 10;
        in.w.w2 = 20;
        in.w.years = 10;
        in.w.w7 = 5;
        in.w.w8 = 5;
        in.checkY = 700;
        in.checkX2 = 800;
        in.periodEnd = std::chrono::year_month_day{std::chrono::year{2022}, std::chrono::month{3},
                                                   std::chrono::day{31}};
        in.rows[0].storedZ1 = 700;
        setCompleted(in, 0, 0, 0, 0);
        const checks::XzpCheckData d = checks::BuildXzpCheckData(in);
        QCOMPARE(d.wTotal, w);
        QCOMPARE(texts(d, 0).p, p);
    }

    // Every band global ends at the lookup of the row pressed, not at row 33.
    void bandsOfPressedRow() {
        XzpInputs xp = inputs(XzpPath::XP, 1);
        xp.koshuIndex = 5;
        setCompleted(xp, 5, std::nullopt, 10000, 10000);  // X1 band 40
        setPrime(xp, 5, std::nullopt, 10000, 10000);      // Z2 band 40
        setCompleted(xp, 33, std::nullopt, 9999, 9999);   // band 41
        setPrime(xp, 33, std::nullopt, 9999, 9999);
        checks::StoreXzpCheckData(checks::BuildXzpCheckData(xp));
        QCOMPARE(GLB.GLB_X1Band, int16_t(40));
        QCOMPARE(GLB.GLB_Z2Band, int16_t(40));

        XzpInputs z = inputs(XzpPath::Z, 1);
        z.koshuIndex = 2;
        z.rows[2].staff = {std::nullopt, 3, std::nullopt, std::nullopt, std::nullopt, 2};  // 23
        setPrime(z, 2, std::nullopt, 100000, 100000);  // Z2 band 30
        checks::StoreXzpCheckData(checks::BuildXzpCheckData(z));
        QCOMPARE(GLB.GLB_Z1Band, int16_t(25));
        QCOMPARE(GLB.GLB_Z2Band, int16_t(30));
        QCOMPARE(GLB.GLB_X1Band, int16_t(40));  // the Z path looks up no X1
    }

    // Staff texts: each count has its own text, Z1 shows as soon as one of
    // them is stored.
    void staffTexts() {
        XzpInputs in = inputs(XzpPath::Z);
        in.rows[3].staff = {std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, 1};  // 監理技術者補佐 only
        in.rows[4].staff = {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3,
                            std::nullopt};
        const checks::XzpCheckData d = checks::BuildXzpCheckData(in);
        QCOMPARE(texts(d, 3).staff[5], QStringLiteral("1"));
        QCOMPARE(texts(d, 3).z1, QStringLiteral("559"));  // staff value 4
        QCOMPARE(texts(d, 4).staff[4], QStringLiteral("3"));
        QCOMPARE(texts(d, 4).staff[5], QString());
    }

    // Without staff and prime-contract amounts the Z path shows nothing,
    // unless the row holds a stored X1: then Z as computed.
    void emptyZRow_data() {
        QTest::addColumn<int>("storedX1");
        QTest::addColumn<QString>("z");

        QTest::newRow("stored X1 0") << 0 << "";
        // Z1 510 and Z2 241 give Int(2281 / 5) = 456.
        QTest::newRow("stored X1 above 0") << 650 << "456";
    }

    void emptyZRow() {
        QFETCH(int, storedX1);
        QFETCH(QString, z);
        XzpInputs in = inputs(XzpPath::Z);
        in.rows[9].storedX1 = storedX1;
        const checks::XzpCheckData d = checks::BuildXzpCheckData(in);
        QCOMPARE(texts(d, 9).z1, QString());
        QCOMPARE(texts(d, 9).z2, QString());
        QCOMPARE(texts(d, 9).z, z);
    }

    // A row without completed amounts shows empty texts, although its
    // scores are computed from zeros.
    void rowWithoutAmounts() {
        const checks::XzpCheckData d = checks::BuildXzpCheckData(inputs(XzpPath::XP));
        QCOMPARE(d.rows[12].x1, 397);
        QVERIFY(d.rows[12].p.p > 0);
        const checks::XzpRowTexts& t = texts(d, 12);
        for (const QString& s :
             {t.zenzenki, t.zenki, t.kijun, t.maeHeikin, t.heikin, t.x1, t.z, t.p}) {
            QCOMPARE(s, QString());
        }
    }

    void names() {
        checks::BuildKoshuNames();
        QCOMPARE(GLB.GLB_KoshuName[1], QStringLiteral("ﾌﾟﾚｽﾄﾚｽﾄｺﾝｸﾘｰﾄ"));
        QCOMPARE(GLB.GLB_KoshuName[32], QStringLiteral("とび･土工･ｺﾝｸﾘ･解体"));
        QCOMPARE(GLB.GLB_KoshuName[33], QStringLiteral("その他"));
    }

    // The reader places rows by 工種CD: a period that lacks one row shows that
    // row empty and every later row under its own name.
    void readerPlacesRowsByCode() {
        TestAppFolder app;
        fixture::buildPeriods(app, 1, 2);
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("DELETE FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=3;"));
            c.run(
                QStringLiteral("UPDATE Kandaka_Gj SET 完工高前期=10, 完工高基準=20, 評点z1=700, "
                               "技術者2=4 WHERE 決算期=2 AND 工種CD=4;"));
        }
        GLB.GLB_GenjoKaizen = 1;
        GLB.GLB_YosoColumn = QStringLiteral("現状");
        GLB.GLB_KoshuIndex = 4;
        const checks::XzpCheckData xp = checks::RunXzpCheckData(XzpPath::XP);
        QCOMPARE(texts(xp, 3).kijun, QString());
        QCOMPARE(texts(xp, 4).kijun, QStringLiteral("20"));
        QCOMPARE(GLB.GLB_KijunText[4], QStringLiteral("20"));
        QCOMPARE(GLB.GLB_Z1ByKoshu[4], int16_t(700));

        const checks::XzpCheckData z = checks::RunXzpCheckData(XzpPath::Z);
        QCOMPARE(texts(z, 4).staff[1], QStringLiteral("4"));
        QCOMPARE(GLB.GLB_GijutsushaText[1][4], QStringLiteral("4"));
    }

    // Outside the current-state mode the X/P path reads Kandaka_Kz and
    // 改善後0; the Z path reads the basis from 改善後, which the file does not
    // have: empty, so 2, and no error.
    void readerModes() {
        TestAppFolder app;
        fixture::buildPeriods(app, 1, 2);
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(
                QStringLiteral("INSERT INTO Kandaka_Kz (決算期, 工種CD, 完工高基準) "
                               "VALUES (2, 0, 40);"));
            c.run(QStringLiteral("UPDATE Kandaka_Gj SET 完工高基準=90 WHERE 決算期=2;"));
            c.run(
                QStringLiteral("UPDATE W_Yoso SET 現状=3, 改善後0=4 WHERE 決算期=2 AND "
                               "要素CD=201;"));
        }
        const QString before = fixture::dumpMain();
        GLB.GLB_GenjoKaizen = 2;
        GLB.GLB_YosoColumn = QStringLiteral("改善後0");
        const checks::XzpCheckData xp = checks::RunXzpCheckData(XzpPath::XP);
        QCOMPARE(texts(xp, 0).kijun, QStringLiteral("40"));
        QCOMPARE(texts(xp, 1).kijun, QString());
        QCOMPARE(xp.avgBasis, 4);

        const checks::XzpCheckData z = checks::RunXzpCheckData(XzpPath::Z);
        QCOMPARE(z.avgBasis, 2);
        GLB.GLB_GenjoKaizen = 1;
        QCOMPARE(checks::RunXzpCheckData(XzpPath::Z).avgBasis, 3);
        QCOMPARE(fixture::dumpMain(), before);
    }
};

QTEST_GUILESS_MAIN(TestXzpCheckData)
#include "test_xzp_check_data.moc"

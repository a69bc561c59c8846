// The data side of the X2/W screens on a company file: the equity basis as
// the X2 run reads it, the average completed amount for W5, and the save by
// 要素CD in one transaction that ends with P rewritten.

#include <QtTest>

#include "WItemTestSupport.h"
#include "analysis/WItemModel.h"
#include "database/CodeLists.h"
#include "database/ScoreReaders.h"

using analysis::WItemModel;
using witemtest::element;
using witemtest::elementName;

namespace {

// Equity 100,000 this period and none before: the two bases give two X21.
const QString kEquity = QStringLiteral(
    "INSERT OR IGNORE INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (2, 319);"
    "UPDATE Ks_Zaihyo SET 金額=100000000 WHERE 決算期=2 AND 建設科目CD=319;");

WItemModel loaded() {
    db::Connection c = db::OpenMainDatabase();
    return WItemModel::load(c);
}

std::vector<int> owned(const analysis::WItemLayout& l) {
    return analysis::ownedCodes(l, GLB.GLB_RuleVersion);
}

}  // namespace

class TestWItemModel : public QObject {
    Q_OBJECT

  private slots:
    void equityBasis_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("basis");
        QTest::newRow("Null") << "NULL" << 1;
        QTest::newRow("blank") << "''" << 1;
        QTest::newRow("0") << "0" << 2;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("2") << "2" << 2;
    }

    // The basis shown is the one X2 was computed with; opening changes no X2
    // and leaves row 1 holding the basis shown.
    void equityBasis() {
        QFETCH(QString, stored);
        QFETCH(int, basis);
        TestAppFolder app;
        witemtest::makeCompany(
            app, 2,
            kEquity + QStringLiteral("UPDATE W_Yoso SET 現状=%1 WHERE 決算期=2 AND 要素CD=1;")
                          .arg(stored));
        CalcX2Score(1, 0);
        const int before = GLB.GLB_X21Score;
        WItemModel m = loaded();
        QCOMPARE(m.basis(), basis);
        m.recompute();
        QCOMPARE(m.x2().x21, before);
        QCOMPARE(element(1).toInt(), basis);

        m.setBasis(3 - basis);
        m.recompute();
        QVERIFY(m.x2().x21 != before);
        QCOMPARE(element(1).toInt(), 3 - basis);
    }

    void averageCompleted_data() {
        QTest::addColumn<QString>("years");
        QTest::addColumn<qlonglong>("average");
        QTest::newRow("2") << "2" << 5000ll;
        QTest::newRow("3") << "3" << 6000ll;
        QTest::newRow("0") << "0" << 0ll;
        QTest::newRow("Null") << "NULL" << 0ll;
        QTest::newRow("missing") << "" << 0ll;
    }

    void averageCompleted() {
        QFETCH(QString, years);
        QFETCH(qlonglong, average);
        TestAppFolder app;
        witemtest::makeCompany(
            app, 2,
            QStringLiteral("UPDATE W_Yoso SET 現状=%1 WHERE 決算期=2 AND 要素CD=201;"
                           "UPDATE W_Yoso SET 現状=5000 WHERE 決算期=2 AND 要素CD=202;"
                           "UPDATE W_Yoso SET 現状=6000 WHERE 決算期=2 AND 要素CD=203;")
                .arg(years.isEmpty() ? QStringLiteral("NULL") : years));
        if (years.isEmpty()) {
            db::Connection c = db::OpenMainDatabase();
            c.exec(QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=2 AND 要素CD=201;"));
        }
        QCOMPARE(loaded().averageCompleted(), average);
    }

    // Every value lands under its own code whatever rows lie between; rows
    // the screen does not own keep what they held; a row it needs is added
    // with the template's name.
    void saveByCode_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("extra 106 and 999") << "INSERT OR REPLACE INTO W_Yoso (決算期, 要素CD, "
                                              "要素名, 現状) VALUES (2, 106, 'x', 4);"
                                              "INSERT OR REPLACE INTO W_Yoso (決算期, 要素CD, "
                                              "要素名, 現状) VALUES (2, 999, 'y', 7);";
        QTest::newRow("143 missing") << "DELETE FROM W_Yoso WHERE 決算期=2 AND 要素CD=143;";
        QTest::newRow("no rows at all") << "DELETE FROM W_Yoso WHERE 決算期=2;";
    }

    void saveByCode() {
        QFETCH(QString, sql);
        TestAppFolder app;
        witemtest::makeCompany(
            app, 2,
            QStringLiteral("UPDATE W_Yoso SET 現状=2 WHERE 決算期=2 AND 要素CD=201;"
                           "UPDATE W_Yoso SET 現状=5000 WHERE 決算期=2 AND 要素CD=202;"
                           "UPDATE W_Yoso SET 現状=6000 WHERE 決算期=2 AND 要素CD=203;") +
                sql);
        const QVariant rule = element(210);
        WItemModel m = loaded();
        for (int code : {101, 102, 103, 104, 105}) m.setValue(code, 1);
        m.setValue(111, 20);
        m.setValue(143, 3);
        m.setValue(212, 8);
        m.setValue(214, 1);
        m.recompute();
        m.save(owned(analysis::Frm_Syokuta_2011::screenLayout()));

        QCOMPARE(element(105).toInt(), 1);
        QCOMPARE(element(110).toInt(), 30);
        QCOMPARE(element(111).toInt(), 20);
        QCOMPARE(element(143).toInt(), 3);
        QCOMPARE(element(213).toInt(), 12);
        QCOMPARE(element(216).toInt(), 5);
        QCOMPARE(element(200).toInt(), m.scores().w);
        QCOMPARE(elementName(143), QStringLiteral("二級建設業経理事務士等の数"));
        if (QTest::currentDataTag() == QLatin1String("no rows at all")) {
            QVERIFY(element(201).isNull() && element(210).isNull());
            QCOMPARE(element(1).toInt(), 1);
        } else {
            QCOMPARE(element(201).toInt(), 2);
            QCOMPARE(element(202).toInt(), 5000);
            QCOMPARE(element(203).toInt(), 6000);
            QCOMPARE(element(210), rule);
        }
        if (QTest::currentDataTag() == QLatin1String("extra 106 and 999")) {
            QCOMPARE(element(106).toInt(), 4);
            QCOMPARE(element(999).toInt(), 7);
        }
    }

    // A screen still open on a period that was deleted meanwhile: its save
    // leaves no row behind that would stop the period being registered again.
    void aDeletedPeriodGetsNoRows() {
        TestAppFolder app;
        witemtest::makeCompany(app, 4, QString());
        WItemModel m = loaded();
        m.setValue(111, 25);
        m.recompute();
        db::Connection c = db::OpenMainDatabase();
        DeleteFiscalPeriod(c, 2);
        m.save(c, owned(analysis::Frm_Syokuta_2012::screenLayout()));
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM W_Yoso WHERE 決算期=2;")).toInt(),
                 0);
    }

    void rule4AddsSkillRows() {
        TestAppFolder app;
        witemtest::makeCompany(
            app, 4,
            QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=2 AND 要素CD BETWEEN 228 AND 233;"));
        WItemModel m = loaded();
        m.setValue(228, 30);
        m.setValue(229, 1);
        m.recompute();
        m.save(owned(analysis::Frm_Syokuta_2012::screenLayout()));
        QCOMPARE(element(228).toInt(), 30);
        QCOMPARE(element(233).toInt(), m.scores().w10.points);
        QVERIFY(m.scores().w10.points > 0);
        for (const auto& e : codes::kSkillImprovementElements)
            QCOMPARE(elementName(e.code), QString::fromUtf8(e.name.data(), e.name.size()));
    }

    // The save ends with P rewritten where a work type has one; an empty P
    // stays empty. A failure anywhere rolls every write back.
    void saveRewritesPAndRollsBack() {
        TestAppFolder app;
        witemtest::makeCompany(
            app, 2,
            QStringLiteral("UPDATE Kandaka_Gj SET 評点x1=900, 評点z=800, 総合評点p=1 "
                           "WHERE 決算期=2 AND 工種CD=0;"));
        WItemModel m = loaded();
        m.setValue(121, 1);
        m.recompute();
        m.save(owned(analysis::Frm_Syokuta_2011::screenLayout()));
        db::Connection c = db::OpenMainDatabase();
        const auto p = [&c](int line) {
            return c.scalar(
                QStringLiteral("SELECT 総合評点p FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=?;"),
                {line});
        };
        QVERIFY(p(0).toInt() > 1);
        QVERIFY(p(2).isNull());

        c.exec(
            QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON Kandaka_Gj "
                           "BEGIN SELECT RAISE(ABORT, 'injected'); END;"));
        const QString before = fixture::dump(c);
        m.setValue(121, 0);
        m.setValue(111, 40);
        m.recompute();
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 m.save(owned(analysis::Frm_Syokuta_2011::screenLayout())));
        QCOMPARE(fixture::dump(c), before);
    }

    // The working case beside the current state: the left column shows the
    // stored text (a missing row empty, Null "0"), the right one reads and
    // writes 改善後0 only; a Null basis there is read as the X2 run reads it
    // and opening leaves X2 as it was.
    void twoColumns() {
        TestAppFolder app;
        witemtest::makeCompany(
            app, 1,
            kEquity + QStringLiteral(
                          "UPDATE Ks_Zaihyo SET 改善後残高=100000000 WHERE 決算期=2 AND "
                          "建設科目CD=319;"
                          "UPDATE W_Yoso SET 現状=NULL, 改善後0=NULL WHERE 決算期=2 AND 要素CD=1;"
                          "UPDATE W_Yoso SET 現状=NULL WHERE 決算期=2 AND 要素CD=121;"
                          "UPDATE W_Yoso SET 現状=12345 WHERE 決算期=2 AND 要素CD=151;"
                          "UPDATE W_Yoso SET 現状=3, 改善後0=2 WHERE 決算期=2 AND 要素CD=201;"
                          "UPDATE W_Yoso SET 現状=5000, 改善後0=7000 WHERE 決算期=2 AND 要素CD=202;"
                          "UPDATE W_Yoso SET 現状=6000, 改善後0=8000 WHERE 決算期=2 AND 要素CD=203;"
                          "DELETE FROM W_Yoso WHERE 決算期=2 AND 要素CD=143;"));
        CalcX2Score(2, 0);
        const int x2Before = GLB.GLB_X2Score;
        db::Connection c = db::OpenMainDatabase();
        WItemModel m = WItemModel::load(c, {2, 2, true}, analysis::WItemSide{2, 1, false});
        m.recompute(c);
        QVERIFY(m.before());
        const analysis::WItemBefore& b = *m.before();
        QCOMPARE(b.text(121, false), QStringLiteral("0"));
        QCOMPARE(b.text(143, false), QString());
        QCOMPARE(b.text(151, true), QStringLiteral("12,345"));
        QCOMPARE(b.averageText(), QStringLiteral("6,000"));
        QCOMPARE(b.basis, 1);
        QCOMPARE(m.averageCompleted(), engine::Amount(7000));
        QCOMPARE(m.basis(), 1);
        QCOMPARE(m.x2().x2, x2Before);
        QCOMPARE(c.scalar(QStringLiteral("SELECT 改善後0 FROM W_Yoso WHERE 決算期=2 AND 要素CD=1;"))
                     .toInt(),
                 1);
        QVERIFY(element(1).isNull());

        m.setValue(121, 1);
        m.recomputePoints();
        m.save(c, std::vector<int>{120, 121});
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT 改善後0 FROM W_Yoso WHERE 決算期=2 AND 要素CD=121;"))
                .toInt(),
            1);
        QVERIFY(element(121).isNull());
    }

    // A column that is only shown writes nothing, row 1 included.
    void shownSideWritesNothing() {
        TestAppFolder app;
        witemtest::makeCompany(
            app, 1,
            QStringLiteral("UPDATE W_Yoso SET 現状=0 WHERE 決算期=2 AND 要素CD=1;"
                           "UPDATE W_Yoso SET 現状=0 WHERE 決算期=2 AND 要素CD=121;"));
        db::Connection c = db::OpenMainDatabase();
        WItemModel m = WItemModel::load(c, {2, 1, false}, std::nullopt);
        m.recompute(c);
        QCOMPARE(m.basis(), 2);
        m.setValue(121, 1);
        m.save(c, std::vector<int>{121});
        QCOMPARE(element(1).toInt(), 0);
        QCOMPARE(element(121).toInt(), 0);
    }

    // A column shown as stored keeps its stored text whatever the items.
    void storedSideText() {
        TestAppFolder app;
        witemtest::makeCompany(
            app, 1,
            QStringLiteral("UPDATE W_Yoso SET 現状=NULL WHERE 決算期=2 AND 要素CD=100;"
                           "UPDATE W_Yoso SET 現状=1234 WHERE 決算期=2 AND 要素CD=200;"
                           "DELETE FROM W_Yoso WHERE 決算期=2 AND 要素CD=150;"));
        db::Connection c = db::OpenMainDatabase();
        WItemModel m = WItemModel::load(c, {2, 1, false, false}, std::nullopt);
        QVERIFY(!m.recomputed());
        QCOMPARE(m.storedText(100, false), QStringLiteral("0"));
        QCOMPARE(m.storedText(200, true), QStringLiteral("1,234"));
        QCOMPARE(m.storedText(150, false), QString());
    }
};

QTEST_MAIN(TestWItemModel)
#include "test_witem_model.moc"

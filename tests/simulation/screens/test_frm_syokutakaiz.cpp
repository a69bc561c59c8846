// The improvement screen of X2 and the W items under the 2008 rules in a
// started program: the stored current state beside the working case, the
// points of the working case, key filters and the ring, the save by 要素CD
// into 改善後0 and the equity basis that opening leaves as X2 reads it.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ScreenSteps.h"
#include "analysis/WItemTestSupport.h"
#include "database/ScoreReaders.h"
#include "simulation/screens/Frm_Syokutakaiz.h"

using simulation::Frm_Syokutakaiz;
using witemtest::element;

namespace {

const QString kName = QStringLiteral("Frm_Syokutakaiz");

using witemtest::working;

// A working case that holds values already: opening seeds nothing. Its
// work-type side holds a P on position 33 (shown and recomputed nowhere),
// else opening would seed the rows and with them the basis 201 to 203.
const QString kWorking = QStringLiteral(
    "UPDATE Kandaka_Gj SET 改0総合評点P=1 WHERE 決算期=2 AND 工種CD=33;"
    "UPDATE W_Yoso SET 改善後0=現状 WHERE 決算期=2;"
    "UPDATE W_Yoso SET 改善後0=0 WHERE 決算期=2 AND "
    "改善後0 IS NULL AND 要素CD>=100 AND 要素CD<=200;");

struct Started : witemtest::Started {
    explicit Started(const QString& sql = kWorking) : witemtest::Started(1, sql) {}

    // As the panel's improvement entry opens it.
    Frm_Syokutakaiz* open() { return openImprovement<Frm_Syokutakaiz>(kName); }
};

QString text(Frm_Syokutakaiz* s, const char* name) {
    QLineEdit* box = s->cell(QString::fromLatin1(name));
    if (!box) qFatal("no cell %s", name);
    return box->text();
}

QString flags(const QString& column, const QList<int>& values) {
    QString sql;
    for (int i = 0; i < values.size(); ++i)
        sql += QStringLiteral("UPDATE W_Yoso SET %1=%2 WHERE 決算期=2 AND 要素CD=%3;")
                   .arg(column)
                   .arg(values[i])
                   .arg(101 + i);
    return sql;
}

}  // namespace

class TestFrmSyokutakaiz : public QObject {
    Q_OBJECT

  private slots:
    // W1 of the working case: 101 and 102 at 0 count as not joined, 103 to
    // 105 at 1 as joined, 2 in neither.
    void welfarePoints_data() {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QString>("w1");
        QTest::newRow("0 0 1 1 1") << QList<int>{0, 0, 1, 1, 1} << "-15";
        QTest::newRow("2 2 0 0 0") << QList<int>{2, 2, 0, 0, 0} << "0";
    }

    void welfarePoints() {
        QFETCH(QList<int>, values);
        QFETCH(QString, w1);
        Started s(kWorking + flags(QStringLiteral("改善後0"), values));
        Frm_Syokutakaiz* w = s.open();
        QCOMPARE(text(w, "RF_Ten"), w1);
        QCOMPARE(w->windowTitle(), QStringLiteral("  "));
    }

    void keyFilters_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("beeps");
        QTest::newRow("2 in Rf1(2) beeps") << "Rf1_2"
                                           << "2"
                                           << "0" << 1;
        QTest::newRow("2 in Rf1(0) replaces") << "Rf1_0"
                                              << "2"
                                              << "2" << 0;
    }

    void keyFilters() {
        QFETCH(QString, cell);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(int, beeps);
        Started s(kWorking + flags(QStringLiteral("改善後0"), {1, 1, 0, 0, 0}));
        Frm_Syokutakaiz* w = s.open();
        QLineEdit* box = w->cell(cell);
        steps::focus(box);
        box->setText(cell == QStringLiteral("Rf1_0") ? QStringLiteral("1") : QStringLiteral("0"));
        box->end(false);
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), result);
        QCOMPARE(s.boxes.beeps(), beeps);
    }

    void ring_data() {
        steps::keyMoveColumns();
        const int none = Qt::NoModifier;
        QTest::newRow("Enter Kihatu(1)") << "Kihatu_1" << int(Qt::Key_Return) << none << "Rf1_0";
        QTest::newRow("Up Rf1(0)") << "Rf1_0" << int(Qt::Key_Up) << none << "Kihatu_1";
        QTest::newRow("Enter JikoS(0)") << "JikoS_0" << int(Qt::Key_Return) << none << "Rf1_0";
        QTest::newRow("Down Rf1(4)") << "Rf1_4" << int(Qt::Key_Down) << none << "Enen";
    }

    void ring() {
        Started s;
        steps::checkKeyMove(s.open());
    }

    // W5 takes the average of the working case by its 201; the before cell
    // goes by 201 of the current state and stays empty for 0.
    void averageCompleted_data() {
        QTest::addColumn<int>("basis");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("before");
        QTest::newRow("2") << 2 << "7,000"
                           << "5,000";
        QTest::newRow("3") << 3 << "8,000"
                           << "6,000";
        QTest::newRow("0") << 0 << "0"
                           << "";
    }

    void averageCompleted() {
        QFETCH(int, basis);
        QFETCH(QString, after);
        QFETCH(QString, before);
        Started s(
            kWorking +
            QStringLiteral("UPDATE W_Yoso SET 現状=%1, 改善後0=%1 WHERE 決算期=2 AND 要素CD=201;"
                           "UPDATE W_Yoso SET 現状=5000, 改善後0=7000 WHERE 決算期=2 AND "
                           "要素CD=202;"
                           "UPDATE W_Yoso SET 現状=6000, 改善後0=8000 WHERE 決算期=2 AND "
                           "要素CD=203;")
                .arg(basis));
        Frm_Syokutakaiz* w = s.open();
        QCOMPARE(text(w, "keiri_kandaka"), after);
        QCOMPARE(text(w, "Mae_keiri_kandaka"), before);
    }

    // The before cells show what is stored: Null "0", a missing row nothing.
    void beforeCellsAsStored() {
        Started s(kWorking +
                  QStringLiteral("UPDATE W_Yoso SET 現状=NULL WHERE 決算期=2 AND 要素CD=121;"
                                 "UPDATE W_Yoso SET 現状=1234567 WHERE 決算期=2 AND 要素CD=151;"
                                 "DELETE FROM W_Yoso WHERE 決算期=2 AND 要素CD=143;"));
        Frm_Syokutakaiz* w = s.open();
        QCOMPARE(text(w, "Mae_Bkyotei"), QStringLiteral("0"));
        QCOMPARE(text(w, "Mae_Kjm_1"), QString());
        QCOMPARE(text(w, "Mae_Kihatu_0"), QStringLiteral("1,234,567"));
    }

    // A flag changed and 印刷 at once: W1 and W saved in 改善後0 match the
    // flag; the current state keeps its values.
    void printSavesWorkingCase() {
        Started s(kWorking + flags(QStringLiteral("改善後0"), {1, 1, 0, 0, 0}) +
                  flags(QStringLiteral("現状"), {1, 1, 0, 0, 0}));
        Frm_Syokutakaiz* w = s.open();
        const QVariant w1Before = element(100);
        const QVariant wBefore = element(200);
        QLineEdit* box = w->cell(QStringLiteral("Rf1_2"));
        steps::focus(box);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("1"));
        w->Prt->click();
        QCOMPARE(working(103).toInt(), 1);
        QCOMPARE(working(100).toString(), text(w, "RF_Ten"));
        QCOMPARE(working(200).toString(), text(w, "W"));
        QVERIFY(text(w, "RF_Ten") != text(w, "Mae_RF_Ten"));
        QCOMPARE(element(100), w1Before);
        QCOMPARE(element(200), wBefore);
        QCOMPARE(element(103).toInt(), 0);
    }

    // Every value goes under its own code, whatever rows the period holds:
    // an extra row stays as it was, a missing one is added with its name;
    // 201 to 203 and 210 are never written.
    void saveByCode() {
        Started s(
            kWorking +
            QStringLiteral("INSERT OR IGNORE INTO W_Yoso (決算期, 要素CD) VALUES (2, 106);"
                           "UPDATE W_Yoso SET 現状=4, 改善後0=4 WHERE 決算期=2 AND 要素CD=106;"
                           "DELETE FROM W_Yoso WHERE 決算期=2 AND 要素CD=111;"
                           "UPDATE W_Yoso SET 改善後0=3, 現状=3 WHERE 決算期=2 AND 要素CD=201;"
                           "UPDATE W_Yoso SET 改善後0=NULL WHERE 決算期=2 AND 要素CD=202;"));
        Frm_Syokutakaiz* w = s.open();
        steps::enter(w->cell(QStringLiteral("Enen")), QStringLiteral("25"));
        steps::enter(w->cell(QStringLiteral("Kjm_0")), QStringLiteral("2"));
        w->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kName));
        QCOMPARE(working(111).toInt(), 25);
        QCOMPARE(witemtest::elementName(111), QStringLiteral("営業年数"));
        QCOMPARE(working(142).toInt(), 2);
        QCOMPARE(working(106).toInt(), 4);
        QCOMPARE(working(201).toInt(), 3);
        QVERIFY(working(202).isNull());
        QCOMPARE(working(210).toInt(), 1);
    }

    // A seeded case with a Null basis: "1" shown, X2 as before opening, row
    // 1 of 改善後0 holds 1 and nothing else is written beyond the seeding.
    void nullBasisKeepsX2_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Null") << "NULL"
                              << "1";
        QTest::newRow("0") << "0"
                           << "2";
    }

    void nullBasisKeepsX2() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Started s(QStringLiteral(
                      "INSERT OR IGNORE INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (2, 319);"
                      "UPDATE Ks_Zaihyo SET 金額=100000000, 改善後残高=100000000 WHERE 決算期=2 "
                      "AND 建設科目CD=319;"
                      "UPDATE W_Yoso SET 現状=%1 WHERE 決算期=2 AND 要素CD=1;")
                      .arg(stored));
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(QStringLiteral("UPDATE W_Yoso SET 改善後0=現状 WHERE 決算期=2;"));
        }
        CalcX2Score(2, 0);
        const int x2 = GLB.GLB_X2Score;
        const int x21 = GLB.GLB_X21Score;
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(QStringLiteral("UPDATE W_Yoso SET 改善後0=NULL WHERE 決算期=2;"));
        }
        Frm_Syokutakaiz* w = s.open();
        QCOMPARE(text(w, "JikoS_0"), shown);
        QCOMPARE(text(w, "Js_Ten").remove(QLatin1Char(',')).toInt(), x21);
        QCOMPARE(text(w, "X2").toInt(), x2);
        QCOMPARE(working(1).toString(), shown);
        // Typing the other basis moves X21 at once.
        steps::enter(w->cell(QStringLiteral("JikoS_0")),
                     shown == QStringLiteral("1") ? QStringLiteral("2") : QStringLiteral("1"));
        QVERIFY(text(w, "Js_Ten").remove(QLatin1Char(',')).toInt() != x21);
    }

    // The save rewrites the working case's P of every work type that has
    // one, whatever mode is in force at the unload; the current state's P
    // and an empty working P stay as they are.
    void saveRewritesWorkingP() {
        Started s(
            kWorking +
            QStringLiteral("UPDATE Kandaka_Gj SET 改0総合評点P=1, 総合評点p=5 WHERE 決算期=2 "
                           "AND 工種CD=0;"
                           "UPDATE Kandaka_Gj SET 改0総合評点P=NULL, 総合評点p=5 WHERE 決算期=2 "
                           "AND 工種CD=2;"));
        Frm_Syokutakaiz* w = s.open();
        steps::enter(w->cell(QStringLiteral("Kjm_0")), QStringLiteral("1"));
        GLB.GLB_GenjoKaizen = 1;
        w->Tojiru->click();
        db::Connection c = db::OpenMainDatabase();
        const auto p = [&c](const char* column, int code) {
            return c.scalar(QStringLiteral("SELECT %1 FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=?;")
                                .arg(QString::fromUtf8(column)),
                            {code});
        };
        QVERIFY(p("改0総合評点P", 0).toInt() != 1);
        QVERIFY(p("改0総合評点P", 2).isNull());
        QCOMPARE(p("総合評点p", 0).toInt(), 5);
        QCOMPARE(p("総合評点p", 2).toInt(), 5);
    }

    // A failed save leaves the file as it was, says why, and the screen
    // stays open with what was typed.
    void failedSaveKeepsFileAndScreen() {
        Started s(kWorking + QStringLiteral("UPDATE Kandaka_Gj SET 改0総合評点P=1 WHERE 決算期=2 "
                                            "AND 工種CD=0;"));
        Frm_Syokutakaiz* w = s.open();
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(
                QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON Kandaka_Gj "
                               "BEGIN SELECT RAISE(ABORT, 'injected'); END;"));
        }
        const QString before = fixture::dumpMain();
        steps::enter(w->cell(QStringLiteral("Kjm_0")), QStringLiteral("2"));
        w->Tojiru->click();
        QCOMPARE(fixture::dumpMain(), before);
        QVERIFY(platform::screens::isLoaded(kName));
        QCOMPARE(text(w, "Kjm_0"), QStringLiteral("2"));
        QVERIFY(!s.boxes.boxes().empty());
        QVERIFY(s.boxes.boxes().back().text.startsWith(QStringLiteral("エラー:")));
    }
};

QTEST_MAIN(TestFrmSyokutakaiz)
#include "test_frm_syokutakaiz.moc"

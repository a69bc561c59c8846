// The improvement screen of X2 and the W items under the 2011 rules: its
// key filters and ring, the points of the items the 2011 rules added, and a
// save that writes them under their codes and nothing beyond.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ScreenSteps.h"
#include "analysis/WItemTestSupport.h"
#include "simulation/screens/Frm_Syokutakaiz.h"

using simulation::Frm_Syokutakaiz_2011;

namespace {

const QString kName = QStringLiteral("Frm_Syokutakaiz_2011");

using witemtest::working;

// A working case that holds values already: opening seeds nothing. Its
// work-type side holds a P on position 33 (shown and recomputed nowhere),
// else opening would seed the rows and with them the basis 201 to 203.
const QString kWorking = QStringLiteral(
    "UPDATE Kandaka_Gj SET 改0総合評点P=1 WHERE 決算期=2 AND 工種CD=33;"
    "UPDATE W_Yoso SET 改善後0=現状 WHERE 決算期=2;"
    "UPDATE W_Yoso SET 改善後0=0 WHERE 決算期=2 AND 改善後0 IS NULL AND 要素CD>=100 AND "
    "要素CD<=216 AND 要素CD NOT IN (201, 202, 203, 210);");

struct Started : witemtest::Started {
    explicit Started(const QString& sql = kWorking) : witemtest::Started(2, sql) {}

    Frm_Syokutakaiz_2011* open() { return openImprovement<Frm_Syokutakaiz_2011>(kName); }
};

QString text(Frm_Syokutakaiz_2011* s, const char* name) {
    QLineEdit* box = s->cell(QString::fromLatin1(name));
    if (!box) qFatal("no cell %s", name);
    return box->text();
}

}  // namespace

class TestFrmSyokutakaiz2011 : public QObject {
    Q_OBJECT

  private slots:
    void keyFilters_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("beeps");
        QTest::newRow("2 in Rf1(2)") << "Rf1_2"
                                     << "2" << 1;
        QTest::newRow("2 in Rf1(3)") << "Rf1_3"
                                     << "2" << 1;
        QTest::newRow("2 in Rf1(4)") << "Rf1_4"
                                     << "2" << 1;
        QTest::newRow("2 in Rf1(1)") << "Rf1_1"
                                     << "2" << 0;
        QTest::newRow("3 in Horei") << "Horei"
                                    << "3" << 1;
        QTest::newRow("3 in keiri_kansa") << "keiri_kansa"
                                          << "3" << 0;
        QTest::newRow("4 in keiri_kansa") << "keiri_kansa"
                                          << "4" << 1;
        QTest::newRow("0 in JikoS(0)") << "JikoS_0"
                                       << "0" << 1;
    }

    void keyFilters() {
        QFETCH(QString, cell);
        QFETCH(QString, typed);
        QFETCH(int, beeps);
        Started s;
        Frm_Syokutakaiz_2011* w = s.open();
        QLineEdit* box = w->cell(cell);
        const QString before = box->text();
        steps::focus(box);
        QTest::keyClicks(box, typed);
        QCOMPARE(s.boxes.beeps(), beeps);
        QCOMPARE(box->text(), beeps ? before : typed);
    }

    void ring_data() {
        steps::keyMoveColumns();
        const int none = Qt::NoModifier;
        QTest::newRow("Enter Iso(1)") << "Iso_1" << int(Qt::Key_Return) << none << "JikoS_0";
        QTest::newRow("Up JikoS(0)") << "JikoS_0" << int(Qt::Key_Up) << none << "Iso_1";
        QTest::newRow("Enter Enen") << "Enen" << int(Qt::Key_Return) << none << "Saisei";
        QTest::newRow("Down Kihatu(1)") << "Kihatu_1" << int(Qt::Key_Down) << none << "Kikai";
        QTest::newRow("Up Rf1(0)") << "Rf1_0" << int(Qt::Key_Up) << none << "JikoS_0";
    }

    void ring() {
        Started s;
        steps::checkKeyMove(s.open());
    }

    // The points of the 2011 items as entered, and what the save keeps:
    // 213 and 216 from the points shown, 201 to 203, 210 and the rows above
    // 216 untouched.
    void laterItems() {
        Started s(kWorking +
                  QStringLiteral("UPDATE W_Yoso SET 改善後0=3 WHERE 決算期=2 AND 要素CD=201;"
                                 "UPDATE W_Yoso SET 改善後0=NULL WHERE 決算期=2 AND 要素CD=202;"
                                 "UPDATE W_Yoso SET 改善後0=77 WHERE 決算期=2 AND 要素CD=221;"));
        Frm_Syokutakaiz_2011* w = s.open();
        steps::enter(w->cell(QStringLiteral("Enen")), QStringLiteral("30"));
        steps::enter(w->cell(QStringLiteral("Saisei")), QStringLiteral("1"));
        QCOMPARE(text(w, "Enen_Ten"), QStringLiteral("-10"));
        steps::enter(w->cell(QStringLiteral("Iso_0")), QStringLiteral("1"));
        QCOMPARE(text(w, "Iso_Ten"), QStringLiteral("5"));
        steps::enter(w->cell(QStringLiteral("Iso_1")), QStringLiteral("1"));
        QCOMPARE(text(w, "Iso_Ten"), QStringLiteral("10"));
        steps::enter(w->cell(QStringLiteral("Kikai")), QStringLiteral("1"));
        QCOMPARE(text(w, "Kikai_Ten"), QStringLiteral("5"));
        w->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kName));
        QCOMPARE(working(211).toInt(), 1);
        QCOMPARE(working(212).toInt(), 1);
        QCOMPARE(working(213).toInt(), 5);
        QCOMPARE(working(214).toInt(), 1);
        QCOMPARE(working(216).toInt(), 10);
        QCOMPARE(working(110).toInt(), -10);
        QCOMPARE(working(201).toInt(), 3);
        QVERIFY(working(202).isNull());
        QCOMPARE(working(210).toInt(), 2);
        QCOMPARE(working(221).toInt(), 77);
        QCOMPARE(witemtest::element(211).toInt(), 0);
    }
};

QTEST_MAIN(TestFrmSyokutakaiz2011)
#include "test_frm_syokutakaiz_2011.moc"

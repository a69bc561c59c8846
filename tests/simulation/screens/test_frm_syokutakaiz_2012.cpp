// The improvement screen of X2 and the W items under the 2012 rules and
// those from 2015 on, in a started program: the stored current state beside
// the working case, what the screen derives for each column, its keys and
// moves, the save by 要素CD into 改善後0 with P of the working case, the
// seeding of an empty working case, printing and a failed save.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ScreenSteps.h"
#include "analysis/WItemTestSupport.h"
#include "app/Frm_Command.h"
#include "database/ScoreReaders.h"
#include "engine/PScore.h"
#include "simulation/screens/Frm_Syokutakaiz.h"

using simulation::Frm_Syokutakaiz_2012;
using witemtest::element;
using witemtest::working;

namespace {

const QString kName = QStringLiteral("Frm_Syokutakaiz_2012");
const QString kReport = QStringLiteral("Rpt_KaizenHK_2012");

// A working case that holds values already (opening seeds nothing), unlike
// the current state in the cells the tests read. Its work-type side holds a
// P on position 33 (shown and recomputed nowhere), else opening would seed
// the rows and with them the basis 201 to 203.
const QString kWorking = QStringLiteral(
    "UPDATE Kandaka_Gj SET 改0総合評点P=1 WHERE 決算期=2 AND 工種CD=33;"
    "UPDATE W_Yoso SET 改善後0=現状 WHERE 決算期=2;"
    "UPDATE W_Yoso SET 改善後0=0 WHERE 決算期=2 AND 改善後0 IS NULL AND 要素CD>=100 AND "
    "要素CD NOT IN (201, 202, 203, 210);"
    "UPDATE W_Yoso SET 現状=10, 改善後0=25 WHERE 決算期=2 AND 要素CD=111;");

// Sets `code` of period 2 in `column`, adding the row when missing.
QString set(const char* column, int code, const QString& value) {
    return QStringLiteral(
               "INSERT OR IGNORE INTO W_Yoso (決算期, 要素CD) VALUES (2, %2);"
               "UPDATE W_Yoso SET %1=%3 WHERE 決算期=2 AND 要素CD=%2;")
        .arg(QString::fromUtf8(column))
        .arg(code)
        .arg(value);
}
QString set(const char* column, int code, int value) {
    return set(column, code, QString::number(value));
}

struct Started : witemtest::Started {
    explicit Started(const QString& sql = kWorking, int rule = 4) : witemtest::Started(rule, sql) {}

    // As the panel's improvement entry opens it.
    Frm_Syokutakaiz_2012* open() { return openImprovement<Frm_Syokutakaiz_2012>(kName); }
};

QString text(Frm_Syokutakaiz_2012* s, const char* name) {
    QLineEdit* box = s->cell(QString::fromLatin1(name));
    if (!box) qFatal("no cell %s", name);
    return box->text();
}

// Every cell's text by name.
QMap<QString, QString> allCells(Frm_Syokutakaiz_2012* s) {
    QMap<QString, QString> texts;
    for (QLineEdit* box : s->findChildren<QLineEdit*>()) texts[box->objectName()] = box->text();
    return texts;
}

// Statements of both periods, so that the two bases give different X2.
const QString kEquity = QStringLiteral(
    "INSERT OR IGNORE INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (1, 319), (2, 319);"
    "UPDATE Ks_Zaihyo SET 金額=40000000, 改善後残高=40000000 WHERE 決算期=1 AND 建設科目CD=319;"
    "UPDATE Ks_Zaihyo SET 金額=100000000, 改善後残高=100000000 WHERE 決算期=2 AND "
    "建設科目CD=319;"
    "INSERT OR IGNORE INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (2, 829);"
    "UPDATE Ks_Zaihyo SET 金額=40000000, 改善後残高=40000000 WHERE 決算期=2 AND "
    "建設科目CD=829;");

}  // namespace

class TestFrmSyokutakaiz2012 : public QObject {
    Q_OBJECT

  private slots:
    // Captions stand as the system words them, slips included.
    void captions_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::newRow("①") << "Lbl_Rf1_0"
                           << " ①数字雇用保険加入の有無";
        QTest::newRow("②") << "Lbl_Rf1_1"
                           << " ②数字s従事健康保険加入";
        QTest::newRow("hint of ③") << "Lbl_Hint_2"
                                   << "( 0無 1有 2適用外)　";
        QTest::newRow("W1") << "Lbl_RF_Ten"
                            << "担い手の育成等に関する取組（W1） 点数";
    }

    void captions() {
        QFETCH(QString, label);
        QFETCH(QString, caption);
        Started s;
        Frm_Syokutakaiz_2012* w = s.open();
        QCOMPARE(steps::shown(w, label), caption);
        QCOMPARE(w->size(), QSize(platform::tw(12255), platform::tw(11175)));
        QCOMPARE(w->helpTopic(), 430);
        // The box drawn around the buttons takes none of their clicks.
        for (QPushButton* b : {w->Cmd_Mnu, w->Tojiru, w->Prt, w->Cmd_help})
            QCOMPARE(w->childAt(b->geometry().center()), b);
    }

    // The before column shows 現状 as stored, the after column 改善後0; each
    // column's insurance part and young-staff points are its own.
    void bothColumns() {
        Started s(kWorking + set("現状", 121, QStringLiteral("NULL")) + set("現状", 151, 1234) +
                  QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=2 AND 要素CD=143;") +
                  // 現状: all six joined; 改善後0: none.
                  QStringLiteral("UPDATE W_Yoso SET 現状=1, 改善後0=0 WHERE 決算期=2 AND "
                                 "要素CD BETWEEN 101 AND 106;") +
                  set("現状", 224, 1) + set("現状", 227, 0) + set("現状", 233, 7) +
                  set("改善後0", 221, 22) + set("改善後0", 222, 4) + set("改善後0", 225, 1));
        Frm_Syokutakaiz_2012* w = s.open();
        QCOMPARE(w->windowTitle(), QStringLiteral("  "));
        QCOMPARE(QApplication::focusWidget(), w->cell(QStringLiteral("JikoS_0")));
        QCOMPARE(text(w, "Mae_Enen"), QStringLiteral("10"));
        QCOMPARE(text(w, "Enen"), QStringLiteral("25"));
        QCOMPARE(text(w, "Mae_Bkyotei"), QStringLiteral("0"));
        QCOMPARE(text(w, "Mae_Kjm_1"), QString());
        QCOMPARE(text(w, "Mae_Kihatu_0"), QStringLiteral("1,234"));
        QCOMPARE(text(w, "Mae_RFsh_Ten"), QStringLiteral("45"));
        QCOMPARE(text(w, "RFsh_Ten"), QStringLiteral("-120"));
        QCOMPARE(text(w, "Mae_jyakunen_ten"), QStringLiteral("1"));
        QCOMPARE(text(w, "Maecpd_ten"), QStringLiteral("7"));
        // 4 of 22 is 18 %, a point; 1 of 22 is 4 %, a point.
        QCOMPARE(text(w, "jyakunenK_ritu"), QStringLiteral("18"));
        QCOMPARE(text(w, "jyakunenS_ritu"), QStringLiteral("4"));
        QCOMPARE(text(w, "jyakunenS_1"), QStringLiteral("22"));
        QCOMPARE(text(w, "jyakunen_ten"), QStringLiteral("2"));
        QCOMPARE(text(w, "Hkg_5"), QStringLiteral("2"));
        QCOMPARE(text(w, "Hkg_g_6"), QStringLiteral("2"));
    }

    // Without technical staff both ratios and points are 0, whatever was
    // stored for them.
    void noStaffNoYoungPoints() {
        Started s(kWorking + set("改善後0", 221, 0) + set("改善後0", 222, 3) +
                  set("改善後0", 223, 50) + set("改善後0", 224, 1) + set("改善後0", 226, 9) +
                  set("改善後0", 227, 1));
        Frm_Syokutakaiz_2012* w = s.open();
        for (const char* cell :
             {"jyakunenK_ritu", "jyakunenK_ten", "jyakunenS_ritu", "jyakunenS_ten", "jyakunen_ten"})
            QCOMPARE(text(w, cell), QStringLiteral("0"));
    }

    // Rule 3: ⑦ to ⑩ and エコアクション21 take no input, show nothing in
    // either column and count nowhere; the save leaves 221 to 241 alone.
    void rule3() {
        Started s(kWorking + set("現状", 233, 7) + set("改善後0", 233, 7) +
                      set("改善後0", 221, 22) + set("改善後0", 222, 4) + set("改善後0", 239, 1),
                  3);
        Frm_Syokutakaiz_2012* w = s.open();
        for (const char* cell : {"jyakunenK_0", "jyakunenK_1", "jyakunenS_0", "tishikiGJ_0",
                                 "tishikiGN_2", "wlb_0", "rireki_0", "Iso_0"}) {
            QVERIFY2(!w->cell(QString::fromLatin1(cell))->isEnabled(), cell);
            QCOMPARE(text(w, cell), QString());
        }
        for (const char* cell : {"Mae_jyakunenK_0", "Maecpd_ten", "cpd_ten", "Maewlb_0",
                                 "Mae_Iso_0", "jyakunen_ten", "Mae_jyakunen_ten"})
            QCOMPARE(text(w, cell), QString());
        QCOMPARE(text(w, "RF_Ten"), text(w, "RFsh_Ten"));
        QCOMPARE(text(w, "Iso_Ten"), QStringLiteral("0"));
        db::Connection c = db::OpenMainDatabase();
        const QString later = QStringLiteral(
            "SELECT group_concat(要素CD || ':' || ifnull(改善後0, 'N')) FROM W_Yoso WHERE "
            "決算期=2 AND 要素CD BETWEEN 221 AND 241;");
        const QString before = c.scalar(later).toString();
        steps::enter(w->cell(QStringLiteral("Enen")), QStringLiteral("30"));
        w->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kName));
        QCOMPARE(c.scalar(later).toString(), before);
        QCOMPARE(working(111).toInt(), 30);
    }

    // The basis opening shows is the one X2 was read with: X2 is the same
    // before and after opening, and row 1 holds it afterwards.
    void basisAsX2ReadsIt_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << "NULL"
                               << "1";
        QTest::newRow("0") << "0"
                           << "2";
    }

    void basisAsX2ReadsIt() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Started s(kWorking + kEquity + set("改善後0", 1, stored));
        CalcX2Score(2, 0);
        const int x2 = GLB.GLB_X2Score;
        Frm_Syokutakaiz_2012* w = s.open();
        QCOMPARE(text(w, "JikoS_0"), shown);
        QCOMPARE(text(w, "X2").toInt(), x2);
        QCOMPARE(working(1).toString(), shown);
        CalcX2Score(2, 0);
        QCOMPARE(int(GLB.GLB_X2Score), x2);
    }

    // "2" in JikoS(0) moves the working X2 to the two-period average at
    // once; row 1 holds it, the before half stays. The two equity amounts
    // are the statements' whatever the basis.
    void basisTwo() {
        Started s(kWorking + kEquity + set("現状", 1, 1) + set("改善後0", 1, 1));
        Frm_Syokutakaiz_2012* w = s.open();
        const QMap<QString, QString> before = allCells(w);
        steps::enter(w->cell(QStringLiteral("JikoS_0")), QStringLiteral("2"));
        QCOMPARE(text(w, "JikoS_0"), QStringLiteral("2"));
        for (const char* cell : {"Js_Ten", "X2"})
            QVERIFY2(text(w, cell) != before[QString::fromLatin1(cell)], cell);
        QCOMPARE(text(w, "JikoS_1"), QStringLiteral("40,000"));
        QCOMPARE(text(w, "JikoS_2"), QStringLiteral("100,000"));
        for (const char* cell : {"Mae_JikoS_0", "Mae_JikoS_1", "Mae_Js_Ten", "Mae_X2"})
            QCOMPARE(text(w, cell), before[QString::fromLatin1(cell)]);
        QCOMPARE(working(1).toInt(), 2);
        QCOMPARE(element(1).toInt(), 1);
    }

    // A stored value outside the codes or the range the cell takes is shown
    // and scored as stored, and opening and closing the screen writes it
    // back unchanged: 250 years in business score W2 60.
    void storedValuesStayAsStored_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("pointsCell");
        QTest::addColumn<QString>("points");
        QTest::newRow("years 250") << "Enen" << 111 << 250 << "Enen_Ten"
                                   << "60";
        QTest::newRow("雇用保険 3") << "Rf1_0" << 101 << 3 << ""
                                    << "";
        QTest::newRow("健康保険 5") << "Rf1_1" << 102 << 5 << ""
                                    << "";
        QTest::newRow("厚生年金 3") << "Rf1_2" << 103 << 3 << ""
                                    << "";
        QTest::newRow("退職金共済 4") << "Rf1_3" << 104 << 4 << ""
                                      << "";
        QTest::newRow("企業年金 9") << "Rf1_4" << 105 << 9 << ""
                                    << "";
        QTest::newRow("労災補償 3") << "Rf1_5" << 106 << 3 << ""
                                    << "";
        QTest::newRow("防災協定 2") << "Bkyotei" << 121 << 2 << "Bkyotei_Ten"
                                    << "0";
        QTest::newRow("法令遵守 5") << "Horei" << 131 << 5 << "Horei_ten"
                                    << "0";
    }

    void storedValuesStayAsStored() {
        QFETCH(QString, cell);
        QFETCH(int, code);
        QFETCH(int, value);
        QFETCH(QString, pointsCell);
        QFETCH(QString, points);
        Started s(kWorking + set("改善後0", code, value));
        Frm_Syokutakaiz_2012* w = s.open();
        QCOMPARE(w->cell(cell)->text(), QString::number(value));
        if (!pointsCell.isEmpty()) QCOMPARE(w->cell(pointsCell)->text(), points);
        w->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kName));
        QCOMPARE(working(code).toInt(), value);
        Frm_Syokutakaiz_2012* again = s.open();
        QCOMPARE(again->cell(cell)->text(), QString::number(value));
    }

    // Keys typed into a cell, with or without leaving it: what the cell
    // shows, and the beeps.
    void keys_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shownBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("beeps");
        QTest::newRow("2 in Rf1(2) beeps") << "Rf1_2"
                                           << "0"
                                           << "2" << false << "0" << 1;
        QTest::newRow("2 in Rf1(0) replaces") << "Rf1_0"
                                              << "1"
                                              << "2" << false << "2" << 0;
        QTest::newRow("1 in Saisei replaces 0") << "Saisei"
                                                << "0"
                                                << "1" << false << "1" << 0;
        QTest::newRow("3 in keiri_kansa") << "keiri_kansa"
                                          << "0"
                                          << "3" << false << "3" << 0;
        QTest::newRow("3 in Horei beeps") << "Horei"
                                          << "0"
                                          << "3" << false << "0" << 1;
        QTest::newRow("a letter in Enen beeps") << "Enen"
                                                << "25"
                                                << "a" << false << "25" << 1;
        QTest::newRow("Enen emptied") << "Enen"
                                      << "25"
                                      << "" << true << "0" << 0;
        QTest::newRow("250 in Enen") << "Enen"
                                     << "25"
                                     << "250" << true << "250" << 0;
        // A count the item cannot hold is refused, never cut.
        QTest::newRow("40000 in Enen beeps") << "Enen"
                                             << "25"
                                             << "40000" << true << "4000" << 1;
        QTest::newRow("007 in Enen") << "Enen"
                                     << "25"
                                     << "007" << true << "7" << 0;
        QTest::newRow("007 in wlb(1)") << "wlb_1"
                                       << "0"
                                       << "007" << true << "7" << 0;
    }

    void keys() {
        QFETCH(QString, cell);
        QFETCH(QString, shownBefore);
        QFETCH(QString, typed);
        QFETCH(bool, leave);
        QFETCH(QString, result);
        QFETCH(int, beeps);
        Started s(kWorking + set("改善後0", 101, 1));
        Frm_Syokutakaiz_2012* w = s.open();
        QLineEdit* box = w->cell(cell);
        QCOMPARE(box->text(), shownBefore);
        if (leave) {
            steps::enter(box, typed);
        } else {
            steps::focus(box);
            box->end(false);
            QTest::keyClicks(box, typed);
        }
        QCOMPARE(box->text(), result);
        QCOMPARE(s.boxes.beeps(), beeps);
    }

    // A research amount is edited without separators and shown with them.
    void amountEditedPlain() {
        Started s(kWorking + set("改善後0", 151, 1234));
        Frm_Syokutakaiz_2012* w = s.open();
        QLineEdit* box = w->cell(QStringLiteral("Kihatu_0"));
        QCOMPARE(box->text(), QStringLiteral("1,234"));
        steps::focus(box);
        QCOMPARE(box->text(), QStringLiteral("1234"));
        QCOMPARE(steps::baseColour(box), 0xC0FFFFu);
        steps::focus(w->cell(QStringLiteral("Kihatu_1")));
        QCOMPARE(box->text(), QStringLiteral("1,234"));
        QCOMPARE(steps::baseColour(box), 0xFFFFFFu);
    }

    // All technical staff changes the total of both rows and both ratios; a
    // click into the new-hire total or the equity amounts changes nothing.
    void youngStaff() {
        Started s(kWorking + set("改善後0", 221, 22) + set("改善後0", 222, 4) +
                  set("改善後0", 225, 1));
        Frm_Syokutakaiz_2012* w = s.open();
        const QMap<QString, QString> before = allCells(w);
        for (const char* cell : {"jyakunenS_1", "JikoS_1", "JikoS_2"}) {
            QLineEdit* box = w->cell(QString::fromLatin1(cell));
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::mouseClick(w->cell(QStringLiteral("Kikai")), Qt::LeftButton);
            QCOMPARE(allCells(w), before);
        }
        steps::enter(w->cell(QStringLiteral("jyakunenK_1")), QStringLiteral("100"));
        QCOMPARE(text(w, "jyakunenS_1"), QStringLiteral("100"));
        // 4 of 100 is 4 %, no point; 1 of 100 is 1 %, a point.
        QCOMPARE(text(w, "jyakunenK_ritu"), QStringLiteral("4"));
        QCOMPARE(text(w, "jyakunenK_ten"), QStringLiteral("0"));
        QCOMPARE(text(w, "jyakunenS_ritu"), QStringLiteral("1"));
        QCOMPARE(text(w, "jyakunenS_ten"), QStringLiteral("1"));
    }

    void moves_data() {
        QTest::addColumn<int>("rule");
        steps::keyMoveColumns();
        const int none = Qt::NoModifier;
        const int enter = Qt::Key_Return;
        const int up = Qt::Key_Up;
        const int down = Qt::Key_Down;
        QTest::newRow("Enter JikoS(0)") << 4 << "JikoS_0" << enter << none << "Rf1_0";
        QTest::newRow("Up JikoS(0)") << 4 << "JikoS_0" << up << none << "Iso_2";
        QTest::newRow("Enter Rf1(5)") << 4 << "Rf1_5" << enter << none << "Enen";
        QTest::newRow("Enter Iso(2)") << 4 << "Iso_2" << enter << none << "JikoS_0";
        QTest::newRow("Enter tishikiGN(2)") << 4 << "tishikiGN_2" << enter << none << "JikoS_0";
        QTest::newRow("Enter wlb(2)") << 4 << "wlb_2" << enter << none << "rireki_0";
        QTest::newRow("Enter rireki(0)") << 4 << "rireki_0" << enter << none << "Enen";
        QTest::newRow("Down rireki(0)") << 4 << "rireki_0" << down << none << "Enen";
        QTest::newRow("Up Enen") << 4 << "Enen" << up << none << "rireki_0";
        QTest::newRow("Up jyakunenK(0)") << 4 << "jyakunenK_0" << up << none << "Iso_1";
        QTest::newRow("Up wlb(0)") << 4 << "wlb_0" << up << none << "tishikiGN_2";
        QTest::newRow("Enter Kihatu(1)") << 4 << "Kihatu_1" << enter << none << "Kikai";
        QTest::newRow("rule 3 Up Enen") << 3 << "Enen" << up << none << "Rf1_5";
        QTest::newRow("rule 3 Enter Kikai") << 3 << "Kikai" << enter << none << "Iso_1";
        QTest::newRow("rule 3 Up Iso(1)") << 3 << "Iso_1" << up << none << "Kikai";
    }

    void moves() {
        QFETCH(int, rule);
        Started s(kWorking, rule);
        steps::checkKeyMove(s.open(), &s.boxes);
    }

    // Cmd_Mnu twice brings panel, place, 閉じる and picture back.
    void panelToggleTwice() {
        Started s;
        Frm_Syokutakaiz_2012* w = s.open();
        QWidget* panel = platform::screens::find(QStringLiteral("Frm_Command"));
        QVERIFY(panel && panel->isVisible());
        const QPoint place = platform::screens::outerWindow(w)->pos();
        const QVariant picture = w->Cmd_Mnu->property("picture");
        w->Cmd_Mnu->click();
        QVERIFY(!panel->isVisible());
        QCOMPARE(platform::screens::outerWindow(w)->x(), 0);
        QVERIFY(!w->Tojiru->isEnabled());
        QVERIFY(w->Cmd_Mnu->property("picture") != picture);
        w->Cmd_Mnu->click();
        QVERIFY(panel->isVisible());
        QCOMPARE(platform::screens::outerWindow(w)->pos(), place);
        QVERIFY(w->Tojiru->isEnabled());
        QCOMPARE(w->Cmd_Mnu->property("picture"), picture);
    }

    // 印刷 saves what was typed, not yet left, then shows the report modal;
    // the cells stay as they were.
    void printSavesFirst() {
        Started s;
        Frm_Syokutakaiz_2012* w = s.open();
        QLineEdit* box = w->cell(QStringLiteral("Kikai"));
        steps::focus(box);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("3"));
        QMap<QString, QString> during;
        s.log.onModal = [&](QWidget*) {
            during = allCells(w);
            QCOMPARE(working(212).toInt(), 3);
        };
        w->Prt->click();
        QVERIFY(s.log.shown(kReport, platform::screens::Modality::Modal));
        QCOMPARE(during[QStringLiteral("Kikai")], QStringLiteral("3"));
        QCOMPARE(working(213).toString(), during[QStringLiteral("Kikai_Ten")]);
        QCOMPARE(allCells(w), during);
        QVERIFY(platform::screens::isLoaded(kName));
    }

    // The panel unloading the screen saves a value typed and not left.
    void panelUnloadSaves() {
        Started s;
        Frm_Syokutakaiz_2012* w = s.open();
        QLineEdit* box = w->cell(QStringLiteral("Kjm_0"));
        steps::focus(box);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("4"));
        QVERIFY(platform::screens::unload(kName));
        QCOMPARE(working(142).toInt(), 4);
    }

    // Every value under its own code, whatever rows the period holds: an
    // extra code keeps its value, a missing one is added with its name;
    // 現状, the saved copies, 201 to 203 and 210 are never written. The
    // items of the rules from 2015 follow GLB_RuleVersion, not row 210.
    void saveByCode() {
        Started s(kWorking + set("改善後0", 234, 99) + set("現状", 234, 98) +
                  QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=2 AND 要素CD=106;"
                                 "UPDATE W_Yoso SET 現状=3 WHERE 決算期=2 AND 要素CD=210;"
                                 "UPDATE W_Yoso SET 改善後1=11, 改善後2=12, 改善後3=13 "
                                 "WHERE 決算期=2;") +
                  set("改善後0", 201, 3) + set("改善後0", 202, QStringLiteral("NULL")) +
                  set("改善後0", 203, 5000) + set("改善後0", 210, 9));
        db::Connection c = db::OpenMainDatabase();
        const auto column = [&c](const char* name) {
            return c
                .scalar(QStringLiteral("SELECT group_concat(要素CD || ':' || ifnull(%1, 'N')) "
                                       "FROM W_Yoso WHERE 決算期=2 AND 要素CD<>106;")
                            .arg(QString::fromUtf8(name)))
                .toString();
        };
        const QString current = column("現状");
        const QString copies = column("改善後1") + column("改善後2") + column("改善後3");
        Frm_Syokutakaiz_2012* w = s.open();
        steps::enter(w->cell(QStringLiteral("Rf1_5")), QStringLiteral("1"));
        steps::enter(w->cell(QStringLiteral("Kjm_1")), QStringLiteral("2"));
        steps::enter(w->cell(QStringLiteral("tishikiGJ_0")), QStringLiteral("150"));
        steps::enter(w->cell(QStringLiteral("tishikiGJ_1")), QStringLiteral("5"));
        steps::enter(w->cell(QStringLiteral("wlb_0")), QStringLiteral("1"));
        steps::enter(w->cell(QStringLiteral("rireki_0")), QStringLiteral("1"));
        steps::enter(w->cell(QStringLiteral("Iso_0")), QStringLiteral("1"));
        const QString cpd = text(w, "cpd_ten");
        const QString wlb = text(w, "wlb_ten");
        const QString rireki = text(w, "rireki_ten");
        const QString total = text(w, "W");
        QVERIFY(wlb != QStringLiteral("0"));
        QVERIFY(rireki != QStringLiteral("0"));
        w->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kName));
        QCOMPARE(working(106).toInt(), 1);
        QVERIFY(!witemtest::elementName(106).isEmpty());
        QCOMPARE(working(143).toInt(), 2);
        QCOMPARE(working(234).toInt(), 99);
        QCOMPARE(working(228).toInt(), 150);
        QCOMPARE(working(229).toInt(), 5);
        QCOMPARE(working(233).toString(), cpd);
        QCOMPARE(working(235).toInt(), 1);
        QCOMPARE(working(238).toInt(), 1);
        QCOMPARE(working(239).toInt(), 1);
        QCOMPARE(working(240).toString(), wlb);
        QCOMPARE(working(241).toString(), rireki);
        QCOMPARE(working(200).toString(), total);
        QCOMPARE(working(201).toInt(), 3);
        QVERIFY(working(202).isNull());
        QCOMPARE(working(203).toInt(), 5000);
        QCOMPARE(working(210).toInt(), 9);
        // The row added for 106 holds nothing in the other columns.
        QCOMPARE(column("現状"), current);
        QVERIFY(element(106).isNull());
        QCOMPARE(column("改善後1") + column("改善後2") + column("改善後3"), copies);
    }

    // The save rewrites every working P that has one from the working
    // case's X1 and Z, X2 and Y of case 2 and the W saved, whatever mode is
    // in force at the unload; an empty working P and the current P stay.
    void saveRewritesWorkingP() {
        Started s(kWorking + kEquity +
                  QStringLiteral("UPDATE Kandaka_Gj SET 改0総合評点P=1, 改0評点X1=800, "
                                 "改0評点Z=700, 総合評点p=5 WHERE 決算期=2 AND 工種CD=0;"
                                 "UPDATE Kandaka_Gj SET 改0総合評点P=NULL, 総合評点p=5 WHERE "
                                 "決算期=2 AND 工種CD=2;"));
        Frm_Syokutakaiz_2012* w = s.open();
        steps::enter(w->cell(QStringLiteral("Kjm_0")), QStringLiteral("3"));
        GLB.GLB_GenjoKaizen = 1;
        w->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kName));
        CalcYScore(2);
        const int y = GLB.GLB_YScore;
        CalcX2Score(2, 0);
        const int x2 = GLB.GLB_X2Score;
        db::Connection c = db::OpenMainDatabase();
        const auto p = [&c](const char* column, int code) {
            return c.scalar(QStringLiteral("SELECT %1 FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=?;")
                                .arg(QString::fromUtf8(column)),
                            {code});
        };
        QCOMPARE(p("改0総合評点P", 0).toInt(),
                 engine::CalcPScore(800, x2, y, 700, working(200).toInt()).p);
        QVERIFY(p("改0総合評点P", 2).isNull());
        QCOMPARE(p("総合評点p", 0).toInt(), 5);
        QCOMPARE(p("総合評点p", 2).toInt(), 5);
    }

    // An empty working case is seeded at opening; one working P keeps the
    // work-type rows as they are while the empty W items are seeded; items
    // saved without any P survive reopening.
    void seeding() {
        const QString empty = QStringLiteral(
            "UPDATE W_Yoso SET 現状=33 WHERE 決算期=2 AND 要素CD=111;"
            "UPDATE W_Yoso SET 改善後0=NULL WHERE 決算期=2;");
        {
            Started s(empty + QStringLiteral("UPDATE Kandaka_Gj SET 総合評点p=5 WHERE 決算期=2 "
                                             "AND 工種CD=0;"));
            Frm_Syokutakaiz_2012* w = s.open();
            QCOMPARE(text(w, "Enen"), QStringLiteral("33"));
            db::Connection c = db::OpenMainDatabase();
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM W_Yoso WHERE 決算期=2 AND "
                                             "要素CD<>1 AND 改善後0 IS NOT 現状;"))
                         .toInt(),
                     0);
            QCOMPARE(c.scalar(QStringLiteral("SELECT 改0総合評点P FROM Kandaka_Gj WHERE 決算期=2 "
                                             "AND 工種CD=0;"))
                         .toInt(),
                     5);
        }
        {
            Started s(empty + QStringLiteral("UPDATE Kandaka_Gj SET 改0総合評点P=1 WHERE "
                                             "決算期=2 AND 工種CD=0;"));
            Frm_Syokutakaiz_2012* w = s.open();
            QCOMPARE(text(w, "Enen"), QStringLiteral("33"));
            db::Connection c = db::OpenMainDatabase();
            QCOMPARE(c.scalar(QStringLiteral("SELECT group_concat(ifnull(改0総合評点P, 'N')) "
                                             "FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD<3;"))
                         .toString(),
                     QStringLiteral("1,N,N"));
        }
        {
            Started s(empty);
            Frm_Syokutakaiz_2012* w = s.open();
            steps::enter(w->cell(QStringLiteral("Enen")), QStringLiteral("44"));
            w->Tojiru->click();
            for (int i = 0; i < 2; ++i) {
                w = s.open();
                QCOMPARE(text(w, "Enen"), QStringLiteral("44"));
                w->Tojiru->click();
            }
        }
    }

    // A failed save leaves the file as it was, says why, keeps the screen
    // and what was typed, and opens no report.
    void failedSave() {
        Started s(kWorking + QStringLiteral("UPDATE Kandaka_Gj SET 改0総合評点P=1 WHERE 決算期=2 "
                                            "AND 工種CD=0;"));
        Frm_Syokutakaiz_2012* w = s.open();
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(
                QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON Kandaka_Gj "
                               "BEGIN SELECT RAISE(ABORT, 'injected'); END;"));
        }
        const QString before = fixture::dumpMain();
        steps::enter(w->cell(QStringLiteral("Kjm_0")), QStringLiteral("2"));
        w->Prt->click();
        QVERIFY(!s.log.shown(kReport, platform::screens::Modality::Modal));
        w->Tojiru->click();
        QCOMPARE(fixture::dumpMain(), before);
        QVERIFY(platform::screens::isLoaded(kName));
        QCOMPARE(text(w, "Kjm_0"), QStringLiteral("2"));
        QVERIFY(!s.boxes.boxes().empty());
        QVERIFY(s.boxes.boxes().back().text.startsWith(QStringLiteral("エラー:")));
    }
};

QTEST_MAIN(TestFrmSyokutakaiz2012)
#include "test_frm_syokutakaiz_2012.moc"

// The three X2/W item screens opened in a started program: loading with
// the load checks, the basis as X2 reads it, recompute on leaving a cell,
// key filters and the key ring, the check buttons and their refusals, the
// rule-3 sections without input and a failed save.

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "ScreenSteps.h"
#include "WindowWait.h"
#include "analysis/WItemTestSupport.h"
#include "database/ScoreReaders.h"

using analysis::WItemScreen;
using witemtest::element;
using witemtest::Started;

namespace {

// cell() gives null for a name the screen does not have. qFatal then ends the run with that name
// in the message, since QVERIFY cannot be used in a function that returns a value.
QString text(WItemScreen* s, const char* name) {
    QLineEdit* box = s->cell(QString::fromLatin1(name));
    if (!box) qFatal("no cell %s", name);
    return box->text();
}

// The wording expected when a check button is refused. The refusal to close has a different ending
// and is written out where it is checked.
const QString kOpenError =
    QStringLiteral("開いている計算チェックの画面を閉じてから別画面を開いてください。");

}  // namespace

// The rule passed to Started decides which of the three screens open() gives: 1 the 2008 one, 2
// the 2011 one, 3 and 4 the 2012 one. Cells are reached by name through cell(), so one test body
// can serve all the screens. element() reads the stored value of a code back from the file.
class TestFrmSyokuta : public QObject {
    Q_OBJECT

  private slots:
    // Stored codes and counts beyond their usual range show as stored and
    // go back unchanged.
    void loadChecks_data() {
        // One row for each rule, so all three screens go through the same load and save.
        QTest::addColumn<int>("rule");
        QTest::newRow("2008") << 1;
        QTest::newRow("2011") << 2;
        QTest::newRow("2012") << 3;
        QTest::newRow("2015") << 4;
    }

    void loadChecks() {
        QFETCH(int, rule);
        // The key filters refuse a typed 5 in keiri_kansa and a typed 3 in Horei, but these values
        // are already in the file. Loading must neither cut them nor replace them.
        Started s(rule,
                  QStringLiteral("UPDATE W_Yoso SET 現状=3 WHERE 決算期=2 AND 要素CD=101;"
                                 "UPDATE W_Yoso SET 現状=250 WHERE 決算期=2 AND 要素CD=111;"
                                 "UPDATE W_Yoso SET 現状=2 WHERE 決算期=2 AND 要素CD=121;"
                                 "UPDATE W_Yoso SET 現状=5 WHERE 決算期=2 AND 要素CD=131;"
                                 "UPDATE W_Yoso SET 現状=5 WHERE 決算期=2 AND 要素CD=141;"
                                 "UPDATE W_Yoso SET 現状=1234 WHERE 決算期=2 AND 要素CD=142;"));
        WItemScreen* w = s.open();
        // Four digits in a box that takes three typed (the 2008 screen has
        // no such count).
        if (rule >= 2) QCOMPARE(text(w, "Kjm_0"), QStringLiteral("1234"));
        QCOMPARE(text(w, "Rf1_0"), QStringLiteral("3"));
        QCOMPARE(text(w, "Enen"), QStringLiteral("250"));
        QCOMPARE(text(w, "Bkyotei"), QStringLiteral("2"));
        QCOMPARE(text(w, "Horei"), QStringLiteral("5"));
        QCOMPARE(text(w, "keiri_kansa"), QStringLiteral("5"));
        // Nothing was typed, so this save has to write back exactly what was loaded. A limit
        // applied on the way out would show as a changed value below.
        QVERIFY(w->save());
        // The same codes and values as in the updates above. Code 142 is checked apart from them
        // because the 2008 screen has no cell for it.
        const std::pair<int, int> stored[] = {{101, 3}, {111, 250}, {121, 2}, {131, 5}, {141, 5}};
        for (const auto& [code, value] : stored) QCOMPARE(element(code).toInt(), value);
        if (rule >= 2) QCOMPARE(element(142).toInt(), 1234);
    }

    // The first column is put into the SQL as it stands, so NULL is a real NULL there and not a
    // text. NULL must show as 1 and a stored 0 as 2.
    void basisShownAsX2ReadsIt_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Null") << "NULL"
                              << "1";
        QTest::newRow("0") << "0"
                           << "2";
    }

    void basisShownAsX2ReadsIt() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // INSERT OR IGNORE makes sure that row 319 exists and leaves an existing one alone, so
        // that the update after it has a row to change. The large amount makes the two bases lead
        // to different scores.
        Started s(2, QStringLiteral(
                         "INSERT OR IGNORE INTO Ks_Zaihyo (決算期, 建設科目CD) VALUES (2, 319);"
                         "UPDATE Ks_Zaihyo SET 金額=100000000 WHERE 決算期=2 AND 建設科目CD=319;"
                         "UPDATE W_Yoso SET 現状=%1 WHERE 決算期=2 AND 要素CD=1;")
                         .arg(stored));
        // The score is calculated before the screen opens and copied into a local, because the
        // screen's own calculation may overwrite the global. The screen has to arrive at the same
        // figure.
        CalcX2Score(1, 0);
        const QString x21 = QString::number(GLB.GLB_X21Score);
        WItemScreen* w = s.open();
        QCOMPARE(text(w, "JikoS_0"), shown);
        QCOMPARE(text(w, "Js_Ten"), x21);

        // The other basis changes X21 at once, and row 1 holds it before any save.
        steps::enter(w->cell(QStringLiteral("JikoS_0")), shown == "1" ? "2" : "1");
        QVERIFY(text(w, "Js_Ten") != x21);
        // No save has been called here, so the row was written when the cell was left.
        QCOMPARE(element(1).toString(), shown == "1" ? QStringLiteral("2") : QStringLiteral("1"));
    }

    void kikaiChangesPointsAndW() {
        Started s(4);
        WItemScreen* w = s.open();
        const QString before = text(w, "W");
        // Leaving the cell recalculates: 1 in Kikai gives 5 in Kikai_Ten, and the total cell W
        // changes with it.
        steps::enter(w->cell(QStringLiteral("Kikai")), QStringLiteral("1"));
        QCOMPARE(text(w, "Kikai_Ten"), QStringLiteral("5"));
        QVERIFY(text(w, "W") != before);
        QVERIFY(w->save());
        // Element 213 holds the 5 points and not the 1 that was typed.
        QCOMPARE(element(213).toInt(), 5);
    }

    // A row gives the rule, the cell, its text at the start, the keys typed, the text that must
    // result and the number of beeps. A refused key leaves the text as it was and beeps once.
    void keyFilters_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("beeps");
        // The same key in the same cell is accepted under rule 4 and refused in the 2011 and 2008
        // rows below. Rf1_3 refuses it even under rule 4, so the limit depends on both the rule
        // and the cell.
        QTest::newRow("2012 Rf1(2) takes 2") << 4 << "Rf1_2"
                                             << "0"
                                             << "2"
                                             << "2" << 0;
        QTest::newRow("2012 Rf1(3) refuses 2") << 4 << "Rf1_3"
                                               << "0"
                                               << "2"
                                               << "0" << 1;
        QTest::newRow("2011 Rf1(2) refuses 2") << 2 << "Rf1_2"
                                               << "0"
                                               << "2"
                                               << "0" << 1;
        QTest::newRow("2008 Rf1(2) refuses 2") << 1 << "Rf1_2"
                                               << "0"
                                               << "2"
                                               << "0" << 1;
        // A code cell holds one digit: typing 1 over 0 gives 1, not 01.
        QTest::newRow("code 1 replaces 0") << 2 << "Horei"
                                           << "0"
                                           << "1"
                                           << "1" << 0;
        QTest::newRow("keiri_kansa 5") << 2 << "keiri_kansa"
                                       << "0"
                                       << "5"
                                       << "0" << 1;
        QTest::newRow("Horei 3") << 4 << "Horei"
                                 << "0"
                                 << "3"
                                 << "0" << 1;
        QTest::newRow("2008 keiri_kansa 5") << 1 << "keiri_kansa"
                                            << ""
                                            << "5"
                                            << "" << 1;
        QTest::newRow("2008 Horei 3") << 1 << "Horei"
                                      << ""
                                      << "3"
                                      << "" << 1;
        // Together with the row above this marks the limit on the 2008 screen: 2 is taken and 3 is
        // refused.
        QTest::newRow("2008 Horei as typed") << 1 << "Horei"
                                             << ""
                                             << "2"
                                             << "2" << 0;
        // This cell has no zero: the key is refused and the 1 stays.
        QTest::newRow("JikoS 0 beeps") << 2 << "JikoS_0"
                                       << "1"
                                       << "0"
                                       << "1" << 1;
        // Too many digits are not an error. The fourth key is dropped without a beep and 123
        // remains.
        QTest::newRow("Enen 3 digits") << 2 << "Enen"
                                       << ""
                                       << "1234"
                                       << "123" << 0;
        QTest::newRow("letter") << 2 << "Kjm_0"
                                << ""
                                << "a"
                                << "" << 1;
    }

    void keyFilters() {
        QFETCH(int, rule);
        QFETCH(QString, cell);
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(int, beeps);
        Started s(rule);
        WItemScreen* w = s.open();
        QLineEdit* box = w->cell(cell);
        steps::focus(box);
        // setText() sends no key events, so the starting text gets in without passing the filter
        // or adding a beep. The focus is set first, so that nothing done on entering the cell
        // changes this text.
        box->setText(start);
        // Puts the cursor at the end with nothing selected. Where a typed 1 replaces a 0, that is
        // then the work of the cell and not of a selection.
        box->end(false);
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), result);
        // The count covers everything since the program started, so opening the screen and
        // entering the cell must not have beeped either.
        QCOMPARE(s.boxes.beeps(), beeps);
    }

    // The rule column is added before the columns of the key moves, so the rule has to come first
    // in every row.
    void ring_data() {
        QTest::addColumn<int>("rule");
        steps::keyMoveColumns();
        const int none = Qt::NoModifier;
        // Iso_2 is the last cell of the ring and JikoS_0 the first. Enter goes round forwards, and
        // Up in the next row goes round backwards.
        QTest::newRow("Enter Iso(2)") << 4 << "Iso_2" << int(Qt::Key_Return) << none << "JikoS_0";
        QTest::newRow("Up JikoS(0)") << 4 << "JikoS_0" << int(Qt::Key_Up) << none << "Iso_2";
        QTest::newRow("Up tishikiGJ(0)")
            << 4 << "tishikiGJ_0" << int(Qt::Key_Up) << none << "jyakunenS_0";
        // Cells that take no input under rule 3 are left out of the ring, so Down from Rf1_5 goes
        // straight to Enen.
        QTest::newRow("rule 3 skips 7-10") << 3 << "Rf1_5" << int(Qt::Key_Down) << none << "Enen";
        QTest::newRow("rule 3 skips Iso(0)")
            << 3 << "Kikai" << int(Qt::Key_Return) << none << "Iso_1";
        // The last cell differs by screen: Iso_1 here and Kihatu_1 on the 2008 screen, where Iso_2
        // closes the ring under rule 4.
        QTest::newRow("2011 Iso(1)") << 2 << "Iso_1" << int(Qt::Key_Return) << none << "JikoS_0";
        QTest::newRow("2008 Up JikoS(0)")
            << 1 << "JikoS_0" << int(Qt::Key_Up) << none << "Kihatu_1";
    }

    // Only the rule is fetched here, to start the right screen. checkKeyMove takes the rest of the
    // row.
    void ring() {
        QFETCH(int, rule);
        Started s(rule);
        steps::checkKeyMove(s.open());
    }

    // Rule 3: the items of the later rules take no input and count nowhere.
    void rule3LaterItemsTakeNoInput() {
        // Values are stored for later items as well as for the six codes 101 to 106. A blank or a
        // zero below therefore comes from the rule and not from an empty file.
        Started s(3, QStringLiteral("UPDATE W_Yoso SET 現状=1 WHERE 決算期=2 AND 要素CD IN "
                                    "(101,102,103,104,105,106,239,235);"
                                    "UPDATE W_Yoso SET 現状=20 WHERE 決算期=2 AND 要素CD=221;"
                                    "UPDATE W_Yoso SET 現状=5 WHERE 決算期=2 AND 要素CD=222;"));
        WItemScreen* w = s.open();
        // One cell from each of the later sections. They are disabled and also blank, so a value
        // left in the file is not shown.
        for (const char* name : {"jyakunenK_0", "tishikiGJ_0", "wlb_0", "rireki_0", "Iso_0"}) {
            QVERIFY(!w->cell(QString::fromLatin1(name))->isEnabled());
            QCOMPARE(text(w, name), QString());
        }
        QVERIFY(!w->checkButton(12)->isEnabled() && !w->checkButton(13)->isEnabled());
        // 45 comes from the first section alone: the total Rf_ten equals RF1_Ten, so the later
        // sections add nothing to it.
        QCOMPARE(text(w, "Rf_ten"), QStringLiteral("45"));
        QCOMPARE(text(w, "Rf_ten"), text(w, "RF1_Ten"));
        QCOMPARE(text(w, "Iso_Ten"), QStringLiteral("0"));
    }

    // The index is the one checkButton() takes, and it means different windows by rule: index 4
    // opens Frm_W2_Calc_Check_2011 under rules 2 and 4 but Frm_W1_Calc_Check under rule 1.
    void checkButtons_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("window");
        QTest::newRow("2012 W1") << 4 << 3 << "Frm_W1_Calc_Check2012";
        QTest::newRow("2012 W2") << 4 << 4 << "Frm_W2_Calc_Check_2011";
        QTest::newRow("2012 W5") << 4 << 7 << "Frm_W2_Calc_Check";
        QTest::newRow("2012 W9") << 4 << 12 << "Frm_W9_Calc_Check_2015";
        QTest::newRow("2012 W10") << 4 << 13 << "Frm_W10_Calc_Check_2021";
        QTest::newRow("2012 rule 3 W3") << 3 << 5 << "Frm_W1_Calc_Check2012";
        QTest::newRow("2012 rule 3 W") << 3 << 9 << "Frm_W_Calc_Check_2011";
        QTest::newRow("2011 W1") << 2 << 3 << "Frm_W1_Calc_Check";
        QTest::newRow("2011 W") << 2 << 9 << "Frm_W_Calc_Check_2011";
        QTest::newRow("2011 W8") << 2 << 11 << "Frm_W8_Calc_Check_2011";
        QTest::newRow("2011 W2") << 2 << 4 << "Frm_W2_Calc_Check_2011";
        // This is the window that index 3 opens under rule 2 as well, so the window has to learn
        // from GLB_W2XCheckItem which item was asked for.
        QTest::newRow("2011 W6") << 2 << 8 << "Frm_W1_Calc_Check";
        QTest::newRow("2008 W2") << 1 << 4 << "Frm_W1_Calc_Check";
        QTest::newRow("2008 X2") << 1 << 2 << "Frm_X2_Calc_Check";
        QTest::newRow("2008 W5") << 1 << 7 << "Frm_W2_Calc_Check";
        QTest::newRow("2008 W") << 1 << 9 << "Frm_W1_Calc_Check";
    }

    // After the save: the window reads the rows the screen shows.
    void checkButtons() {
        QFETCH(int, rule);
        QFETCH(int, index);
        QFETCH(QString, window);
        Started s(rule);
        WItemScreen* w = s.open();
        // A change just before the click shows whether the button saves: element 111 must hold the
        // 30 by the time the window is up.
        steps::enter(w->cell(QStringLiteral("Enen")), QStringLiteral("30"));
        w->checkButton(index)->click();
        QVERIFY(s.log.shown(window, platform::screens::Modality::Modeless));
        QCOMPARE(int(GLB.GLB_W2XCheckItem), index);
        QCOMPARE(element(111).toInt(), 30);
        // The stored figure and the shown one are compared as text, so the window cannot start
        // from a result older than the one on the screen.
        QCOMPARE(element(200).toString(), text(w, "W"));

        // A second button while a window is open: refused, nothing saved.
        steps::enter(w->cell(QStringLiteral("Enen")), QStringLiteral("31"));
        // Clears the record of the first window. Otherwise firstShow() below would still find it
        // and the refusal could not be told from a second opening.
        s.log.clear();
        w->checkButton(0)->click();
        // The refusal comes before the save: 31 is in the cell, but the file still has the 30 of
        // the first click.
        QCOMPARE(element(111).toInt(), 30);
        // The result is null when no box has this title, so it is verified before its text is
        // read.
        const platform::MessageRecord* box =
            steps::findBox(s.boxes, QStringLiteral("オープンエラー"));
        QVERIFY(box);
        QCOMPARE(box->text, kOpenError);
        QVERIFY(!s.log.firstShow());
        // The first refusal is removed, so that the box and the single beep checked next belong to
        // 閉じる alone.
        s.boxes.clear();
        w->Tojiru->click();
        box = steps::findBox(s.boxes, QStringLiteral("クローズエラー"));
        QVERIFY(box);
        QCOMPARE(box->text,
                 QStringLiteral("開いている計算チェックの画面を閉じてから画面を閉じてください。"));
        QCOMPARE(s.boxes.beeps(), 1);
        QVERIFY(platform::screens::isLoaded(witemtest::screenFor(rule)));
    }

    // 営業年数 typed and not left while another program is active: a drop
    // from there onto a box of the screen leaves what was typed, and 閉じる
    // stores it beside what was dropped.
    void typingOutlastsAnotherProgram_data() {
        // The expected years and iso9001 are the stored values after closing, and years is also
        // the text that must still be in Enen when the program is active again.
        QTest::addColumn<QString>("droppedOn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("iso9001");
        // The 1 is dropped on another cell, so the typed 35 stays as it is and element 214 becomes
        // 1.
        QTest::newRow("dropped on ISO9001") << "Iso_1"
                                            << "35" << 35 << 1;
        // The 1 is dropped on the cell being typed in. It goes behind the typed 4 and makes 41,
        // and element 214 stays 0.
        QTest::newRow("dropped behind the typing") << "Enen"
                                                   << "4" << 41 << 0;
    }
    void typingOutlastsAnotherProgram() {
        QFETCH(QString, droppedOn);
        QFETCH(QString, typed);
        QFETCH(int, years);
        QFETCH(int, iso9001);
        Started s(4, QStringLiteral("UPDATE W_Yoso SET 現状=30 WHERE 決算期=2 AND 要素CD=111;"));
        WItemScreen* w = s.open();
        QLineEdit* enen = w->cell(QStringLiteral("Enen"));
        steps::focus(enen);
        // The file has 30 in this cell. With all of it selected the keys replace it, so 35 results
        // and not 3035.
        enen->selectAll();
        QTest::keyClicks(enen, typed);

        // A second window of the same process stands in for the other program. It takes the
        // activation away while the cell still holds unsaved typing.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        // Activation arrives through the window system some time after the request, so the test
        // waits for it before it sends the drop.
        QVERIFY(QTest::qWaitForWindowActive(&other, kWindowWait));
        QLineEdit* on = w->cell(droppedOn);
        // The data is handed to both events by pointer, so it has to live until the drop has been
        // handled.
        QMimeData data;
        data.setText(QStringLiteral("1"));
        // At the right end of the box, behind its text.
        const QPointF at(on->width() - 4, on->height() / 2);
        // The events are sent straight to the cell without a real drag. The enter event comes
        // first, as it would in a real drag, and the drop position then decides where the text
        // goes in.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &drop);
        // The main window becomes active again before the text is checked, because coming back
        // must not reload the cell from the file and lose the typing.
        QApplication::setActiveWindow(s.main.get());
        QVERIFY(QTest::qWaitForWindowActive(s.main.get(), kWindowWait));
        QCOMPARE(enen->text(), QString::number(years));

        // Closing must store both values: the typed one, which was never left in the usual way,
        // and the dropped one, which came in without a key press.
        w->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(witemtest::screenFor(4)));
        QCOMPARE(element(111).toInt(), years);
        QCOMPARE(element(214).toInt(), iso9001);
    }

    // A failed save changes nothing in the file, says why, and 閉じる leaves
    // the screen open with its values.
    void failedSaveKeepsFileAndScreen() {
        // The stored 1 in 総合評点p gives the save a figure to bring up to date in Kandaka_Gj, the
        // table on which the trigger below is set.
        Started s(2,
                  QStringLiteral("UPDATE Kandaka_Gj SET 総合評点p=1 WHERE 決算期=2 AND 工種CD=0;"));
        WItemScreen* w = s.open();
        const QString before = fixture::dumpMain();
        {
            // The connection is limited to this block, so it is closed before the file is dumped
            // and before the screen saves.
            db::Connection c = db::OpenMainDatabase();
            // The trigger stops an UPDATE of Kandaka_Gj with an error. In SQLite, ABORT takes back
            // the failing statement but not earlier ones of the same transaction, so an unchanged
            // file also needs the save to roll back what it wrote before.
            c.exec(
                QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON Kandaka_Gj "
                               "BEGIN SELECT RAISE(ABORT, 'injected'); END;"));
        }
        // The reference is taken with the trigger in place, since creating it changes the file
        // too.
        const QString withTrigger = fixture::dumpMain();
        steps::enter(w->cell(QStringLiteral("Kjm_0")), QStringLiteral("2"));
        // 閉じる tries to save first. As that fails, the screen has to stay, or the 2 just typed
        // would be lost.
        w->Tojiru->click();
        QCOMPARE(fixture::dumpMain(), withTrigger);
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_Syokuta_2011")));
        QCOMPARE(text(w, "Kjm_0"), QStringLiteral("2"));
        QVERIFY(!s.boxes.boxes().empty());
        // The last box is the one from the failed save, and its text must begin with the error
        // mark.
        QVERIFY(s.boxes.boxes().back().text.startsWith(QStringLiteral("エラー:")));
        Q_UNUSED(before);
    }
};

// The QApplication made here is also what the activation and drop tests use. The moc include below
// belongs to the Q_OBJECT class in this source file.
QTEST_MAIN(TestFrmSyokuta)
#include "test_frm_syokuta.moc"

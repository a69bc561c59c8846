// The Y comparison: the two runs by mode, the look by opener, the captions,
// the keys of the side-1 cells, and that later engine runs leave it alone.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ScreenSteps.h"
#include "YScreenTestSupport.h"
#include "database/ScoreReaders.h"
#include "platform/WorkScreen.h"

using analysis::Frm_KeieiKz;

namespace {

// Used to open the screen and to ask whether it is still loaded.
const QString kScreen = QStringLiteral("Frm_KeieiKz");
// The chart window is opened from the screen but loaded under its own name, so its end has to be
// checked separately.
const QString kChart = QStringLiteral("Frm_Ychart");

// Period 1 at the better bounds, period 2 at the worse bounds as entered
// and at the better bounds after improvement.
void statements(db::Connection& c) {
    // Mode 4 compares 金額 of period 1 with 金額 of period 2. Mode 2 compares 金額 with 改善後残高 inside
    // period 2. With these three sets the better figures are side 1 in mode 4 and side 2 in mode
    // 2, so swapped sides or a wrong column show up at once.
    bounds::setLines(c, 1, QStringLiteral("金額"), bounds::kBetterStatements);
    bounds::setLines(c, 2, QStringLiteral("金額"), bounds::kWorseStatements);
    bounds::setLines(c, 2, QStringLiteral("改善後残高"), bounds::kBetterStatements);
}

// The number and the title passed along depend on the mode: mode 2 has its own pair, any other
// mode gets the comparison with the previous period. The result is null when the load fails, which
// loadFailure relies on.
Frm_KeieiKz* openKz(ytest::Started& p, int mode) {
    return p.open<Frm_KeieiKz>(kScreen, mode, mode == 2 ? 72 : 53,
                               mode == 2 ? QStringLiteral("改善シミュレーション－経営状況（Ｙ）")
                                         : QStringLiteral("前期比較－経営状況（Ｙ）"));
}

}  // namespace

// Each test body starts its own program with its own company file, so the globals and tables
// changed in one test do not carry over. Most bodies fill the file through statements() first.
class TestFrmKeieiKz : public QObject {
    Q_OBJECT
  private slots:
    // The two rows are mirror images: the same better and worse figures change sides, and the
    // captions and the button Cmd_QandA change with the mode.
    void sidesAndCaptionsByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("x2Side1");
        QTest::addColumn<QString>("x2Side2");
        QTest::addColumn<QString>("ySide1");
        QTest::addColumn<QString>("ySide2");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("qanda");
        // Period 1 is at the better bounds, so side 1 has the ratio 0.900 and 1,595. Period 2 is
        // at the worse bounds, with 18.000 and an empty cell.
        QTest::newRow("4: previous and current period") << 4 << "0.900"
                                                        << "18.000"
                                                        << "1,595"
                                                        << ""
                                                        << "前期"
                                                        << "当期" << false;
        // Here the worse figures come first: 金額 of period 2 gives 18.000 on side 1, and 改善後残高
        // gives 0.900 on side 2.
        QTest::newRow("2: current period before and after improvement") << 2 << "18.000"
                                                                        << "0.900"
                                                                        << ""
                                                                        << "1,595"
                                                                        << "改善前"
                                                                        << "改善後" << true;
    }
    void sidesAndCaptionsByMode() {
        QFETCH(int, mode);
        QFETCH(QString, x2Side1);
        QFETCH(QString, x2Side2);
        QFETCH(QString, ySide1);
        QFETCH(QString, ySide2);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, qanda);
        ytest::Started p(&statements);
        Frm_KeieiKz* w = openKz(p, mode);
        QVERIFY(w);
        // Index 1 is the second of the ratios. It stands for the whole run of its side, since it
        // differs between the better and the worse statements.
        QCOMPARE(w->Gekekka[1]->text(), x2Side1);
        QCOMPARE(w->Kzkekka[1]->text(), x2Side2);
        QCOMPARE(w->GeY->text(), ySide1);
        QCOMPARE(w->Y->text(), ySide2);
        // The expected bar follows from the ratio text: 0.900 means the full 2880 twips, 18.000
        // means no bar. In mode 4 that makes Bou 2880 wide and BouKz 0.
        QCOMPARE(w->Bou[1]->width(), platform::tw(x2Side1 == "0.900" ? 2880 : 0));
        QCOMPARE(w->BouKz[1]->width(), platform::tw(x2Side2 == "0.900" ? 2880 : 0));
        QCOMPARE(w->sh_title1zen->text(), before);
        QCOMPARE(w->sh_title2zen->text(), before);
        QCOMPARE(w->sh_title1go->text(), after);
        QCOMPARE(w->sh_title2go->text(), after);
        // The legend reuses the caption of its side, so mode 4 reads ：前期(上段) here and ：当期(下段) for
        // the other side.
        QCOMPARE(w->Ex_Mes->text(), QStringLiteral("：%1(上段)").arg(before));
        QCOMPARE(w->GEx_Mes->text(), QStringLiteral("：%1(下段)").arg(after));
        // isVisibleTo(w) asks whether the button itself is hidden within the screen, whatever the
        // state of the window around it.
        QCOMPARE(w->Cmd_QandA->isVisibleTo(w), qanda);
        QVERIFY(!w->Syamei->isVisibleTo(w) && !w->Syamei_Lbl->isVisibleTo(w));
        // The current period must be the selected one once the screen is up, although the load
        // also made a run for another period or column.
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
        QVERIFY(p.boxes.boxes().empty());
    }

    // Mode 2 before any improvement has been entered: side 2 is the
    // after-improvement balances as they stand, all empty here.
    void improvementNotEnteredYet() {
        // 金額 gets the better statements, so side 1 has a full result. 改善後残高 is then set to NULL
        // throughout period 2.
        ytest::Started p([](db::Connection& c) {
            bounds::setLines(c, 2, QStringLiteral("金額"), bounds::kBetterStatements);
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 改善後残高=NULL WHERE 決算期=2;"));
        });
        Frm_KeieiKz* w = openKz(p, 2);
        QVERIFY(w);
        QCOMPARE(w->GeY->text(), QStringLiteral("1,595"));
        QCOMPARE(w->Yoso[0]->text(), QStringLiteral("10,000"));
        // A NULL balance appears as "0". It does not fall back to 金額, which would show 10,000 in
        // the first cell.
        for (QLineEdit* box : w->YosoGo) QCOMPARE(box->text(), QStringLiteral("0"));
        QVERIFY(p.boxes.boxes().empty());
    }

    // The runs are the screen's own: another run and the chart change
    // nothing on it; the chart goes with the screen.
    void keepsItsRuns() {
        ytest::Started p(&statements);
        Frm_KeieiKz* w = openKz(p, 4);
        // A cell, a ratio and a result of one side are joined into one string, so a change in any
        // of the three makes the comparison below fail.
        const QString side1 = w->Yoso[0]->text() + w->Gekekka[1]->text() + w->GeYTen->text();
        const QString side2 = w->YosoGo[0]->text() + w->Kzkekka[1]->text() + w->YTen->text();
        GLB.GLB_KiSelect = 1;
        // This run is made outside the screen, after both strings were taken. A screen that showed
        // shared results instead of its own would now differ.
        CalcYScore(2);
        w->Ychart_Dsp->click();
        QCOMPARE(int(GLB.GLB_QNo), 75);
        QVERIFY(p.log.shown(kChart, platform::screens::Modality::Modeless));
        QCOMPARE(w->Yoso[0]->text() + w->Gekekka[1]->text() + w->GeYTen->text(), side1);
        QCOMPARE(w->YosoGo[0]->text() + w->Kzkekka[1]->text() + w->YTen->text(), side2);
        // The chart is modeless and still open at this point, so the screen has to unload it along
        // with itself.
        w->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kScreen));
        QVERIFY(!platform::screens::isLoaded(kChart));
    }

    // The look follows the opener, and the marker belongs to one opening.
    void lookByOpener() {
        ytest::Started p(&statements);
        // The marker has to be set before the screen opens, because the look is expected to be in
        // place when openKz returns.
        GLB.GLB_KeieiKzFrom = 2;
        Frm_KeieiKz* w = openKz(p, 2);
        QVERIFY(w->popUp());
        QVERIFY(!w->Cmd_Mnu->isVisibleTo(w));
        QVERIFY(w->property(platform::screens::kMdiFixedBorder).toBool());
        w->Tojiru->click();
        // Closing puts the marker back to 0. Without that, the next opening would again be a
        // pop-up without Cmd_Mnu.
        QCOMPARE(int(GLB.GLB_KeieiKzFrom), 0);
        // The first screen is closed, so w must be taken anew from the second opening before
        // anything is read from it.
        w = openKz(p, 2);
        QVERIFY(!w->popUp());
        QVERIFY(w->Cmd_Mnu->isVisibleTo(w));
        QVERIFY(w->property(platform::screens::kMdiFrameless).toBool());
    }

    // Cmd_Mnu hides the panel and moves the screen to the left edge with
    // 閉じる disabled; the next press undoes it.
    void panelToggle() {
        ytest::Started p(&statements);
        Frm_KeieiKz* w = openKz(p, 4);
        // The panel is looked up once and used for both presses, since it is hidden and shown
        // again, not unloaded.
        QWidget* panel = platform::screens::find(QStringLiteral("Frm_Command"));
        QVERIFY(panel && panel->isVisible());
        w->Cmd_Mnu->click();
        QVERIFY(!panel->isVisible());
        QCOMPARE(platform::screens::outerWindow(w)->x(), 0);
        // 閉じる stays disabled while the panel is hidden, so the panel has to be brought back before
        // the screen can be closed by it.
        QVERIFY(!w->Tojiru->isEnabled());
        w->Cmd_Mnu->click();
        QVERIFY(panel->isVisible());
        QCOMPARE(platform::screens::outerWindow(w)->x(), platform::tw(3150));
        QVERIFY(w->Tojiru->isEnabled());
    }

    // The fourteen cells form a ring from 0 to 13. Enter and Down on 13 lead to 0, and Up on 0
    // leads to 13.
    void sideOneKeys_data() {
        steps::keyMoveColumns();
        const int none = Qt::NoModifier;
        QTest::newRow("Enter on the last") << "Yoso_13" << int(Qt::Key_Return) << none << "Yoso_0";
        QTest::newRow("Down on the last") << "Yoso_13" << int(Qt::Key_Down) << none << "Yoso_0";
        QTest::newRow("Up on the first") << "Yoso_0" << int(Qt::Key_Up) << none << "Yoso_13";
        QTest::newRow("Enter") << "Yoso_6" << int(Qt::Key_Return) << none << "Yoso_7";
        QTest::newRow("Up") << "Yoso_7" << int(Qt::Key_Up) << none << "Yoso_6";
    }
    // The body fetches nothing itself: checkKeyMove takes the start, the key and the target from
    // the current row.
    void sideOneKeys() {
        ytest::Started p(&statements);
        steps::checkKeyMove(openKz(p, 4), &p.boxes);
    }

    // These cells react to keys but keep their text. A digit and a minus pass without a beep, a
    // letter beeps once, and the old text remains in all three cases.
    void sideOneTyping() {
        ytest::Started p(&statements);
        Frm_KeieiKz* w = openKz(p, 4);
        const QString before = w->Yoso[2]->text();
        steps::focus(w->Yoso[2]);
        QTest::keyClick(w->Yoso[2], Qt::Key_5);
        QTest::keyClick(w->Yoso[2], Qt::Key_Minus);
        QCOMPARE(p.boxes.beeps(), 0);
        QTest::keyClick(w->Yoso[2], Qt::Key_A);
        QCOMPARE(p.boxes.beeps(), 1);
        QCOMPARE(w->Yoso[2]->text(), before);
    }

    // A run that fails: the failure is shown, the screen goes, and the
    // current period is selected again.
    void loadFailure() {
        ytest::Started p(&statements);
        // With the table renamed, the statements cannot be read and the load fails with a database
        // error. The temporary connection is gone at the end of the statement, before the screen
        // opens its own.
        db::OpenMainDatabase().exec(
            QStringLiteral("ALTER TABLE Ks_Zaihyo RENAME TO Ks_Zaihyo_old;"));
        QVERIFY(!openKz(p, 4));
        QCOMPARE(p.boxes.boxes().size(), size_t(1));
        QVERIFY(p.boxes.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
        // The selection must be back at the current period after the failure too, or a later
        // screen would start on the wrong one.
        QCOMPARE(int(GLB.GLB_KiSelect), 1);
    }

    void writesNothing() {
        ytest::Started p(&statements);
        // Taken before the opening, so a write during the load counts as a change as well.
        const QString before = ytest::dump();
        Frm_KeieiKz* w = openKz(p, 2);
        w->Prt->click();
        QVERIFY(p.log.shown(QStringLiteral("Rpt_KeieiHK"), platform::screens::Modality::Modeless));
        // The report is modeless and still open beside the screen. Unloading comes before the
        // second dump, so that anything written while closing would be found.
        platform::screens::unloadAll({QStringLiteral("Frm_Main")});
        QCOMPARE(ytest::dump(), before);
    }
};

// Gives the program its main() and a QApplication. Names of test functions on the command line
// limit the run to those.
QTEST_MAIN(TestFrmKeieiKz)
#include "test_frm_keieikz.moc"

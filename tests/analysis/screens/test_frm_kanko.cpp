// The completed-amount half of the work-type grid, opened in a started
// program: cells, basis, keys, check buttons, printing, the command panel
// and the saves at every way out.

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "CompanyFixture.h"
#include "FaultyDisk.h"
#include "KankoTestSupport.h"
#include "ScreenSteps.h"
#include "analysis/screens/Frm_Kanko.h"
#include "app/Frm_Main.h"
#include "app/ShellScreens.h"
#include "app/ShellTestSupport.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

using analysis::Frm_Kanko;
using platform::screens::Event;

namespace {

using kankotest::Started;
using kankotest::stored;

// Works the grid as a user would, with typed keys and clicked buttons, and then looks at the
// cells, the stored rows, the message boxes and the log of shown screens. Each test has its own
// started company, and opening the screen clears boxes and log, so what they hold afterwards comes
// from the test's own steps. Many tests leave a number half typed on purpose, since each way out
// of the screen has to save it. Where a save is refused or fails, a dump of the file before and
// after must be equal.
const QString kScreen = QStringLiteral("Frm_Kanko");

// In the main window the screen sits inside an MDI sub-window, and its own x would be relative to
// that frame. The frame is what moves, so its x is taken; a screen without a frame answers for
// itself.
int leftOf(QWidget* w) {
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    return (sub ? static_cast<QWidget*>(sub) : w)->x();
}

}  // namespace

class TestFrmKanko : public QObject {
    Q_OBJECT

  private slots:
    void focusShowsThePlainNumber() {
        Started s;
        Frm_Kanko* k = s.open<Frm_Kanko>(kScreen);
        steps::enter(k->Kijun[4], QStringLiteral("12345"));
        QCOMPARE(k->Kijun[4]->text(), QStringLiteral("12,345"));
        // Kijun is the last amount column of a line, so Enter goes on to the first column of the
        // next line.
        QCOMPARE(QApplication::focusWidget(), k->Zzki[5]);
        steps::focus(k->Kijun[4]);
        QCOMPARE(k->Kijun[4]->text(), QStringLiteral("12345"));
        QCOMPARE(steps::baseColour(k->Kijun[4]), 0xC0FFFFu);
        steps::focus(k->Zki[4]);
        QCOMPARE(k->Kijun[4]->text(), QStringLiteral("12,345"));
        QCOMPARE(steps::baseColour(k->Kijun[4]), 0xFFFFFFu);
        // No other line has an amount, so the column total equals this one cell.
        QCOMPARE(k->Kijun_Kei->text(), QStringLiteral("12,345"));
    }

    // 100/201/300: 年平均 251 under two years, 201 under three.
    void basisCodeReplacesAndMustNotBeEmpty() {
        Started s;
        Frm_Kanko* k = s.open<Frm_Kanko>(kScreen);
        steps::enter(k->Zzki[2], QStringLiteral("100"));
        // The Enter in the cell before has already moved the focus here, so the keys go straight
        // in.
        QTest::keyClicks(k->Zki[2], QStringLiteral("201"));
        QTest::keyClick(k->Zki[2], Qt::Key_Return);
        QTest::keyClicks(k->Kijun[2], QStringLiteral("300"));
        QTest::keyClick(k->Kijun[2], Qt::Key_Return);
        QCOMPARE(k->Kanko_Avg->text(), QStringLiteral("2"));
        // Means are rounded up: (201 + 300) ÷ 2 = 250.5 gives 251, and under three years 601 ÷ 3 =
        // 200.33 gives 201.
        QCOMPARE(k->Nheikin[2]->text(), QStringLiteral("251"));
        // The previous period's mean under two years is 201 itself; under three it becomes (100 +
        // 201) ÷ 2 = 150.5, shown as 151.
        QCOMPARE(k->Zheikin[2]->text(), QStringLiteral("201"));

        steps::focus(k->Kanko_Avg);
        // End drops the selection and puts the cursor behind the 2. The 3 must still replace it,
        // not make 23.
        QTest::keyClick(k->Kanko_Avg, Qt::Key_End);
        QTest::keyClicks(k->Kanko_Avg, QStringLiteral("3"));
        QCOMPARE(k->Kanko_Avg->text(), QStringLiteral("3"));
        QTest::keyClick(k->Kanko_Avg, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), k->Zzki[0]);
        QCOMPARE(k->Nheikin[2]->text(), QStringLiteral("201"));
        QCOMPARE(k->Zheikin[2]->text(), QStringLiteral("151"));
        QCOMPARE(s.boxes.beeps(), 0);

        steps::focus(k->Kanko_Avg);
        QTest::keyClick(k->Kanko_Avg, Qt::Key_End);
        QTest::keyClick(k->Kanko_Avg, Qt::Key_Backspace);
        QTest::keyClick(k->Kanko_Avg, Qt::Key_Return);
        QCOMPARE(s.boxes.beeps(), 1);
        // Waits with events running, because the focus may come back only after the key press has
        // been handled.
        QTRY_COMPARE(QApplication::focusWidget(), k->Kanko_Avg);
        QCOMPARE(steps::baseColour(k->Kanko_Avg), 0xC0FFFFu);
        // The refused empty code leaves the means on the last valid basis, three years.
        QCOMPARE(k->Nheikin[2]->text(), QStringLiteral("201"));
    }

    // Each row names the start cell, key, modifier and the cell that must have the focus
    // afterwards. Lines run from 0 to 32 and wrap at both ends; with Ctrl, Left and Right wrap
    // inside the line, while a plain Right stays in the cell.
    void keyMoves_data() {
        steps::keyMoveColumns();
        // Test rows are typed by column, so keys and modifiers go in as plain int.
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Enter Zzki") << "Zzki_4" << int(Qt::Key_Return) << none << "Zki_4";
        QTest::newRow("Enter Kijun 32") << "Kijun_32" << int(Qt::Key_Return) << none << "Zzki_0";
        QTest::newRow("Up line 0") << "Zzki_0" << int(Qt::Key_Up) << none << "Zzki_32";
        QTest::newRow("Down line 32") << "Kijun_32" << int(Qt::Key_Down) << none << "Kijun_0";
        QTest::newRow("Ctrl+Right Kijun") << "Kijun_7" << int(Qt::Key_Right) << ctrl << "Zzki_7";
        QTest::newRow("Ctrl+Left Zzki") << "Zzki_7" << int(Qt::Key_Left) << ctrl << "Kijun_7";
        QTest::newRow("Ctrl+Up") << "Zki_9" << int(Qt::Key_Up) << ctrl << "Zki_8";
        QTest::newRow("Right stays") << "Zki_9" << int(Qt::Key_Right) << none << "Zki_9";
        QTest::newRow("basis Down") << "Kanko_Avg" << int(Qt::Key_Down) << none << "Zzki_0";
    }

    // Runs once for each row above, each time in a newly started program, so no move inherits the
    // focus of the one before.
    void keyMoves() {
        Started s;
        steps::checkKeyMove(s.open<Frm_Kanko>(kScreen));
    }

    void checkButtonsOfEmptyLinesAreDisabled() {
        Started s(4, QStringLiteral("UPDATE Kandaka_Gj SET 完工高前期=0 WHERE 決算期=2 AND "
                                    "工種CD=3;"));
        Frm_Kanko* k = s.open<Frm_Kanko>(kScreen);
        QVERIFY(k->Cmd_X[3]->isEnabled());
        QVERIFY(k->Cmd_P[3]->isEnabled());
        QCOMPARE(k->X1[3]->text().isEmpty(), false);
        QVERIFY(!k->Cmd_X[4]->isEnabled());
        QVERIFY(!k->Cmd_P[4]->isEnabled());
        QVERIFY(k->X1[4]->text().isEmpty());
        // The buttons follow the typing at once, without a save: one amount enables them and
        // clearing it disables them again.
        steps::enter(k->Zzki[4], QStringLiteral("5"));
        QVERIFY(k->Cmd_P[4]->isEnabled());
        steps::enter(k->Zzki[4], QString());
        QVERIFY(!k->Cmd_P[4]->isEnabled());
    }

    void checkRefusedWhileACheckWindowIsOpen() {
        Started s(4, QStringLiteral("UPDATE Kandaka_Gj SET 完工高前期=10 WHERE 決算期=2 AND "
                                    "工種CD=0;"));
        Frm_Kanko* k = s.open<Frm_Kanko>(kScreen);
        steps::focus(k->Kijun[0]);
        QTest::keyClicks(k->Kijun[0], QStringLiteral("70"));
        // Taken with the 70 typed but not saved, so an equal dump later shows that the refusal
        // comes before the save.
        const QString before = fixture::dumpMain();
        // Setting the flag by hand stands for an open check window. The kind is emptied so that a
        // click that got too far would show in it.
        GLB.GLB_CalcCheckOpen = app::kTrue;
        GLB.GLB_CheckKind = QString();
        k->Cmd_X[0]->click();
        QCOMPARE(s.boxes.boxes().size(), size_t(1));
        const platform::MessageRecord& b = s.boxes.boxes().front();
        QCOMPARE(b.text, QStringLiteral("開いている計算チェックの画面を閉じてから別画面を開いてく"
                                        "ださい。"));
        QCOMPARE(b.title, QStringLiteral("オープンエラー"));
        QCOMPARE(b.icon, platform::Icon::Information);
        QVERIFY(b.beeped);
        QCOMPARE(fixture::dumpMain(), before);
        QVERIFY(GLB.GLB_CheckKind.isEmpty());
        QVERIFY(!s.log.firstShow());
        // The flag belongs to the global state and not to the screen, so closing the screen would
        // not be sure to reset it.
        GLB.GLB_CalcCheckOpen = app::kFalse;
    }

    // The typed amount is not left yet: the check window must still read it.
    void checkButtonSavesAndOpensTheWindow() {
        Started s(4, QStringLiteral("UPDATE Kandaka_Gj SET 完工高前期=10 WHERE 決算期=2 AND "
                                    "工種CD=5;"));
        Frm_Kanko* k = s.open<Frm_Kanko>(kScreen);
        steps::focus(k->Kijun[5]);
        QTest::keyClicks(k->Kijun[5], QStringLiteral("4321"));
        // A click made by the program does not move the focus, so the cell is still being edited
        // and the save has to fetch the typed text itself.
        k->Cmd_P[5]->click();
        QCOMPARE(stored(5, "完工高基準").toLongLong(), 4321LL);
        // The computed P is stored along with the amount, not just the input.
        QVERIFY(!stored(5, "総合評点p").isNull());
        QCOMPARE(GLB.GLB_CheckKind, QStringLiteral("P"));
        QCOMPARE(GLB.GLB_KoshuIndex, int16_t(5));
        QVERIFY(
            s.shown(QStringLiteral("Frm_XZP_Calc_Check"), platform::screens::Modality::Modeless));
        QVERIFY(s.boxes.boxes().empty());
    }

    // The save before a check window fails on a full disk: the box of
    // every failed save, the cause in Japanese; the file keeps what it had
    // and no window opens.
    void checkButtonWhoseSaveFailsOpensNothing() {
        Started s(4, QStringLiteral("UPDATE Kandaka_Gj SET 完工高前期=10 WHERE 決算期=2 AND "
                                    "工種CD=5;"));
        Frm_Kanko* k = s.open<Frm_Kanko>(kScreen);
        steps::focus(k->Kijun[5]);
        QTest::keyClicks(k->Kijun[5], QStringLiteral("4321"));
        const QString before = fixture::dumpMain();
        {
            // The fault covers the click alone; the block ends before the file is read again for
            // the comparison.
            testdisk::FaultyDisk disk(testdisk::FaultyDisk::Fault::Full);
            k->Cmd_P[5]->click();
        }
        QCOMPARE(s.boxes.boxes().size(), size_t(1));
        const platform::MessageRecord& b = s.boxes.boxes().front();
        QCOMPARE(b.title, QStringLiteral("データ保存エラー"));
        QCOMPARE(b.text, QStringLiteral("エラー:ディスクがいっぱいのため、データファイル"
                                        "「Dorvane.dat」に書き込めません。 (13)"));
        QCOMPARE(b.icon, platform::Icon::Critical);
        QVERIFY(b.beeped);
        QCOMPARE(fixture::dumpMain(), before);
        QVERIFY(!s.log.firstShow());
        // The flag must stay down after a failed save, or the next check would be refused with no
        // window open.
        QCOMPARE(GLB.GLB_CalcCheckOpen, app::kFalse);
        QVERIFY(platform::screens::isLoaded(kScreen));
    }

    void printShowsTheSheetOfTheRuleVersion_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("2008") << 1 << "Rpt_Kekka";
        QTest::newRow("2011") << 2 << "Rpt_Kekka_2011";
        QTest::newRow("2012") << 3 << "Rpt_Kekka_2012";
        // Rule versions 3 and 4 share one sheet.
        QTest::newRow("2015") << 4 << "Rpt_Kekka_2012";
    }

    void printShowsTheSheetOfTheRuleVersion() {
        QFETCH(int, rule);
        QFETCH(QString, sheet);
        Started s(rule);
        Frm_Kanko* k = s.open<Frm_Kanko>(kScreen);
        steps::enter(k->Zki[0], QStringLiteral("800"));
        bool savedFirst = false;
        // Reads the file while the sheet is up. A look after the click could not tell a save made
        // before the sheet from one made after it.
        s.log.onModal = [&](QWidget*) { savedFirst = stored(0, "完工高前期").toLongLong() == 800; };
        k->Prt->click();
        QVERIFY(s.shown(sheet, platform::screens::Modality::Modal));
        QVERIFY(savedFirst);
    }

    void menuButtonTwiceBringsTheScreenBack() {
        Started s;
        Frm_Kanko* k = s.open<Frm_Kanko>(kScreen);
        // The same 3150 that openAs gives to show, converted to the unit of x.
        QCOMPARE(leftOf(k), platform::tw(3150));
        k->Cmd_Mnu->click();
        QCOMPARE(leftOf(k), 0);
        // While the screen lies at the left edge its close button is disabled; the second click
        // brings back both place and button.
        QVERIFY(!k->Tojiru->isEnabled());
        k->Cmd_Mnu->click();
        QCOMPARE(leftOf(k), platform::tw(3150));
        QVERIFY(k->Tojiru->isEnabled());
    }

    // The other half takes the panel's state; the one left saved first.
    void switchSavesAndKeepsThePanelState() {
        Started s;
        Frm_Kanko* k = s.open<Frm_Kanko>(kScreen);
        // Moves the screen to the left edge first, so the other half has to open at 0 and not at
        // the usual 3150.
        k->Cmd_Mnu->click();
        steps::focus(k->Zzki[1]);
        QTest::keyClicks(k->Zzki[1], QStringLiteral("66"));
        k->edit_z->click();
        QCOMPARE(stored(1, "完工高前々期").toLongLong(), 66LL);
        QVERIFY(!platform::screens::isLoaded(kScreen));
        const auto show = s.log.firstShow();
        QVERIFY(show);
        QCOMPARE(show->name, QStringLiteral("Frm_Kanko2"));
        QCOMPARE(show->top, 0);
        QCOMPARE(show->left, 0);
    }

    // The panel unloads the screen while a number is still being typed.
    void typedNumberSurvivesThePanelsUnload() {
        Started s;
        Frm_Kanko* k = s.open<Frm_Kanko>(kScreen);
        steps::focus(k->Zzki[3]);
        QTest::keyClicks(k->Zzki[3], QStringLiteral("777"));
        // No key or click ends the edit here, so the unload itself must take over the typed
        // number. The pointer k is not to be used after this.
        platform::screens::unload(kScreen);
        QCOMPARE(stored(3, "完工高前々期").toLongLong(), 777LL);
        db::Connection c = db::OpenMainDatabase();
        // The only amount, 777, spread over three years: 777 ÷ 3 = 259.
        QCOMPARE(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=2 AND 要素CD=203;"))
                     .toLongLong(),
                 259LL);
    }

    // Saved through both halves and back, the lines keep one Z and one P.
    void bothHalvesShowTheSameZAndP() {
        Started s(4, QStringLiteral(
                         "UPDATE W_Yoso SET 現状=3 WHERE 決算期=2 AND 要素CD=201; "
                         "UPDATE Kandaka_Gj SET 完工高前々期=100, 完工高前期=201, 完工高基準=300, "
                         "技術者1=2 WHERE 決算期=2 AND 工種CD=0; "
                         "UPDATE Kandaka_Gj SET 技術者1=2 WHERE 決算期=2 AND 工種CD=2; "
                         "UPDATE Kandaka_Gj SET 技術者6=3 WHERE 決算期=2 AND 工種CD=5; "
                         "UPDATE Kandaka_Gj SET 元請完工高基準=1 WHERE 決算期=2 AND 工種CD=7;"));
        Frm_Kanko* k = s.open<Frm_Kanko>(kScreen);
        steps::enter(k->Kijun[9], QStringLiteral("5000"));
        QStringList z, p;
        for (int i = 0; i < analysis::kKankoLines; ++i) {
            z << k->Z[size_t(i)]->text();
            p << k->P[size_t(i)]->text();
        }
        // Guards the comparisons below: with empty or equal values throughout they would prove
        // nothing.
        QVERIFY(!z[0].isEmpty() && z[0] != z[9]);

        k->edit_z->click();
        // Switching unloads this half, so k is dead from here on and the other half is looked up
        // by name.
        auto* k2 = qobject_cast<analysis::Frm_Kanko2*>(
            platform::screens::find(QStringLiteral("Frm_Kanko2")));
        QVERIFY(k2);
        for (int i = 0; i < analysis::kKankoLines; ++i) {
            // Lines without a Z on this half are passed over here; for 2, 5 and 7 the check after
            // the loop asks that the other half shows one.
            if (z[i].isEmpty()) continue;
            QCOMPARE(k2->Z[size_t(i)]->text(), z[i]);
            QCOMPARE(k2->P[size_t(i)]->text(), p[i]);
        }
        for (int line : {2, 5, 7}) QVERIFY(!k2->Z[size_t(line)]->text().isEmpty());

        k2->edit_x1->click();
        k = qobject_cast<Frm_Kanko*>(platform::screens::find(kScreen));
        QVERIFY(k);
        // After the way back every line is compared, blank ones included, so a round trip may
        // neither change a value nor fill a line.
        for (int i = 0; i < analysis::kKankoLines; ++i) {
            QCOMPARE(k->Z[size_t(i)]->text(), z[i]);
            QCOMPARE(k->P[size_t(i)]->text(), p[i]);
        }
        platform::screens::unload(kScreen);
        for (int line : {0, 2, 5, 7, 9}) {
            QVERIFY(!stored(line, "評点z").isNull());
            QVERIFY(!stored(line, "総合評点p").isNull());
        }
        // Inputs typed in neither half must survive the saves of both.
        QCOMPARE(stored(5, "技術者6").toInt(), 3);
        QCOMPARE(stored(7, "元請完工高基準").toLongLong(), 1LL);
        QCOMPARE(stored(0, "技術者1").toInt(), 2);
    }

    void failedSaveKeepsTheFileAndTheScreen() {
        // The trigger aborts the save at one element of W_Yoso. The equal dump then shows that
        // nothing else the save wrote has stayed in the file either.
        Started s(4, QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON W_Yoso "
                                    "WHEN NEW.要素CD=200 BEGIN SELECT RAISE(ABORT, 'x'); END;"));
        Frm_Kanko* k = s.open<Frm_Kanko>(kScreen);
        const QString before = fixture::dumpMain();
        steps::enter(k->Kijun[0], QStringLiteral("900"));
        k->Tojiru->click();
        QCOMPARE(fixture::dumpMain(), before);
        QCOMPARE(s.boxes.boxes().size(), size_t(1));
        QVERIFY(s.boxes.boxes().front().text.startsWith(QStringLiteral("エラー:")));
        QVERIFY(platform::screens::isLoaded(kScreen));
        // The typed amount stays on the screen, so the user can try again.
        QCOMPARE(k->Kijun[0]->text(), QStringLiteral("900"));
        db::Connection c = db::OpenMainDatabase();
        // The screen is still loaded and saves when it goes, so the trigger is removed before
        // that.
        c.run(QStringLiteral("DROP TRIGGER fail;"));
    }
};

// The test class is declared in this source file, so the moc output has to be included below for
// its slots to be found.
QTEST_MAIN(TestFrmKanko)
#include "test_frm_kanko.moc"

// The staff and prime-contract half of the work-type grid, opened in a
// started program: the key walk, what a line shows, the totals, the check
// buttons and the switch back to the first half.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <memory>

#include "CompanyFixture.h"
#include "KankoTestSupport.h"
#include "ScreenSteps.h"
#include "analysis/screens/Frm_Kanko.h"
#include "analysis/screens/Frm_Kanko2.h"
#include "app/Frm_Main.h"
#include "app/ShellScreens.h"
#include "app/ShellTestSupport.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

using analysis::Frm_Kanko2;
using platform::screens::Event;

namespace {

using kankotest::Started;
using kankotest::stored;

// This name is passed to open, isLoaded and unload, so it has to match the name the screen is
// known by in the program.
const QString kScreen = QStringLiteral("Frm_Kanko2");

// Strips the thousands commas before converting, so "1,234" reads as 1234. toLongLong() returns 0
// for empty or non-numeric text, so a check for a value above zero also fails on a blank box.
qint64 number(const QLineEdit* box) {
    QString t = box->text();
    t.remove(QLatin1Char(','));
    return t.toLongLong();
}

}  // namespace

// Each test body starts a program of its own, so what one test stores does not reach the next.
// What was saved is read back through stored(), not from the boxes, so a save that only looks
// right on the screen is caught.
class TestFrmKanko2 : public QObject {
    Q_OBJECT

  private slots:
    // A row gives the box with the focus, the key, the modifiers and the box that must have the
    // focus afterwards. The number behind the underscore is the index of the line, 0 to 32.
    void keyMoves_data() {
        steps::keyMoveColumns();
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+Left Z3") << "Z3_4" << int(Qt::Key_Left) << ctrl << "Z22_4";
        QTest::newRow("Ctrl+Left Z22") << "Z22_4" << int(Qt::Key_Left) << ctrl << "Z2_4";
        // Ctrl+Left from the first box goes round to the last box of the same line, so the line
        // number stays 4.
        QTest::newRow("Ctrl+Left Z1") << "Z1_4" << int(Qt::Key_Left) << ctrl << "Kijun_4";
        QTest::newRow("Ctrl+Left Kijun") << "Kijun_4" << int(Qt::Key_Left) << ctrl << "Zki_4";
        QTest::newRow("Ctrl+Right Kijun") << "Kijun_4" << int(Qt::Key_Right) << ctrl << "Z1_4";
        QTest::newRow("Enter Z2") << "Z2_6" << int(Qt::Key_Return) << none << "Z22_6";
        QTest::newRow("Enter Z5 skips ZA") << "Z5_6" << int(Qt::Key_Return) << none << "Zzki_6";
        QTest::newRow("Enter Zki skips Zheikin")
            << "Zki_6" << int(Qt::Key_Return) << none << "Kijun_6";
        QTest::newRow("Enter Kijun 32") << "Kijun_32" << int(Qt::Key_Return) << none << "Z1_0";
        QTest::newRow("Up line 0") << "Z22_0" << int(Qt::Key_Up) << none << "Z22_32";
        QTest::newRow("Down line 32") << "Z4_32" << int(Qt::Key_Down) << none << "Z4_0";
    }

    void keyMoves() {
        Started s;
        steps::checkKeyMove(s.open<Frm_Kanko2>(kScreen));
    }

    // Line 3 has completed amounts from the first half only.
    void lineWithX1AloneShowsZAndP() {
        // Only the two completed amounts are set for type 3 in period 2. Staff counts and
        // prime-contract amounts are left as the fixture has them.
        Started s(4, QStringLiteral("UPDATE Kandaka_Gj SET 完工高前期=50000, 完工高基準=60000 "
                                    "WHERE 決算期=2 AND 工種CD=3;"));
        Frm_Kanko2* k = s.open<Frm_Kanko2>(kScreen);
        QVERIFY(number(k->X1[3]) > 0);
        // A floor is checked here, not an exact figure. A blank box would read as 0 and fail as
        // well.
        QVERIFY(number(k->Z[3]) >= 450);
        QVERIFY(!k->P[3]->text().isEmpty());
        QVERIFY(k->ZA[3]->text().isEmpty());
        QVERIFY(k->ZB[3]->text().isEmpty());
        // The buttons differ on one line: Cmd_Z is offered, while Cmd_Z1 and Cmd_Z2 stay off
        // because ZA and ZB are blank.
        QVERIFY(k->Cmd_Z[3]->isEnabled());
        QVERIFY(!k->Cmd_Z1[3]->isEnabled());
        QVERIFY(!k->Cmd_Z2[3]->isEnabled());
        // An untouched line shows nothing and offers no check.
        QVERIFY(k->Z[4]->text().isEmpty());
        QVERIFY(k->X1[4]->text().isEmpty());
        QVERIFY(!k->Cmd_Z[4]->isEnabled());
    }

    // 監理 1 and 管理補佐 1: staff value 10; 管理補佐 counts like any class.
    void staffCountsAndTheAssistantClass() {
        Started s;
        Frm_Kanko2* k = s.open<Frm_Kanko2>(kScreen);
        // One count on an otherwise untouched line is enough to fill ZA and to turn on both
        // buttons, before any save.
        steps::enter(k->Z22[8], QStringLiteral("3"));
        QVERIFY(!k->ZA[8]->text().isEmpty());
        QVERIFY(k->Cmd_Z1[8]->isEnabled());
        QVERIFY(k->Cmd_Z[8]->isEnabled());
        steps::enter(k->Z1[9], QStringLiteral("0"));
        QCOMPARE(k->ZA[9]->text(), QStringLiteral("510"));
        k->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kScreen));
        QCOMPARE(stored(8, "技術者6").toInt(), 3);
        QVERIFY(!stored(8, "評点z").isNull());
        QCOMPARE(stored(9, "技術者1").toInt(), 0);
        QCOMPARE(stored(9, "技術者2").toInt(), 0);
        QCOMPARE(stored(9, "元請完工高基準").toInt(), 0);
        // isNull() is needed for the untouched line, because toInt() would turn a NULL into 0 and
        // hide the difference from a typed zero.
        QVERIFY(stored(10, "技術者1").isNull());
    }

    // Position 33 has no line and counts in no total of this half.
    void positionThirtyThreeStaysOutOfTheTotals() {
        // Type 33 gets 1000 in both base amounts before the screen opens, so a total that took it
        // in would show more than 0 below.
        Started s(4, QStringLiteral("UPDATE Kandaka_Gj SET 完工高基準=1000, 元請完工高基準=1000 "
                                    "WHERE 決算期=2 AND 工種CD=33;"));
        Frm_Kanko2* k = s.open<Frm_Kanko2>(kScreen);
        QCOMPARE(k->Kijun_Kei->text(), QStringLiteral("0"));
        QCOMPARE(k->Nheikin_Kei->text(), QStringLiteral("0"));
        // Three amounts are typed: 200 and 300 count, the 5 of the sub-type does not. The total is
        // therefore 500, not 505, and not 1500 with type 33 added.
        steps::enter(k->Kijun[32], QStringLiteral("200"));
        steps::enter(k->Kijun[1], QStringLiteral("5"));  // a sub-type
        steps::enter(k->Kijun[0], QStringLiteral("300"));
        QCOMPARE(k->Kijun_Kei->text(), QStringLiteral("500"));
        // 250 is half of the 500 in Kijun_Kei.
        QCOMPARE(k->Nheikin_Kei->text(), QStringLiteral("250"));
        // Unloading saves the lines too. Row 33 has to keep its 1000 in both columns and get no
        // 評点z, while row 32 takes the typed 200.
        platform::screens::unload(kScreen);
        QCOMPARE(stored(33, "元請完工高基準").toLongLong(), 1000LL);
        QCOMPARE(stored(33, "完工高基準").toLongLong(), 1000LL);
        QVERIFY(stored(33, "評点z").isNull());
        QCOMPARE(stored(32, "元請完工高基準").toLongLong(), 200LL);
    }

    // The column button is an index into the array built in the test. Rows 1 and 2 expect the same
    // window, so the kind is what tells them apart.
    void checkButtonSavesAndOpensTheWindow_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("window");
        QTest::newRow("Zｲ") << 0 << "Z1"
                            << "Frm_Zイ_Calc_Check";
        QTest::newRow("Zﾛ") << 1 << "Z2"
                            << "Frm_XZP_Calc_Check";
        QTest::newRow("Z") << 2 << "Z"
                           << "Frm_XZP_Calc_Check";
    }

    // The typed amount is not left yet: the check window must still read it.
    void checkButtonSavesAndOpensTheWindow() {
        QFETCH(int, button);
        QFETCH(QString, kind);
        QFETCH(QString, window);
        Started s(4, QStringLiteral("UPDATE Kandaka_Gj SET 技術者2=2, 元請完工高前期=10 "
                                    "WHERE 決算期=2 AND 工種CD=5;"));
        Frm_Kanko2* k = s.open<Frm_Kanko2>(kScreen);
        // Focus and keys are sent without leaving the box, so no leave handling has run when the
        // button is clicked.
        steps::focus(k->Kijun[5]);
        QTest::keyClicks(k->Kijun[5], QStringLiteral("4321"));
        // The order must follow the button column of the data: 0 is Cmd_Z1, 1 is Cmd_Z2, 2 is
        // Cmd_Z.
        const std::array<QPushButton*, 3> buttons{k->Cmd_Z1[5], k->Cmd_Z2[5], k->Cmd_Z[5]};
        QVERIFY(buttons[size_t(button)]->isEnabled());
        // click() does not move the focus, so the handler itself has to take over the 4321 that is
        // still being typed and store it before the window opens.
        buttons[size_t(button)]->click();
        QCOMPARE(stored(5, "元請完工高基準").toLongLong(), 4321LL);
        QCOMPARE(stored(5, "技術者2").toInt(), 2);
        QVERIFY(!stored(5, "評点z").isNull());
        QCOMPARE(GLB.GLB_CheckKind, kind);
        QCOMPARE(GLB.GLB_KoshuIndex, int16_t(5));
        QVERIFY(s.shown(window, platform::screens::Modality::Modeless));
        QVERIFY(s.boxes.boxes().empty());
        {
            // The button stores the line but leaves 現状 of element 202 without a value. The block
            // closes this connection before the test ends.
            db::Connection c = db::OpenMainDatabase();
            QVERIFY(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=2 AND "
                                            "要素CD=202;"))
                        .isNull());
        }
    }

    void switchToTheFirstHalfSavesFirst() {
        Started s;
        Frm_Kanko2* k = s.open<Frm_Kanko2>(kScreen);
        // As with the check buttons, the 4 is still being typed when edit_x1 is clicked, and it
        // must reach 技術者3 before the screen unloads.
        steps::focus(k->Z3[2]);
        QTest::keyClicks(k->Z3[2], QStringLiteral("4"));
        k->edit_x1->click();
        QCOMPARE(stored(2, "技術者3").toInt(), 4);
        QVERIFY(!platform::screens::isLoaded(kScreen));
        // The first screen shown after opening this one must be the other half. QVERIFY guards the
        // reads of name, top and left below.
        const auto show = s.log.firstShow();
        QVERIFY(show);
        QCOMPARE(show->name, QStringLiteral("Frm_Kanko"));
        QCOMPARE(show->top, 0);
        QCOMPARE(show->left, 3150);
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_Kanko")));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFrmKanko2)
#include "test_frm_kanko2.moc"

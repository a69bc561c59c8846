// The corporation's statement sheet screen, opened from the command panel
// the way the user opens it.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "FaultyDisk.h"
#include "StatementTestSupport.h"
#include "database/CodeLists.h"
#include "database/Openers.h"
#include "state/GlobalState.h"
#include "statements/screens/Frm_KsZaihyo.h"

using platform::Answer;
using platform::Icon;
using statements::Frm_KsZaihyo;
using statementtest::enter;
using statementtest::setAmounts;
using statementtest::stored;
using statementtest::storedAmount;
using steps::baseColour;
using steps::findBox;
using steps::focus;
using steps::shown;

namespace {

// Checks the corporation's statement sheet from opening to saving by typing into its cells and
// comparing both the widgets and the rows of Ks_Zaihyo. A test starts a Fixture, opens a sheet
// with a panel button and works on the returned pointer directly, since open() comes back while
// the sheet is still up. Opening another sheet saves the current one and gives a different object,
// so the old pointer should not be used after that. Refused saves are provoked with SQL triggers,
// file permissions or a faulty disk, and the file is compared with a snapshot taken before.
const QString kSheet = QStringLiteral("Frm_KsZaihyo");

// A corporation in period 1 of a region, started as the program starts, with
// the statement screen registered by name as the shell registers it.
struct Fixture : statementtest::StartedCompany {
    // An empty `prepare` may go straight to the base, which tests for it. The region is the
    // two-digit code; the base appends 000 to it for the settings.
    explicit Fixture(const QString& region = QStringLiteral("13"),
                     const std::function<void(db::Connection&)>& prepare = {})
        : StartedCompany(1, region, prepare, [] {
              platform::screens::registerFactory(kSheet, [] { return new Frm_KsZaihyo; });
          }) {}

    // Presses a sheet button of the panel and returns the sheet it opened.
    Frm_KsZaihyo* open(const QString& button) { return press<Frm_KsZaihyo>(button, kSheet); }
};

// Name, 金額 and (with `after`) 改善後残高 of every line, to see that nothing
// was written.
QStringList amountsSnapshot(bool after = true) {
    // Pass `after` as false where closing may bring 改善後残高 up to date although no amount is saved;
    // the column is then left blank in each row.
    db::Connection c = db::OpenMainDatabase();
    db::Statement s = c.prepare(
        QStringLiteral("SELECT 建設科目CD, 建設科目名, 金額, 改善後残高 FROM Ks_Zaihyo WHERE "
                       "決算期=1 ORDER BY 建設科目CD;"));
    QStringList rows;
    while (s.next()) {
        // A NULL becomes an empty string and a zero becomes 0, so a NULL overwritten with 0 shows
        // up as a difference.
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(s.value(0).toString(), s.value(1).toString(), s.value(2).toString(),
                         after ? s.value(3).toString() : QString());
    }
    return rows;
}

// Statements that pass the Y trial's guard: current assets 1,000 and land
// 500, completed-works sales 300 at a cost of 300 (no gross profit).
void completeStatements(db::Connection& c) {
    // Sales equal cost, so the profit stays 0 and the assets alone decide whether the earnings
    // check of the Y trial holds.
    setAmounts(c, {{100, 1000}, {139, 500}, {400, 300}, {530, 300}});
}

}  // namespace

// The tests reach a row by index: Kamk[row] is its name, Gaku[row] its amount, and
// model().lines[row].code the line of Ks_Zaihyo behind both. The same index means another line on
// another sheet.
class TestFrmKsZaihyo : public QObject {
    Q_OBJECT
  private slots:
    // The panel's hand-over: rows, title, unit, the locks of the template
    // and of the tangible-asset triplets, the help topic.
    void opening() {
        Fixture f;
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_1"));
        // lastRow() is an index, so 17 means eighteen rows. The grid has more cells than that, and
        // the spare ones must be hidden.
        QCOMPARE(s->lastRow(), 17);
        // isVisibleTo(s) asks whether the cell itself is hidden within the sheet, whatever the
        // state of the windows around it.
        QVERIFY(s->Gaku[17]->isVisibleTo(s));
        QVERIFY(!s->Gaku[18]->isVisibleTo(s));
        QCOMPARE(s->Lbl_SubTitle->text(),
                 QStringLiteral("貸借対照表－有形固定資産、減価償却累計額"));
        QCOMPARE(s->Tani->text(), QStringLiteral("単位：円"));
        QCOMPARE(s->Kamk[0]->text(), QStringLiteral("建物・構築物"));
        QCOMPARE(s->sanka[2]->text(), QStringLiteral("△"));
        // Locked cells are filled by calculation where the sheet has one: row 1 is row 0 less row
        // 2, and row 17 is the sheet's total, as assetTriplet() shows.
        for (int row : {1, 4, 7, 11, 15, 17}) {
            QVERIFY2(s->Gaku[size_t(row)]->isReadOnly(), qPrintable(QString::number(row)));
            QCOMPARE(baseColour(s->Gaku[size_t(row)]), 0xF8EFC9u);
        }
        QVERIFY(!s->Gaku[0]->isReadOnly());
        // The first amount cell waits for the user's entry; the others are white.
        QCOMPARE(s->focusWidget(), s->Gaku[0]);
        // Row 2 is the entry cell of the first triplet that does not have the focus, so it shows
        // the plain colour.
        QCOMPARE(baseColour(s->Gaku[2]), 0xFFFFFFu);
        QCOMPARE(baseColour(s->Kamk[0]), 0xF8EFC9u);
        QCOMPARE(s->helpTopic(), 210);
        QCOMPARE(GLB.GLB_Editing, app::kTrue);
    }

    // Typing and pasting into an amount cell of the sheet.
    void amountCells_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        QTest::newRow("digits") << "1234567"
                                << ""
                                << "1234567" << 0;
        QTest::newRow("negative") << "-25"
                                  << ""
                                  << "-25" << 0;
        QTest::newRow("letter") << "12x"
                                << ""
                                << "12" << 1;
        // The minus is accepted in first position alone; inside the number it is dropped with a
        // beep and the digits close up to 12.
        QTest::newRow("minus inside") << "1-2"
                                      << ""
                                      << "12" << 1;
        // The cell holds eleven digits. The twelfth is refused with a beep and the first eleven
        // stay.
        QTest::newRow("twelve digits") << "123456789012"
                                       << ""
                                       << "12345678901" << 1;
        // Separators and the line end copied along with a number are dropped without a beep.
        QTest::newRow("paste with separators") << ""
                                               << "1,234,567\n"
                                               << "1234567" << 0;
        // A paste that is no number is refused as a whole with a single beep, and the cell stays
        // empty.
        QTest::newRow("paste of text") << ""
                                       << "十万"
                                       << "" << 1;
    }
    void amountCells() {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        Fixture f;
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_0"));
        platform::AmountCell* cell = s->Gaku[0];
        // The cell keeps the focus to the end, so the expected texts carry no separators.
        focus(cell);
        steps::typeAndPaste(cell, typed, pasted);
        QCOMPARE(cell->text(), text);
        QCOMPARE(f.boxes.beeps(), beeps);
        // With input methods off for the cell, no composed text such as full-width digits is
        // offered to it.
        QVERIFY(!cell->testAttribute(Qt::WA_InputMethodEnabled));
    }

    void navigation_data() {
        steps::keyMoveColumns();
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        // Current assets: rows 0 to 13.
        QTest::newRow("Enter") << "Gaku_3" << int(Qt::Key_Return) << none << "Gaku_4";
        // The wrap stays in the same column: row 13 is followed by row 0 of the amounts, and
        // likewise for the names.
        QTest::newRow("Enter wraps") << "Gaku_13" << int(Qt::Key_Return) << none << "Gaku_0";
        QTest::newRow("keypad Enter wraps")
            << "Kamk_13" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Kamk_0";
        QTest::newRow("Down") << "Kamk_5" << int(Qt::Key_Down) << none << "Kamk_6";
        QTest::newRow("Up wraps") << "Gaku_0" << int(Qt::Key_Up) << none << "Gaku_13";
        QTest::newRow("name Ctrl+Right") << "Kamk_4" << int(Qt::Key_Right) << ctrl << "Gaku_4";
        // Ctrl+Left walks backwards through the sheet: from a name to the amount of the row above,
        // from an amount to its own name.
        QTest::newRow("name Ctrl+Left") << "Kamk_4" << int(Qt::Key_Left) << ctrl << "Gaku_3";
        QTest::newRow("name Ctrl+Left wraps") << "Kamk_0" << int(Qt::Key_Left) << ctrl << "Gaku_13";
        QTest::newRow("amount Ctrl+Left") << "Gaku_4" << int(Qt::Key_Left) << ctrl << "Kamk_4";
        QTest::newRow("amount Ctrl+Right: the row above")
            << "Gaku_4" << int(Qt::Key_Right) << ctrl << "Kamk_3";
        // An amount's Ctrl+Right goes to the name one row up, so from row 0 it has to wrap to the
        // last name.
        QTest::newRow("amount Ctrl+Right wraps")
            << "Gaku_0" << int(Qt::Key_Right) << ctrl << "Kamk_13";
        // Row 13 is the total and read-only, yet it takes the focus; the moves do not skip locked
        // cells.
        QTest::newRow("onto a locked cell") << "Gaku_12" << int(Qt::Key_Down) << none << "Gaku_13";
    }
    void navigation() {
        Fixture f;
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_0"));
        // The wrap is the sheet's own: the global may change meanwhile.
        GLB.GLB_KamokuLastRow = QStringLiteral("5");
        // With the global at 5, a wrap that read it would send Up from row 0 to row 5 instead of
        // row 13.
        steps::checkKeyMove(s, &f.boxes);
    }

    void focusShowsTheBareNumber() {
        Fixture f;
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_0"));
        // enter() ends on the next row, so row 0 has lost the focus and shows its separators.
        // Leaving it also brings the total in row 13 and the summary up to date.
        enter(s, 0, QStringLiteral("1234567"));
        QCOMPARE(s->Gaku[0]->text(), QStringLiteral("1,234,567"));
        QCOMPARE(baseColour(s->Gaku[0]), 0xFFFFFFu);
        QCOMPARE(shown(s, QStringLiteral("BsIp_Rds")), QStringLiteral("1,234,567"));
        QCOMPARE(s->Gaku[13]->text(), QStringLiteral("1,234,567"));
        focus(s->Gaku[0]);
        QCOMPARE(s->Gaku[0]->text(), QStringLiteral("1234567"));
        QCOMPARE(baseColour(s->Gaku[0]), 0xC0FFFFu);
        // A lone minus is no amount: the cell is empty once left.
        enter(s, 0, QStringLiteral("-"));
        QCOMPARE(s->Gaku[0]->text(), QString());
        // A total without any amount shows 0, while an entry cell without one shows nothing.
        QCOMPARE(s->Gaku[13]->text(), QStringLiteral("0"));
    }

    void assetTriplet() {
        Fixture f;
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_1"));
        enter(s, 0, QStringLiteral("1000"));
        enter(s, 2, QStringLiteral("300"));
        // 1000 less 300 gives 700, which is also the sheet's total as no other asset has an
        // amount.
        QCOMPARE(s->Gaku[1]->text(), QStringLiteral("700"));
        QCOMPARE(s->Gaku[17]->text(), QStringLiteral("700"));
        enter(s, 0, QString());
        // With row 0 empty, the locked cell shows the 300 of row 2 without a sign.
        QCOMPARE(s->Gaku[1]->text(), QStringLiteral("300"));
        enter(s, 2, QString());
        // With both entries empty the locked cell is empty as well, though the total still shows
        // 0.
        QCOMPARE(s->Gaku[1]->text(), QString());
        QCOMPARE(s->Gaku[17]->text(), QStringLiteral("0"));
    }

    // 前期 500 + 当期純利益 200 against 繰越利益剰余金 600 + 変動額 100.
    void retainedEarningsCheck() {
        Fixture f(QStringLiteral("13"), [](db::Connection& c) {
            // The four lines make the difference zero: 500 + 200 - 600 - 100 = 0. With no
            // liabilities or capital entered, the 600 of assets ends up entirely in 繰越利益剰余金.
            setAmounts(c, {{100, 600}, {400, 200}, {838, 500}, {901, 100}});
        });
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_0"));
        QCOMPARE(s->Check->text(), QStringLiteral("チェック ⇒ ＯＫ！"));
        // These colour values keep blue in the high byte and red in the low one, so 0x00FFFF is
        // yellow and 0x0000FF, expected after the edit, is red.
        QCOMPARE(platform::toVbColor(s->Check->palette().color(QPalette::WindowText)), 0x00FFFFu);
        QCOMPARE(shown(s, QStringLiteral("Chk_Sa")), QStringLiteral("0"));
        QCOMPARE(shown(s, QStringLiteral("Chk_ZRki")), QStringLiteral("500"));
        QCOMPARE(shown(s, QStringLiteral("Chk_TJrki")), QStringLiteral("200"));
        QCOMPARE(shown(s, QStringLiteral("Chk_TRki")), QStringLiteral("600"));
        QCOMPARE(shown(s, QStringLiteral("Chk_THen")), QStringLiteral("100"));
        enter(s, 0, QStringLiteral("650"));
        QCOMPARE(shown(s, QStringLiteral("Chk_TRki")), QStringLiteral("650"));
        QCOMPARE(s->Check->text(), QStringLiteral("チェック ⇒ Ｎｏ！"));
        QCOMPARE(platform::toVbColor(s->Check->palette().color(QPalette::WindowText)), 0x0000FFu);
        // Raising the asset by 50 raises 繰越利益剰余金 by the same amount, so the difference becomes 500
        // + 200 - 650 - 100 = -50.
        QCOMPARE(shown(s, QStringLiteral("Chk_Sa")), QStringLiteral("-50"));
    }

    // The Y trial: 受取手形 200 is typed in; the check holds when the
    // previous period's 繰越利益剰余金 is 1,700.
    void yTrial_data() {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<double>("previous");
        QTest::addColumn<int>("answer");
        // The titles of all boxes in the order shown, joined by commas, so an extra, missing or
        // misplaced box fails the comparison.
        QTest::addColumn<QString>("titles");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("trial");
        // The guard comes before the question, so an incomplete statement is neither saved nor
        // asked about.
        QTest::newRow("incomplete")
            << false << 1700.0 << int(Answer::Yes) << "財務データエラー" << false << false;
        QTest::newRow("No") << true << 1700.0 << int(Answer::No) << "編集保存確認" << false
                            << false;
        QTest::newRow("Yes") << true << 1700.0 << int(Answer::Yes) << "編集保存確認" << true
                             << true;
        // The balance is judged after the save: the amounts are stored although the trial is then
        // refused.
        QTest::newRow("unbalanced") << true << 0.0 << int(Answer::Yes)
                                    << "編集保存確認,バランス不合エラー" << true << false;
    }
    void yTrial() {
        QFETCH(bool, complete);
        QFETCH(double, previous);
        QFETCH(int, answer);
        QFETCH(QString, titles);
        QFETCH(bool, saved);
        QFETCH(bool, trial);
        Fixture f(QStringLiteral("13"), [&](db::Connection& c) {
            if (complete) completeStatements(c);
            // The assets come to 1000 + 200 typed + 500 = 1,700 with no profit, so a `previous` of
            // 1,700 balances and 0 does not.
            setAmounts(c, {{838, previous}});
        });
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_0"));
        // The helper sets GLB_GenjoKaizen to 4, so the 1 expected further down can only have been
        // set after the button was pressed.
        statementtest::pressTrial(f, s, Answer(answer));

        QStringList seen;
        for (const platform::MessageRecord& b : f.boxes.boxes()) {
            seen << b.title;
            QVERIFY(b.beeped);
        }
        QCOMPARE(seen.join(QLatin1Char(',')), titles);
        statementtest::compareTrialBoxes(f.boxes);
        if (QTest::currentTestFailed()) return;
        if (const platform::MessageRecord* b =
                findBox(f.boxes, QStringLiteral("バランス不合エラー"))) {
            QCOMPARE(b->text, QStringLiteral("バランスが不合のため、計算できません。"));
            QCOMPARE(b->icon, Icon::Exclamation);
        }
        // Unsaved, the amount must still be the template's NULL; a stored 0 would fail here.
        QCOMPARE(stored(101), saved ? QVariant(200.0) : QVariant());
        if (saved) QCOMPARE(storedAmount(129), 1200.0);  // the totals went with it
        // pressTrial() emptied the log just before the click, so the first entry, if there is one,
        // comes from the trial.
        const auto show = f.log.firstShow();
        QCOMPARE(show.has_value(), trial);
        if (trial) {
            QCOMPARE(show->name, QStringLiteral("Frm_YSisan"));
            QCOMPARE(show->top, 2000);
            QCOMPARE(show->left, 3250);
            QCOMPARE(show->modality, platform::screens::Modality::Modal);
            QCOMPARE(GLB.GLB_GenjoKaizen, uint8_t(1));
        }
        QVERIFY(platform::screens::isLoaded(kSheet));
    }

    void cancel_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(Answer::Yes);
        QTest::newRow("No") << int(Answer::No);
    }
    void cancel() {
        QFETCH(int, answer);
        Fixture f(QStringLiteral("13"), [](db::Connection& c) {
            // The two columns start out different, so a refresh of 改善後残高 can be told from none.
            c.run(
                QStringLiteral("UPDATE Ks_Zaihyo SET 金額=1000, 改善後残高=999 WHERE "
                               "建設科目CD=100;"));
        });
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_0"));
        enter(s, 0, QStringLiteral("5"));
        f.boxes.answer(Answer(answer));
        s->Canseru->click();
        QCOMPARE(f.boxes.boxes().size(), size_t(1));
        const platform::MessageRecord& b = f.boxes.boxes()[0];
        QCOMPARE(b.title, QStringLiteral("編集破棄確認"));
        QCOMPARE(b.text, QStringLiteral("編集中の建設財務諸表を保存せずに終了します。"
                                        "編集内容は保存されません。よろしいですか？"));
        QCOMPARE(b.defaultButton, 2);
        QVERIFY(b.beeped);
        QCOMPARE(storedAmount(100), 1000.0);
        const bool closed = Answer(answer) == Answer::Yes;
        QCOMPARE(platform::screens::isLoaded(kSheet), !closed);
        // The improvement balances are brought up to date all the same.
        QCOMPARE(storedAmount(100), 1000.0);
        // After Yes the column takes the stored 1000, not the discarded 5. After No the sheet is
        // still open and 999 stands.
        QCOMPARE(db::toNumber(stored(100, QStringLiteral("改善後残高"))), closed ? 1000.0 : 999.0);
    }

    // 閉じる writes the names and amounts; an emptied name is stored as Null.
    void closeSaves() {
        Fixture f;
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_4"));
        QCOMPARE(s->Kamk[6]->text(), QStringLiteral("別途積立金"));
        // The cell gets the focus first and loses it to row 7 after being cleared, as when a user
        // empties a name and moves on.
        focus(s->Kamk[6]);
        s->Kamk[6]->clear();
        focus(s->Kamk[7]);
        s->Kamk[7]->setText(QStringLiteral("任意積立金"));
        enter(s, 7, QStringLiteral("300"));
        // Loads the trial screen beforehand so that the test can see the sheet's closing unload it
        // as well.
        platform::screens::get(QStringLiteral("Frm_YSisan"));
        s->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kSheet));
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_YSisan")));
        // The empty QVariant stands for NULL; an empty string in the column would not match.
        QCOMPARE(stored(272, QStringLiteral("建設科目名")), QVariant());
        QCOMPARE(stored(274, QStringLiteral("建設科目名")).toString(),
                 QStringLiteral("任意積立金"));
        QCOMPARE(storedAmount(274), 300.0);
        // 繰越利益剰余金 is what remains of the balance sheet: with no assets or liabilities, a reserve
        // of 300 leaves -300.
        QCOMPARE(storedAmount(281), -300.0);  // the totals went with it
        QCOMPARE(f.boxes.boxes().size(), size_t(0));
    }

    // Another sheet opened from the panel while an amount is being typed:
    // the typed amount is saved with the sheet, its totals with it.
    void pendingEditSavedOnSwitch() {
        Fixture f;
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_0"));
        focus(s->Gaku[0]);
        // No Enter follows, and click() on the panel's button does not move the focus, so the save
        // itself has to take up the amount still being typed.
        QTest::keyClicks(s->Gaku[0], QStringLiteral("4321"));
        Frm_KsZaihyo* next = f.open(QStringLiteral("Cmd_KsT_1"));
        QVERIFY(next != s);
        QCOMPARE(storedAmount(100), 4321.0);
        QCOMPARE(storedAmount(129), 4321.0);
        // The summary of the newly opened sheet already includes the amount saved by the switch.
        QCOMPARE(shown(next, QStringLiteral("BsIp_Rds")), QStringLiteral("4,321"));
    }

    // A failing write leaves the file as it was, says so, and 閉じる leaves
    // the sheet open with what was typed.
    void saveFailure() {
        Fixture f;
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_0"));
        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE OF 金額 ON Ks_Zaihyo "
                "WHEN NEW.建設科目CD = 129 BEGIN SELECT RAISE(ABORT, 'ディスク障害'); "
                "END;"));
        }
        const QStringList before = amountsSnapshot();
        enter(s, 0, QStringLiteral("777"));
        s->Tojiru->click();
        // Compares names, amounts and 改善後残高 of the period, so no part of the refused save may
        // remain.
        QCOMPARE(amountsSnapshot(), before);
        QVERIFY(platform::screens::isLoaded(kSheet));
        statementtest::compareSaveFailureBox(f.boxes);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(s->Gaku[0]->text(), QStringLiteral("777"));

        {
            db::Connection c = db::OpenMainDatabase();
            c.exec(QStringLiteral("DROP TRIGGER refuse;"));
        }
        // The second 閉じる works from what the open sheet still holds; nothing is typed again.
        s->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kSheet));
        QCOMPARE(storedAmount(100), 777.0);
    }

    // A save the disk or the file refuses names the cause in the box, in
    // Japanese, with SQLite's number; the file keeps what it had and the
    // sheet stays open with what was typed.
    void saveFailureNamesTheCause_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("text");
        // The 8 is SQLite's result code for a read-only database; the 13 in the next row is the
        // one for a full disk.
        QTest::newRow("working file marked read-only")
            << "read-only"
            << "エラー:データファイル「Dorvane.dat」は読み取り専用のため、書き込めません。 (8)";
        QTest::newRow("disk full") << "disk full"
                                   << "エラー:ディスクがいっぱいのため、データファイル「Dorvane."
                                      "dat」に書き込めません。 (13)";
    }
    void saveFailureNamesTheCause() {
        QFETCH(QString, cause);
        QFETCH(QString, text);
        Fixture f;
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_0"));
        const QStringList before = amountsSnapshot();
        const QString working = db::appFile(QLatin1String(db::kMainFile));
        enter(s, 0, QStringLiteral("777"));
        {
            // Filled for the disk-full row alone. Its scope ends right after the click, so the
            // file is read back without the simulated fault.
            std::optional<testdisk::FaultyDisk> disk;
            if (cause == QLatin1String("disk full")) {
                disk.emplace(testdisk::FaultyDisk::Fault::Full);
            } else {
                QVERIFY(QFile::setPermissions(working, QFile::ReadOwner | QFile::ReadGroup));
            }
            s->Tojiru->click();
        }
        // Runs for both causes and ahead of the checks, because a failing check returns at once
        // and would leave the file read-only.
        QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(f.boxes.boxes().size(), size_t(1));
        QCOMPARE(f.boxes.boxes()[0].title, QStringLiteral("データ保存エラー"));
        QCOMPARE(f.boxes.boxes()[0].text, text);
        QCOMPARE(amountsSnapshot(), before);
        QVERIFY(platform::screens::isLoaded(kSheet));
        QCOMPARE(s->Gaku[0]->text(), QStringLiteral("777"));
    }

    // A sheet that could not be read shows nothing and writes nothing back.
    void loadFailure() {
        // The amount is set before the trigger exists, as the trigger refuses any update of 金額.
        // Opening a sheet performs such an update, which is why the refusal appears as a read
        // error.
        Fixture f(QStringLiteral("13"), [](db::Connection& c) {
            setAmounts(c, {{100, 1000}});
            c.exec(
                QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF 金額 ON Ks_Zaihyo "
                               "BEGIN SELECT RAISE(ABORT, 'ディスク障害'); END;"));
        });
        // 改善後残高 is left out because the trigger does not cover that column and closing may bring
        // it up to date.
        const QStringList before = amountsSnapshot(false);
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_0"));
        QCOMPARE(f.boxes.boxes().size(), size_t(1));
        QCOMPARE(f.boxes.boxes()[0].title, QStringLiteral("データ読込エラー"));
        QVERIFY(f.boxes.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
        QCOMPARE(s->Gaku[0]->text(), QString());
        s->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kSheet));
        QCOMPARE(amountsSnapshot(false), before);
    }

    // A sheet with more lines than the grid shows the first 31 and writes
    // no other line: the capital sheet with 13 lines more, 320 to 332.
    void moreLinesThanRows() {
        Fixture f(QStringLiteral("13"), [](db::Connection& c) {
            for (int code = 320; code <= 332; ++code) {
                c.run(QStringLiteral("INSERT INTO Ks_Zaihyo (決算期, 建設科目CD, 建設科目名, "
                                     "集計識別, 科目編集識別, 金額編集識別, 非表示識別, 金額) "
                                     "VALUES (1, ?, '追加', 0, 1, 1, 0, 9);"),
                      {code});
            }
        });
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_4"));
        QCOMPARE(s->lastRow(), 30);
        QCOMPARE(s->model().lines[30].code, 331);
        enter(s, 30, QStringLiteral("5"));
        s->Tojiru->click();
        QVERIFY(!platform::screens::isLoaded(kSheet));
        QCOMPARE(storedAmount(331), 5.0);
        QCOMPARE(storedAmount(332), 9.0);
    }

    void panelButton() {
        Fixture f;
        Frm_KsZaihyo* s = f.open(QStringLiteral("Cmd_KsT_0"));
        QWidget* frame = s->parentWidget();
        QVERIFY(qobject_cast<QMdiSubWindow*>(frame));
        // The button is a toggle. The first click hides the panel, moves the sheet into its place
        // and locks both closing buttons; the second undoes all of it.
        s->Cmd_Mnu->click();
        QVERIFY(!f.panel->isVisible());
        QCOMPARE(frame->pos(), QPoint(0, 0));
        QVERIFY(!s->Tojiru->isEnabled() && !s->Canseru->isEnabled());
        QVERIFY(s->Cmd_Mnu->property("picture").toString().endsWith(QStringLiteral("Mnu_Opn.bmp")));
        QCOMPARE(QApplication::focusWidget(), s->Gaku[0]);
        s->Cmd_Mnu->click();
        QVERIFY(f.panel->isVisible());
        QCOMPARE(frame->pos(), QPoint(platform::tw(3150), 0));
        QVERIFY(s->Tojiru->isEnabled() && s->Canseru->isEnabled());
        QVERIFY(s->Cmd_Mnu->property("picture").toString().endsWith(QStringLiteral("Mnu_Cls.bmp")));

        // Empties the log of earlier screens so that firstShow() reports what Cmd_QandA opened.
        f.log.clear();
        s->Cmd_QandA->click();
        const auto show = f.log.firstShow();
        QVERIFY(show.has_value());
        QCOMPARE(show->name, QStringLiteral("Frm_QandA"));
        // The cast gives both sides of QCOMPARE the same pointer type.
        QCOMPARE(GLB.GLB_QandAOwner, static_cast<QWidget*>(s));
    }

    // Every line that takes an amount gets one of its own through the
    // screen, sheet by sheet; then every subtotal row and every summary
    // display must show what the statement totals stored for its line.
    void consistentWithStoredTotals_data() {
        QTest::addColumn<QString>("region");
        QTest::newRow("13") << QStringLiteral("13");
        QTest::newRow("01") << QStringLiteral("01");
    }
    void consistentWithStoredTotals() {
        QFETCH(QString, region);
        Fixture f(region);
        const QStringList sheets{"Cmd_KsT_0", "Cmd_KsT_1", "Cmd_KsT_2", "Cmd_KsT_3",
                                 "Cmd_KsT_4", "Cmd_KsS_0", "Cmd_KsS_1", "Cmd_KsS_2",
                                 "Cmd_KsS_3", "Cmd_KsS_4", "Cmd_KsS_5"};
        QVERIFY(statementtest::typeEveryLine(f, sheets) > 120);

        const bool regional = region == QLatin1String("01");
        const std::pair<const char*, const char*> displays[] = {
            {"BsIp_Rds", "129"},         {"BsIp_Yks", "149"},
            {"BsIp_Mks", "159"},         {"BsIp_Tst", "178"},
            {"BsIp_KtsKei", "179"},      {"BsIp_KnsKei", "189"},
            {"BsIp_SSKei", "199"},       {"BsIp_Rdf", "229"},
            {"BsIp_Ktf", "248"},         {"BsIp_FSiKei", "249"},
            {"BsIp_Shk", "250+251+269"}, {"BsIp_Krj", "281"},
            {"BsIp_Rjkei", "289"},       {"BsIp_JKabu", "290+291"},
            {"BsIp_KKbkei", "298"},      {"BsIp_Hyok", "303"},
            {"BsIp_Skb", "310"},         {"bsIp_SHKei", "319"},
            {"BsIp_FSSKei", "399"},      {"PLIp_Ksr", regional ? "409" : "417"},
            {"PLIp_Kjr", "418"},         {"PLIp_Usr", "419"},
            {"PLIp_Hkr", "468"},         {"PLIp_EgrKei", "469"},
            {"PLIp_Egs", "479"},         {"PLIp_Egh", "488"},
            {"PLIp_KjrKei", "489"},      {"PLIp_TrKei", "499"},
            {"PLIp_TsKei", "509"},       {"PLIp_ZtrKei", "510"},
            {"PLIp_Hjz", "518"},         {"PLIp_TkrKei", "519"},
            {"Chk_TRki", "281"},         {"Chk_TJrki", "519"},
        };
        for (const QString& button : sheets) {
            // Typing left the last sheet open and unsaved. The first open() of this loop saves it,
            // so the stored totals are complete before anything is compared.
            Frm_KsZaihyo* s = f.open(button);
            statementtest::compareSubtotalRows(s);
            if (QTest::currentTestFailed()) return;
            // Leaving a cell runs the totals step over the whole summary.
            int row = 0;
            while (s->Gaku[size_t(row)]->isReadOnly()) ++row;
            // `row` is the first unlocked cell. The search has no upper limit, so each sheet in
            // the list needs at least one cell that takes an amount.
            focus(s->Gaku[size_t(row)]);
            QTest::keyClick(s->Gaku[size_t(row)], Qt::Key_Return);
            statementtest::compareDisplays(s, displays);
            if (QTest::currentTestFailed()) return;
        }
        // Any refused save or failed read along the way would have left a box here.
        QCOMPARE(f.boxes.boxes().size(), size_t(0));
    }
};

QTEST_MAIN(TestFrmKsZaihyo)
#include "test_frm_kszaihyo.moc"

// The financial improvement screens, opened from the command panel as the
// user opens them.
#include <QFile>
#include <QTest>

#include "platform/Controls.h"
#include "state/GlobalState.h"
#include "statements/StatementTotals.h"
#include "statements/improvement/screens/Frm_KsZaiUP.h"
#include "statements/improvement/screens/Frm_UPCheck.h"
#include "statements/screens/StatementTestSupport.h"

using platform::Answer;
using statements::improvement::Frm_KsZaiUP;
using statementtest::stored;
using steps::baseColour;
using steps::findBox;
using steps::focusAfterKey;

namespace {

// Legal form 1 opens the window under its plain name and any other value opens the KJ one; both
// are handled through the same Frm_KsZaiUP type.
QString screenOf(int legalForm) {
    return legalForm == 1 ? QStringLiteral("Frm_KsZaiUP") : QStringLiteral("Frm_KsZaiUPKJ");
}

// Starts a company of the given legal form and registers the windows the tests open. The base
// class is built before the member form, so it has to be given the argument legalForm and not
// form. prepare, when given, fills the database through the base.
struct Fixture : statementtest::StartedCompany {
    explicit Fixture(int legalForm = 1, const std::function<void(db::Connection&)>& prepare = {})
        : StartedCompany(legalForm, QStringLiteral("13"), prepare,
                         [] {
                             using namespace statements::improvement;
                             platform::screens::registerFactory(QStringLiteral("Frm_KsZaiUP"),
                                                                makeFrm_KsZaiUP);
                             platform::screens::registerFactory(QStringLiteral("Frm_KsZaiUPKJ"),
                                                                makeFrm_KsZaiUPKJ);
                             // The balance check button brings up its own window by name, so its
                             // factories are needed as well as those of the screen itself.
                             platform::screens::registerFactory(QStringLiteral("Frm_UPCheck"),
                                                                makeFrm_UPCheck);
                             platform::screens::registerFactory(QStringLiteral("Frm_UPCheckKJ"),
                                                                makeFrm_UPCheckKJ);
                         }),
          form(legalForm) {}
    // Goes through the command panel button instead of building the screen directly. It can be
    // called again once the screen has closed, and the caller then has to use the new pointer.
    Frm_KsZaiUP* open() { return press<Frm_KsZaiUP>(QStringLiteral("Cmd_UpS_0"), screenOf(form)); }
    int form;
};

// The cell is left as well as filled: typing 1234 this way ends with "1,234" on show.
void typeInto(QLineEdit* cell, const QString& text) { steps::enter(cell, text); }

// 借方, 貸方 and 改善後残高 of every line of period 1.
QStringList adjustments() {
    // A connection of its own reads what is stored, not what the screen is holding.
    db::Connection c = db::OpenMainDatabase();
    // Sorting by the line code gives two calls the same row order, so whole lists can be compared
    // in one step.
    db::Statement s = c.prepare(QStringLiteral(
        "SELECT 建設科目CD, 借方, 貸方, 改善後残高 FROM Ks_Zaihyo WHERE 決算期=1 ORDER BY 1;"));
    QStringList rows;
    while (s.next()) {
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(s.value(0).toString(), s.value(1).toString(), s.value(2).toString(),
                         s.value(3).toString());
    }
    return rows;
}

QByteArray fileBytes() {
    QFile f(db::appFile(QLatin1String(db::kMainFile)));
    // A file that cannot be opened gives an empty array.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace

// Each test builds its own Fixture, so no test relies on what another left behind. A slot ending
// in _data supplies the rows for the test of the same name, which runs once for each row.
class TestFrmKsZaiUP : public QObject {
    Q_OBJECT
  private slots:
    void opening() {
        Fixture f;
        Frm_KsZaiUP* s = f.open();
        QCOMPARE(s->sheet().firstCode(), 100);
        QCOMPARE(s->Lbl_SubTitle->text(), QStringLiteral("貸借対照表－流動資産"));
        QCOMPARE(s->Tani->text(), QStringLiteral("単位：円"));
        // The button of the sheet on show is tinted 0xFFC0C0, while the button of another sheet
        // stays 0xE0E0E0.
        QCOMPARE(s->Cmd_Upz[0]->faceColor(), 0xFFC0C0u);
        QCOMPARE(s->Cmd_Upz[3]->faceColor(), 0xE0E0E0u);
        QVERIFY(!s->Cmd_Upz[11]->isEnabled());
        QCOMPARE(s->lastRow(), 13);
        // lastRow() is an index and not a count: 13 means rows 0 to 13 are in use, and the cell of
        // row 14 exists but is hidden. isVisibleTo asks about the cell relative to the screen,
        // whether or not the screen itself is showing.
        QVERIFY(s->Kari[13]->isVisibleTo(s) && !s->Kari[14]->isVisibleTo(s));
        QCOMPARE(s->Cmd_Upz[1]->text(), QStringLiteral(" 有形固定資産　減価償却"));
        QCOMPARE(GLB.GLB_QNo, uint8_t(60));
    }

    // The individual's subtitle stands across the top buttons: a click at
    // a button's centre reaches the button, in both windows.
    void topButtonsTakeTheirClicks_data() {
        QTest::addColumn<int>("legalForm");
        QTest::newRow("Frm_KsZaiUP") << 1;
        QTest::newRow("Frm_KsZaiUPKJ") << 2;
    }
    void topButtonsTakeTheirClicks() {
        QFETCH(int, legalForm);
        Fixture f(legalForm);
        Frm_KsZaiUP* s = f.open();
        // Confirms that the overlap is there for the individual and absent for the other form.
        // Without it, a moved label could let the hit checks below pass without testing anything.
        QVERIFY(s->Lbl_SubTitle->geometry().intersects(s->Y_Disp->geometry()) == (legalForm == 2));
        for (const QString name :
             {"Tojiru", "Canseru", "BLCheck", "Y_Disp", "DtClear", "Cmd_help"}) {
            auto* b = s->findChild<QPushButton*>(name);
            QVERIFY2(b, qPrintable(name));
            // childAt returns the topmost visible child at a point, which may be a part inside the
            // button, so a descendant counts as a hit too. geometry() is relative to the button's
            // parent and childAt to the screen, so the buttons must sit directly on the screen.
            QWidget* hit = s->childAt(b->geometry().center());
            QVERIFY2(hit == b || b->isAncestorOf(hit),
                     qPrintable(name + QStringLiteral(" is under ") +
                                (hit ? hit->objectName() : QStringLiteral("nothing"))));
        }
        // What lies at the centre of "貸方・借方ｸﾘｱ" takes the click and asks.
        f.boxes.answer(Answer::No);
        const QPoint centre = s->DtClear->geometry().center();
        QWidget* hit = s->childAt(centre);
        // The click goes to whatever widget was found, with the point converted to its own
        // coordinates, so a label covering the button would receive it and no question would
        // appear.
        QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(s, centre));
        QVERIFY(findBox(f.boxes, QStringLiteral("全改善データ消去確認")));
    }

    // Only "-" and digits get in; the moves wrap and stop on every row.
    void keysAndMoves() {
        Fixture f;
        Frm_KsZaiUP* s = f.open();
        steps::focus(s->Kari[0]);
        QTest::keyClicks(s->Kari[0], QStringLiteral("1a"));
        QCOMPARE(s->Kari[0]->text(), QStringLiteral("1"));
        QCOMPARE(f.boxes.beeps(), 1);
        const int L = s->lastRow();
        const QString last = QString::number(L);
        struct Move {
            QString from;
            int key;
            int mods;
            QString to;
        };
        // With a last row of 13, Down from Kari_13 wraps to Kari_0 and Up goes back. Enter runs
        // from Kari to Kasi in one row, then on to Kari of the next, so Kasi_13 also ends at
        // Kari_0. Ctrl+Left from Kasi_3 lands one row down on Kari_4, while Ctrl+Right stays in
        // row 3.
        const Move moves[] = {
            {"Kari_" + last, Qt::Key_Down, 0, "Kari_0"},
            {"Kari_0", Qt::Key_Up, 0, "Kari_" + last},
            {"Kasi_" + last, Qt::Key_Return, 0, "Kari_0"},
            {"Kari_2", Qt::Key_Return, 0, "Kasi_2"},
            {"Kasi_3", Qt::Key_Left, Qt::ControlModifier, "Kari_4"},
            {"Kasi_3", Qt::Key_Right, Qt::ControlModifier, "Kari_3"},
            {"Kari_0", Qt::Key_Left, Qt::ControlModifier, "Kasi_" + last},
        };
        for (const Move& m : moves) {
            QCOMPARE(focusAfterKey(s, m.from, m.key, m.mods), m.to);
        }
        // The count runs from the start of the test, so 1 is still the beep for the refused "a".
        QCOMPARE(f.boxes.beeps(), 1);  // Enter goes without one
        // Entering shows the bare number, leaving the comma text.
        typeInto(s->Kari[1], QStringLiteral("1234"));
        QCOMPARE(s->Kari[1]->text(), QStringLiteral("1,234"));
        steps::focus(s->Kari[1]);
        QCOMPARE(s->Kari[1]->text(), QStringLiteral("1234"));
        QCOMPARE(baseColour(s->Kari[1]), 0xC0FFFFu);
        // A lone "-" is no value.
        QTest::keyClick(s->Kari[1], Qt::Key_A, Qt::ControlModifier);
        // The select-all before this makes "-" replace 1234 instead of joining it. The entry is
        // judged only when Down leaves the cell.
        QTest::keyClicks(s->Kari[1], QStringLiteral("-"));
        QTest::keyClick(s->Kari[1], Qt::Key_Down);
        QCOMPARE(s->Kari[1]->text(), QString());
        // The value behind the cell must be empty too, not just the text on show.
        QCOMPARE(s->sheet().rows[1].cell[statements::kDebit], statements::improvement::Yen());
    }

    void tangibleLocks_data() {
        QTest::addColumn<int>("dataVersion");
        QTest::addColumn<QList<int>>("locked");
        QTest::newRow("5") << 5 << QList<int>{1, 4, 7, 11, 15};
        // The template's own middle lines (11, 15) take no amount either.
        QTest::newRow("3") << 3 << QList<int>{1, 4, 7, 11, 12, 15};
    }
    void tangibleLocks() {
        QFETCH(int, dataVersion);
        QFETCH(QList<int>, locked);
        Fixture f;
        // Set before open(), so that both the opening and the switch to this sheet run under the
        // version being tested.
        GLB.GLB_DataVer = uint8_t(dataVersion);
        Frm_KsZaiUP* s = f.open();
        s->Cmd_Upz[1]->click();
        // Unlocked rows are checked as well as locked ones, so a lock on one row too many also
        // fails. The debit cell is tested for read-only and the credit cell for colour.
        for (int row = 0; row <= 16; ++row) {
            QCOMPARE(s->Kari[size_t(row)]->isReadOnly(), locked.contains(row));
            QCOMPARE(baseColour(s->Kasi[size_t(row)]),
                     locked.contains(row) ? 0xF8EEC9u : 0xFFFFFFu);
        }
        // Moving down stops on a locked row, which takes no colour.
        QCOMPARE(focusAfterKey(s, QStringLiteral("Kari_0"), Qt::Key_Down, 0),
                 QStringLiteral("Kari_1"));
        // A locked cell can hold the focus but keeps 0xF8EEC9 instead of the entry colour
        // 0xC0FFFF.
        QCOMPARE(baseColour(s->Kari[1]), 0xF8EEC9u);
    }

    // A switch saves; a cancel drops only the sheet shown; the clear empties
    // every sheet and starts again at sheet 100.
    void switchCancelAndClear() {
        Fixture f;
        Frm_KsZaiUP* s = f.open();
        typeInto(s->Kari[0], QStringLiteral("500"));
        // Leaving sheet 100 stores the 500. Coming back to it later and reading 500 again shows
        // that it survived the switch.
        s->Cmd_Upz[3]->click();
        QCOMPARE(s->Lbl_SubTitle->text(), QStringLiteral("貸借対照表－流動負債、固定負債"));
        typeInto(s->Kasi[0], QStringLiteral("70"));
        s->Cmd_Upz[0]->click();
        QCOMPARE(s->Kari[0]->text(), QStringLiteral("500"));
        s->Cmd_Upz[3]->click();
        QCOMPARE(s->Kasi[0]->text(), QStringLiteral("70"));
        typeInto(s->Kasi[1], QStringLiteral("9"));
        f.boxes.answer(Answer::Yes);
        s->Canseru->click();
        const platform::MessageRecord* b = findBox(f.boxes, QStringLiteral("編集破棄確認"));
        QVERIFY(b);
        QCOMPARE(b->text, QStringLiteral("編集中の建設財務諸表を保存せずに終了します。"
                                         "編集内容は保存されません。よろしいですか？"));
        QCOMPARE(b->defaultButton, 2);
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_KsZaiUP")));
        QCOMPARE(db::toNumber(stored(200, QStringLiteral("貸方"))), 70.0);
        // Null and not zero: the dropped entry never reached the table.
        QVERIFY(stored(201, QStringLiteral("貸方")).isNull());

        // The earlier screen is no longer loaded, so s has to be set again before it is used.
        s = f.open();
        // Moves off the first sheet, so that the return to sheet 100 after the clear is a real
        // change.
        s->Cmd_Upz[3]->click();
        f.boxes.clear();
        f.boxes.answer(Answer::Yes);
        s->DtClear->click();
        QVERIFY(findBox(f.boxes, QStringLiteral("全改善データ消去確認")));
        QCOMPARE(s->currentSheetButton(), 0);
        QCOMPARE(s->sheet().firstCode(), 100);
        QCOMPARE(s->Kari[0]->text(), QString());
        QVERIFY(stored(100, QStringLiteral("借方")).isNull());
        QVERIFY(stored(200, QStringLiteral("貸方")).isNull());
    }

    void menuAndPrint() {
        Fixture f;
        Frm_KsZaiUP* s = f.open();
        // The menu button toggles: the first press disables close and cancel, the second enables
        // them again.
        s->Cmd_Mnu->click();
        QVERIFY(!s->Tojiru->isEnabled() && !s->Canseru->isEnabled());
        s->Cmd_Mnu->click();
        QVERIFY(s->Tojiru->isEnabled() && s->Canseru->isEnabled());
        // Drops the events of the opening, so that only what button 12 causes is looked at.
        f.log.clear();
        s->Cmd_Upz[12]->click();
        bool shown = false;
        for (const auto& e : f.log.events) {
            if (e.kind != platform::screens::Event::Show || e.name != "Frm_PrKSZaiSti") continue;
            shown = e.top == 2000 && e.left == 5200 && e.width == 4000 && e.height == 6375 &&
                    e.modality == platform::screens::Modality::Modeless;
        }
        QVERIFY(shown);
        // Button 12 takes the active tint although it is not a sheet, and the sheet on show stays
        // at 100.
        QCOMPARE(s->Cmd_Upz[12]->faceColor(), 0xFFC0C0u);
        QCOMPARE(s->sheet().firstCode(), 100);
    }

    // An individual with drawings and no adjustment: the Y window opens; a
    // profit that does not tie up is refused.
    void individualY_data() {
        QTest::addColumn<bool>("balanced");
        QTest::newRow("drawings") << true;
        QTest::newRow("unequal profits") << false;
    }
    void individualY() {
        QFETCH(bool, balanced);
        Fixture f(2, [balanced](db::Connection& c) {
            statementtest::setAmounts(c, {{100, 3000000}, {273, 1000000}, {400, 2000000}});
            if (balanced) statementtest::setAmounts(c, {{250, 2000000}});
            statements::CalcZaihyoTotals(c, statements::kZaiColumnKingaku);
            statements::CalcKaizenZaihyo(c);
        });
        Frm_KsZaiUP* s = f.open();
        QCOMPARE(s->Cmd_Upz[2]->text(), QStringLiteral(" 無形固定資産  投資等"));
        QVERIFY(!s->Cmd_Upz[8]->isEnabled() && !s->Cmd_Upz[11]->isEnabled());
        const double before = db::toNumber(stored(281, QStringLiteral("改善後残高")));
        f.boxes.answer(Answer::Yes);
        f.log.clear();
        s->Y_Disp->click();
        QCOMPARE(db::toNumber(stored(281, QStringLiteral("改善後残高"))), before);
        const platform::MessageRecord* refusal =
            findBox(f.boxes, QStringLiteral("バランス不合エラー"));
        // Just one of the two outcomes may occur: a balanced statement gives the window and no
        // refusal, an unequal one the refusal and no window.
        QCOMPARE(refusal == nullptr, balanced);
        QCOMPARE(f.log.shown(QStringLiteral("Frm_KeieiKz"), platform::screens::Modality::Modeless),
                 balanced);
        if (balanced) {
            const auto e = f.log.firstShow();
            QCOMPARE(e->top, 1000);
            QCOMPARE(e->left, 3000);
            QCOMPARE(GLB.GLB_GamenTitle, QStringLiteral("改善シミュレーション－Ｙ点試算"));
        } else {
            QCOMPARE(refusal->text,
                     QStringLiteral("改善後のバランスが不合のため、計算できません。"));
        }
    }

    // Dr 貸倒引当金 / Cr 受取利息及び配当金: the check window says OK.
    void balanceCheckWindow() {
        Fixture f;
        Frm_KsZaiUP* s = f.open();
        int allowance = -1;
        for (int i = 0; i <= s->lastRow(); ++i) {
            if (s->sheet().rows[size_t(i)].code == 114) allowance = i;
        }
        typeInto(s->Kari[size_t(allowance)], QStringLiteral("200"));
        // The switch stores the debit of 200; the equal credit then goes in on the other sheet, so
        // both sides come to 200.
        s->Cmd_Upz[7]->click();
        typeInto(s->Kasi[0], QStringLiteral("200"));
        QString check;
        // The label is read and copied while the modal window is up, because click() does not
        // return until that window is done. The hook must therefore be in place before the click.
        f.log.onModal = [&check](QWidget* w) {
            check = w->findChild<QLabel*>(QStringLiteral("Check"))->text();
        };
        f.boxes.answer(Answer::Yes);
        s->BLCheck->click();
        QCOMPARE(check, QStringLiteral("チェック ⇒ ＯＫ！"));
        QVERIFY(f.log.shown(QStringLiteral("Frm_UPCheck"), platform::screens::Modality::Modal));
    }

    // A save that fails in the recomputation leaves the file as it was,
    // says why, and keeps the screen on its sheet with what was typed.
    void failedSaveKeepsEverything() {
        Fixture f;
        Frm_KsZaiUP* s = f.open();
        statementtest::run(QStringLiteral(
            "CREATE TRIGGER fail BEFORE UPDATE OF 借方 ON Ks_Zaihyo WHEN NEW.建設科目CD = 399 "
            "BEGIN SELECT RAISE(ABORT, 'ディスク障害'); END;"));
        // Both snapshots are taken after the trigger is created, since creating it changes the
        // file as well.
        const QStringList before = adjustments();
        const QByteArray bytes = fileBytes();
        typeInto(s->Kari[0], QStringLiteral("800"));
        s->Cmd_Upz[3]->click();
        // The byte comparison covers the whole database file, while the row comparison shows which
        // line differs when one does.
        QCOMPARE(fileBytes(), bytes);
        QCOMPARE(adjustments(), before);
        statementtest::compareSaveFailureBox(f.boxes);
        QCOMPARE(s->sheet().firstCode(), 100);
        QCOMPARE(s->Kari[0]->text(), QStringLiteral("800"));
        f.boxes.clear();
        // Closing saves too, so with the trigger still in place it fails and the screen stays
        // loaded.
        s->Tojiru->click();
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_KsZaiUP")));
        statementtest::run(QStringLiteral("DROP TRIGGER fail;"));
    }
};

// The Q_OBJECT class is defined in a source file and not in a header, so the moc output has to be
// included here, after the class.
QTEST_MAIN(TestFrmKsZaiUP)
#include "test_frm_kszaiup.moc"

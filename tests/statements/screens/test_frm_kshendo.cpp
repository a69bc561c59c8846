// The change-statement total, opened from the command panel the way a
// corporation's user opens it.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "BoundStatements.h"
#include "StatementTestSupport.h"
#include "WindowWait.h"
#include "database/ScoreReaders.h"
#include "platform/Controls.h"
#include "platform/Help.h"
#include "platform/Shell.h"
#include "state/GlobalState.h"
#include "statements/screens/Frm_KsHendo.h"

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using statements::Frm_KsHendo;
using statementtest::run;
using steps::baseColour;
using steps::enter;
using steps::shown;

namespace {

const QString kWindow = QStringLiteral("Frm_KsHendo");
constexpr int kLine = 901;

// The score results of the last Y run.
struct YResults {
    // The members are values, not references into GLB, so a snapshot keeps its numbers when a
    // later CalcYScore overwrites the globals.
    std::array<int64_t, 23> work{};
    std::array<float, 8> ratios{};
    float a = 0;
    int16_t y = 0;
    // The braces fill the members by position, so this list and the declarations above must keep
    // the same order.
    static YResults now() {
        return {GLB.GLB_CalcWork, GLB.GLB_YRatio, GLB.GLB_YValueA, GLB.GLB_YScore};
    }
    // Compares member by member, the floats exactly. That suits two runs over the same inputs; a
    // NaN in any ratio would make a snapshot unequal even to itself.
    bool operator==(const YResults&) const = default;
};

// A column of line 901 of the period.
QVariant stored(const QString& column) { return statementtest::stored(kLine, column); }

// Demands a count of exactly 1, so a line inserted twice fails the check just as a missing one
// does.
bool lineExists() {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ks_Zaihyo WHERE 決算期=1 AND "
                                   "建設科目CD=901;"))
               .toInt() == 1;
}

// A corporation in period 1 with every ratio past its better bound in 金額,
// started as the program starts, with the window registered as the shell
// registers it.
struct Fixture : statementtest::StartedCompany {
    explicit Fixture(const std::function<void(db::Connection&)>& prepare = {})
        : StartedCompany(
              1, QStringLiteral("13"),
              [&prepare](db::Connection& c) {
                  // Runs ahead of the test's own `prepare`, so a test can change or delete any of
                  // these lines afterwards.
                  bounds::setLines(c, 1, QStringLiteral("金額"), bounds::kBetterStatements);
                  // The lambda handed to StartedCompany is never empty, so the base's own test for
                  // an empty function cannot catch a missing `prepare`. Without this test, calling
                  // the empty std::function would throw.
                  if (prepare) prepare(c);
              },
              [] { platform::screens::registerFactory(kWindow, [] { return new Frm_KsHendo; }); }) {
    }

    // Presses 変動計算書 on the panel; `act` works the window while the panel
    // waits for it, shown and active with the focus where it opened.
    void open(const std::function<void(Frm_KsHendo*)>& act) {
        // Set from inside the hook, so a click that brings up no window at all is noticed after
        // the click returns.
        bool opened = false;
        // The hook has to be in place before the click, because the window is worked from within
        // that click.
        log.onModal = [&](QWidget* w) {
            auto* h = qobject_cast<Frm_KsHendo*>(w);
            if (!h) qFatal("the panel opened no change-statement window");
            opened = true;
            h->show();
            QApplication::setActiveWindow(h);
            // QApplication::focusWidget() is null while no window of the application is active, so
            // the focus checks in the lambdas depend on this wait.
            if (!QTest::qWaitForWindowActive(h, kWindowWait)) qFatal("window not active");
            // A failing QCOMPARE or QVERIFY inside `act` returns from the lambda alone; the test
            // function still carries on after open().
            act(h);
        };
        panel->Cmd_KsZ3->click();
        // The hook holds `opened` and `act` by reference. Dropping it here keeps a later modal
        // window from reaching them after open() has returned.
        log.onModal = nullptr;
        if (!opened) qFatal("変動計算書 opened nothing");
    }
};

// How a closing test closes the window.
enum class CloseBy { Click, CloseBox, Return, KeypadEnter };

}  // namespace

// Qt Test calls the private slots itself and runs a slot once for each row its _data partner adds.
// Since the Fixture is local to the test function, each row starts a company of its own.
class TestFrmKsHendo : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { platform::installHelpKey(qApp); }

    // What the window shows, and line 901 created on opening when the
    // period lacks it, kept even when the user cancels.
    void opening_data() {
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("name");
        QTest::newRow("line missing") << "DELETE FROM Ks_Zaihyo WHERE 建設科目CD=901;"
                                      << ""
                                      << "変動計算書　剰余金の配当";
        QTest::newRow("negative total")
            << "UPDATE Ks_Zaihyo SET 金額=-1234567 WHERE 建設科目CD=901;"
            << "-1234567"
            << "当期変動額合計";
        // A NULL amount shows as an empty cell, not as 0, and must still be NULL after the cancel.
        QTest::newRow("empty total") << "UPDATE Ks_Zaihyo SET 金額=NULL WHERE 建設科目CD=901;"
                                     << ""
                                     << "当期変動額合計";
    }
    void opening() {
        QFETCH(QString, prepare);
        QFETCH(QString, cell);
        QFETCH(QString, name);
        Fixture f([&](db::Connection& c) { c.exec(prepare); });
        // Queued ahead of open() because the question it answers comes up inside it, when Canseru
        // is clicked.
        f.boxes.answer(Answer::Yes);
        f.open([&](Frm_KsHendo* h) {
            QCOMPARE(h->windowTitle(), QStringLiteral("変動計算書"));
            QCOMPARE(shown(h, QStringLiteral("Label1")),
                     QStringLiteral("資本等変動計算書の当期変動額合計を入力してください。"
                                    "財務データ入力画面のチェック欄に転記されます。"
                                    "　　　　　　　　　　　　　　　　　　　"
                                    "（この金額は、点数計算には関係しません。）"));
            QCOMPARE(shown(h, QStringLiteral("Label2")), QStringLiteral("勘定科目名"));
            QCOMPARE(shown(h, QStringLiteral("Label3")), QStringLiteral("金　　額"));
            QCOMPARE(shown(h, QStringLiteral("Label4")), QStringLiteral("単位：円"));
            QCOMPARE(h->Kamk->text(), QStringLiteral("当期変動額合計"));
            QCOMPARE(h->helpTopic(), 210);
            // The cell has the focus and shows the bare number to type over.
            QCOMPARE(QApplication::focusWidget(), h->Gaku);
            QCOMPARE(h->Gaku->text(), cell);
            QCOMPARE(baseColour(h->Gaku), 0xC0FFFFu);
            // Checked while the window is still open, which ties the creation of the line to
            // opening and not to closing.
            QVERIFY(lineExists());
            h->Canseru->click();
        });
        const auto show = f.log.firstShow();
        QVERIFY(show.has_value());
        QCOMPARE(show->name, kWindow);
        QCOMPARE(show->top, 3000);
        QCOMPARE(show->left, 2000);
        QCOMPARE(show->modality, platform::screens::Modality::Modal);
        QVERIFY(!platform::screens::isLoaded(kWindow));

        QVERIFY(lineExists());
        QCOMPARE(stored(QStringLiteral("建設科目名")).toString(), name);
        // Holds both ways: the two rows with an empty cell must leave NULL behind, and -1234567
        // must not turn into NULL. A cancel that wrote 0 would fail here.
        QCOMPARE(stored(QStringLiteral("金額")).isNull(), cell.isEmpty());
        // Like the template's line: no class, not counted, hidden, not printed.
        QVERIFY(stored(QStringLiteral("科目分類識別")).isNull());
        QCOMPARE(stored(QStringLiteral("集計識別")).toInt(), 0);
        QCOMPARE(stored(QStringLiteral("非表示識別")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("非印刷識別")).toInt(), 1);
    }

    // Enter and Down go to 閉じる; the cell takes digits and a leading minus.
    void amountCell_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("negative, Enter") << "-1234567" << int(Qt::Key_Return) << "-1,234,567" << 0;
        QTest::newRow("Down") << "1000" << int(Qt::Key_Down) << "1,000" << 0;
        // The letter and the minus after the digits are refused one at a time, each with a beep:
        // 12a3- leaves 123 and two beeps.
        QTest::newRow("letter and inner minus") << "12a3-" << int(Qt::Key_Return) << "123" << 2;
        // A minus is accepted as the first character, hence no beep, but with no digit after it
        // the cell is emptied when the focus leaves.
        QTest::newRow("lone minus") << "-" << int(Qt::Key_Enter) << "" << 0;
        // Twelve digits fit here, while an amount cell of the statement sheet stops at eleven and
        // beeps.
        QTest::newRow("longer than a sheet's cell")
            << "-123456789012" << int(Qt::Key_Return) << "-123,456,789,012" << 0;
    }
    void amountCell() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        // This local hides steps::shown for the rest of the function.
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        Fixture f;
        f.open([&](Frm_KsHendo* h) {
            enter(h->Gaku, typed, Qt::Key(key));
            QCOMPARE(QApplication::focusWidget(), h->Tojiru);
            QCOMPARE(h->Gaku->text(), shown);
            QCOMPARE(baseColour(h->Gaku), 0xFFFFFFu);
            QCOMPARE(f.boxes.beeps(), beeps);
            // Going back into the cell takes the separators out again, so -1,234,567 becomes
            // -1234567 for editing.
            h->Gaku->setFocus(Qt::TabFocusReason);
            QCOMPARE(h->Gaku->text(), QString(shown).remove(QLatin1Char(',')));
            h->Tojiru->click();
        });
        QVERIFY(!platform::screens::isLoaded(kWindow));
    }

    // Whichever way text reaches the cell, 閉じる stores what the cell let
    // in: 98765 typed over the stored 550,866, then text by another way.
    void otherWays_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("beeps");
        // The letter arrives as the text of a key press with Alt held. It has to be refused like a
        // plain letter, so 98765 stays.
        QTest::newRow("Alt+Q") << "Alt"
                               << "q" << 98765.0 << 1;
        // A digit with Alt held counts as typed: 4 goes behind 98765 and gives 987654.
        QTest::newRow("Alt+digit") << "Alt"
                                   << "4" << 987654.0 << 0;
        // A paste holding a letter is refused whole, with one beep. Keeping its digits would have
        // given 9876512.
        QTest::newRow("pasted letters") << "paste"
                                        << "12a" << 98765.0 << 1;
        // Separators in a paste are dropped and the digits go in at the caret: 98765 and ,000 give
        // 98765000.
        QTest::newRow("pasted thousands") << "paste"
                                          << ",000" << 98765000.0 << 0;
        // Full-width digits are refused as a whole too; they are not turned into 12.
        QTest::newRow("committed full-width digits") << "commit"
                                                     << "１２" << 98765.0 << 1;
        QTest::newRow("committed digits") << "commit"
                                          << "12" << 9876512.0 << 0;
    }
    void otherWays() {
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(double, amount);
        QFETCH(int, beeps);
        Fixture f([](db::Connection& c) {
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=550866 WHERE 建設科目CD=901;"));
        });
        f.open([&](Frm_KsHendo* h) {
            QCOMPARE(h->Gaku->text(), QStringLiteral("550866"));
            // Selecting everything makes the typed digits replace 550866. The caret then stands
            // behind 98765, where the second text is added.
            h->Gaku->selectAll();
            QTest::keyClicks(h->Gaku, QStringLiteral("98765"));
            if (way == QLatin1String("Alt")) {
                // Qt's key codes for letters equal the upper-case character and those for digits
                // equal the digit, so the code can be taken from the text itself.
                const auto key = text.at(0).isLetter() ? Qt::Key(text.at(0).toUpper().unicode())
                                                       : Qt::Key(text.at(0).unicode());
                QKeyEvent press(QEvent::KeyPress, key, Qt::AltModifier, text);
                QApplication::sendEvent(h->Gaku, &press);
            } else if (way == QLatin1String("paste")) {
                QApplication::clipboard()->setText(text);
                QTest::keyClick(h->Gaku, Qt::Key_V, Qt::ControlModifier);
            } else {
                // An input method commits its text without any key press, so a filter on key
                // events alone would not see it.
                QInputMethodEvent commit;
                commit.setCommitString(text);
                QApplication::sendEvent(h->Gaku, &commit);
            }
            QCOMPARE(f.boxes.beeps(), beeps);
            h->Tojiru->click();
            QVERIFY(!platform::screens::isLoaded(kWindow));
        });
        QVERIFY(f.boxes.boxes().empty());
        QCOMPARE(stored(QStringLiteral("金額")).toDouble(), amount);
    }

    // Text that is no amount (only the program could put it in) is reported
    // and never stored as 0 over the amount; the window stays.
    void textThatIsNoAmount() {
        Fixture f([](db::Connection& c) {
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=550866 WHERE 建設科目CD=901;"));
        });
        f.open([&](Frm_KsHendo* h) {
            // setText bypasses the filtering of typed and pasted text, which is how 98765q can
            // stand in the cell at all.
            h->Gaku->setText(QStringLiteral("98765q"));
            h->Tojiru->click();
            QVERIFY(platform::screens::isLoaded(kWindow));
            QCOMPARE(f.boxes.boxes().size(), size_t(1));
            const platform::MessageRecord& b = f.boxes.boxes()[0];
            QCOMPARE(b.title, QStringLiteral("データ保存エラー"));
            QVERIFY2(b.text.contains(QStringLiteral("当期変動額合計が数値ではありません。")),
                     qPrintable(b.text));
            QCOMPARE(stored(QStringLiteral("金額")).toDouble(), 550866.0);
            // The refused save must leave the window usable: with the text corrected, the same
            // window stores 98765 and closes.
            h->Gaku->setText(QStringLiteral("98765"));
            h->Tojiru->click();
            QVERIFY(!platform::screens::isLoaded(kWindow));
        });
        QCOMPARE(stored(QStringLiteral("金額")).toDouble(), 98765.0);
    }

    // 閉じる and the close box store the amount, an empty cell as 0, and leave
    // the score results of the run on 改善後残高, as they were before.
    // Enter in the cell, then Enter (or the keypad's) on the focused 閉じる,
    // presses it as a click does.
    void closing_data() {
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount");
        QTest::newRow("閉じる") << int(CloseBy::Click) << "-1234567" << -1234567.0;
        // An empty cell is stored as the number 0, unlike a cancel, which leaves the amount as it
        // was.
        QTest::newRow("閉じる, empty cell") << int(CloseBy::Click) << "" << 0.0;
        QTest::newRow("close box") << int(CloseBy::CloseBox) << "2500000" << 2500000.0;
        QTest::newRow("close box, empty cell") << int(CloseBy::CloseBox) << "" << 0.0;
        QTest::newRow("Enter on 閉じる") << int(CloseBy::Return) << "-1234567" << -1234567.0;
        QTest::newRow("keypad Enter on 閉じる") << int(CloseBy::KeypadEnter) << "3000" << 3000.0;
    }
    void closing() {
        QFETCH(int, by);
        QFETCH(QString, typed);
        QFETCH(double, amount);
        Fixture f([](db::Connection& c) {
            // Starting from 777 makes a close that stored nothing differ from each expected
            // amount, 0 included.
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=777 WHERE 建設科目CD=901;"));
        });
        CalcYScore(1);
        const YResults onAmounts = YResults::now();
        QCOMPARE(onAmounts.y, int16_t(1595));
        CalcYScore(2);
        const YResults onImprovement = YResults::now();
        // If both runs gave the same results, the check after closing could not tell which of the
        // two had run last.
        QVERIFY(!(onImprovement == onAmounts));
        // A marker no run left behind: if closing skipped the score run, -1 would remain and the
        // comparison with onImprovement would fail.
        GLB.GLB_YScore = -1;

        f.open([&](Frm_KsHendo* h) {
            switch (CloseBy(by)) {
                case CloseBy::Click:
                    enter(h->Gaku, typed);
                    h->Tojiru->click();
                    break;
                case CloseBy::CloseBox:
                    enter(h->Gaku, typed);
                    h->close();
                    break;
                case CloseBy::Return:
                case CloseBy::KeypadEnter: {
                    // The first Enter moves from the cell to 閉じる without pressing it; the second
                    // key, sent to the button, does the closing.
                    enter(h->Gaku, typed, Qt::Key_Return);
                    QCOMPARE(QApplication::focusWidget(), h->Tojiru);
                    const bool keypad = CloseBy(by) == CloseBy::KeypadEnter;
                    QTest::keyClick(h->Tojiru, keypad ? Qt::Key_Enter : Qt::Key_Return,
                                    keypad ? Qt::KeypadModifier : Qt::NoModifier);
                    break;
                }
            }
            QVERIFY(!platform::screens::isLoaded(kWindow));
        });
        QVERIFY(f.boxes.boxes().empty());
        const QVariant v = stored(QStringLiteral("金額"));
        QVERIFY(!v.isNull());
        QCOMPARE(v.toDouble(), amount);
        QVERIFY(YResults::now() == onImprovement);
        // The total takes no part in the score.
        CalcYScore(1);
        QVERIFY(YResults::now() == onAmounts);
    }

    void cancel_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(Answer::Yes);
        QTest::newRow("No") << int(Answer::No);
    }
    void cancel() {
        QFETCH(int, answer);
        Fixture f([](db::Connection& c) {
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=777 WHERE 建設科目CD=901;"));
        });
        GLB.GLB_YScore = -1;
        f.boxes.answer(Answer(answer));
        bool stayed = false;
        f.open([&](Frm_KsHendo* h) {
            enter(h->Gaku, QStringLiteral("5000"));
            h->Canseru->click();
            stayed = platform::screens::isLoaded(kWindow);
            // After No the window is still open, so 閉じる ends it; that stores 5000 and runs the
            // score, as the last two checks expect.
            if (stayed) h->Tojiru->click();
        });
        QCOMPARE(f.boxes.boxes().size(), size_t(1));
        const platform::MessageRecord& b = f.boxes.boxes()[0];
        QCOMPARE(b.text, QStringLiteral("編集内容は保存されません。よろしいですか？"));
        QCOMPARE(b.title, QStringLiteral("編集破棄確認"));
        QCOMPARE(b.icon, Icon::Exclamation);
        QCOMPARE(b.buttons, Buttons::YesNo);
        // The second button of Yes/No is No, so a stray Enter keeps the edits.
        QCOMPARE(b.defaultButton, 2);
        QVERIFY(b.beeped);
        const bool yes = Answer(answer) == Answer::Yes;
        QCOMPARE(stayed, !yes);
        // Cancelled: nothing stored, no score run. Kept open: 閉じる stores.
        QCOMPARE(stored(QStringLiteral("金額")).toDouble(), yes ? 777.0 : 5000.0);
        // The marker -1 survives a confirmed cancel; any other value shows that closing ran the
        // score.
        QCOMPARE(GLB.GLB_YScore != -1, !yes);
    }

    void escapeDoesNothing() {
        Fixture f;
        f.open([&](Frm_KsHendo* h) {
            enter(h->Gaku, QStringLiteral("4000"));
            QTest::keyClick(h->Tojiru, Qt::Key_Escape);
            // Escape goes to the widget it is sent to, so the button and the cell are each tried.
            // Returning to the cell also turns 4,000 back into 4000, the text expected below.
            h->Gaku->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(h->Gaku, Qt::Key_Escape);
            QVERIFY(platform::screens::isLoaded(kWindow));
            QVERIFY(h->isVisible());
            QVERIFY(f.boxes.boxes().empty());
            QCOMPARE(h->Gaku->text(), QStringLiteral("4000"));
            h->Canseru->click();
        });
        QCOMPARE(f.boxes.boxes().size(), size_t(1));  // only the cancel question
    }

    // A failed write is reported, rolled back, and the window stays open with
    // what was typed, whichever way it was closed.
    void saveFailure_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("閉じる") << false;
        QTest::newRow("close box") << true;
    }
    void saveFailure() {
        QFETCH(bool, closeBox);
        Fixture f([](db::Connection& c) {
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 金額=777 WHERE 建設科目CD=901;"));
            c.exec(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE OF 金額 ON Ks_Zaihyo "
                "WHEN NEW.建設科目CD = 901 BEGIN SELECT RAISE(ABORT, 'ディスク障害'); END;"));
        });
        f.open([&](Frm_KsHendo* h) {
            enter(h->Gaku, QStringLiteral("-250"));
            if (closeBox) {
                h->close();
            } else {
                h->Tojiru->click();
            }
            QVERIFY(platform::screens::isLoaded(kWindow));
            QVERIFY(h->isVisible());
            QCOMPARE(h->Gaku->text(), QStringLiteral("-250"));
            statementtest::compareSaveFailureBox(f.boxes);
            // The helper's checks return from the helper only, so the lambda has to stop by
            // itself.
            if (QTest::currentTestFailed()) return;
            QCOMPARE(stored(QStringLiteral("金額")).toDouble(), 777.0);

            // Lifting the refusal while the window is open lets the same window, with the same
            // typed text, save on the second attempt.
            run(QStringLiteral("DROP TRIGGER refuse;"));
            h->Tojiru->click();
            QVERIFY(!platform::screens::isLoaded(kWindow));
        });
        QCOMPARE(stored(QStringLiteral("金額")).toDouble(), -250.0);
    }

    // "？" opens the manual at the window's topic.
    void help() {
        Fixture f;
        QVERIFY(QDir(f.app.path()).mkpath(QStringLiteral("manual")));
        // An empty page is enough, as the test looks at which path is opened and not at its
        // content.
        QFile page(f.app.file(QStringLiteral("manual/210.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        QStringList opened;
        // The hook records each path it is given, so the test can compare the target without a
        // viewer.
        platform::setOpenHook([&](const QString& t) { opened << t; });
        f.boxes.answer(Answer::Yes);
        f.open([&](Frm_KsHendo* h) {
            h->Cmd_help->click();
            QTRY_COMPARE(opened, QStringList{f.app.file(QStringLiteral("manual/210.htm"))});
            h->Canseru->click();
        });
        // The hook writes to the local `opened`, so it must be removed before that list goes out
        // of scope.
        platform::setOpenHook(nullptr);
        QVERIFY(!platform::screens::isLoaded(kWindow));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// below for its slots to be found.
QTEST_MAIN(TestFrmKsHendo)
#include "test_frm_kshendo.moc"

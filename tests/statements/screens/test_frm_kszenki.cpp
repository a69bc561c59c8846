// The previous-period amounts screens of both legal forms, reached by name
// as the command panel reaches them.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "CompanyFixture.h"
#include "StatementTestSupport.h"
#include "WindowWait.h"
#include "app/Frm_QandA.h"
#include "platform/Help.h"
#include "statements/screens/Frm_KsZenki.h"

using platform::Answer;
using statements::Frm_KsZenki;
using statementtest::run;
using steps::enter;
using steps::findBox;
using steps::focus;

namespace {

// Form 1 gives the corporation's name, any other value the individuals' one. open() and isOpen()
// both look the screen up by it, so the two names must stay those registered in the Fixture
// constructor.
QString nameOf(int legalForm) {
    return legalForm == 1 ? QStringLiteral("Frm_KsZenki") : QStringLiteral("Frm_KsZenkiKJ");
}

// Periods first..last of a company of the legal form; the current period is
// `last`. `prepare` runs on the file before the screen opens.
struct Fixture {
    // The order of the members counts: the folder is built first and goes last, and the
    // destructor's body unloads the screens while folder and recorder still exist.
    TestAppFolder app;
    platform::MessageRecorder boxes;
    int legalForm;

    explicit Fixture(int form = 1, int first = 1, int last = 3,
                     const QString& region = QStringLiteral("13"))
        : legalForm(form) {
        // The file and the legal form are in place before a screen can exist; a test calls open()
        // itself, after it has altered the stored lines it needs.
        fixture::buildPeriods(app, first, last, form, region);
        GLB.GLB_HoKoKbn = form;
        app::registerAllScreens();
        // Both names make the same class; the constructor argument alone tells the two screens
        // apart.
        platform::screens::registerFactory(QStringLiteral("Frm_KsZenki"), [] {
            return new Frm_KsZenki(Frm_KsZenki::LegalForm::Corporation);
        });
        platform::screens::registerFactory(QStringLiteral("Frm_KsZenkiKJ"), [] {
            return new Frm_KsZenki(Frm_KsZenki::LegalForm::Individual);
        });
    }
    ~Fixture() { platform::screens::unloadAll(); }

    // Shows the screen under the name of the fixture's legal form and waits until its window is
    // active. It ends the whole run by qFatal when that fails, since QVERIFY returns without a
    // value and cannot stand in a function that returns one.
    Frm_KsZenki* open() {
        auto* w = platform::screens::get<Frm_KsZenki>(nameOf(legalForm));
        if (!w) qFatal("no screen");
        w->show();
        // focusWidget() answers for the active window, so the tests of focus and keys need the
        // activation to have happened.
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w, kWindowWait)) qFatal("screen not active");
        return w;
    }
    bool isOpen() const { return platform::screens::isLoaded(nameOf(legalForm)); }
};

// A column of a line of the current period, 3.
QVariant stored(int code, const QString& column = QStringLiteral("金額")) {
    return statementtest::stored(code, column, 3);
}

// Sets both amount columns alike, as the screen itself leaves them after a save or a copy. It is
// an UPDATE: a line that is not in the file is not created. A null amount empties the line.
void setAmount(int code, const QVariant& amount, int period = 3) {
    run(QStringLiteral(
            "UPDATE Ks_Zaihyo SET 金額=?, 改善後残高=? WHERE 決算期=? AND 建設科目CD=?;"),
        {amount, amount, period, code});
}

QStringList texts(const std::vector<platform::AmountCell*>& cells) {
    QStringList out;
    for (const platform::AmountCell* c : cells) out << c->text();
    return out;
}

// The source period takes the layout of `version` and holds its own code as
// the amount of every line, so that a copied amount names its line.
void prepareSource(int source, int version) {
    // Must run before the copy button is pressed; the tests call it before the screen opens.
    db::Connection c = db::OpenMainDatabase();
    fixture::fillSourcePeriod(c, source, version);
}

}  // namespace

// Every test that opens the screen builds its own Fixture, and with it a new company file, so
// nothing typed or saved passes from one test or data row to the next. Stored results are read
// back from the file, not from the screen's own state.
class TestFrmKsZenki : public QObject {
    Q_OBJECT
  private slots:
    // The key is installed once on the application object, so it serves every screen the tests
    // open later.
    void initTestCase() { platform::installHelpKey(qApp); }

    void opening_data() {
        QTest::addColumn<int>("legalForm");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lastCode");
        QTest::addColumn<QString>("lastRow");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("twoBackCaption");
        QTest::newRow("corporation") << 1 << 19 << 838 << "18"
                                     << "前期データ" << true;
        QTest::newRow("individual") << 2 << 17 << 837 << "17"
                                    << "前期関連データ" << false;
    }
    void opening() {
        QFETCH(int, legalForm);
        QFETCH(int, rows);
        QFETCH(int, lastCode);
        QFETCH(QString, lastRow);
        QFETCH(QString, subtitle);
        QFETCH(bool, twoBackCaption);
        Fixture f(legalForm);
        // 820 is the first row of the previous period's grid and 808 the last of the two-back
        // grid. One amount is seen in the cell with the focus, as 1234567, the other without it,
        // as -5,000.
        setAmount(820, 1234567);
        setAmount(808, -5000);
        run(QStringLiteral("UPDATE QandA SET 質問='前期の数字は？' WHERE 決算期=3 AND QNo=40;"));
        Frm_KsZenki* w = f.open();
        QCOMPARE(int(w->Gaku.size()), rows);
        QCOMPARE(int(w->ZGaku.size()), 9);
        QCOMPARE(w->prevCode(rows - 1), lastCode);
        QCOMPARE(w->twoBackCode(8), 808);
        QCOMPARE(GLB.GLB_KamokuLastRow, lastRow);
        QCOMPARE(w->Lbl_SubTitle->text(), subtitle);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label2")) != nullptr, twoBackCaption);
        QCOMPARE(w->Kamk[0]->text(), QStringLiteral("受取手形"));
        QCOMPARE(w->ZKamk[8]->text(), QStringLiteral("未成工事受入金"));
        // The first amount cell takes the entry, showing its bare number.
        QCOMPARE(QApplication::focusWidget(), w->Gaku[0]);
        QCOMPARE(w->Gaku[0]->text(), QStringLiteral("1234567"));
        QCOMPARE(w->ZGaku[8]->text(), QStringLiteral("-5,000"));
        // The names can be clicked into but not altered or reached by Tab; the navigation row "Tab
        // skips the names" rests on this focus policy.
        QVERIFY(w->Kamk[3]->isReadOnly());
        QCOMPARE(w->Kamk[3]->focusPolicy(), Qt::ClickFocus);
        // With the input method off, typed keys reach the cell one by one and not as a Japanese
        // composition, so its check sees every character.
        QVERIFY(!w->Gaku[3]->testAttribute(Qt::WA_InputMethodEnabled));
        QCOMPARE(w->helpTopic(), 240);
        QCOMPARE(w->Cmd_QandA->property("picture").toString(),
                 GLB.GLB_AppPath + QStringLiteral("/Cmt_Y.bmp"));
    }

    // What an amount cell lets in: "-" and digits, 15 digits at most.
    void amountCells_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        QTest::newRow("negative") << "-25"
                                  << "-25" << 0;
        QTest::newRow("letter") << "12a"
                                << "12" << 1;
        // Sixteen digits are typed: the first fifteen stay and the last, 6, is refused with a
        // single beep.
        QTest::newRow("fifteen digits") << "1234567890123456"
                                        << "123456789012345" << 1;
    }
    void amountCells() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        Fixture f;
        Frm_KsZenki* w = f.open();
        focus(w->ZGaku[2]);
        QTest::keyClicks(w->ZGaku[2], typed);
        QCOMPARE(w->ZGaku[2]->text(), text);
        QCOMPARE(f.boxes.beeps(), beeps);
    }

    void navigation_data() {
        // The column order must match the values of the rows: legalForm comes first, then those
        // keyMoveColumns adds, here filled with start cell, key, modifiers and the cell expected
        // to get the focus.
        QTest::addColumn<int>("legalForm");
        steps::keyMoveColumns();
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Enter wraps") << 1 << "Gaku_18" << int(Qt::Key_Return) << none << "Gaku_0";
        QTest::newRow("Up wraps") << 1 << "Gaku_0" << int(Qt::Key_Up) << none << "Gaku_18";
        QTest::newRow("individual Enter wraps")
            << 2 << "Gaku_16" << int(Qt::Key_Return) << none << "Gaku_0";
        QTest::newRow("individual Up wraps")
            << 2 << "Gaku_0" << int(Qt::Key_Up) << none << "Gaku_16";
        QTest::newRow("two back Enter wraps")
            << 1 << "ZGaku_8" << int(Qt::Key_Return) << none << "ZGaku_0";
        QTest::newRow("two back Up wraps")
            << 1 << "ZGaku_0" << int(Qt::Key_Up) << none << "ZGaku_8";
        QTest::newRow("names keep to names")
            << 1 << "ZKamk_8" << int(Qt::Key_Down) << none << "ZKamk_0";
        QTest::newRow("two back Ctrl+Left")
            << 1 << "ZGaku_3" << int(Qt::Key_Left) << ctrl << "ZKamk_3";
        // Ctrl+Right from an amount leads to the name one row up. Row 0 has no row above it, so
        // the move wraps to the last name, 18.
        QTest::newRow("amount Ctrl+Right: the row above")
            << 1 << "Gaku_0" << int(Qt::Key_Right) << ctrl << "Kamk_18";
        // The mirror of the case above: Ctrl+Left from name 0 ends on the last amount, which is
        // row 16 in the individuals' grid of 17.
        QTest::newRow("name Ctrl+Left: the row above")
            << 2 << "Kamk_0" << int(Qt::Key_Left) << ctrl << "Gaku_16";
        QTest::newRow("name Ctrl+Right")
            << 1 << "ZKamk_5" << int(Qt::Key_Right) << ctrl << "ZGaku_5";
        QTest::newRow("Tab skips the names")
            << 1 << "Gaku_4" << int(Qt::Key_Tab) << none << "Gaku_5";
    }
    void navigation() {
        QFETCH(int, legalForm);
        Fixture f(legalForm);
        // Just legalForm is fetched here, to choose the screen; the other columns are left to
        // checkKeyMove.
        steps::checkKeyMove(f.open(), &f.boxes);
    }

    // Each row goes back to the line it came from: without line 825 the
    // rows below it keep their own lines, and the last row has none.
    void savesEachRowToItsLine() {
        Fixture f;
        // Rows 0 to 4 stay on 820 to 824, row 5 moves up to 826 and row 17 holds 838. Row 18 has
        // no line left: its code is 0 and its cell is read-only.
        run(QStringLiteral("DELETE FROM Ks_Zaihyo WHERE 決算期=3 AND 建設科目CD=825;"));
        setAmount(838, 1);
        Frm_KsZenki* w = f.open();
        QCOMPARE(w->Kamk[5]->text(), QStringLiteral("支払手形"));
        QCOMPARE(w->prevCode(18), 0);
        QVERIFY(w->Gaku[18]->isReadOnly());
        // The amount tells the row it was typed in: row 4 gives 1004 for 824, row 5 gives 1005 for
        // 826 and row 17 gives 1017 for 838. A save that counted codes up from 820 would put 1005
        // on 825.
        for (int row = 0; row < 18; ++row) enter(w->Gaku[size_t(row)], QString::number(1000 + row));
        // Fifteen digits are the most a cell takes; a double still holds such a number exactly, so
        // the comparison below needs no tolerance.
        enter(w->ZGaku[4], QStringLiteral("123456789012345"));
        w->Tojiru->click();
        QVERIFY(!f.isOpen());
        QVERIFY(f.boxes.boxes().empty());
        QCOMPARE(stored(824).toDouble(), 1004.0);
        QCOMPARE(stored(826).toDouble(), 1005.0);
        QCOMPARE(stored(838).toDouble(), 1017.0);
        QCOMPARE(stored(838, QStringLiteral("改善後残高")).toDouble(), 1017.0);
        QCOMPARE(stored(804).toDouble(), 123456789012345.0);
        // 805 belongs to a two-back row that was not typed in; saving must leave it empty and not
        // turn it into 0.
        QVERIFY(!stored(805).isValid());
    }

    // Individuals: the rows below the hidden 834 go to 835-837 whatever is
    // empty; an emptied cell clears its line; the hidden lines stay.
    void individualsSaveByCode() {
        Fixture f(2);
        setAmount(820, 5000);
        setAmount(835, 7000);
        // 834 and 838 have no row on this screen. Their amounts, 99 and 88, differ from anything
        // typed below, so a value that slipped onto a hidden line would show.
        setAmount(834, 99);
        setAmount(838, 88);
        Frm_KsZenki* w = f.open();
        // Rows 0 to 13 are 820 to 833; row 14 steps over 834 to 835.
        QCOMPARE(w->prevCode(14), 835);
        enter(w->Gaku[0], QString());
        // An empty cell and a zero are different things: 820 ends without a value, 821 with a
        // stored 0.
        enter(w->Gaku[1], QStringLiteral("0"));
        enter(w->Gaku[14], QString());
        enter(w->Gaku[15], QStringLiteral("36"));
        enter(w->Gaku[16], QStringLiteral("-37"));
        QCOMPARE(w->Gaku[16]->text(), QStringLiteral("-37"));
        w->Tojiru->click();
        QVERIFY(!f.isOpen());
        QVERIFY(!stored(820).isValid());
        QVERIFY(!stored(820, QStringLiteral("改善後残高")).isValid());
        QCOMPARE(stored(821).toDouble(), 0.0);
        QVERIFY(!stored(835).isValid());
        QCOMPARE(stored(836).toDouble(), 36.0);
        QCOMPARE(stored(837).toDouble(), -37.0);
        QCOMPARE(stored(834).toDouble(), 99.0);
        QCOMPARE(stored(838).toDouble(), 88.0);
    }

    // The copies take 金額 of the earlier period by its layout, write both
    // columns, and reload only the grid they wrote.
    void copies_data() {
        QTest::addColumn<int>("legalForm");
        QTest::addColumn<int>("back");
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("version");
        QTest::addColumn<QList<int>>("sources");  // of the copied grid's rows; 0 = no source
        QTest::newRow("version 6")
            << 1 << 1 << "01" << 6 << QList<int>{101, 103, 106, 107, 115, 177, 200, 201, 210, 319,
                                                 399, 436, 469, 489, 511, 552, 724, 729, 281};
        QTest::newRow("version 4")
            << 1 << 1 << "01" << 4 << QList<int>{101, 103, 106, 107, 115, 177, 200, 201, 209, 319,
                                                 399, 436, 469, 489, 511, 552, 724, 729, 281};
        QTest::newRow("version 52")
            << 1 << 1 << "01" << 52 << QList<int>{101, 103, 106, 107, 114, 177, 200, 201, 208, 298,
                                                  299, 436, 469, 489, 511, 552, 724, 0,   281};
        QTest::newRow("individual version 5")
            << 2 << 1 << "13" << 5 << QList<int>{101, 103, 106, 107, 114, 177, 200, 201, 209,
                                                 319, 399, 436, 469, 489, 536, 724, 729};
        QTest::newRow("two back version 4")
            << 1 << 2 << "01" << 4 << QList<int>{101, 103, 106, 107, 115, 177, 200, 201, 209};
    }
    void copies() {
        QFETCH(int, legalForm);
        QFETCH(int, back);
        QFETCH(QString, region);
        QFETCH(int, version);
        QFETCH(QList<int>, sources);
        Fixture f(legalForm, 1, 3, region);
        // The current period is 3, so back 1 fills period 2 and back 2 fills period 1.
        prepareSource(3 - back, version);
        Frm_KsZenki* w = f.open();
        const bool prev = back == 1;
        auto& copied = prev ? w->Gaku : w->ZGaku;
        auto& other = prev ? w->ZGaku : w->Gaku;
        // 777 sits in the grid that is copied and must give way to the source amount. 555 sits
        // unsaved in the other grid and would be lost if the copy reloaded both.
        enter(copied[0], QStringLiteral("777"));
        enter(other[1], QStringLiteral("555"));
        // The answer is queued before the click, because the click does not return until the
        // question has been answered.
        f.boxes.answer(Answer::Yes);
        (prev ? w->Zen_Copy : w->ZZen_copy)->click();

        QCOMPARE(f.boxes.boxes().size(), size_t(1));
        const platform::MessageRecord& q = f.boxes.boxes()[0];
        const QString year = prev ? QStringLiteral("前年度") : QStringLiteral("前々年度");
        QCOMPARE(q.text,
                 year + QStringLiteral("財務諸表（改善前データ）より関連の金額データをコピー"
                                       "します。\n\n既にデータがある場合は上書きされます。"
                                       "よろしいですか？"));
        QCOMPARE(q.title, year + QStringLiteral("データコピー確認"));
        QCOMPARE(q.icon, platform::Icon::Exclamation);
        QCOMPARE(q.buttons, platform::Buttons::YesNo);
        // Button 2 of Yes and No is No, so a mere Enter does not overwrite the stored amounts.
        QCOMPARE(q.defaultButton, 2);
        QVERIFY(q.beeped);

        // No source code is longer than three digits, so a cell has the same text with or without
        // separators, whether or not it has the focus.
        QStringList expected;
        for (int s : sources) expected << QString::number(s);
        QCOMPARE(texts(copied), expected);
        QCOMPARE(other[1]->text(), QStringLiteral("555"));
        // The window is still open and nothing was saved by closing it: the amounts found here
        // were written by the copy itself, to the code each row stands for.
        for (int row = 0; row < int(copied.size()); ++row) {
            const int code = prev ? w->prevCode(row) : w->twoBackCode(row);
            QCOMPARE(stored(code).toInt(), sources[row]);
            QCOMPARE(stored(code, QStringLiteral("改善後残高")).toInt(), sources[row]);
        }
        // Lines the individuals' grid does not show are copied all the same.
        if (prev) {
            QCOMPARE(stored(834).toInt(), 511);
            QCOMPARE(stored(838).toInt(), 281);
        }
    }

    // Without the earlier period the screen says so; nothing is written and
    // the grids keep what was typed.
    void copyWithoutTheEarlierPeriod_data() {
        // The file holds periods first to 3. Starting at 3 there is no period 2 for the previous
        // copy; starting at 2 there is a period 2 but no period 1 for the two-back copy.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("back");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("previous") << 3 << 1 << "第2期の財務諸表データがないため、コピーできません。"
                                  << "前年度データコピーエラー";
        QTest::newRow("two back") << 2 << 2 << "第1期の財務諸表データがないため、コピーできません。"
                                  << "前々年度データコピーエラー";
    }
    void copyWithoutTheEarlierPeriod() {
        QFETCH(int, first);
        QFETCH(int, back);
        QFETCH(QString, text);
        QFETCH(QString, title);
        Fixture f(1, first, 3);
        Frm_KsZenki* w = f.open();
        enter(w->Gaku[0], QStringLiteral("777"));
        enter(w->ZGaku[0], QStringLiteral("888"));
        // Taken after the typing, so an equal dump below shows that the refused copy neither wrote
        // lines nor saved the typed 777 and 888.
        const QString before = fixture::dumpMain();
        f.boxes.answer(Answer::Yes);
        (back == 1 ? w->Zen_Copy : w->ZZen_copy)->click();
        // The confirmation comes first even when there is nothing to copy from; the error is the
        // second box.
        QCOMPARE(f.boxes.boxes().size(), size_t(2));
        const platform::MessageRecord& b = f.boxes.boxes()[1];
        QCOMPARE(b.text, text);
        QCOMPARE(b.title, title);
        QCOMPARE(fixture::dumpMain(), before);
        QCOMPARE(w->Gaku[0]->text(), QStringLiteral("777"));
        QCOMPARE(w->ZGaku[0]->text(), QStringLiteral("888"));
        QVERIFY(f.isOpen());
    }

    // A copy is in the file at once: ｷｬﾝｾﾙ afterwards drops only the typing.
    void copyThenCancel() {
        Fixture f;
        prepareSource(2, 5);
        Frm_KsZenki* w = f.open();
        // Typed into the two-back grid, which the copy of the previous period does not touch, so
        // it is still unsaved when the screen is cancelled.
        enter(w->ZGaku[0], QStringLiteral("888"));
        f.boxes.answer(Answer::Yes);
        w->Zen_Copy->click();
        f.boxes.answer(Answer::Yes);
        w->Canseru->click();
        QVERIFY(!f.isOpen());
        const platform::MessageRecord* q = findBox(f.boxes, QStringLiteral("編集破棄確認"));
        QVERIFY(q);
        QCOMPARE(q->text, QStringLiteral("編集中の前期建設財務諸表を保存せずに終了します。"
                                         "編集内容は保存されません。よろしいですか？"));
        QCOMPARE(q->defaultButton, 2);
        QCOMPARE(stored(820).toInt(), 101);
        QCOMPARE(stored(838).toInt(), 281);
        QVERIFY(!stored(800).isValid());
    }

    // Esc asks the ｷｬﾝｾﾙ question, never the copy's.
    void escapeCancels() {
        Fixture f;
        // Period 1 is filled so that the two-back copy would have a source; if Esc reached that
        // button, its question would appear with another title.
        prepareSource(1, 5);
        Frm_KsZenki* w = f.open();
        enter(w->ZGaku[3], QStringLiteral("42"));
        const QString before = fixture::dumpMain();
        focus(w->ZGaku[3]);
        QTest::keyClick(w->ZGaku[3], Qt::Key_Escape);
        // No answer is queued for the first Esc: the question is recorded, the window stays and
        // the typed 42 is not written. The second Esc below is answered with Yes.
        QCOMPARE(f.boxes.boxes().size(), size_t(1));
        QCOMPARE(f.boxes.boxes()[0].title, QStringLiteral("編集破棄確認"));
        QCOMPARE(f.boxes.boxes()[0].icon, platform::Icon::Exclamation);
        QVERIFY(f.isOpen());
        QCOMPARE(fixture::dumpMain(), before);

        f.boxes.answer(Answer::Yes);
        QTest::keyClick(w->ZGaku[3], Qt::Key_Escape);
        QVERIFY(!f.isOpen());
        QCOMPARE(fixture::dumpMain(), before);
    }

    // A failing write leaves the file as it was, says so, and keeps the
    // window open with what was typed, whether 閉じる or the close box.
    void saveFailure() {
        Fixture f;
        setAmount(820, 10);
        Frm_KsZenki* w = f.open();
        // RAISE(ABORT) undoes just the statement that failed, not the others of the same
        // transaction. The save therefore has to roll back as a whole, or 820 would keep its new
        // 777 after the write of 830 was refused.
        run(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Ks_Zaihyo WHEN "
                           "NEW.建設科目CD = 830 BEGIN SELECT RAISE(ABORT, 'ディスク障害'); END;"));
        enter(w->Gaku[0], QStringLiteral("777"));
        const QString before = fixture::dumpMain();
        w->Tojiru->click();
        QCOMPARE(fixture::dumpMain(), before);
        QVERIFY(f.isOpen());
        statementtest::compareSaveFailureBox(f.boxes);
        // A QCOMPARE that fails inside a helper returns from the helper alone, so the test has to
        // ask for itself whether to go on.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(w->Gaku[0]->text(), QStringLiteral("777"));

        // The close box takes the same way as the button: it tries to save, fails again with a
        // second box and the window refuses to close.
        w->close();
        QVERIFY(f.isOpen());
        QCOMPARE(f.boxes.boxes().size(), size_t(2));
        QCOMPARE(stored(820).toInt(), 10);

        // With the trigger gone the same window saves the 777 it has kept, without any new typing.
        run(QStringLiteral("DROP TRIGGER refuse;"));
        w->close();
        QVERIFY(!f.isOpen());
        QCOMPARE(stored(820).toInt(), 777);
    }

    // Q&A on screen 40, help at topic 240.
    void questionAndHelp() {
        Fixture f;
        Frm_KsZenki* w = f.open();
        ScreenLog log;
        QString title;
        // The dialog's title is read while the dialog is up; the hook is set before the click that
        // opens it.
        log.onModal = [&title](QWidget* d) {
            title = qobject_cast<app::Frm_QandA*>(d)->Title->text();
        };
        // Starts from another question number, so the title below cannot come from a number that
        // happened to be right already.
        GLB.GLB_QNo = 41;
        w->Cmd_QandA->click();
        QCOMPARE(GLB.GLB_QandAOwner, w);
        QCOMPARE(title, QStringLiteral("前期・前々期データ"));

        w->Cmd_help->click();
        // Retries for a while, so the help box may also arrive after the click has returned.
        QTRY_COMPARE(f.boxes.boxes().size(), size_t(1));
        QCOMPARE(f.boxes.boxes()[0].title, QStringLiteral("ヘルプ"));
        QVERIFY(f.boxes.boxes()[0].text.endsWith(QStringLiteral("/manual/240.htm")));
    }
};

QTEST_MAIN(TestFrmKsZenki)
#include "test_frm_kszenki.moc"

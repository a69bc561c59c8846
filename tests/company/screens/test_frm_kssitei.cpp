/*
 * Drives the Frm_KsSitei window through its own buttons, options and list, and checks what it does
 * to the fiscal periods. A test builds a TestAppFolder and a run of periods first, then adjusts
 * GLB or single rows, and only then creates the window. A MessageRecorder set up before the
 * decisive click collects the message boxes and supplies the answer. What follows is read from the
 * recorded boxes, the window's outcome, the GLB globals and the database, and refused or failed
 * operations must leave the main database dump as it was.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "CompanyFixture.h"
#include "PeriodScreen.h"
#include "TestFiles.h"
#include "company/PeriodOps.h"
#include "company/screens/Frm_KsSitei.h"
#include "database/CodeLists.h"
#include "database/Openers.h"
#include "platform/MessageBox.h"

using platform::Answer;

namespace {

using testfiles::child;

// Looking the child up as QAbstractButton lets the same helper press both push buttons and radio
// buttons. The click goes through Qt's event handling, so a disabled button does not react to it.
void click(QWidget& w, const QString& name) {
    QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton);
}

// Finds the row by its exact label, so the list must hold that period once. A missing or doubled
// entry ends the whole test program through qFatal, because a QVERIFY in here would return only
// from this helper and let the test go on.
void highlight(QWidget& w, int period) {
    auto* list = child<QListWidget>(w, QStringLiteral("Lst_Box"));
    const auto found = list->findItems(company::periodLabel(period), Qt::MatchExactly);
    if (found.size() != 1) qFatal("period %d not listed", period);
    list->setCurrentItem(found.front());
}

// The column name is pasted into the SQL, since a bound parameter can stand only for a value. The
// query has no WHERE clause, so it relies on jigyo_mas holding a single record. It opens a
// connection of its own and reads what the operation left in the database, not what a window still
// holds.
QVariant record(const QString& column) {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT %1 FROM jigyo_mas;").arg(column));
}

}  // namespace

// QtTest runs the private slots as tests and repeats a slot for each row of its _data slot, so
// every row gets a new folder, database and window. GLB is global and outlives a test, so a value
// that matters has to be set up again each time.
class TestFrmKsSitei : public QObject {
    Q_OBJECT
  private slots:
    void listLabels() {
        TestAppFolder app;
        fixture::buildPeriods(app, 8, 10);
        {
            // Period 100 is entered in Ks_Ki alone and must still appear in the list. It also
            // covers the label's width: 8 and 10 get a space before the number, 100 gets none.
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("INSERT INTO Ks_Ki (決算期) VALUES (100);"));
        }
        Frm_KsSitei w;
        auto* list = child<QListWidget>(w, QStringLiteral("Lst_Box"));
        QStringList labels;
        for (int i = 0; i < list->count(); ++i) labels << list->item(i)->text();
        QCOMPARE(labels, (QStringList{QStringLiteral("第 8期"), QStringLiteral("第 9期"),
                                      QStringLiteral("第 10期"), QStringLiteral("第100期")}));
        // Nothing is highlighted at the start, so neither choosing nor deleting has a target until
        // the user picks a period. The checks below fix the rest of the initial state: Opt(0) is
        // on, while the period number and the rule option are locked.
        QCOMPARE(list->currentRow(), -1);
        QVERIFY(child<QRadioButton>(w, QStringLiteral("Opt(0)"))->isChecked());
        QVERIFY(!child<QLineEdit>(w, QStringLiteral("Ks_ki"))->isEnabled());
        QVERIFY(!child<QRadioButton>(w, QStringLiteral("Simyu2015_flg"))->isEnabled());
        QCOMPARE(child<QPushButton>(w, QStringLiteral("Cmd_Excute"))->text(),
                 QStringLiteral("決算期指定"));
        QCOMPARE(child<QLabel>(w, QStringLiteral("Ks_Mes"))->text(),
                 QStringLiteral("既存の決算期を変更する場合は、［自社情報］で変更してください。"));
    }

    // The rows also fix the order of the checks. With period 5 as both the only and the current
    // one, the message about the current period wins. To reach the message about a single period,
    // the current period is set to 6, which is not registered. In the last row 4 lies between 3
    // and 5 and is not current, so only its position is left to refuse it.
    void deletionRefusals_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("highlighted");  // -1 none
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("none highlighted")
            << 3 << 5 << 5 << -1 << "削除する決算期が指定されていません。"
            << "削除決算期指定";
        QTest::newRow("current") << 3 << 5 << 5 << 5 << "現在処理中の決算期は削除できません。"
                                 << "決算期削除不可エラー";
        QTest::newRow("single and current")
            << 5 << 5 << 5 << 5 << "現在処理中の決算期は削除できません。"
            << "決算期削除不可エラー";
        QTest::newRow("single") << 5 << 5 << 6 << 5
                                << "登録決算期が１期のみの場合は削除できません。\n\n"
                                   "変更が必要な場合は、[自社情報]の決算期を変更してください。"
                                << "決算期削除不可エラー";
        QTest::newRow("middle")
            << 3 << 5 << 5 << 4
            << "削除できる決算期は、最古または最新決算期のみです。中間の決算期は削除できません。"
            << "決算期削除不可エラー";
    }
    void deletionRefusals() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, current);
        QFETCH(int, highlighted);
        QFETCH(QString, message);
        QFETCH(QString, title);
        TestAppFolder app;
        fixture::buildPeriods(app, first, last);
        // Set after buildPeriods and before the window exists, so that the row's own current
        // period is in force when the window starts.
        GLB.GLB_Kessanki = static_cast<int16_t>(current);
        // Taken before the window is created, so a write made merely by opening it or by
        // highlighting a period would show up as well.
        const QString before = fixture::dumpMain();
        Frm_KsSitei w;
        w.show();
        if (highlighted >= 0) highlight(w, highlighted);
        platform::MessageRecorder boxes;
        click(w, QStringLiteral("Cmd_Del"));
        // Exactly one box means that the refusal came instead of the confirmation, not after it.
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, message);
        QCOMPARE(boxes.boxes()[0].title, title);
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Exclamation);
        QVERIFY(boxes.boxes()[0].beeped);
        QVERIFY(w.isVisible());
        QCOMPARE(fixture::dumpMain(), before);
    }

    // The period highlighted in the list goes, also while a new mode is chosen.
    void deleteTheOldest() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5);
        Frm_KsSitei w;
        w.show();
        highlight(w, 3);
        // Opt(1) disables the list but keeps its highlight, and Cmd_Del must still act on that.
        // Period 3 is the oldest of 3 to 5 and not the current one, so none of the refusals
        // applies.
        click(w, QStringLiteral("Opt(1)"));
        platform::MessageRecorder boxes;
        boxes.answer(Answer::Yes);
        click(w, QStringLiteral("Cmd_Del"));
        QCOMPARE(boxes.boxes().size(), size_t(2));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("指定された決算期の全データを削除します。削除したデータは"
                                "復活できません！\n\nよろしいですか？"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("指定決算期データ削除確認"));
        QCOMPARE(boxes.boxes()[0].defaultButton, 2);
        QCOMPARE(boxes.boxes()[1].text,
                 QStringLiteral("指定された決算期データの削除が終了しました。"));
        QCOMPARE(boxes.boxes()[1].title, QStringLiteral("決算期削除処理終了"));
        QCOMPARE(w.outcome(), Frm_KsSitei::Outcome::Deleted);
        QVERIFY(!w.isVisible());
        db::Connection c = db::OpenMainDatabase();
        // The period has to go from the register Ks_Ki and from the data in Ks_Zaihyo alike; rows
        // left in either would show as a 3 here.
        QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Ki")), QStringLiteral("4,5"));
        QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Zaihyo")), QStringLiteral("4,5"));
        QCOMPARE(int(GLB.GLB_Kessanki), 5);
    }

    // Whatever the window does to the periods, an open work screen first saves
    // under the period it was opened for and goes: a deleted period keeps no
    // row of it and can be registered again, and a period chosen or added
    // takes none of another year's values.
    void operationsCloseTheOpenScreens_data() {
        // The column "after" lists each remaining period with its value of element 111, ∅ where
        // there is none. The screen holds 25 and was opened on period 5. If it were closed only
        // after the switch to period 3, a screen saving under the current period would put the 25
        // there and give 3:25. Registering 6 expects 25 under both 5 and 6, so the save must come
        // before the new period is filled from the old one.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("savesUnder");
        QTest::addColumn<QString>("after");
        const int opened = int(fixture::SavesUnder::OpenedPeriod);
        const int current = int(fixture::SavesUnder::CurrentPeriod);
        QTest::newRow("deleting the screen's period") << "delete 5" << opened << "3:∅,4:∅";
        QTest::newRow("choosing another period") << "choose 3" << current << "3:∅,4:∅,5:25";
        // Years in business carry into the new period.
        QTest::newRow("registering after the newest")
            << "register 6" << current << "3:∅,4:∅,5:25,6:25";
    }
    void operationsCloseTheOpenScreens() {
        QFETCH(QString, action);
        QFETCH(int, savesUnder);
        QFETCH(QString, after);
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5);
        // The screen has to open while period 5 is still current. The deletion row moves
        // GLB_Kessanki to 3 only afterwards, because the window refuses to delete the current
        // period.
        fixture::openPeriodScreen(25, fixture::SavesUnder(savesUnder));
        // Period 3 was chosen since the screen opened on 5.
        if (action == QLatin1String("delete 5")) GLB.GLB_Kessanki = 3;
        Frm_KsSitei w;
        w.show();
        platform::MessageRecorder boxes;
        boxes.answer(Answer::Yes);
        if (action == QLatin1String("delete 5")) {
            highlight(w, 5);
            click(w, QStringLiteral("Cmd_Del"));
        } else if (action == QLatin1String("choose 3")) {
            highlight(w, 3);
            click(w, QStringLiteral("Cmd_Excute"));
        } else {
            click(w, QStringLiteral("Opt(1)"));
            click(w, QStringLiteral("Cmd_Excute"));
        }
        // Makes sure that the operation really took place; after a refusal the comparisons below
        // would say nothing about the order of saving and changing.
        QVERIFY(w.outcome() != Frm_KsSitei::Outcome::None);
        // Closed by the operation itself, or now, as the user would.
        const bool leftOpen = platform::screens::isLoaded(fixture::kPeriodScreen);
        // Forces a screen that is still open to save now, so that a late write reaches the
        // database before it is read. Whether one was open is noted beforehand, since afterwards
        // none would be.
        platform::screens::unloadAll();
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(fixture::element111(c), after);
        // Checked after the values, so that a wrongly saved row is reported first, with the actual
        // contents, rather than just the fact that the screen stayed open.
        QVERIFY(!leftOpen);
        if (action == QLatin1String("delete 5")) {
            QVERIFY_THROWS_NO_EXCEPTION(
                RegisterFiscalPeriod(c, 5, 3, company::kAfterNewest, codes::kRule2015, 5));
            QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Ki")), QStringLiteral("3,4,5"));
        }
    }

    // Opening period 5, newest 7: the new period 8 moves both years by 3.
    void registerAfterTheNewest() {
        TestAppFolder app;
        fixture::buildPeriods(app, 5, 7);
        {
            db::Connection c = db::OpenMainDatabase();
            // The stored period and the global one both go back to 5, as if the user were working
            // on an older period. The years must then move by 8 - 5 = 3, from 3 and 4 to 6 and 7.
            // Counting from the newest period, 7, would move them by only 1.
            c.run(QStringLiteral("UPDATE jigyo_mas SET 処理決算期=5;"));
        }
        GLB.GLB_Kessanki = 5;
        Frm_KsSitei w;
        // Connected before the click, so that it catches the signal; the whole registration must
        // announce the change once.
        QSignalSpy periods(&w, &Frm_KsSitei::periodChanged);
        w.show();
        click(w, QStringLiteral("Opt(1)"));
        // The proposed number is the newest period plus one, 7 + 1 = 8, although period 5 is the
        // current one.
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("Ks_ki"))->text(), QStringLiteral("8"));
        QVERIFY(child<QRadioButton>(w, QStringLiteral("Simyu2015_flg"))->isChecked());
        QCOMPARE(child<QPushButton>(w, QStringLiteral("Cmd_Excute"))->text(),
                 QStringLiteral("新規登録"));
        QVERIFY(!child<QListWidget>(w, QStringLiteral("Lst_Box"))->isEnabled());
        platform::MessageRecorder boxes;
        boxes.answer(Answer::Yes);
        click(w, QStringLiteral("Cmd_Excute"));
        QCOMPARE(boxes.boxes().size(), size_t(2));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral(
                     "新規決算期（後）のデータを作成します。作成されるデータは、2015年改正以降の"
                     "データです。\nよろしいですか？"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("新規決算期処理確認"));
        QCOMPARE(boxes.boxes()[1].text, QStringLiteral("新規決算期処理が終了しました。"));
        QCOMPARE(boxes.boxes()[1].title, QStringLiteral("新決算期処理終了"));
        QCOMPARE(w.outcome(), Frm_KsSitei::Outcome::Created);
        QCOMPARE(periods.count(), 1);
        QCOMPARE(int(GLB.GLB_Kessanki), 8);
        QCOMPARE(int(GLB.GLB_DataVer), 5);
        QCOMPARE(int(GLB.GLB_RuleVersion), 4);
        QCOMPARE(record(QStringLiteral("処理決算期")).toInt(), 8);
        QCOMPARE(record(QStringLiteral("決算期開始年")).toInt(), 6);
        QCOMPARE(record(QStringLiteral("決算期終了年")).toInt(), 7);
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(c.scalar(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=8 AND 要素CD=210;"))
                     .toInt(),
                 4);
    }

    void registerDeclinedChangesNothing() {
        TestAppFolder app;
        fixture::buildPeriods(app, 5, 5);
        // A value set by hand, different from the 5 that completed operations leave in the other
        // tests, so a global changed before the question is answered would be noticed.
        GLB.GLB_DataVer = 3;
        const QString before = fixture::dumpMain();
        Frm_KsSitei w;
        w.show();
        click(w, QStringLiteral("Opt(2)"));
        // Opt(2) proposes the oldest period minus one, 5 - 1 = 4, and preselects the 2011 option,
        // whereas Opt(1) preselects 2015.
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("Ks_ki"))->text(), QStringLiteral("4"));
        QVERIFY(child<QRadioButton>(w, QStringLiteral("Simyu2011_flg"))->isChecked());
        platform::MessageRecorder boxes;
        boxes.answer(Answer::No);
        click(w, QStringLiteral("Cmd_Excute"));
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(
            boxes.boxes()[0].text,
            QStringLiteral(
                "新規決算期（前）のデータを作成します。作成されるデータは、2010年改正財務の\n"
                "データですが、2008年改正以降は、2010年改正データで計算可能です。\n"
                "（リース資産関連の科目が、2010年以降追加になっています。）\n\nよろしいですか？"));
        QVERIFY(w.isVisible());
        QCOMPARE(int(GLB.GLB_DataVer), 3);
        QCOMPARE(fixture::dumpMain(), before);
    }

    // Period 0 is itself valid, but the one before it would be -1. Yes is prepared as the answer,
    // so if the window asked for confirmation instead of refusing, the registration would go ahead
    // and the box count and the dump would reveal it.
    void noPeriodBeforePeriod0() {
        TestAppFolder app;
        fixture::buildPeriods(app, 0, 1);
        const QString before = fixture::dumpMain();
        Frm_KsSitei w;
        w.show();
        click(w, QStringLiteral("Opt(2)"));
        platform::MessageRecorder boxes;
        boxes.answer(Answer::Yes);
        click(w, QStringLiteral("Cmd_Excute"));
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, QStringLiteral("第0期より前の決算期は登録できません。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("新決算期指定エラー"));
        QCOMPARE(fixture::dumpMain(), before);
    }

    // A failure while the period is built rolls it all back and reports the
    // error, not the completion.
    void failedRegistrationReportsTheError() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 4);
        const QString before = fixture::dumpMain();
        Frm_KsSitei w;
        w.show();
        click(w, QStringLiteral("Opt(1)"));
        // Throws at step 5, in the middle of building the period, so the unchanged dump at the end
        // shows that the work of the earlier steps was undone too.
        company::setPeriodStepHook([](int s) {
            if (s == 5) throw db::Error(13, QStringLiteral("ディスクがいっぱいです。"));
        });
        platform::MessageRecorder boxes;
        boxes.answer(Answer::Yes);
        click(w, QStringLiteral("Cmd_Excute"));
        // Removed before the first check, because a failing QCOMPARE returns from the slot at once
        // and would leave the hook to break later registrations.
        company::setPeriodStepHook(nullptr);
        QCOMPARE(boxes.boxes().size(), size_t(2));
        // Box 0 is the confirmation, box 1 the error, which joins the text of the db::Error with
        // its code, 13, in brackets.
        QCOMPARE(boxes.boxes()[1].text, QStringLiteral("エラー:ディスクがいっぱいです。 (13)"));
        QCOMPARE(boxes.boxes()[1].icon, platform::Icon::Critical);
        QVERIFY(w.isVisible());
        QCOMPARE(w.outcome(), Frm_KsSitei::Outcome::None);
        QCOMPARE(int(GLB.GLB_Kessanki), 4);
        QCOMPARE(fixture::dumpMain(), before);
    }

    // The refusal does not simply restore the earlier option: coming from 2015 the selection lands
    // on 2011, while coming from 2012 it stays on 2012.
    void the2008RulesAreRefused_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("from 2015") << "Simyu2015_flg"
                                   << "Simyu2011_flg";
        QTest::newRow("from 2012") << "Simyu2012_flg"
                                   << "Simyu2012_flg";
    }
    void the2008RulesAreRefused() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        TestAppFolder app;
        fixture::buildPeriods(app, 5, 5);
        Frm_KsSitei w;
        w.show();
        click(w, QStringLiteral("Opt(1)"));
        // For the first row this changes nothing, since Opt(1) has already selected 2015; the
        // second row really switches.
        click(w, before);
        platform::MessageRecorder boxes;
        click(w, QStringLiteral("Simyu2008_flg"));
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, QStringLiteral("2008年のシミュレーションはできません。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("経審年指定エラー"));
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Information);
        QVERIFY(child<QRadioButton>(w, after)->isChecked());
    }

    void chooseAnExistingPeriod() {
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5);
        {
            db::Connection c = db::OpenMainDatabase();
            // Gives period 3 the 2011 rules, so that the option shown and the rule version 2
            // expected below can come only from the chosen period and not from a default.
            RemapWYosoTo2011(c, 3);
        }
        Frm_KsSitei w;
        w.show();
        highlight(w, 3);
        // The list shows the period's rules without enabling the options.
        QVERIFY(child<QRadioButton>(w, QStringLiteral("Simyu2011_flg"))->isChecked());
        QVERIFY(!child<QRadioButton>(w, QStringLiteral("Simyu2011_flg"))->isEnabled());
        platform::MessageRecorder boxes;
        click(w, QStringLiteral("Cmd_Excute"));
        // Choosing an existing period asks for no confirmation, unlike registering and deleting.
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(w.outcome(), Frm_KsSitei::Outcome::Selected);
        QCOMPARE(int(GLB.GLB_Kessanki), 3);
        QCOMPARE(int(GLB.GLB_RuleVersion), 2);
        QCOMPARE(int(GLB.GLB_DataVer), 5);
        QCOMPARE(record(QStringLiteral("処理決算期")).toInt(), 3);
        // Going from period 5 to 3 moves both years by -2, so 3 and 4 become 1 and 2.
        QCOMPARE(record(QStringLiteral("決算期開始年")).toInt(), 1);
        QCOMPARE(record(QStringLiteral("決算期終了年")).toInt(), 2);
    }

    void choiceRefusals_data() {
        QTest::addColumn<int>("version");  // of period 3; 0 = nothing highlighted
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("nothing") << 0 << "既存の決算期が指定されていません。"
                                 << "既存指定";
        QTest::newRow("version 2")
            << 2
            << "指定の決算期は、2008年改正以後の経審のデータではありません。決算変更はできません。"
            << "決算期指定エラー";
        QTest::newRow("version 51")
            << 51
            << "指定の決算期は、2008年改正以後の経審のデータではありません。決算変更はできません。"
            << "決算期指定エラー";
        // Chosen, its statements would be totalled by the installation's layout.
        QTest::newRow("version 6 in an installation of another region")
            << 6
            << "データファイル「Dorvane.dat」の第3期のデータは、北海道（地域コード 01）の"
               "財務諸表の様式で作成されています。設定ファイル「dorvane.ini」の RegionCode は "
               "13（北海道以外）のため、この様式では財務諸表を正しく集計できません。\n\n"
               "この決算期は指定できません。\n\n"
               "この様式のデータは、RegionCode を 01000（北海道）にして起動した「ドルヴァン」で"
               "正しく集計できます。"
            << "決算期指定エラー";
    }
    void choiceRefusals() {
        QFETCH(int, version);
        QFETCH(QString, message);
        QFETCH(QString, title);
        TestAppFolder app;
        fixture::buildPeriods(app, 3, 5);
        {
            db::Connection c = db::OpenMainDatabase();
            // The version is kept as 並び順 in the row of Ks_Zaihyo with 建設科目CD 99. Case 51 stands
            // for that row being absent, so it is deleted instead of updated. Case 0 does write a
            // 0, but with nothing highlighted the window complains about the missing choice.
            if (version == 51) {
                c.run(QStringLiteral("DELETE FROM Ks_Zaihyo WHERE 決算期=3 AND 建設科目CD=99;"));
            } else {
                c.run(QStringLiteral(
                          "UPDATE Ks_Zaihyo SET 並び順=? WHERE 決算期=3 AND 建設科目CD=99;"),
                      {version});
            }
        }
        // Taken after the version was altered, so the comparison at the end covers only what the
        // window does.
        const QString before = fixture::dumpMain();
        Frm_KsSitei w;
        w.show();
        if (version != 0) highlight(w, 3);
        platform::MessageRecorder boxes;
        click(w, QStringLiteral("Cmd_Excute"));
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, message);
        QCOMPARE(boxes.boxes()[0].title, title);
        QVERIFY(w.isVisible());
        QCOMPARE(int(GLB.GLB_Kessanki), 5);
        QCOMPARE(fixture::dumpMain(), before);
    }
};

// QTEST_MAIN creates the QApplication that the widgets need. The .moc file has to be included
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFrmKsSitei)
#include "test_frm_kssitei.moc"

// The copy window: its look, every question, notice and refusal with what
// it writes (nothing after No or a refusal), the print by rule version and
// its refusal, a failure shown and rolled back, and the panel that opens it
// with no writing screen beside it.

#include <QFrame>
#include <QLabel>
#include <QTest>

#include "CompanyFixture.h"
#include "TestFiles.h"
#include "app/Frm_Command.h"
#include "app/ShellTestSupport.h"
#include "platform/Controls.h"
#include "simulation/screens/Frm_KzCopy.h"

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using simulation::Frm_KzCopy;

namespace {

const QString kScreen = QStringLiteral("Frm_KzCopy");

// Periods 1 and 2, the program on period 2; the working case and saved
// copy 2 hold values, copies 1 and 3 none; row 100 processed.
struct Started : StartedProgram {
    // `prepare` runs after the standard values, so a test can override them or install a trigger
    // that the seeding itself would trip. It runs before start(), so the program opens on a
    // finished file.
    explicit Started(const QString& prepare = {}) {
        fixture::buildPeriods(app, 1, 2);
        {
            db::Connection c = db::OpenMainDatabase();
            // Each column gets its own value so that a test can tell where a figure came from: P
            // is 700 現状, 720 working, 740 in copy 2, and element 100 is 100, 101 and 102 in the
            // same order. Element 210 is kept out of the formula and set to 4 in all three
            // columns.
            c.exec(QStringLiteral(
                "UPDATE Kandaka_Gj SET 総合評点P=700, 改0総合評点P=720, 改2総合評点P=740 WHERE "
                "決算期=2 AND 工種CD=0;"
                "UPDATE W_Yoso SET 現状=要素CD, 改善後0=要素CD+1, 改善後2=要素CD+2 WHERE 決算期=2 "
                "AND 要素CD<>210;"
                "UPDATE W_Yoso SET 現状=4, 改善後0=4, 改善後2=4 WHERE 決算期=2 AND 要素CD=210;"));
            if (!prepare.isEmpty()) c.exec(prepare);
        }
        start();
        GLB.GLB_GenjoKaizen = 2;
        platform::screens::show(kScreen, 2200, 3550, platform::screens::Modality::Modeless);
        // Events posted by the opening are handled before the records are emptied, so what a test
        // finds in `boxes` and `log` comes from its own clicks.
        QCoreApplication::processEvents();
        boxes.clear();
        log.clear();
    }
    // Looked up by name on each call, so it gives null once the window is no longer loaded.
    Frm_KzCopy* window() { return qobject_cast<Frm_KzCopy*>(platform::screens::find(kScreen)); }
    // The raw file, for the rollback test, where the other tests compare the text of
    // fixture::dumpMain().
    QByteArray bytes() { return testfiles::bytesOf(app.file(QStringLiteral("Dorvane.dat"))); }
};

// Default button 2 is the second of Yes and No, so a plain Enter on an overwrite question declines
// it. The last field expects a beep with the box.
platform::MessageRecord question(const QString& text, const QString& title) {
    return {text, title, Icon::Exclamation, Buttons::YesNo, 2, true};
}
platform::MessageRecord notice(const QString& text, const QString& title) {
    return {text, title, Icon::Information, Buttons::Ok, 1, true};
}

// A single arg(n) fills both places, since Qt replaces every occurrence of the lowest-numbered
// marker. The second %1 is split over two adjacent literals, which the compiler joins before arg
// sees them.
QString saveQuestion(int n) {
    return QStringLiteral(
               "現在の「改善後」数値を「保存値%1」に保存します。\n既に「保存値%"
               "1」に保存データがある"
               "場合は上書きされます。\n\nよろしいですか？")
        .arg(n);
}
QString loadQuestion(int n) {
    return QStringLiteral(
               "「保存値%1」の「改善後」数値を現在の「改善後」呼び出します。\n現在の改善後データは"
               "上書きされます。\n\nよろしいですか？")
        .arg(n);
}
// These texts are compared character for character, line breaks and character widths included.
// This one has 、 between Ｘ２ and Ｗ where the next has ，, so the two must not be brought into line
// with each other here alone.
const QString kMaeGQuestion = QStringLiteral(
    "「改善前」の完工高、Ｘ２、Ｗ関連数値を、「改善後」数値にコピーします。\n（財務数値はコピー"
    "しません。必要な場合は財務改善の[貸方・借方ｸﾘｱ]を行ってください。）\n\n改善後の数値を変更し"
    "た場合は、改善前数値に戻されます。\n\nよろしいですか？");
const QString kGoMQuestion = QStringLiteral(
    "「改善後」の財務データ、完工高、Ｘ２，Ｗ関連数値を、「改善前」数値にコピーします。\n改善前の"
    "数値は改善後の数値に置き換わります。ご注意下さい。\n\nよろしいですか？");

// One line per box turns a record into something QCOMPARE can print, so a failure shows the
// differing text, icon or button. Title and text go in with one arg call, so a % sequence in the
// title is not taken for the place of the text.
QString boxText(const platform::MessageRecord& b) {
    return QStringLiteral("%1 | %2 | icon %3 | buttons %4 | default %5 | beep %6")
        .arg(b.title, b.text)
        .arg(int(b.icon))
        .arg(int(b.buttons))
        .arg(b.defaultButton)
        .arg(b.beeped);
}

// Keeps the order of the boxes, so a notice shown ahead of its question fails the comparison as
// well.
QStringList boxTexts(const std::vector<platform::MessageRecord>& boxes) {
    QStringList out;
    for (const auto& b : boxes) out << boxText(b);
    return out;
}

// The value of a cell of period 2.
QVariant cell(const QString& sql) {
    // A new connection for each read, so the value is what the window left in the file after the
    // click.
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(sql);
}

}  // namespace

// The `boxes` column of operations_data() travels through QVariant, which needs these
// declarations. They stand outside the unnamed namespace because the macro specialises a Qt
// template.
Q_DECLARE_METATYPE(platform::MessageRecord)
Q_DECLARE_METATYPE(std::vector<platform::MessageRecord>)

class TestFrmKzCopy : public QObject {
    Q_OBJECT
  private slots:
    void look() {
        Started p;
        Frm_KzCopy* w = p.window();
        QVERIFY(w);
        // The caption is one full-width space, not an empty string.
        QCOMPARE(w->windowTitle(), QStringLiteral("　"));
        QVERIFY(w->property(platform::screens::kMdiFixedBorder).toBool());
        QCOMPARE(w->Label1->text(), QStringLiteral("改善後データ　　複写・保存・呼出処理"));
        QCOMPARE(w->Label2->text(), QStringLiteral("改善後データ保存"));
        QCOMPARE(w->Label7->text(), QStringLiteral("改善後データ呼出"));
        QCOMPARE(w->Label8->text(), QStringLiteral("　 　データ複写"));
        QCOMPARE(w->Cmd_Save[2]->text(), QStringLiteral(" 改善後データ保存　（保存値２）"));
        QCOMPARE(w->Cmd_Load[3]->text(), QStringLiteral(" 改善後データ呼出　（保存値３）"));
        QCOMPARE(w->Cmd_MaeGCopy->text(), QStringLiteral("改善前 ⇒ 改善後"));
        QCOMPARE(w->Cmd_GoMCopy->text(), QStringLiteral("改善後 ⇒ 改善前"));
        QCOMPARE(w->Cmd_Prt->text(), QStringLiteral("改善後一覧印刷"));
        QCOMPARE(w->Cmd_Close->text(), QStringLiteral("閉じる"));
        // Three saves, three loads, two copies, print and close make the ten. A button added to
        // the window has to be counted here and must share the size and colour checked below.
        const auto buttons = w->findChildren<platform::CommandButton*>();
        QCOMPARE(buttons.size(), 10);
        for (platform::CommandButton* b : buttons) {
            QCOMPARE(b->size(), QSize(platform::tw(1770), platform::tw(540)));
            // One button stands out by its colour: the copy that overwrites the 改善前 figures.
            QCOMPARE(b->faceColor(), b == w->Cmd_GoMCopy ? 0x8080FFu : 0xE0E0E0u);
        }
        // Three columns in the frame, top to bottom; print left and close
        // right below it.
        for (int n = 1; n <= 3; ++n) {
            // Positions are relative to the parent widget, so the comparisons of x and y hold only
            // between buttons of the same parent. Copies are numbered from 1, as in the captions.
            QCOMPARE(w->Cmd_Save[n]->parentWidget(), w->Picture1);
            QVERIFY(w->Cmd_Save[n]->x() < w->Cmd_Load[n]->x());
            QVERIFY(w->Cmd_Load[n]->x() < w->Cmd_MaeGCopy->x());
            if (n > 1) QVERIFY(w->Cmd_Save[n]->y() > w->Cmd_Save[n - 1]->y());
        }
        QVERIFY(w->Cmd_MaeGCopy->y() < w->Cmd_GoMCopy->y());
        // QRect::bottom() is the last row inside the frame, so a greater y means the button starts
        // wholly below it.
        QVERIFY(w->Cmd_Prt->y() > w->Picture1->geometry().bottom());
        QVERIFY(w->Cmd_Prt->x() < w->Cmd_Close->x());
    }

    // `boxes` is the full sequence expected, in order: a question alone after No, the question and
    // its completion notice after Yes. `changes` tells whether the dump of the main file must
    // differ afterwards.
    void operations_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<std::vector<platform::MessageRecord>>("boxes");
        QTest::addColumn<bool>("changes");
        const QString saveTitle = QStringLiteral("改善後数値保存確認");
        const auto saved =
            notice(QStringLiteral("改善後数値の保存が終了しました。"), QStringLiteral("保存終了"));
        const QString loadTitle = QStringLiteral("改善後数値呼出確認");
        const auto loaded =
            notice(QStringLiteral("改善後数値の呼出が終了しました。"), QStringLiteral("呼出終了"));
        const auto copied = [](const char* text) {
            return notice(QString::fromUtf8(text), QStringLiteral("コピー終了"));
        };
        QTest::newRow("save 1, yes")
            << "Cmd_Save_1" << Answer::Yes
            << std::vector{question(saveQuestion(1), saveTitle), saved} << true;
        QTest::newRow("save 1, no") << "Cmd_Save_1" << Answer::No
                                    << std::vector{question(saveQuestion(1), saveTitle)} << false;
        // A copy that holds data: the same question.
        QTest::newRow("save 2 over a copy, yes")
            << "Cmd_Save_2" << Answer::Yes
            << std::vector{question(saveQuestion(2), saveTitle), saved} << true;
        // The missing data is noticed before anything is asked: the only box is a notice, and the
        // Yes prepared for this row has no question to answer. Copies 1 and 3 are the ones the
        // fixture leaves empty.
        QTest::newRow("load 1, never saved")
            << "Cmd_Load_1" << Answer::Yes
            << std::vector{notice(
                   QStringLiteral("「保存値1」に保存された改善後数値データはありません。"),
                   QStringLiteral("保存データ無しエラー"))}
            << false;
        QTest::newRow("load 3, never saved")
            << "Cmd_Load_3" << Answer::Yes
            << std::vector{notice(
                   QStringLiteral("「保存値3」に保存された改善後数値データはありません。"),
                   QStringLiteral("保存データ無しエラー"))}
            << false;
        // Changes the file because copy 2 differs from the working case: P goes from 720 to 740.
        QTest::newRow("load 2, yes")
            << "Cmd_Load_2" << Answer::Yes
            << std::vector{question(loadQuestion(2), loadTitle), loaded} << true;
        QTest::newRow("load 2, no") << "Cmd_Load_2" << Answer::No
                                    << std::vector{question(loadQuestion(2), loadTitle)} << false;
        QTest::newRow("改善前 ⇒ 改善後, yes")
            << "Cmd_MaeGCopy" << Answer::Yes
            << std::vector{question(kMaeGQuestion, QStringLiteral("改善後数値書き換え確認")),
                           copied("改善前数値を改善後にコピーしました。")}
            << true;
        QTest::newRow("改善前 ⇒ 改善後, no")
            << "Cmd_MaeGCopy" << Answer::No
            << std::vector{question(kMaeGQuestion, QStringLiteral("改善後数値書き換え確認"))}
            << false;
        QTest::newRow("改善後 ⇒ 改善前, yes")
            << "Cmd_GoMCopy" << Answer::Yes
            << std::vector{question(kGoMQuestion, QStringLiteral("改善前数値書き換え確認")),
                           copied("改善後数値を改善前にコピーしました。")}
            << true;
        QTest::newRow("改善後 ⇒ 改善前, no")
            << "Cmd_GoMCopy" << Answer::No
            << std::vector{question(kGoMQuestion, QStringLiteral("改善前数値書き換え確認"))}
            << false;
    }
    void operations() {
        QFETCH(QString, button);
        QFETCH(Answer, answer);
        QFETCH(std::vector<platform::MessageRecord>, boxes);
        QFETCH(bool, changes);
        Started p;
        const QString before = fixture::dumpMain();
        // The answer has to be ready before the click, since the question is put and answered
        // inside click().
        p.boxes.answer(answer);
        testfiles::child<QPushButton>(*p.window(), button)->click();
        QCOMPARE(boxTexts(p.boxes.boxes()), boxTexts(boxes));
        // One beep for each box, questions and notices alike.
        QCOMPARE(p.boxes.beeps(), int(boxes.size()));
        QCOMPARE(fixture::dumpMain() != before, changes);
        // An operation leaves the window open, whether it was confirmed, declined or refused.
        QVERIFY(platform::screens::isLoaded(kScreen));
    }

    // What the confirmed operations wrote, one for each kind.
    void operationsWrite() {
        // The steps build on each other and must keep their order. Save 3 takes the working P of
        // 720, load 2 replaces it with 740, and the copy to 改善前 carries that 740 into 総合評点P.
        Started p;
        Frm_KzCopy* w = p.window();
        p.boxes.answer(Answer::Yes);
        w->Cmd_Save[3]->click();
        QCOMPARE(
            cell(QStringLiteral("SELECT 改3総合評点P FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=0;"))
                .toInt(),
            720);
        p.boxes.answer(Answer::Yes);
        w->Cmd_Load[2]->click();
        QCOMPARE(
            cell(QStringLiteral("SELECT 改0総合評点P FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=0;"))
                .toInt(),
            740);
        p.boxes.answer(Answer::Yes);
        w->Cmd_GoMCopy->click();
        QCOMPARE(
            cell(QStringLiteral("SELECT 総合評点P FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=0;"))
                .toInt(),
            740);
        // The element table follows the same path: element 100 has 102 in copy 2, which the load
        // brought to 改善後0 and the copy then to 現状, in place of 100.
        QCOMPARE(
            cell(QStringLiteral("SELECT 現状 FROM W_Yoso WHERE 決算期=2 AND 要素CD=100;")).toInt(),
            102);
        p.boxes.answer(Answer::Yes);
        db::Connection c = db::OpenMainDatabase();
        // Working and current P are both 740 by now, so a copy that did nothing would pass.
        // Setting the working P to 1 first makes the 740 below proof of the write.
        c.exec(QStringLiteral("UPDATE Kandaka_Gj SET 改0総合評点P=1 WHERE 決算期=2;"));
        w->Cmd_MaeGCopy->click();
        QCOMPARE(
            cell(QStringLiteral("SELECT 改0総合評点P FROM Kandaka_Gj WHERE 決算期=2 AND 工種CD=0;"))
                .toInt(),
            740);
        // The operations keep to the program's period: period 1 still has no working P at all.
        QCOMPARE(
            c
                .scalar(QStringLiteral(
                    "SELECT count(*) FROM Kandaka_Gj WHERE 決算期=1 AND 改0総合評点P IS NOT NULL;"))
                .toInt(),
            0);
    }

    // The print: refused while W1 of the working case is empty or missing,
    // else the comparison of the rule version, modal.
    void print_data() {
        // An empty `report` stands for a refusal. The rows with a report leave `prepare` empty, so
        // element 100 holds its seeded 101 and the print goes ahead.
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<int>("ruleVersion");
        QTest::addColumn<QString>("report");
        QTest::newRow("row 100 empty")
            << QStringLiteral("UPDATE W_Yoso SET 改善後0=NULL WHERE 決算期=2 AND 要素CD=100;") << 4
            << QString();
        QTest::newRow("row 100 missing")
            << QStringLiteral("DELETE FROM W_Yoso WHERE 決算期=2 AND 要素CD=100;") << 4
            << QString();
        // Period 1 has a value for element 100 here, yet the print is still refused: the check
        // must look at the program's own period, not at just any row 100.
        QTest::newRow("another period's row 100 only")
            << QStringLiteral(
                   "UPDATE W_Yoso SET 改善後0=NULL WHERE 決算期=2 AND 要素CD=100;"
                   "UPDATE W_Yoso SET 改善後0=5 WHERE 決算期=1 AND 要素CD=100;")
            << 1 << QString();
        QTest::newRow("rule 1") << QString() << 1 << QStringLiteral("Rpt_KaizenHK");
        QTest::newRow("rule 2") << QString() << 2 << QStringLiteral("Rpt_KaizenHK_2011");
        // Versions 3 and 4 share one report.
        QTest::newRow("rule 3") << QString() << 3 << QStringLiteral("Rpt_KaizenHK_2012");
        QTest::newRow("rule 4") << QString() << 4 << QStringLiteral("Rpt_KaizenHK_2012");
    }
    void print() {
        QFETCH(QString, prepare);
        QFETCH(int, ruleVersion);
        QFETCH(QString, report);
        Started p(prepare);
        // Set when the window is already open, so the report has to be chosen by the version in
        // force at the click.
        GLB.GLB_RuleVersion = static_cast<uint8_t>(ruleVersion);
        const QString before = fixture::dumpMain();
        p.window()->Cmd_Prt->click();
        QStringList shown;
        // The log holds other kinds of events too; only the shows are gathered, and a refusal must
        // have none.
        for (const auto& e : p.log.events) {
            if (e.kind == platform::screens::Event::Show) shown << e.name;
        }
        if (report.isEmpty()) {
            QCOMPARE(boxTexts(p.boxes.boxes()),
                     boxTexts({notice(
                         QStringLiteral("改善後のＸ２、Ｗ、Ｘ１、Ｚの処理が行われていません。"
                                        "改善シミュレーションより行ってください。"),
                         QStringLiteral("改善未処理エラー"))}));
            QVERIFY(shown.isEmpty());
        } else {
            QVERIFY(p.boxes.boxes().empty());
            QCOMPARE(shown, QStringList{report});
            QVERIFY(p.log.shown(report, platform::screens::Modality::Modal));
        }
        // Neither the print nor its refusal writes to the main file.
        QCOMPARE(fixture::dumpMain(), before);
    }

    // A failure of an operation's last statement: the error box, no
    // completion notice, the file as it was.
    void failure_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("trigger");
        // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open. What
        // earlier statements of the operation wrote goes away only if the operation rolls back,
        // which is what the comparison of the file checks.
        const QString onElements = QStringLiteral(
            "CREATE TRIGGER fail BEFORE UPDATE ON W_Yoso BEGIN SELECT RAISE(ABORT, 'x'); END;");
        QTest::newRow("save") << "Cmd_Save_1" << onElements;
        QTest::newRow("load") << "Cmd_Load_2" << onElements;
        QTest::newRow("改善前 ⇒ 改善後") << "Cmd_MaeGCopy" << onElements;
        // This trigger fires only for an update that sets 借方 to NULL, so other updates of
        // Ks_Zaihyo, and all those of W_Yoso, go through before the failure.
        QTest::newRow("改善後 ⇒ 改善前")
            << "Cmd_GoMCopy"
            << QStringLiteral(
                   "CREATE TRIGGER fail BEFORE UPDATE OF 借方 ON Ks_Zaihyo WHEN NEW.借方 IS "
                   "NULL BEGIN SELECT RAISE(ABORT, 'x'); END;");
    }
    void failure() {
        QFETCH(QString, button);
        QFETCH(QString, trigger);
        Started p(trigger);
        const QByteArray before = p.bytes();
        p.boxes.answer(Answer::Yes);
        testfiles::child<QPushButton>(*p.window(), button)->click();
        // The question comes first and the error second. A wrong count ends the test here, before
        // index 1 is read.
        QCOMPARE(p.boxes.boxes().size(), size_t(2));
        QVERIFY(p.boxes.boxes()[1].text.startsWith(QStringLiteral("エラー:")));
        QCOMPARE(p.boxes.boxes()[1].icon, Icon::Critical);
        for (const auto& b : p.boxes.boxes()) {
            QVERIFY(b.title != QStringLiteral("保存終了") &&
                    b.title != QStringLiteral("コピー終了") &&
                    b.title != QStringLiteral("呼出終了"));
        }
        QCOMPARE(p.bytes(), before);
    }

    // A working case of W items without any P, saved through the window,
    // loads again.
    void aCopyWithoutPLoads() {
        // With every P of the period Null, the saved copy has no P either. A load that judged by P
        // alone whether a copy exists would answer with 保存データ無しエラー, so the values in W_Yoso have
        // to count too.
        Started p(QStringLiteral("UPDATE Kandaka_Gj SET 改0総合評点P=NULL WHERE 決算期=2;"));
        Frm_KzCopy* w = p.window();
        p.boxes.answer(Answer::Yes);
        w->Cmd_Save[1]->click();
        p.boxes.answer(Answer::Yes);
        w->Cmd_Load[1]->click();
        QStringList titles;
        for (const auto& b : p.boxes.boxes()) titles << b.title;
        // The four titles in order show that the load reached its question and its completion
        // notice.
        QCOMPARE(titles,
                 (QStringList{QStringLiteral("改善後数値保存確認"), QStringLiteral("保存終了"),
                              QStringLiteral("改善後数値呼出確認"), QStringLiteral("呼出終了")}));
    }

    void closeUnloads() {
        Started p;
        p.window()->Cmd_Close->click();
        QVERIFY(!platform::screens::isLoaded(kScreen));
        QVERIFY(p.boxes.boxes().empty());
    }

    // The panel opens the window with no improvement screen beside it, and
    // a second press only brings it forward.
    void panelOpensItAlone() {
        Started p;
        // The fixture has already opened the window; it is unloaded so that the panel has to open
        // it itself.
        platform::screens::unload(kScreen);
        platform::screens::get(QStringLiteral("Frm_Syokutakaiz_2012"));
        platform::screens::get(QStringLiteral("Frm_KankoKaiz"));
        // Both improvement screens are confirmed as loaded first, so their absence from the list
        // after the press is the work of the panel.
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_KankoKaiz")));
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_Syokutakaiz_2012")));
        p.boxes.clear();
        app::Frm_Command::instance()->Cmd_UpS_Click(4);
        QStringList loaded = platform::screens::loaded();
        // The panel is itself a loaded screen and is taken out of the list before the comparison.
        loaded.removeAll(QStringLiteral("Frm_Command"));
        QCOMPARE(loaded, QStringList{kScreen});
        QWidget* w = platform::screens::find(kScreen);
        app::Frm_Command::instance()->Cmd_UpS_Click(4);
        // The same pointer after the second press means the window was kept, not closed and built
        // again.
        QCOMPARE(platform::screens::find(kScreen), w);
    }
};

QTEST_MAIN(TestFrmKzCopy)
#include "test_frm_kzcopy.moc"

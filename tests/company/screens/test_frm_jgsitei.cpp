/*
 * Drives the client selection window the way a user would and checks what it leaves behind. A
 * typical test makes a temporary application folder, adds client list rows and data files, opens
 * the window through the screen registry and clicks its buttons by object name. It then compares
 * the recorded message boxes, the emitted signals, the global GLB state and the files on disk. The
 * company being processed is held in three places, GLB, the working file and the start-up entry
 * read by readKidou, so tests that switch companies compare these with each other. A message
 * recorder has to exist before the action whose boxes it counts.
 */
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <set>
#include <utility>

#include "CompanyFixture.h"
#include "TestFiles.h"
#include "company/ClientFiles.h"
#include "company/Office.h"
#include "company/screens/Frm_JGSitei.h"
#include "database/Openers.h"
#include "platform/FileOps.h"
#include "platform/Leftovers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"

using platform::Answer;
namespace screens = platform::screens;

namespace {

using testfiles::child;

// The factory is registered under this name, and show, get and isLoaded look the window up by it,
// so they all have to use the same string.
const QString kName = QStringLiteral("Frm_JGSitei");

// The press and release are delivered before this returns, so a test can compare results on the
// next line without waiting.
void click(QWidget& w, const QString& name) {
    QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton);
}

QTreeWidget* listOf(QWidget& w) { return child<QTreeWidget>(w, QStringLiteral("ListView")); }

// The codes as the list shows them, top to bottom.
QList<int> listedCodes(QWidget& w) {
    QList<int> codes;
    QTreeWidget* list = listOf(w);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // The code column is padded on the left to eight characters, so "      42" is trimmed and
        // becomes 42. Text that is no number would come out as 0.
        codes << list->topLevelItem(i)->text(0).trimmed().toInt();
    }
    return codes;
}

// Name and kana are variants rather than strings so that a test can also store a row that has
// neither. The row goes into the list table only; a client's data file is made separately.
void addListRow(int code, const QVariant& name, const QVariant& kana) {
    db::Connection c = db::OpenJgmasDatabase();
    c.run(QStringLiteral("INSERT INTO jgmas (事業所CD, 事業所名, 事業所カナ名) VALUES (?, ?, ?);"),
          {code, name, kana});
}

// Counts the stored rows, not the shown ones, so a deletion can be told apart from a row that is
// merely filtered out of the window.
int listRowCount() {
    db::Connection c = db::OpenJgmasDatabase();
    return c.scalar(QStringLiteral("SELECT count(*) FROM jgmas;")).toInt();
}

// The working file's company record names the client it belongs to.
QVariant workingClient() {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT 管理No FROM jigyo_mas;"));
}

// An office with clients that each have a list row and a data file: a
// company data set copied into "data" and marked with the client's code.
void makeClients(TestAppFolder& app, std::initializer_list<std::pair<int, QString>> clients) {
    // The order matters: the main file has to exist and hold its company record before it is
    // copied, because the UPDATE below changes an existing record and would do nothing on an empty
    // table.
    app.createCompany();
    fixture::addCompanyRecord(1, 1);
    QDir(app.path()).mkdir(QLatin1String(db::kClientFolder));
    for (const auto& [code, name] : clients) {
        const QString file = company::clientFilePath(app.path(), code);
        // QFile::copy does not overwrite, so giving the same code twice ends the run here. A
        // QVERIFY would return from this helper only and let the calling test go on with half its
        // clients.
        if (!QFile::copy(app.file(QLatin1String(db::kMainFile)), file)) qFatal("copy failed");
        {
            // The inner block ends the connection's life before the list row is added, so the
            // client file is not held open by the helper once the window works on it.
            db::Connection c = db::Connection::open(file);
            c.run(QStringLiteral("UPDATE jigyo_mas SET 管理No=?, 事業所名=?;"), {code, name});
        }
        // All clients made here get the same kana, so the ア button lists them all and the ロ button
        // lists none of them. The filter steps in the tests below depend on this.
        addListRow(code, name, QStringLiteral("ｱ"));
    }
}

// The window as the menu opens it.
Frm_JGSitei* openWindow() {
    // show() has the window built by the factory from initTestCase, and get() returns that same
    // window as its own type. The registry keeps it, so tests do not delete it. Boxes raised while
    // it loads come up inside this call.
    screens::show(kName, 1500, 2441, screens::Modality::Modeless);
    auto* w = screens::get<Frm_JGSitei>(kName);
    if (!w) qFatal("window not built");
    return w;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot named like a test with _data added supplies
// its rows. The test body runs once for each row, with a new folder each time.
class TestFrmJgSitei : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before the first test. The factories stay registered after unloadAll(), which is
    // why later tests can open the window again without registering it anew.
    void initTestCase() {
        screens::registerFactory(kName, [] { return new Frm_JGSitei; });
        // Registration has a window of its own; here it only has to be there.
        screens::registerFactory(QStringLiteral("Frm_JgNew"), [] { return new QWidget; });
    }

    // Runs after each test and each data row, failed ones included. The test's TestAppFolder is a
    // local variable, so it is already destroyed when the windows are unloaded here.
    void cleanup() {
        screens::unloadAll();
        // An object released with deleteLater() lives until its DeferredDelete event is delivered.
        // Sending these events now keeps a window of one test from surviving into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The rows are added as 300, 42, 123456, so neither insertion order nor a comparison of the
    // bare digits as text, which would put 123456 first, gives the expected 42, 300, 123456.
    void rowsInCodeOrder() {
        TestAppFolder app;
        addListRow(300, QStringLiteral("ﾊﾞﾝﾌﾞｰ建設"), QStringLiteral("ﾊﾞﾝﾌﾞｰｹﾝｾﾂ"));
        addListRow(42, QStringLiteral("ＡＢＣ建設"), QStringLiteral("ｴｰﾋﾞｰｼｰｹﾝｾﾂ"));
        // A row with neither name nor kana must still be listed, with an empty name column.
        addListRow(123456, QVariant(), QVariant());
        Frm_JGSitei* w = openWindow();
        QTreeWidget* list = listOf(*w);
        QCOMPARE(w->windowTitle(), QStringLiteral(" "));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label8"))->text(),
                 QStringLiteral("事業所登録・事業所指定"));
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("      42"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("ＡＢＣ建設"));
        // The mask leaves just the horizontal part, so vertical alignment flags do not affect the
        // comparison.
        QCOMPARE(list->topLevelItem(0)->textAlignment(0) & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignRight));
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("     300"));
        QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("  123456"));
        QCOMPARE(list->topLevelItem(2)->text(1), QString());
        // chosenRow() counts from 1, and 0 stands for no row. Opening the window already chooses
        // the first row, so item 0 goes with chosen row 1.
        QCOMPARE(w->chosenRow(), 1);
        QCOMPARE(list->currentItem(), list->topLevelItem(0));

        // The chosen row follows the current one, by mouse and by keys.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(2)).center());
        QCOMPARE(w->chosenRow(), 3);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(w->chosenRow(), 2);
    }

    void kanaFilter_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("codes");
        // The codes are those of the twelve rows added in kanaFilter(). This button also has to
        // bring rows 8, 9 and 11, whose kana is Latin text, empty or digits.
        QTest::newRow("all") << "FgZen" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // In half-width kana a voicing mark is a character of its own after the base, so ﾊﾟ, ﾊﾞ
        // and ﾊ all begin with ﾊ. Rows 3, 4 and 12 therefore match together.
        QTest::newRow("ハ: plain, voiced, semi-voiced") << "FgHa" << QList<int>{3, 4, 12};
        QTest::newRow("カ: plain and voiced") << "FgKa" << QList<int>{5, 10};
        // Row 2 has アオイ in full-width kana and is left out; row 1 begins with the half-width ｱ.
        QTest::newRow("ア: half-width only") << "FgA" << QList<int>{1};
        // Only the beginning of the kana counts: row 10, ｶﾅｻﾞﾜ, ends in ﾜ and is not listed
        // either. Its ﾅ in second place checks the same for the ナ button below.
        QTest::newRow("ワ: not ｦ") << "FgWa" << QList<int>{};
        QTest::newRow("ナ: not ﾝ") << "FgNa" << QList<int>{};
    }
    void kanaFilter() {
        QFETCH(QString, button);
        QFETCH(QList<int>, codes);
        TestAppFolder app;
        addListRow(1, QStringLiteral("ア"), QStringLiteral("ｱｵｲｹﾝｾﾂ"));
        addListRow(2, QStringLiteral("全角"), QStringLiteral("アオイ"));
        addListRow(3, QStringLiteral("パ"), QStringLiteral("ﾊﾟｰｸｺｳﾑﾃﾝ"));
        addListRow(4, QStringLiteral("バ"), QStringLiteral("ﾊﾞﾝﾌﾞｰ"));
        addListRow(5, QStringLiteral("ガ"), QStringLiteral("ｶﾞｽｺｳｷﾞｮｳ"));
        addListRow(6, QStringLiteral("ヲ"), QStringLiteral("ｦｦ"));
        addListRow(7, QStringLiteral("ン"), QStringLiteral("ﾝｸﾞ"));
        addListRow(8, QStringLiteral("ABC"), QStringLiteral("ABC"));
        addListRow(9, QStringLiteral("空"), QString());
        addListRow(10, QStringLiteral("カ"), QStringLiteral("ｶﾅｻﾞﾜ"));
        addListRow(11, QStringLiteral("数字"), QStringLiteral("123"));
        addListRow(12, QStringLiteral("ハ"), QStringLiteral("ﾊﾔｼｸﾞﾐ"));
        Frm_JGSitei* w = openWindow();
        click(*w, QStringLiteral("FgKo"));  // another filter first: the button replaces it
        click(*w, button);
        QCOMPARE(listedCodes(*w), codes);
        // A filter that leaves rows chooses the first of them, and one that leaves nothing resets
        // the choice to 0.
        QCOMPARE(w->chosenRow(), codes.isEmpty() ? 0 : 1);
        // The focus moves from the clicked button to the list. focusWidget() tells which child of
        // the window holds it, even when the window itself is not active on the test's display.
        QCOMPARE(w->focusWidget(), listOf(*w));
    }

    void kanaPadHasEveryKanaOnce() {
        TestAppFolder app;
        Frm_JGSitei* w = openWindow();
        auto* pad = child<QWidget>(*w, QStringLiteral("Picture4"));
        const QList<QPushButton*> buttons = pad->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 45);
        std::set<std::pair<int, int>> places;
        // The set merges equal positions, so two buttons lying on top of each other would make it
        // smaller than 45.
        for (QPushButton* b : buttons) places.insert({b->x(), b->y()});
        QCOMPARE(places.size(), 45);
        // ヨ ends the ヤ row in the オ column, ワ starts the last row.
        QCOMPARE(child<QPushButton>(*w, QStringLiteral("FgYo"))->text(), QStringLiteral("ヨ"));
        // Columns are 510 apart and rows 390, counted from 0. Column 4 and row 7 give 2130 and
        // 3180 before tw() converts them; ワ in column 0 and row 9 gives 90 and 3960.
        QCOMPARE(child<QPushButton>(*w, QStringLiteral("FgYo"))->pos(),
                 QPoint(platform::tw(90 + 510 * 4), platform::tw(450 + 390 * 7)));
        QCOMPARE(child<QPushButton>(*w, QStringLiteral("FgWa"))->pos(),
                 QPoint(platform::tw(90), platform::tw(450 + 390 * 9)));
    }

    void nothingListedRefuses_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("selection") << "Cmd_Sitei";
        QTest::newRow("deletion") << "Cmd_Del";
    }
    void nothingListedRefuses() {
        QFETCH(QString, button);
        TestAppFolder app;
        makeClients(app, {{42, QStringLiteral("ＡＢＣ建設")}});
        Frm_JGSitei* w = openWindow();
        // The client exists in the table and on disk, but no kana here begins with ロ, so the list
        // is empty. The refusal has to follow from the shown list, not from the stored one.
        click(*w, QStringLiteral("FgRo"));
        QCOMPARE(w->chosenRow(), 0);
        platform::MessageRecorder rec;
        click(*w, button);
        QCOMPARE(rec.boxes().size(), size_t(1));
        QCOMPARE(rec.boxes()[0].text, QStringLiteral("処理する事業所を指定してください。"));
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("事業所未指定エラー"));
        QCOMPARE(rec.boxes()[0].icon, platform::Icon::Exclamation);
        QVERIFY(rec.boxes()[0].beeped);
        QVERIFY(screens::isLoaded(kName));
        QCOMPARE(listRowCount(), 1);
        QVERIFY(QFile::exists(company::clientFilePath(app.path(), 42)));
        QCOMPARE(GLB.GLB_KanriNo, 0);
    }

    void selection_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("事業所指定 without a click takes the first row") << false;
        QTest::newRow("double-click on the second row") << true;
    }
    void selection() {
        QFETCH(bool, doubleClick);
        TestAppFolder app;
        GLB.GLB_Kanrisya = 11;
        // The clients are made as 42, 7 but listed as 7, 42. The first row is therefore client 7
        // and the second client 42, which gives the expected codes below.
        makeClients(app, {{42, QStringLiteral("ＡＢＣ建設")}, {7, QStringLiteral("七建設")}});
        // A successful selection unloads the window, so the test holds it by a QPointer, which
        // becomes null when the window is destroyed.
        QPointer<Frm_JGSitei> w = openWindow();
        QSignalSpy selected(w.data(), &Frm_JGSitei::companySelected);
        platform::MessageRecorder rec;
        if (doubleClick) {
            QTreeWidget* list = listOf(*w);
            const QPoint at = list->visualItemRect(list->topLevelItem(1)).center();
            // The item view accepts a double-click only on the item that was pressed just before,
            // so a plain click on the same spot comes first.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            click(*w, QStringLiteral("Cmd_Sitei"));
        }
        QCOMPARE(rec.boxes().size(), size_t(0));
        const int code = doubleClick ? 42 : 7;
        const QString name = doubleClick ? QStringLiteral("ＡＢＣ建設") : QStringLiteral("七建設");
        QCOMPARE(selected.count(), 1);
        QCOMPARE(GLB.GLB_KanriNo, code);
        QCOMPARE(GLB.GLB_JigyoMei, name);
        // The working file has to carry the chosen client's code too, which shows that the data
        // was switched and not just the globals.
        QCOMPARE(workingClient().toInt(), code);
        const company::KidouEntry kidou = company::readKidou(app.path());
        QCOMPARE(kidou.code, code);
        QCOMPARE(kidou.name, name);
        QVERIFY(!screens::isLoaded(kName));
    }

    // A chosen file that cannot be taken: its message, the company being
    // processed stays as it was, and the window stays for another choice.
    void refusedSelectionKeepsTheWindow_data() {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("message");
        QTest::newRow("file missing")
            << "missing"
            << "事業所のデータファイル「data/000042.dat」が見つかりません。";
        // Taken in, it could be saved back under neither code: every later
        // switch and the end button would refuse.
        QTest::newRow("file of another client")
            << "other"
            << "事業所番号 42 のデータファイル「data/000042.dat」には、"
               "別の事業所（事業所番号 5）のデータが入っています。\n\n"
               "事業所指定できません。ユーザーサポートまでご連絡下さい。";
        // Taken in, its statements would be totalled by the other layout;
        // the box says which RegionCode opens it.
        QTest::newRow("a Hokkaido client in an office of another region")
            << "hokkaido"
            << "事業所のデータファイル「data/000042.dat」の第1期のデータは、"
               "北海道（地域コード 01）の財務諸表の様式で作成されています。"
               "設定ファイル「dorvane.ini」の RegionCode は 13（北海道以外）のため、"
               "この様式では財務諸表を正しく集計できません。\n\n"
               "事業所指定できません。データファイルは変更していません。\n\n"
               "RegionCode を 01000（北海道）にして「ドルヴァン」を起動し直すと、"
               "この事業所を指定できます。その間は、北海道以外の地域の様式で作成された事業所を"
               "指定できません。";
        QTest::newRow("a national client in a Hokkaido office")
            << "national"
            << "事業所のデータファイル「data/000042.dat」の第1期のデータは、"
               "北海道以外の地域の財務諸表の様式で作成されています。"
               "設定ファイル「dorvane.ini」の RegionCode は 01（北海道）のため、"
               "この様式では財務諸表を正しく集計できません。\n\n"
               "事業所指定できません。データファイルは変更していません。\n\n"
               "RegionCode を 13000 など北海道以外の地域コードにして「ドルヴァン」を起動し直すと、"
               "この事業所を指定できます。その間は、北海道（地域コード 01）の様式で作成された"
               "事業所を指定できません。";
    }
    void refusedSelectionKeepsTheWindow() {
        QFETCH(QString, spoil);
        QFETCH(QString, message);
        TestAppFolder app;
        GLB.GLB_Kanrisya = 11;
        makeClients(app, {{7, QStringLiteral("七建設")}, {42, QStringLiteral("ＡＢＣ建設")}});
        // Client 7 is being processed.
        QFile::remove(app.file(QLatin1String(db::kMainFile)));
        QVERIFY(QFile::copy(company::clientFilePath(app.path(), 7),
                            app.file(QLatin1String(db::kMainFile))));
        QVERIFY(company::writeKidou(app.path(), 7, QStringLiteral("七建設")));
        GLB.GLB_KanriNo = 7;
        GLB.GLB_JigyoMei = QStringLiteral("七建設");
        const QString chosen = company::clientFilePath(app.path(), 42);
        if (spoil == QLatin1String("missing")) {
            // The list row stays when the data file is removed, so client 42 can still be chosen
            // in the window.
            QVERIFY(QFile::remove(chosen));
        } else if (spoil == QLatin1String("hokkaido")) {
            db::Connection c = db::Connection::open(chosen);
            // Changing the order value of this one account row is enough for the file to be
            // reported as having the Hokkaido layout.
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 並び順=6 WHERE 建設科目CD=99;"));
        } else if (spoil == QLatin1String("national")) {
            // Here the file stays as it is and the office's region changes instead, which gives
            // the same mismatch from the other side.
            GLB.GLB_TiikiCD = QStringLiteral("01");
        } else {
            testfiles::setCompany(chosen, 5, QStringLiteral("戊建設"));
        }
        // Taken after the file is spoiled and before the window opens, so the comparison at the
        // end shows that the refused choice changed nothing in the folder.
        const auto before = testfiles::snapshot(app.path());

        Frm_JGSitei* w = openWindow();
        QSignalSpy selected(w, &Frm_JGSitei::companySelected);
        listOf(*w)->setCurrentItem(listOf(*w)->topLevelItem(1));
        platform::MessageRecorder rec;
        click(*w, QStringLiteral("Cmd_Sitei"));
        QCOMPARE(rec.boxes().size(), size_t(1));
        QCOMPARE(rec.boxes()[0].text, message);
        QCOMPARE(selected.count(), 0);
        QCOMPARE(GLB.GLB_KanriNo, 7);
        QCOMPARE(testfiles::snapshot(app.path()), before);
        QVERIFY(screens::isLoaded(kName));
    }

    // The client's file is opened once, without following a link or
    // waiting: a pipe in its place is named as one, and whatever a member
    // puts under its name after its check (a pipe, another client's file,
    // a link to it) is not what is taken: the working file holds the very
    // file checked, and nothing waits.
    void theClientCheckedIsTheClientTaken_data() {
        QTest::addColumn<QString>("put");
        QTest::addColumn<bool>("afterTheCheck");
        QTest::newRow("a pipe in its place") << "pipe" << false;
        QTest::newRow("a pipe renamed over it after its check") << "pipe" << true;
        QTest::newRow("another client's file renamed over it after its check") << "other" << true;
        QTest::newRow("a link to another client's file after its check") << "link" << true;
    }
    void theClientCheckedIsTheClientTaken() {
        QFETCH(QString, put);
        QFETCH(bool, afterTheCheck);
        TestAppFolder app;
        GLB.GLB_Kanrisya = 11;
        makeClients(app, {{7, QStringLiteral("七建設")}, {42, QStringLiteral("ＡＢＣ建設")}});
        const QString chosen = company::clientFilePath(app.path(), 42);
        const QString other = app.file(QStringLiteral("other.dat"));
        const QString pipe = app.file(QStringLiteral("pipe"));
        // A copy of client 7's data. If the file were opened a second time by name after the swap,
        // the working file would report 7 and not 42.
        QVERIFY(QFile::copy(company::clientFilePath(app.path(), 7), other));
        // Opening a pipe for reading normally blocks until something opens it for writing, so code
        // that waits on the file would hang on this one. It is made beforehand, leaving a rename
        // for the moment of the swap.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const auto putThere = [&] {
            // Neither QFile::rename nor QFile::link replaces an existing file, so the name has to
            // be freed first.
            QVERIFY(QFile::remove(chosen));
            if (put == QLatin1String("pipe")) QVERIFY(QFile::rename(pipe, chosen));
            if (put == QLatin1String("other")) QVERIFY(QFile::rename(other, chosen));
            if (put == QLatin1String("link")) QVERIFY(QFile::link(other, chosen));
        };
        // The first step of the choice is the open of its check.
        bool done = false;
        if (afterTheCheck) {
            db::setFileStepHook([&] {
                // The hook can be called for several file steps. exchange() returns the old value,
                // false on the first call and true afterwards, so the swap happens once.
                if (!std::exchange(done, true)) putThere();
            });
        } else {
            putThere();
        }
        // The hook refers to local variables of this test, so it has to be removed on each way
        // out, including the early return and a failed comparison. The guard is declared after
        // those variables and so runs before they go.
        const auto noHook = qScopeGuard([] { db::setFileStepHook({}); });
        const testfiles::PipeRelease release({chosen, pipe});
        platform::MessageRecorder rec;
        const bool chose = company::SelectCompany(42, QStringLiteral("ＡＢＣ建設"));
        if (!afterTheCheck) {
            QVERIFY(!chose);
            QCOMPARE(rec.boxes().size(), size_t(1));
            QCOMPARE(rec.boxes()[0].text,
                     QStringLiteral("データファイル「000042.dat」はファイルではなくパイプのため、"
                                    "開けません。\n\n事業所指定できません。"));
            QCOMPARE(GLB.GLB_KanriNo, 0);
            return;
        }
        // Without this check the test would also pass if the hook had never run and no swap had
        // taken place.
        QVERIFY(done);
        QVERIFY(chose);
        QCOMPARE(rec.boxes().size(), size_t(0));
        QCOMPARE(GLB.GLB_KanriNo, 42);
        QCOMPARE(workingClient().toInt(), 42);
    }

    void deletingTheCurrentCompanyIsRefused() {
        TestAppFolder app;
        GLB.GLB_Kanrisya = 11;
        makeClients(app, {{42, QStringLiteral("ＡＢＣ建設")}, {7, QStringLiteral("七建設")}});
        GLB.GLB_KanriNo = 42;
        Frm_JGSitei* w = openWindow();
        // Row 2 is client 42, the one GLB names as current. The refusal is the single box, so the
        // question whether to delete is not even asked.
        listOf(*w)->setCurrentItem(listOf(*w)->topLevelItem(1));
        platform::MessageRecorder rec;
        click(*w, QStringLiteral("Cmd_Del"));
        QCOMPARE(rec.boxes().size(), size_t(1));
        QCOMPARE(rec.boxes()[0].text, QStringLiteral("指定中の事業所は削除できません。"));
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("事業所削除エラー"));
        QVERIFY(rec.boxes()[0].beeped);
        QCOMPARE(listRowCount(), 2);
        QVERIFY(QFile::exists(company::clientFilePath(app.path(), 42)));
        QCOMPARE(listedCodes(*w), (QList<int>{7, 42}));
    }

    void deletion_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("journal");  // a write in place cut short left its journal
        QTest::newRow("yes") << true << false;
        QTest::newRow("no") << false << false;
        // Left behind, it would be written into a client registered later
        // under the same code.
        QTest::newRow("yes, the journal of a write cut short goes with the file") << true << true;
    }
    void deletion() {
        QFETCH(bool, yes);
        QFETCH(bool, journal);
        TestAppFolder app;
        GLB.GLB_Kanrisya = 11;
        makeClients(app, {{42, QStringLiteral("ＡＢＣ建設")}, {7, QStringLiteral("七建設")}});
        // Client 5 has a list row but no data file and is made the current company, so deleting 42
        // is not refused. Its kana begins with ｺ, so the ア filter below hides it.
        addListRow(5, QStringLiteral("五建設"), QStringLiteral("ｺﾞｹﾝｾﾂ"));
        const QString undo = db::undoJournalPath(company::clientFilePath(app.path(), 42));
        // Just the presence of the journal is compared afterwards, so a copy of the data file
        // serves as its content.
        if (journal) QVERIFY(QFile::copy(company::clientFilePath(app.path(), 42), undo));
        GLB.GLB_KanriNo = 5;
        Frm_JGSitei* w = openWindow();
        click(*w, QStringLiteral("FgA"));
        listOf(*w)->setCurrentItem(listOf(*w)->topLevelItem(1));
        QCOMPARE(w->chosenRow(), 2);
        platform::MessageRecorder rec;
        // The answer has to be set before the click, because the question comes up and is answered
        // while the click is being handled.
        rec.answer(yes ? Answer::Yes : Answer::No);
        click(*w, QStringLiteral("Cmd_Del"));
        QCOMPARE(rec.boxes().size(), size_t(yes ? 2 : 1));
        const platform::MessageRecord& question = rec.boxes()[0];
        QCOMPARE(question.text, QStringLiteral("「ＡＢＣ建設」の\n\n全データを削除します。"
                                               "一旦削除すると元には戻せません。よろしいですか？"));
        QCOMPARE(question.title, QStringLiteral("事業所データ削除確認"));
        QCOMPARE(question.buttons, platform::Buttons::YesNo);
        // The second of the two buttons is the default, so pressing Enter without reading does not
        // delete.
        QCOMPARE(question.defaultButton, 2);
        QVERIFY(question.beeped);
        QCOMPARE(QFile::exists(company::clientFilePath(app.path(), 42)), !yes);
        // The journal remains only if there was one and the answer was No. With journal and Yes
        // this gives false, so it has to be gone.
        QCOMPARE(QFile::exists(undo), journal && !yes);
        QVERIFY(QFile::exists(company::clientFilePath(app.path(), 7)));
        if (!yes) {
            QCOMPARE(listRowCount(), 3);
            QCOMPARE(listedCodes(*w), (QList<int>{7, 42}));
            QCOMPARE(w->chosenRow(), 2);
            return;
        }
        QCOMPARE(rec.boxes()[1].text, QStringLiteral("指定の事業所データを削除しました。"));
        QCOMPARE(rec.boxes()[1].title, QStringLiteral("事業所削除完了"));
        QCOMPARE(listRowCount(), 2);
        // The whole list again, whatever the filter was.
        QCOMPARE(listedCodes(*w), (QList<int>{5, 7}));
        QCOMPARE(w->chosenRow(), 1);
        QCOMPARE(GLB.GLB_KanriNo, 5);
    }

    void refusedWhileRegistrationIsOpen_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("selection") << "Cmd_Sitei";
        QTest::newRow("deletion") << "Cmd_Del";
        QTest::newRow("new registration") << "Cmd_New";
    }
    void refusedWhileRegistrationIsOpen() {
        QFETCH(QString, button);
        TestAppFolder app;
        GLB.GLB_Kanrisya = 11;
        makeClients(app, {{42, QStringLiteral("ＡＢＣ建設")}, {7, QStringLiteral("七建設")}});
        GLB.GLB_KanriNo = 7;
        Frm_JGSitei* w = openWindow();
        // Client 42 is chosen while 7 is current, so a deletion cannot be turned down for being
        // the current company. The box seen has to come from the open registration screen.
        listOf(*w)->setCurrentItem(listOf(*w)->topLevelItem(1));
        // Asking the registry for the screen is enough to load it; it does not have to be shown
        // for the buttons to refuse.
        screens::get(QStringLiteral("Frm_JgNew"));
        QSignalSpy deselected(w, &Frm_JGSitei::companyDeselected);
        platform::MessageRecorder rec;
        click(*w, button);
        QCOMPARE(rec.boxes().size(), size_t(1));
        QCOMPARE(rec.boxes()[0].text, QStringLiteral("編集中の画面を閉じてから実行して下さい。"));
        QCOMPARE(rec.boxes()[0].title, QStringLiteral("事業所登録・指定エラー"));
        QCOMPARE(rec.boxes()[0].icon, platform::Icon::Information);
        QVERIFY(rec.boxes()[0].beeped);
        // Nothing may happen before the refusal: a new registration would otherwise clear this
        // code and announce the deselection.
        QCOMPARE(GLB.GLB_KanriNo, 7);
        QCOMPARE(deselected.count(), 0);
        QCOMPARE(listRowCount(), 2);
        QVERIFY(QFile::exists(company::clientFilePath(app.path(), 42)));
        QVERIFY(screens::isLoaded(kName));
    }

    void newRegistration_data() {
        QTest::addColumn<int>("current");  // 0 none
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("no company selected") << 0 << false;
        QTest::newRow("the current company is saved first") << 42 << false;
        QTest::newRow("a failed save opens nothing") << 42 << true;
    }
    void newRegistration() {
        QFETCH(int, current);
        QFETCH(bool, saveFails);
        TestAppFolder app;
        GLB.GLB_Kanrisya = 11;
        makeClients(app, {{42, QStringLiteral("ＡＢＣ建設")}});
        if (current != 0) {
            // This recorder lives only for the block, so boxes raised while the company is set up
            // are not counted by the one made below.
            platform::MessageRecorder quiet;
            QVERIFY(company::SelectCompany(current, QStringLiteral("ＡＢＣ建設")));
        }
        if (saveFails) {
            // A working file that is not the current company's must not
            // overwrite that company's file.
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE jigyo_mas SET 管理No=99;"));
        }
        Frm_JGSitei* w = openWindow();
        QSignalSpy deselected(w, &Frm_JGSitei::companyDeselected);
        platform::MessageRecorder rec;
        click(*w, QStringLiteral("Cmd_New"));
        QVERIFY(screens::isLoaded(kName));
        if (current == 0) {
            QCOMPARE(rec.boxes().size(), size_t(0));
        } else {
            QCOMPARE(rec.boxes()[0].text, QStringLiteral("処理中の事業所データを一旦保存します。"));
            QCOMPARE(rec.boxes()[0].title, QStringLiteral("処理中の事業所保存"));
            QCOMPARE(rec.boxes()[0].icon, platform::Icon::Information);
        }
        if (saveFails) {
            QCOMPARE(rec.boxes().size(), size_t(2));
            QCOMPARE(GLB.GLB_KanriNo, 42);
            QCOMPARE(deselected.count(), 0);
            // After a failed save the company stays selected in the globals and in the start-up
            // entry, and the new registration mode is not switched on, so the user can go on with
            // client 42.
            QCOMPARE(GLB.GLB_JgNewMode, app::kFalse);
            QVERIFY(!screens::isLoaded(QStringLiteral("Frm_JgNew")));
            QCOMPARE(company::readKidou(app.path()).code, 42);
            return;
        }
        // The signal reports that a company was put away, so it is not emitted when none was
        // selected.
        QCOMPARE(deselected.count(), current == 0 ? 0 : 1);
        QCOMPARE(GLB.GLB_KanriNo, 0);
        QCOMPARE(GLB.GLB_JigyoMei, QString());
        QCOMPARE(GLB.GLB_JgNewMode, app::kTrue);
        QVERIFY(screens::isLoaded(QStringLiteral("Frm_JgNew")));
        // Once the company has been saved and put away, the start-up entry no longer names it and
        // holds the code of a normal end.
        if (current != 0) QCOMPARE(company::readKidou(app.path()).code, company::kNormalEndCode);
    }

    void unreadableListIsReported_data() {
        QTest::addColumn<QByteArray>("content");  // empty: no file
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a data file") << QByteArray("not a database, only text\r\n");
    }
    void unreadableListIsReported() {
        QFETCH(QByteArray, content);
        TestAppFolder app;
        GLB.GLB_Kanrisya = 11;
        const QString list = app.file(QLatin1String(db::kJgmasFile));
        // Removed in both cases: empty content then leaves the file missing, and other content is
        // written to a new file.
        QFile::remove(list);
        if (!content.isEmpty()) {
            QFile f(list);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // The list is read while the window opens, so the recorder has to be there before
        // openWindow().
        platform::MessageRecorder rec;
        Frm_JGSitei* w = openWindow();
        QCOMPARE(rec.boxes().size(), size_t(1));
        // The cause in the text differs between the two cases, so just the opening sentence and
        // the file name are compared.
        QVERIFY(rec.boxes()[0].text.startsWith(QStringLiteral("事業所の一覧を読み込めません。")));
        QVERIFY(rec.boxes()[0].text.contains(QLatin1String(db::kJgmasFile)));
        QCOMPARE(listOf(*w)->topLevelItemCount(), 0);
        QCOMPARE(w->chosenRow(), 0);
        // The window stays usable with an empty list: a selection is refused like any other
        // without a chosen row. back() skips the box from loading.
        click(*w, QStringLiteral("Cmd_Sitei"));
        QCOMPARE(rec.boxes().back().title, QStringLiteral("事業所未指定エラー"));
    }

    void tenThousandClients() {
        TestAppFolder app;
        {
            db::Connection c = db::OpenJgmasDatabase();
            // One transaction for all the inserts means one commit instead of 10001.
            db::Transaction t(c);
            db::Statement s = c.prepare(QStringLiteral(
                "INSERT INTO jgmas (事業所CD, 事業所名, 事業所カナ名) VALUES (?, ?, 'ｱ');"));
            for (int code = 1; code <= 10001; ++code) {
                s.bindAll(code, QStringLiteral("事業所%1").arg(code));
                s.run();
                // A statement that has run must be reset before it is bound and run again for the
                // next code.
                s.reset();
            }
            // The window reads the list through a connection of its own, which sees committed rows
            // only, so this comes before it opens.
            t.commit();
        }
        Frm_JGSitei* w = openWindow();
        QTreeWidget* list = listOf(*w);
        QCOMPARE(list->topLevelItemCount(), 10001);
        QCOMPARE(list->topLevelItem(10000)->text(0), QStringLiteral("   10001"));
        QCOMPARE(list->topLevelItem(10000)->text(1), QStringLiteral("事業所10001"));
        list->setCurrentItem(list->topLevelItem(10000));
        // Item 10000 counts from 0 and chosenRow() from 1, so the last row is 10001.
        QCOMPARE(w->chosenRow(), 10001);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because a class with Q_OBJECT defined in a source file has its generated code compiled along
// with that file.
QTEST_MAIN(TestFrmJgSitei)
#include "test_frm_jgsitei.moc"

/*
 * Drives the window Frm_JgNew as a user would, filling its boxes, clicking its buttons and
 * pressing keys, then checks the message boxes, the files in a temporary application folder and
 * the global state GLB. Registration tests start from office() and set GLB.GLB_JgNewMode; edit
 * tests start from processClient(), which makes a client whose list row, file and globals agree.
 * The window takes its mode and its record when it is constructed, so files and globals must be
 * ready before that. Answers to questions are queued in a MessageRecorder before the click, and
 * what the window showed is read from it afterwards.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "CompanyFixture.h"
#include "PeriodScreen.h"
#include "TestFiles.h"
#include "WindowWait.h"
#include "company/ClientFiles.h"
#include "company/PeriodOps.h"
#include "company/screens/Frm_JgNew.h"
#include "company/screens/Frm_KsSitei.h"
#include "database/Openers.h"
#include "platform/EntryFields.h"
#include "platform/FileOps.h"
#include "platform/Leftovers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"

using platform::Answer;

namespace {

// Goes into the list row, "kidou.ini" and GLB in processClient(). The company record made by
// fixture::buildPeriods must carry the same name, since editLoadsTheRecord compares the name box
// with it.
const QString kName = QStringLiteral("ドルヴァン建設");

// Stops the whole run when no line edit has that name, so a misspelt or renamed box shows up by
// its name instead of as a null pointer in the caller.
QLineEdit* box(QWidget& w, const QString& name) {
    QLineEdit* e = w.findChild<QLineEdit*>(name);
    if (!e) qFatal("no box %s", qPrintable(name));
    return e;
}

// The click is delivered before mouseClick returns, so tests read the window, the files and the
// recorder right after this call. Queued answers must therefore be in place before it.
void click(QWidget& w, const char* name) {
    QTest::mouseClick(w.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
}

// Focus checks need this: QApplication::focusWidget() is null while no window of the application
// is active. Tests that only read box contents or attributes leave it out.
void showActive(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w, kWindowWait)) qFatal("window not active");
}

// A file that cannot be opened gives an empty array, the same as an empty file. Where the absence
// of a file matters, the tests ask QFile::exists instead.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text contains both the code and the file name with the code padded to six digits, 77 giving
// 000077. The two tests that use it must therefore put their unlisted file under code 77.
const QString kUnlistedFile77 = QStringLiteral(
    "事業所番号 77 のデータファイル「data/000077.dat」が既にあります。\n\n"
    "事業所の一覧にない事業所のデータです（その事業所が載っていないバックアップから"
    "リカバリした場合など）。このデータを上書きしないよう、別の事業所番号を入力してください。");

// An office installation: the templates with the empty company list, and
// the client folder.
void office(TestAppFolder& app) {
    GLB.GLB_Kanrisya = 11;
    GLB.GLB_TiikiCD = QStringLiteral("13");
    // QFile::copy makes no directories, so the client folder has to exist before a test places a
    // client file in it.
    QDir(app.path()).mkdir(QLatin1String(db::kClientFolder));
}

// Writes the list row and nothing else, so a code can be listed without having a client file, as
// 123 is in refusedCodes and dates.
void addListRow(int code, const QString& name, const QString& kana) {
    db::Connection c = db::OpenJgmasDatabase();
    c.run(QStringLiteral("INSERT INTO jgmas (事業所CD, 事業所名, 事業所カナ名) VALUES (?, ?, ?);"),
          {code, name, kana});
}

// Client `code` being processed, with periods first..last: the working
// file, its copy in the client folder, its list row and "kidou.ini".
void processClient(TestAppFolder& app, int code, int first, int last) {
    // GLB_Kessanki is not assigned here. A test that needs the window on a period other than the
    // last one sets it after this call and before it builds the window.
    office(app);
    fixture::buildPeriods(app, first, last);
    {
        // The connection ends with this block, so the number and the kana are in the working file
        // before it is copied below. The update needs no WHERE because the file describes one
        // company.
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("UPDATE jigyo_mas SET 管理No=?, 事業所カナ名='ﾄﾞ';"), {code});
    }
    addListRow(code, kName, QStringLiteral("ﾄﾞ"));
    // QFile::copy refuses to replace an existing file, so a code can be set up once per folder.
    // The client file starts out identical to the working file; a test that wants them to differ
    // changes the working file afterwards.
    if (!QFile::copy(app.file(QLatin1String(db::kMainFile)),
                     company::clientFilePath(app.path(), code)) ||
        !company::writeKidou(app.path(), code, kName)) {
        qFatal("client %d not set up", code);
    }
    // Must match the record and the list row: the window remembers the client it was opened for
    // and refuses to save once this number differs.
    GLB.GLB_KanriNo = code;
    GLB.GLB_JigyoMei = kName;
}

// Every box of a registration that passes the checks.
void fillValid(QWidget& w, const QString& code) {
    // Period 1 runs from 令和6年4月1日 to 令和7年3月31日, for legal form 1. Boxes such as Tanto, Syozai and
    // Bilmei are not filled, so a registration that passes with these values also shows that they
    // may stay empty.
    const std::pair<const char*, const char*> values[] = {
        {"Syamei", "ＡＢＣ建設"}, {"SyaKana", "ｴｰ"}, {"Ks_ki", "1"},    {"Ksnen_St", "6"},
        {"KsTuki_St", "4"},       {"KsHi_St", "1"},  {"Ksnen_Ed", "7"}, {"KsTuki_Ed", "3"},
        {"KsHi_Ed", "31"},        {"HoKo", "1"},
    };
    // setText puts the text in without key events, so whatever the window does to typed input does
    // not happen here. Tests of typing send keys themselves.
    box(w, QStringLiteral("JigyoCD"))->setText(code);
    for (const auto& [name, text] : values) {
        box(w, QLatin1String(name))->setText(QString::fromUtf8(text));
    }
}

// Reads the working file, not the client's file in the data folder. The column name is put into
// the statement with arg() because SQL parameters can hold only values.
QVariant record(const QString& column) {
    db::Connection c = db::OpenMainDatabase();
    return c.scalar(QStringLiteral("SELECT %1 FROM jigyo_mas;").arg(column));
}

// The inner SELECT sorts the codes before they are joined, so clients 50 and 42 give "42,50"
// whatever order they were added in. An empty list gives NULL, which becomes an empty string.
QString listCodes() {
    db::Connection c = db::OpenJgmasDatabase();
    return c
        .scalar(QStringLiteral(
            "SELECT group_concat(k) FROM (SELECT 事業所CD AS k FROM jgmas ORDER BY k);"))
        .toString();
}

}  // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot once per row, so
// each row gets a new folder. The folder is declared before the window in these tests: locals are
// destroyed in reverse order, and the window goes while its files still exist.
class TestFrmJgNew : public QObject {
    Q_OBJECT
  private slots:
    // Follows one registration through to its results: the signal, "kidou.ini", the globals, the
    // client's own file and the list row must all name company 42.
    void registersACompany() {
        TestAppFolder app;
        office(app);
        // A client 42 deleted while the journal of a write in place cut short
        // lay beside its file: nothing of it may come into the new one.
        const QString undo = db::undoJournalPath(company::clientFilePath(app.path(), 42));
        QVERIFY(QFile::copy(TestAppFolder::templateDir() + QStringLiteral("/dorv_set.dat"), undo));
        // Loaded only so that the later isLoaded check means something: a successful save has to
        // unload this screen.
        platform::screens::get(QStringLiteral("Frm_JGSitei"));
        // Has to be set before the constructor runs. With it the window opens empty under the
        // registration title; without it the window loads the record being processed. A successful
        // save clears it, while a refused one leaves it set.
        GLB.GLB_JgNewMode = app::kTrue;
        Frm_JgNew w;
        QSignalSpy saved(&w, &Frm_JgNew::companySaved);
        showActive(w);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label_Title"))->text(),
                 QStringLiteral("事業所新規登録"));
        QVERIFY(box(w, QStringLiteral("Syamei"))->text().isEmpty());
        fillValid(w, QStringLiteral("42"));
        // Typed as the input method gives it; the list searches half-width.
        QLineEdit* kana = box(w, QStringLiteral("SyaKana"));
        kana->clear();
        kana->setFocus(Qt::OtherFocusReason);
        // Built by hand because QTest::keyClick takes a key code or a plain char and cannot
        // deliver a katakana character. The Return that follows leaves the box, and after it the
        // text must be half-width.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("カ"));
        QApplication::sendEvent(kana, &press);
        QTest::keyClick(kana, Qt::Key_Return);
        QCOMPARE(kana->text(), QStringLiteral("ｶ"));

        platform::MessageRecorder boxes;
        click(w, "Cmd_Excute");
        // No box at all: a registration that passes the checks is saved without a question or a
        // notice.
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(saved.count(), 1);
        QVERIFY(!w.isVisible());
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_JGSitei")));

        // Compares raw bytes rather than going through company::readKidou, so the encoding, the
        // blanks and the line end are fixed too. fromHex skips the spaces in the string.
        QCOMPARE(bytes(company::kidouPath(app.path())),
                 QByteArray::fromHex("20343220826082618262 8C9A90DD 0D0A"));
        QCOMPARE(GLB.GLB_KanriNo, 42);
        QCOMPARE(GLB.GLB_JigyoMei, QStringLiteral("ＡＢＣ建設"));
        // QCOMPARE needs both sides to be of the same type, hence the int() around the narrower
        // globals here and below.
        QCOMPARE(int(GLB.GLB_Kessanki), 1);
        QCOMPARE(GLB.GLB_HoKoKbn.toInt(), 1);
        QCOMPARE(int(GLB.GLB_RuleVersion), 4);
        QCOMPARE(int(GLB.GLB_DataVer), 5);
        QCOMPARE(GLB.GLB_JgNewMode, app::kFalse);
        // Checked before the client file is opened below, so that nothing done by the opening can
        // account for the journal's absence.
        QVERIFY(!QFile::exists(undo));
        {
            db::Connection c = db::Connection::open(company::clientFilePath(app.path(), 42));
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM jigyo_mas;")).toInt(), 1);
            QCOMPARE(c.scalar(QStringLiteral("SELECT 管理No FROM jigyo_mas;")).toInt(), 42);
            QCOMPARE(c.scalar(QStringLiteral("SELECT 決算期終了日 FROM jigyo_mas;")).toInt(), 31);
            // A box left empty is stored as NULL, not as an empty text. toString() would give the
            // same result for both, so isNull() is asked.
            QVERIFY(c.scalar(QStringLiteral("SELECT ビル名 FROM jigyo_mas;")).isNull());
            QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Ki")), QStringLiteral("1"));
        }
        db::Connection list = db::OpenJgmasDatabase();
        // The kana is the converted ｶ typed above, not the ｴｰ from fillValid, so the list gets
        // what the box showed at the save.
        QCOMPARE(list.scalar(QStringLiteral("SELECT 事業所名 || '/' || 事業所カナ名 FROM jgmas "
                                            "WHERE 事業所CD=42;"))
                     .toString(),
                 QStringLiteral("ＡＢＣ建設/ｶ"));
    }

    // A client chosen in the list while the registration was open is saved
    // into its own file before the new data set replaces the working file.
    void registrationPutsASelectedClientAway() {
        TestAppFolder app;
        processClient(app, 42, 5, 5);
        {
            db::Connection c = db::OpenMainDatabase();
            // Changed after processClient has made its copy, so 山田 is in the working file alone.
            // It can be found in client 42's file at the end only if the registration put the
            // working file away first.
            c.run(QStringLiteral("UPDATE jigyo_mas SET 担当者名='山田';"));
        }
        GLB.GLB_JgNewMode = app::kTrue;
        Frm_JgNew w;
        QSignalSpy deselected(&w, &Frm_JgNew::companyDeselected);
        showActive(w);
        fillValid(w, QStringLiteral("50"));
        platform::MessageRecorder boxes;
        click(w, "Cmd_Excute");
        QVERIFY(boxes.boxes().empty());
        // The window reports that the previous client was put away, separately from the saving of
        // the new one. Client 42 stays in the list beside 50; only the one being processed
        // changes.
        QCOMPARE(deselected.count(), 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(GLB.GLB_KanriNo, 50);
        QCOMPARE(listCodes(), QStringLiteral("42,50"));
        db::Connection c = db::Connection::open(company::clientFilePath(app.path(), 42));
        QCOMPARE(c.scalar(QStringLiteral("SELECT 担当者名 FROM jigyo_mas;")).toString(),
                 QStringLiteral("山田"));
    }

    // A registration whose list row cannot be written (the list marked
    // read-only) says so and leaves no file of the new code behind, which
    // would refuse that code as one of no listed client.
    void failedRegistrationLeavesNoFile() {
        TestAppFolder app;
        office(app);
        const QString list = app.file(QLatin1String(db::kJgmasFile));
        // Makes the save fail late: the boxes pass the checks, and only the writing of the list
        // row is refused.
        QVERIFY(QFile::setPermissions(list, QFile::ReadOwner | QFile::ReadGroup));
        GLB.GLB_JgNewMode = app::kTrue;
        Frm_JgNew w;
        showActive(w);
        fillValid(w, QStringLiteral("3"));
        platform::MessageRecorder boxes;
        click(w, "Cmd_Excute");
        // Restored before the checks, because a failing QCOMPARE returns from the test at once and
        // would leave the file read-only.
        QFile::setPermissions(list, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("エラー:データファイル「Jgmas.dat」は読み取り専用のため、"
                                "書き込めません。 (8)"));
        QVERIFY(w.isVisible());
        // What had been made for code 3 must be taken back. If the file stayed, a second try with
        // 3 would meet the refusal for a file without a list row.
        QVERIFY(!QFile::exists(company::clientFilePath(app.path(), 3)));
        QCOMPARE(listCodes(), QString());
        QCOMPARE(GLB.GLB_KanriNo, 0);
    }

    // A refused code leaves every file as it was.
    void refusedCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // Matches the row for 123 that the test adds. The remaining codes in this table have no
        // list row, so they reach the other refusals.
        QTest::newRow("in the list") << "123"
                                     << "事業所番号が重複しています。確認修正してください。"
                                     << "事業所番号重複エラー";
        QTest::newRow("zero") << "0"
                              << "事業所番号に 0 と 999999 は使用できません。確認修正してください。"
                              << "事業所番号エラー";
        QTest::newRow("normal-end mark")
            << "999999"
            << "事業所番号に 0 と 999999 は使用できません。確認修正してください。"
            << "事業所番号エラー";
        // Not listed, but its file is there (a restore whose list lacked
        // it): some client's data, which the new data set would replace.
        QTest::newRow("file of the code in data")
            << "77" << kUnlistedFile77 << "事業所番号重複エラー";
    }
    // One set-up serves every row: 123 is listed without a file, 77 has a file without a list row,
    // and a working file exists. Each refusal is thus checked against the same files, whichever
    // code is typed.
    void refusedCodes() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, title);
        TestAppFolder app;
        office(app);
        app.createCompany();
        addListRow(123, kName, QStringLiteral("ﾄﾞ"));
        const QString unlisted = company::clientFilePath(app.path(), 77);
        QVERIFY(QFile::copy(app.file(QLatin1String(db::kMainFile)), unlisted));
        // The three contents are taken before the window is built, so opening the window must
        // leave the files alone as well.
        const QByteArray unlistedBefore = bytes(unlisted);
        const QByteArray working = bytes(app.file(QLatin1String(db::kMainFile)));
        const QByteArray list = bytes(app.file(QLatin1String(db::kJgmasFile)));
        GLB.GLB_JgNewMode = app::kTrue;
        Frm_JgNew w;
        showActive(w);
        fillValid(w, code);
        // The window opens with the focus on JigyoCD. Moving it away first makes the later focus
        // check prove that the refusal brought it back.
        box(w, QStringLiteral("Tanto"))->setFocus(Qt::OtherFocusReason);
        platform::MessageRecorder boxes;
        click(w, "Cmd_Excute");
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, message);
        QCOMPARE(boxes.boxes()[0].title, title);
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Information);
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), box(w, QStringLiteral("JigyoCD")));
        QCOMPARE(bytes(app.file(QLatin1String(db::kMainFile))), working);
        QCOMPARE(bytes(app.file(QLatin1String(db::kJgmasFile))), list);
        QVERIFY(!QFile::exists(company::kidouPath(app.path())));
        QCOMPARE(bytes(unlisted), unlistedBefore);
        // Still a registration, so the user can correct the code in the same window and save
        // again.
        QCOMPARE(GLB.GLB_JgNewMode, app::kTrue);
    }

    // A date that passes goes on to the code check, which refuses the code
    // 123 of the list: the message says which check stopped the save.
    void dates_data() {
        QTest::addColumn<QStringList>("dates");  // start y, m, d, end y, m, d
        QTest::addColumn<QString>("message");
        const QString start =
            QStringLiteral("決算期始まりの日付が不正です。確認修正してください。");
        const QString end = QStringLiteral("決算期終わりの日付が不正です。確認修正してください。");
        const QString passed = QStringLiteral("事業所番号が重複しています。確認修正してください。");
        // 令和6年 is 2024, a leap year, so 29 February exists and the save gets as far as the code
        // check. 令和5年 in the next row is 2023, where February ends on the 28th.
        QTest::newRow("令和6年2月29日") << QStringList{"5", "3", "1", "6", "2", "29"} << passed;
        QTest::newRow("令和5年2月29日") << QStringList{"4", "3", "1", "5", "2", "29"} << end;
        QTest::newRow("month 13") << QStringList{"5", "4", "1", "6", "13", "31"} << end;
        // The era began on 1 May 2019, yet 1 April of year 1 is accepted: a start date in the
        // months before the change of era is no error.
        QTest::newRow("令和1年 before May") << QStringList{"1", "4", "1", "2", "3", "31"} << passed;
        // In this row and the two after it the end date is valid, so the message must name the
        // start. April has 30 days, and year 0 and day 0 do not exist.
        QTest::newRow("31 April") << QStringList{"6", "4", "31", "7", "3", "31"} << start;
        QTest::newRow("year 0") << QStringList{"0", "4", "1", "1", "3", "31"} << start;
        QTest::newRow("day 0") << QStringList{"6", "4", "0", "7", "3", "31"} << start;
    }
    void dates() {
        QFETCH(QStringList, dates);
        QFETCH(QString, message);
        TestAppFolder app;
        office(app);
        addListRow(123, kName, QStringLiteral("ﾄﾞ"));
        GLB.GLB_JgNewMode = app::kTrue;
        Frm_JgNew w;
        showActive(w);
        fillValid(w, QStringLiteral("123"));
        const char* names[] = {"Ksnen_St", "KsTuki_St", "KsHi_St",
                               "Ksnen_Ed", "KsTuki_Ed", "KsHi_Ed"};
        // The entries of a row stand in the same order as the names above. They replace the valid
        // dates from fillValid; the other boxes stay valid.
        for (int i = 0; i < 6; ++i) box(w, QLatin1String(names[i]))->setText(dates[i]);
        platform::MessageRecorder boxes;
        click(w, "Cmd_Excute");
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, message);
        // Only the message of the code check begins with 事業所番号, so this leaves out the rows whose
        // dates pass.
        if (!message.startsWith(QStringLiteral("事業所番号"))) {
            QCOMPARE(boxes.boxes()[0].title, QStringLiteral("決算期日付エラー"));
            QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Information);
            // The focus goes to the start year for either date, even when the end date is the one
            // refused.
            QCOMPARE(QApplication::focusWidget(), box(w, QStringLiteral("Ksnen_St")));
        }
        // office() makes no working file, and every row ends in a refusal, so none may have
        // appeared.
        QVERIFY(!QFile::exists(app.file(QLatin1String(db::kMainFile))));
    }

    // The label is the wording the window uses for the box. It opens both the message and the
    // title, so a changed label has to be changed here too.
    void requiredFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::newRow("code") << "JigyoCD"
                              << "事業所番号";
        QTest::newRow("name") << "Syamei"
                              << "事業所名";
        QTest::newRow("kana") << "SyaKana"
                              << "事業所カナ名";
        QTest::newRow("period") << "Ks_ki"
                                << "決算期";
        QTest::newRow("start month") << "KsTuki_St"
                                     << "決算期間始　月";
        QTest::newRow("end year") << "Ksnen_Ed"
                                  << "決算期間終　年";
        QTest::newRow("end day") << "KsHi_Ed"
                                 << "決算期間終　日";
        QTest::newRow("legal form") << "HoKo"
                                    << "法人・個人識別";
    }
    void requiredFields() {
        QFETCH(QString, field);
        QFETCH(QString, label);
        TestAppFolder app;
        office(app);
        GLB.GLB_JgNewMode = app::kTrue;
        Frm_JgNew w;
        showActive(w);
        fillValid(w, QStringLiteral("42"));
        // One box is emptied in an otherwise valid registration, so the single message can only be
        // about that box.
        box(w, field)->clear();
        platform::MessageRecorder boxes;
        click(w, "Cmd_Excute");
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(
            boxes.boxes()[0].text,
            label + QStringLiteral("が入力されていません。必須項目です。\n\n入力してください。"));
        QCOMPARE(boxes.boxes()[0].title, label + QStringLiteral("入力確認"));
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Exclamation);
        // A missing field beeps and shows the exclamation icon, while refused codes and dates show
        // the information icon.
        QVERIFY(boxes.boxes()[0].beeped);
        QVERIFY(w.isVisible());
        QVERIFY(!QFile::exists(app.file(QLatin1String(db::kMainFile))));
    }

    // Enter and Down go forward, Up goes back, and the order is closed: HoKo is followed by
    // JigyoCD. Other rows cross between groups of boxes, such as EMail to Ks_ki or the end year
    // back to the start day.
    void enterUpDownOrder_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("HoKo Enter wraps") << "HoKo" << int(Qt::Key_Return) << "JigyoCD";
        QTest::newRow("HoKo Down wraps") << "HoKo" << int(Qt::Key_Down) << "JigyoCD";
        QTest::newRow("JigyoCD Up wraps") << "JigyoCD" << int(Qt::Key_Up) << "HoKo";
        QTest::newRow("JigyoCD Enter") << "JigyoCD" << int(Qt::Key_Return) << "Syamei";
        QTest::newRow("SyaKana Down") << "SyaKana" << int(Qt::Key_Down) << "Yu1";
        QTest::newRow("EMail Enter") << "EMail" << int(Qt::Key_Return) << "Ks_ki";
        QTest::newRow("end year Up") << "Ksnen_Ed" << int(Qt::Key_Up) << "KsHi_St";
    }
    void enterUpDownOrder() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        TestAppFolder app;
        office(app);
        GLB.GLB_JgNewMode = app::kTrue;
        Frm_JgNew w;
        showActive(w);
        QCOMPARE(QApplication::focusWidget(), box(w, QStringLiteral("JigyoCD")));
        box(w, from)->setFocus(Qt::OtherFocusReason);
        platform::MessageRecorder boxes;
        QTest::keyClick(box(w, from), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), box(w, to));
        // The boxes are empty here, the required ones included. Leaving one must not complain,
        // since the required check waits for the save.
        QVERIFY(boxes.boxes().empty());
    }

    // Codes, numbers and addresses take no input method; names keep it.
    void inputMethod_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("code") << "JigyoCD" << false;
        QTest::newRow("telephone") << "Tel" << false;
        QTest::newRow("fax") << "Fax" << false;
        QTest::newRow("e-mail") << "EMail" << false;
        QTest::newRow("end day") << "KsHi_Ed" << false;
        QTest::newRow("name") << "Syamei" << true;
        QTest::newRow("kana") << "SyaKana" << true;
        QTest::newRow("contact") << "Tanto" << true;
    }
    void inputMethod() {
        QFETCH(QString, field);
        QFETCH(bool, enabled);
        TestAppFolder app;
        office(app);
        GLB.GLB_JgNewMode = app::kTrue;
        // The window is never shown, so the attribute must already be set by the constructor.
        Frm_JgNew w;
        QCOMPARE(box(w, field)->testAttribute(Qt::WA_InputMethodEnabled), enabled);
    }

    void editLoadsTheRecord() {
        TestAppFolder app;
        processClient(app, 42, 5, 5);
        // GLB_JgNewMode is not set, so this is an edit. The window is not shown either, so the
        // values below were loaded by the constructor.
        Frm_JgNew w;
        QCOMPARE(w.windowTitle(), QStringLiteral("事業所情報"));
        QCOMPARE(w.helpTopic(), 750);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label_Title"))->text(),
                 QStringLiteral("事業所情報編集"));
        QCOMPARE(box(w, QStringLiteral("JigyoCD"))->text(), QStringLiteral("42"));
        QCOMPARE(box(w, QStringLiteral("Syamei"))->text(), kName);
        QVERIFY(!box(w, QStringLiteral("Syamei"))->isReadOnly());
        QCOMPARE(box(w, QStringLiteral("SyaKana"))->text(), QStringLiteral("ﾄﾞ"));
        QCOMPARE(box(w, QStringLiteral("Ks_ki"))->text(), QStringLiteral("5"));
        QCOMPARE(box(w, QStringLiteral("KsHi_Ed"))->text(), QStringLiteral("31"));
        QCOMPARE(platform::characterLimit(box(w, QStringLiteral("Tanto"))), 25);
        // A field without a value shows as an empty box.
        QVERIFY(box(w, QStringLiteral("Bilmei"))->text().isEmpty());
    }

    void editMovesTheCompanyToItsNewCode() {
        TestAppFolder app;
        processClient(app, 42, 5, 5);
        Frm_JgNew w;
        QSignalSpy saved(&w, &Frm_JgNew::companySaved);
        showActive(w);
        box(w, QStringLiteral("JigyoCD"))->setText(QStringLiteral("43"));
        box(w, QStringLiteral("Tanto"))->setText(QStringLiteral("山田"));
        platform::MessageRecorder boxes;
        // Answers the question about the changed code. With Yes the save goes on at once, so one
        // box is expected in all.
        boxes.answer(Answer::Yes);
        click(w, "Cmd_Excute");
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("事業所番号が変更されました。既に入力されている全てのデータを"
                                "変更します。よろしいですか？"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("事業所番号変更確認"));
        QCOMPARE(boxes.boxes()[0].defaultButton, 2);
        QCOMPARE(saved.count(), 1);
        QVERIFY(!w.isVisible());
        // The move has to be complete: old file gone, list row carrying the new code instead of a
        // second row, "kidou.ini" and GLB following, and the number inside the file changed. A
        // part left behind would keep the company under two codes.
        QVERIFY(!QFile::exists(company::clientFilePath(app.path(), 42)));
        QCOMPARE(listCodes(), QStringLiteral("43"));
        QCOMPARE(company::readKidou(app.path()).code, 43);
        QCOMPARE(GLB.GLB_KanriNo, 43);
        db::Connection c = db::Connection::open(company::clientFilePath(app.path(), 43));
        QCOMPARE(c.scalar(QStringLiteral("SELECT 管理No FROM jigyo_mas;")).toInt(), 43);
        QCOMPARE(c.scalar(QStringLiteral("SELECT 担当者名 FROM jigyo_mas;")).toString(),
                 QStringLiteral("山田"));
    }

    // A new code whose file is in "data" without a list row: refused
    // before the question, and nothing is written.
    void editRefusesACodeWhoseFileExists() {
        TestAppFolder app;
        processClient(app, 42, 5, 5);
        const QString unlisted = company::clientFilePath(app.path(), 77);
        QVERIFY(QFile::copy(app.file(QLatin1String(db::kMainFile)), unlisted));
        // Covers the application folder as a whole and is taken before the window is built, so
        // neither opening it nor the refused save may write anything.
        const auto before = testfiles::snapshot(app.path());
        Frm_JgNew w;
        showActive(w);
        box(w, QStringLiteral("JigyoCD"))->setText(QStringLiteral("77"));
        platform::MessageRecorder boxes;
        // No question is expected. If one did come, this Yes would let the move go on, and the
        // comparison of the folder would show it.
        boxes.answer(Answer::Yes);
        click(w, "Cmd_Excute");
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, kUnlistedFile77);
        QCOMPARE(QApplication::focusWidget(), box(w, QStringLiteral("JigyoCD")));
        QVERIFY(w.isVisible());
        QCOMPARE(testfiles::snapshot(app.path()), before);
        QCOMPARE(GLB.GLB_KanriNo, 42);
    }

    // The window was opened for client 42 in its period 5; once another
    // company or another period is being processed its values must not reach
    // that company's files (the period shown may be gone by then).
    void editRefusedAfterASwitch_data() {
        QTest::addColumn<int>("client");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("text");
        // Each row changes one thing only: here the client becomes 0 and the period stays 5, while
        // the next row keeps client 42 and moves to period 4.
        QTest::newRow("company") << 0 << 5
                                 << "指定中の事業所が変わりました。\n\n"
                                    "事業所情報を開き直してください。";
        QTest::newRow("period") << 42 << 4
                                << "処理中の決算期が変わりました。\n\n"
                                   "事業所情報を開き直してください。";
    }
    void editRefusedAfterASwitch() {
        QFETCH(int, client);
        QFETCH(int, period);
        QFETCH(QString, text);
        TestAppFolder app;
        processClient(app, 42, 4, 5);
        Frm_JgNew w;
        showActive(w);
        // Changed behind the open window, after it was constructed for client 42 and period 5. The
        // save has to compare these globals with what the window remembered.
        GLB.GLB_KanriNo = client;
        GLB.GLB_Kessanki = static_cast<int16_t>(period);
        const QString before = fixture::dumpMain();
        // Both places are watched, the working file through the dump and the client's own file
        // through its bytes, because a save writes to both.
        const QByteArray client42 = bytes(company::clientFilePath(app.path(), 42));
        platform::MessageRecorder boxes;
        click(w, "Cmd_Excute");
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, text);
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("事業所情報エラー"));
        QVERIFY(w.isVisible());
        QCOMPARE(fixture::dumpMain(), before);
        QCOMPARE(bytes(company::clientFilePath(app.path(), 42)), client42);
    }

    // 事業所情報 open on 第7期 with something typed, and 決算期処理 chooses
    // 第8期: what was typed is saved under 第7期 before the period changes,
    // as an open work screen is, and the window goes with them. What its save
    // would refuse, or would ask about, stops the choice instead, and the
    // window keeps what was typed.
    void periodChangeKeepsWhatWasTyped_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // "" the choice goes on
        QTest::newRow("所在地 typed") << "Syozai"
                                      << "札幌市中央区北1条西2丁目"
                                      << "";
        QTest::newRow("事業所名 emptied")
            << "Syamei"
            << ""
            << "事業所名が入力されていません。必須項目です。\n\n入力してください。";
        // A changed period number would need the renumbering question in the window's own save, so
        // the choice stops with a notice instead of asking on its behalf.
        QTest::newRow("決算期 typed")
            << "Ks_ki"
            << "9"
            << "事業所情報の決算期が変更されています。\n\n事業所情報を［保存終了］で保存するか、"
               "［キャンセル］で閉じてから、もう一度実行してください。";
    }
    void periodChangeKeepsWhatWasTyped() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TestAppFolder app;
        processClient(app, 42, 7, 8);
        {
            db::Connection c = db::OpenMainDatabase();
            // The record and the global are set to 7 together, so the window opens on 第7期 while
            // 第8期 remains to be chosen.
            c.run(QStringLiteral("UPDATE jigyo_mas SET 処理決算期=7;"));
        }
        GLB.GLB_Kessanki = 7;
        const QString jgNew = QStringLiteral("Frm_JgNew");
        // Opened through the screen registry, not as a local like elsewhere, because the period
        // choice has to find the open window by name in order to save and unload it.
        platform::screens::registerFactory(jgNew, [] { return new Frm_JgNew; });
        platform::screens::show(jgNew, 2000, 2000, platform::screens::Modality::Modeless);
        QWidget* w = platform::screens::find(jgNew);
        box(*w, field)->setText(typed);
        const QString before = fixture::dumpMain();

        Frm_KsSitei periods;
        periods.show();
        auto* list = periods.findChild<QListWidget*>(QStringLiteral("Lst_Box"));
        // findItems must find the label of period 8, since front() on an empty list is undefined.
        // processClient above built periods 7 and 8 for this.
        list->setCurrentItem(list->findItems(company::periodLabel(8), Qt::MatchExactly).front());
        platform::MessageRecorder boxes;
        click(periods, "Cmd_Excute");
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.boxes().size(), size_t(0));
            QCOMPARE(periods.outcome(), Frm_KsSitei::Outcome::Selected);
            // The window has been unloaded here, so w must not be used in this branch.
            QVERIFY(!platform::screens::isLoaded(jgNew));
            QCOMPARE(record(QStringLiteral("所在地")).toString(), typed);
            QCOMPARE(record(QStringLiteral("処理決算期")).toInt(), 8);
            QCOMPARE(int(GLB.GLB_Kessanki), 8);
            // The typed text must reach the client's own file as well as the working file.
            db::Connection c = db::Connection::open(company::clientFilePath(app.path(), 42));
            QCOMPARE(c.scalar(QStringLiteral("SELECT 所在地 FROM jigyo_mas;")).toString(), typed);
        } else {
            QCOMPARE(boxes.boxes().size(), size_t(1));
            QCOMPARE(boxes.boxes()[0].text, refusal);
            QCOMPARE(periods.outcome(), Frm_KsSitei::Outcome::None);
            QVERIFY(periods.isVisible());
            // The same window object, not one closed and opened again, so the typed text in it is
            // the user's own.
            QCOMPARE(platform::screens::find(jgNew), w);
            QCOMPARE(box(*w, field)->text(), typed);
            QCOMPARE(fixture::dumpMain(), before);
            QCOMPARE(int(GLB.GLB_Kessanki), 7);
            // The user's way out: 保存終了, or キャンセル as here.
            boxes.answer(Answer::Yes);
            click(*w, "Cmd_Cancel");
            QVERIFY(!platform::screens::isLoaded(jgNew));
        }
    }

    // An open work screen saves under the period it was opened for and goes
    // before the periods move or the other periods are deleted: it never
    // writes afterwards into a period that another year has taken, nor into
    // one that is gone.
    void changesCloseTheOpenScreens_data() {
        QTest::addColumn<int>("screenPeriod");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("after");
        // Typing 5 for the current period 4 shifts the periods by one: 3 becomes 4 and 4 becomes
        // 5. The screen saves its 25 under 4 before the shift, so it ends up in 5, and the new 4
        // has none.
        QTest::newRow("renumbering 3,4 to 4,5") << 4 << "5"
                                                << "1"
                                                << "4:∅,5:25";
        // The new legal form keeps the current period 4 and deletes period 3, together with the 25
        // the open screen saved there. A screen closing later would bring that value back.
        QTest::newRow("legal form, screen on the other period") << 3 << "4"
                                                                << "2"
                                                                << "4:∅";
    }
    void changesCloseTheOpenScreens() {
        QFETCH(int, screenPeriod);
        QFETCH(QString, period);
        QFETCH(QString, form);
        QFETCH(QString, after);
        TestAppFolder app;
        processClient(app, 42, 3, 4);
        // The work screen belongs to the period in the global when it opens. The global then goes
        // back to 4, the period for which the company window is opened.
        GLB.GLB_Kessanki = static_cast<int16_t>(screenPeriod);
        fixture::openPeriodScreen(25);
        GLB.GLB_Kessanki = 4;
        Frm_JgNew w;
        showActive(w);
        box(w, QStringLiteral("Ks_ki"))->setText(period);
        box(w, QStringLiteral("HoKo"))->setText(form);
        platform::MessageRecorder boxes;
        boxes.answer(Answer::Yes);
        click(w, "Cmd_Excute");
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QVERIFY(!w.isVisible());
        // Closed by the operation itself, or now, as the user would.
        const bool leftOpen = platform::screens::isLoaded(fixture::kPeriodScreen);
        platform::screens::unloadAll();
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(fixture::element111(c), after);
        QVERIFY(!leftOpen);
    }

    // The renumbering and the conversion are one change: a No to the legal
    // form takes the renumbering back, a Yes converts the renumbered period.
    void legalFormAfterRenumbering_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    // Changes both numbers in one save: the period from 5 to 7 and the legal form from 1 to 2. The
    // two questions come in that order.
    void legalFormAfterRenumbering() {
        QFETCH(bool, yes);
        TestAppFolder app;
        processClient(app, 42, 3, 5);
        const QString before = fixture::dumpMain();
        const QByteArray client = bytes(company::clientFilePath(app.path(), 42));
        Frm_JgNew w;
        showActive(w);
        box(w, QStringLiteral("Ks_ki"))->setText(QStringLiteral("7"));
        box(w, QStringLiteral("HoKo"))->setText(QStringLiteral("2"));
        platform::MessageRecorder boxes;
        // Answers are used in the order they are queued: the renumbering is accepted in both rows,
        // and only the legal form varies.
        boxes.answer(Answer::Yes);
        boxes.answer(yes ? Answer::Yes : Answer::No);
        click(w, "Cmd_Excute");
        QCOMPARE(boxes.boxes().size(), size_t(2));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("決算期変更確認"));
        QCOMPARE(boxes.boxes()[1].text,
                 QStringLiteral("法人・個人識別が変更されました。既に入力されている全ての"
                                "データを消去します。よろしいですか？"));
        QCOMPARE(boxes.boxes()[1].title, QStringLiteral("法人・個人変更確認"));
        if (yes) {
            QVERIFY(!w.isVisible());
            QCOMPARE(int(GLB.GLB_Kessanki), 7);
            QCOMPARE(GLB.GLB_HoKoKbn.toInt(), 2);
            db::Connection c = db::Connection::open(company::clientFilePath(app.path(), 42));
            // Periods 3, 4 and 5 move up by two to 5, 6 and 7, and the conversion then keeps only
            // the current one, 7. Finding 5 here would mean that the number from before the
            // renumbering was used.
            QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Ki")), QStringLiteral("7"));
            QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Zaihyo")), QStringLiteral("7"));
            QCOMPARE(c.scalar(QStringLiteral("SELECT 処理決算期 FROM jigyo_mas;")).toInt(), 7);
            QCOMPARE(c.scalar(QStringLiteral("SELECT 法人個人識別 FROM jigyo_mas;")).toInt(), 2);
        } else {
            QVERIFY(w.isVisible());
            // After a No the box returns to the stored form, so a second save would not ask again
            // unless the user changes it. Database, client file and current period are as before
            // the click, although the renumbering had been accepted.
            QCOMPARE(box(w, QStringLiteral("HoKo"))->text(), QStringLiteral("1"));
            QCOMPARE(QApplication::focusWidget(), box(w, QStringLiteral("HoKo")));
            QCOMPARE(fixture::dumpMain(), before);
            QCOMPARE(bytes(company::clientFilePath(app.path(), 42)), client);
            QCOMPARE(int(GLB.GLB_Kessanki), 5);
        }
    }

    // A renumbering that would take a period below 0 is refused; the save
    // goes on with the number the periods carry.
    void refusedRenumberingSavesTheRest() {
        // Changing 5 to 1 means a shift of minus four: 5 becomes 1, 4 becomes 0, but 3 would
        // become minus 1, so the renumbering as a whole is refused.
        TestAppFolder app;
        processClient(app, 42, 3, 5);
        Frm_JgNew w;
        showActive(w);
        box(w, QStringLiteral("Ks_ki"))->setText(QStringLiteral("1"));
        box(w, QStringLiteral("Tanto"))->setText(QStringLiteral("山田"));
        platform::MessageRecorder boxes;
        boxes.answer(Answer::Yes);
        click(w, "Cmd_Excute");
        QCOMPARE(boxes.boxes().size(), size_t(2));
        // The second box, shown after the renumbering question has been answered with Yes.
        QCOMPARE(boxes.boxes()[1].text,
                 QStringLiteral("既に登録されている決算期がマイナスになります。"
                                "\n\nこの決算期には変更できません。"));
        QVERIFY(!w.isVisible());
        // The typed 1 must not be saved: the record keeps 5, which still matches an existing
        // period, while the contact typed in the same window is stored.
        QCOMPARE(record(QStringLiteral("処理決算期")).toInt(), 5);
        QCOMPARE(record(QStringLiteral("担当者名")).toString(), QStringLiteral("山田"));
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(fixture::periodsOf(c, QStringLiteral("Ks_Ki")), QStringLiteral("3,4,5"));
        QCOMPARE(int(GLB.GLB_Kessanki), 5);
    }

    void cancel_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void cancel() {
        QFETCH(bool, yes);
        TestAppFolder app;
        office(app);
        GLB.GLB_JgNewMode = app::kTrue;
        Frm_JgNew w;
        showActive(w);
        box(w, QStringLiteral("Syamei"))->setText(QStringLiteral("ＡＢＣ建設"));
        platform::MessageRecorder boxes;
        boxes.answer(yes ? Answer::Yes : Answer::No);
        // Escape pressed in a box asks to discard the input, and it does so even in a registration
        // that is only partly filled in.
        QTest::keyClick(box(w, QStringLiteral("JigyoCD")), Qt::Key_Escape);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("編集中の事業所情報を保存せずに終了します。よろしいですか？"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("編集破棄確認"));
        QCOMPARE(boxes.boxes()[0].defaultButton, 2);
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Exclamation);
        QCOMPARE(w.isVisible(), !yes);
        // Leaving drops the registration mode, so the next window opens for editing. A No keeps it
        // along with the open window, and the registration can go on.
        QCOMPARE(GLB.GLB_JgNewMode, yes ? app::kFalse : app::kTrue);
        QVERIFY(!QFile::exists(app.file(QLatin1String(db::kMainFile))));
    }
};

// Supplies main() with a QApplication, which the widgets need. The generated moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFrmJgNew)
#include "test_frm_jgnew.moc"

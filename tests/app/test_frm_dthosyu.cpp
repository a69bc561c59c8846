/*
 * Drives the backup and restore window by clicking its buttons as a user would, then checks the
 * message boxes, the files on disk and the global selection. Each test builds a Fixture first,
 * which makes a temporary application folder, a backup folder and hooks for the folder picker, the
 * message boxes and the end of the program. Answers and the picked folder must be set before the
 * click that needs them, because the click runs the whole operation. Refusals are proved by
 * comparing byte snapshots of both folders taken before and after. The office tests work on
 * several client files and a list, the others on the single working file.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "CompanyFixture.h"
#include "TestFiles.h"
#include "app/Frm_Command.h"
#include "app/Frm_DtHosyu.h"
#include "company/ClientFiles.h"
#include "company/Office.h"
#include "database/DataMaintenance.h"
#include "database/Openers.h"
#include "platform/FolderPicker.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/WorkScreen.h"

using app::Frm_DtHosyu;
using platform::Answer;
using platform::Icon;

namespace {

using testfiles::bytesOf;
using testfiles::child;
using testfiles::setCompany;
using testfiles::snapshot;
using testfiles::writeBytes;

// Builds a client from the fixture's company: the working file is copied, then the copy is given
// its own number and name. Code 2, for example, ends up in data/000002.dat. The number stored
// inside the file and the one in its file name agree here; the refusal tests break that agreement
// on purpose.
void addClient(TestAppFolder& app, int code, const QString& name) {
    QDir(app.path()).mkpath(QLatin1String(db::kClientFolder));
    const QString file = company::clientFilePath(app.path(), code);
    // Copy before setCompany, which edits the copy and leaves the working file alone. QFile::copy
    // does not overwrite, so a code used twice in one test would keep the earlier file.
    QFile::copy(app.file(QLatin1String(db::kMainFile)), file);
    setCompany(file, code, name);
    // The row in the list is separate from the file. officeBackup relies on that: it deletes a
    // client's file and leaves its row, so the list names a client whose file cannot be found.
    db::Connection list = db::OpenJgmasDatabase();
    list.run(QStringLiteral("INSERT INTO jgmas (事業所CD, 事業所名) VALUES (?, ?);"), {code, name});
}

// QAbstractButton::click() runs the connected slots before it returns, so results can be checked
// on the next line. It does nothing on a disabled button, so a test has to select restore (Opt_1)
// before it clicks Cmd_Rika.
void click(QWidget& w, const QString& name) { child<QAbstractButton>(w, name)->click(); }

// A work screen that writes into the working file when it is unloaded.
class SavingScreen : public platform::WorkScreen {
  public:
    SavingScreen() : WorkScreen(QStringLiteral("Frm_Saving")) {}
    bool saveStep() override {
        db::Connection c = db::OpenMainDatabase();
        // Has no WHERE, so whatever company the working file holds gets this name. The name is the
        // trace the tests look for: it must be present in a backup made afterwards and absent from
        // a restored working file.
        c.run(QStringLiteral("UPDATE jigyo_mas SET 事業所名='画面の保存';"));
        saved = true;
        return true;
    }
    // Static because the screen object is gone once it has been unloaded, and the test reads the
    // flag after that. It keeps its value between tests, so a test that reads it sets it to false
    // first.
    static inline bool saved = false;
};

// A test's application folder with the window's hooks: folders picked,
// boxes answered and the end of the program counted.
struct Fixture {
    // Declared first and so destroyed last: the folder outlives the other members, and it still
    // exists while the destructor's body unloads the screens.
    TestAppFolder app;
    QTemporaryDir backup;
    platform::MessageRecorder boxes;
    // Counts calls of the end-of-program hook. A completed restore must bring it to exactly 1, a
    // refused one must leave it at 0.
    int ends = 0;
    // What the folder picker returns the next time it is opened. Empty stands for a picker closed
    // without a choice.
    QString picked;
    QString pickerTitle;

    // Must be built before the window under test. It sets the mode in the global state on every
    // construction, so a mode left by an earlier test does not carry over, and it installs the
    // hooks that the window calls.
    explicit Fixture(bool office) {
        GLB.GLB_Kanrisya = office ? 11 : 0;
        app.createCompany();
        fixture::addCompanyRecord(1, 1);
        Frm_DtHosyu::setEndProgramHook([this] { ++ends; });
        // The lambda reads the member when the picker opens, not when the hook is set, so a test
        // can change the picked folder between two clicks on the same window.
        platform::setFolderPickerHook([this](const QString& title, const QString&) {
            pickerTitle = title;
            return picked;
        });
        // Registers how to make the two screens by name. Frm_DtHosyu is opened by that name only
        // in openingPutsTheClientAway; the other tests construct the window directly.
        platform::screens::registerFactory(QStringLiteral("Frm_Command"),
                                           [] { return new app::Frm_Command; });
        platform::screens::registerFactory(QStringLiteral("Frm_DtHosyu"),
                                           [] { return new Frm_DtHosyu; });
    }
    // The hooks capture this fixture, so they are taken out before its members go. Unloading the
    // screens comes after that but still inside the body, while the folder and the message
    // recorder exist.
    ~Fixture() {
        Frm_DtHosyu::setEndProgramHook(nullptr);
        platform::setFolderPickerHook(nullptr);
        platform::screens::setModalRunner(nullptr);
        platform::screens::unloadAll();
        // Objects released with deleteLater() are normally destroyed by the event loop, which does
        // not run here. Sending the deferred deletions by hand destroys them now instead of during
        // a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Picks the backup folder in the window and chooses backup or restore.
    void choose(Frm_DtHosyu& w, bool restore, const QString& suffix = QString()) {
        // Set before Cmd_Sans is clicked, because the picker hook returns this value during that
        // click. The suffix lets a test pass the same folder written differently, such as with a
        // closing slash.
        picked = backup.path() + suffix;
        click(w, QStringLiteral("Cmd_Sans"));
        click(w, restore ? QStringLiteral("Opt_1") : QStringLiteral("Opt_0"));
    }
    QString inBackup(const QString& name) const { return backup.filePath(name); }
};

// Three clients in "data" and the list, backed up into the fixture's folder.
void officeWithBackup(Fixture& f) {
    // The three clients differ only in number and name, so a mix-up between their files shows in a
    // byte comparison. Client 2 is the one the tests spoil; 1 and 3 stay good beside it.
    addClient(f.app, 1, QStringLiteral("甲建設"));
    addClient(f.app, 2, QStringLiteral("乙建設"));
    addClient(f.app, 3, QStringLiteral("丙建設"));
    // A failed backup stops the whole run. A QVERIFY here would only return from this helper, and
    // the calling test would go on with an empty backup folder.
    if (!db::backupData(f.app.path(), true, f.backup.path(), nullptr)) qFatal("backup failed");
}

// Makes a backup file into something that must not be restored.
void spoil(const QString& how, const QString& path, TestAppFolder& app) {
    // The content before the change, used to cut the file in half and, at the end, to prove that
    // the change took effect.
    const QByteArray real = bytesOf(path);
    if (how == QLatin1String("missing")) {
        QFile::remove(path);
    } else if (how == QLatin1String("empty")) {
        writeBytes(path, QByteArray());
    } else if (how == QLatin1String("text")) {
        writeBytes(path, QStringLiteral("決算書の控え\r\n").toUtf8());
    } else if (how == QLatin1String("unkeyed")) {
        // The file is removed first so that Create starts from nothing. The result is a readable
        // database with a table of the expected name, which differs from a real one in having no
        // key.
        QFile::remove(path);
        db::Connection c = db::Connection::openUnkeyed(path, db::Connection::Mode::Create);
        c.exec(QStringLiteral("CREATE TABLE jigyo_mas (管理No INTEGER);"));
    } else if (how == QLatin1String("otherKey")) {
        db::Connection c = db::Connection::open(path);
        // Encrypts the same content under a different key, so the file is whole and can be refused
        // only because the program's key does not open it.
        c.exec(QStringLiteral("PRAGMA rekey = 'another key';"));
    } else if (how == QLatin1String("half")) {
        // Integer division rounds down: 8192 bytes leave 4096, 4097 leave 2048. The beginning of
        // the file stays intact, so looking at its start alone would not show the damage.
        writeBytes(path, real.left(real.size() / 2));
    } else if (how == QLatin1String("list")) {
        // A database that opens with the program's key but is of the wrong kind: the client list
        // stands where the working file should be. This is the one branch that reads from the
        // application folder.
        writeBytes(path, bytesOf(app.file(QLatin1String(db::kJgmasFile))));
    } else if (how == QLatin1String("otherClient")) {
        // The file keeps its name, 000002.dat, but now says inside that it belongs to company 5.
        // The refusal message is expected to quote both numbers.
        setCompany(path, 5, QStringLiteral("戊建設"));
    } else if (how == QLatin1String("otherClientPre2008")) {
        setCompany(path, 5, QStringLiteral("戊建設"));
        // Applies both faults to one file, the number first and then the age, so that a test can
        // tell which of the two is reported.
        spoil(QStringLiteral("pre2008"), path, app);
    } else if (how == QLatin1String("pending")) {
        // Here the path is the marker of an interrupted backup, not a data file. Its one byte of
        // content is arbitrary; the files beside it stay good, so the marker alone has to cause
        // the refusal.
        writeBytes(path, QByteArray("x"));
    } else if (how == QLatin1String("pre2008")) {
        // The generation before 2008: no sys_info row 11, periods marked 1.
        db::Connection c = db::Connection::open(path);
        // Age takes two changes: this row goes, and the rows with code 99 are marked 1. The
        // hokkaido case marks those same rows 6 and keeps the sys_info row.
        c.run(QStringLiteral("DELETE FROM sys_info WHERE Info_No=11;"));
        c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 並び順=1 WHERE 建設科目CD=99;"));
    } else if (how == QLatin1String("hokkaido")) {
        // The data of a Hokkaido installation (the fixture's is of Tokyo).
        db::Connection c = db::Connection::open(path);
        // Only the layout mark changes; number, name and key stay valid. The file is therefore
        // good data that fits an installation of the other region.
        c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 並び順=6 WHERE 建設科目CD=99;"));
    }
    // Guards the tests against a change that did nothing, which would leave a good backup and a
    // misleading result. The connections above went out of scope with their branches, so the
    // finished file is read. "missing" has no file left to compare, and "pre2008" is let through
    // even if its statements matched no row.
    if (how != QLatin1String("missing") && how != QLatin1String("pre2008") &&
        bytesOf(path) == real) {
        qFatal("%s did not change %s", qPrintable(how), qPrintable(path));
    }
}

// The shared ending of several refusals. The rows put the subject in front of it: the file name
// for the working file and the list, the client's name for a client's file.
const QString kNotOurs = QStringLiteral(
    "「ドルヴァン」のデータファイルではないか、破損しています。リカバリすることは出来ません。");

}  // namespace

// QTest runs each private slot as a test and calls the slot with the same name plus _data first to
// fill its rows. Within a test the fixture is declared before the window, so the window is
// destroyed while the hooks and folders still exist.
class TestFrmDtHosyu : public QObject {
    Q_OBJECT
  private slots:
    void optionsSwitchTheTexts() {
        Fixture f(false);
        Frm_DtHosyu w;
        // Needed for the visibility checks: isVisible() is false for every child of a window that
        // has not been shown, so the check on Tyu2 would pass without proving anything.
        w.show();
        QVERIFY(child<QRadioButton>(w, QStringLiteral("Opt_0"))->isChecked());
        QCOMPARE(child<QLabel>(w, QStringLiteral("Mes1"))->text(),
                 QStringLiteral("入力データのバックアップ処理を行います。"));
        QVERIFY(!child<QLabel>(w, QStringLiteral("Tyu2"))->isVisible());
        QVERIFY(!child<QPushButton>(w, QStringLiteral("Cmd_Rika"))->isEnabled());
        QVERIFY(child<QPushButton>(w, QStringLiteral("Cmd_BkUP"))->isEnabled());
        QVERIFY(child<QLabel>(w, QStringLiteral("PathMei"))->text().isEmpty());

        // Choosing restore must swap the two action buttons, so that only the one belonging to the
        // chosen option can be clicked, and must show the notes that backup hides.
        click(w, QStringLiteral("Opt_1"));
        QCOMPARE(child<QLabel>(w, QStringLiteral("Mes2"))->text(),
                 QStringLiteral("[参照]ボタンでバックアップされた先のドライブ、"
                                "またはフォルダを指定してください。"));
        QVERIFY(child<QLabel>(w, QStringLiteral("Tyu1"))->isVisible());
        QVERIFY(child<QLabel>(w, QStringLiteral("Tyu2"))->isVisible());
        QVERIFY(child<QPushButton>(w, QStringLiteral("Cmd_Rika"))->isEnabled());
        QVERIFY(!child<QPushButton>(w, QStringLiteral("Cmd_BkUP"))->isEnabled());
    }

    void folderPickerFillsThePath() {
        Fixture f(false);
        Frm_DtHosyu w;
        // Three rounds with one window: no choice leaves the path empty, a choice fills it, and a
        // later picker closed without a choice must keep the earlier path instead of erasing it.
        f.picked.clear();
        click(w, QStringLiteral("Cmd_Sans"));
        QCOMPARE(f.pickerTitle, QStringLiteral("フォルダを選択してください。"));
        QVERIFY(child<QLabel>(w, QStringLiteral("PathMei"))->text().isEmpty());
        f.picked = QStringLiteral("/媒体/バックアップ");
        click(w, QStringLiteral("Cmd_Sans"));
        QCOMPARE(child<QLabel>(w, QStringLiteral("PathMei"))->text(), f.picked);
        f.picked.clear();
        click(w, QStringLiteral("Cmd_Sans"));
        QCOMPARE(child<QLabel>(w, QStringLiteral("PathMei"))->text(),
                 QStringLiteral("/媒体/バックアップ"));
    }

    void noFolderChosen_data() {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("message");
        // QTest turns a plain literal streamed into a row into a QString from UTF-8, which is why
        // these texts need no QStringLiteral.
        QTest::newRow("backup") << false << "バックアップ先フォルダが指定されていません。";
        QTest::newRow("restore") << true << "リカバリ元フォルダが指定されていません。";
    }
    void noFolderChosen() {
        QFETCH(bool, restore);
        QFETCH(QString, message);
        Fixture f(false);
        Frm_DtHosyu w;
        w.show();
        click(w, restore ? QStringLiteral("Opt_1") : QStringLiteral("Opt_0"));
        click(w, restore ? QStringLiteral("Cmd_Rika") : QStringLiteral("Cmd_BkUP"));
        // Exactly one box means that the missing folder is noticed before the confirmation
        // question is asked. No answer is queued for that reason, and the window must stay open so
        // that the user can pick a folder.
        QCOMPARE(f.boxes.boxes().size(), size_t(1));
        QCOMPARE(f.boxes.boxes()[0].text, message);
        QCOMPARE(f.boxes.boxes()[0].title, QStringLiteral("フォルダ未指定エラー"));
        QCOMPARE(f.boxes.boxes()[0].icon, Icon::Exclamation);
        QVERIFY(f.boxes.boxes()[0].beeped);
        QVERIFY(w.isVisible());
    }

    void officeBackup_data() {
        QTest::addColumn<bool>("clientMissing");
        QTest::newRow("done") << false;
        QTest::newRow("client file missing") << true;
    }
    void officeBackup() {
        QFETCH(bool, clientMissing);
        Fixture f(true);
        addClient(f.app, 1, QStringLiteral("甲建設"));
        addClient(f.app, 2, QStringLiteral("乙建設"));
        // Client 2 is still in the list, but its file is gone. Client 1 is complete, so a backup
        // that copied while checking would already have written 000001.dat.
        if (clientMissing) QFile::remove(company::clientFilePath(f.app.path(), 2));
        Frm_DtHosyu w;
        w.show();
        f.choose(w, false);
        // Queued before the click, since the question is asked and answered inside it.
        f.boxes.answer(Answer::Yes);
        click(w, QStringLiteral("Cmd_BkUP"));
        const auto& boxes = f.boxes.boxes();
        QCOMPARE(boxes.size(), size_t(2));
        QCOMPARE(boxes[0].text, QStringLiteral("「ドルヴァン」データのバックアップを行います。"
                                               "よろしいですか？"));
        QCOMPARE(boxes[0].title, QStringLiteral("データバックアップ確認"));
        QCOMPARE(boxes[0].buttons, platform::Buttons::YesNo);
        // Button 2 of a Yes/No box is No, so the default choice does not start the backup.
        QCOMPARE(boxes[0].defaultButton, 2);
        QVERIFY(boxes[0].beeped);
        QCOMPARE(boxes[1].icon, Icon::Exclamation);
        if (clientMissing) {
            QCOMPARE(boxes[1].text,
                     QStringLiteral("エラー:ファイル「data/000002.dat」が見つかりません。(53)"));
            QCOMPARE(boxes[1].title, QStringLiteral("データバックアップエラー"));
            // Nothing may be left behind, not even the good client's file: a partial set could
            // later be taken for a complete backup.
            QVERIFY(snapshot(f.backup.path()).isEmpty());
            QVERIFY(w.isVisible());
        } else {
            QCOMPARE(boxes[1].text, QStringLiteral("データのバックアップが終了しました。"));
            QCOMPARE(boxes[1].title, QStringLiteral("データバックアップ完了"));
            // The list and one file for each client, and nothing else: the working file is not
            // part of an office backup, and no marker of an unfinished backup remains.
            QCOMPARE(snapshot(f.backup.path()).keys(),
                     (QStringList{QStringLiteral("000001.dat"), QStringLiteral("000002.dat"),
                                  QStringLiteral("Jgmas.dat")}));
            QVERIFY(!w.isVisible());
        }
    }

    // A backup that must not replace our data: its message, every file as
    // it was, and the program goes on.
    void restoreRefusals_data() {
        QTest::addColumn<bool>("office");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        // Shared by the rows in which the single working file is not a usable database of ours:
        // however it was damaged, the user is told the same thing.
        const QString main = QStringLiteral("「Dorvane.dat」は") + kNotOurs;
        QTest::newRow("missing") << false << "Dorvane.dat"
                                 << "missing" << main;
        QTest::newRow("zero bytes") << false << "Dorvane.dat"
                                    << "empty" << main;
        QTest::newRow("text file") << false << "Dorvane.dat"
                                   << "text" << main;
        QTest::newRow("unkeyed database") << false << "Dorvane.dat"
                                          << "unkeyed" << main;
        QTest::newRow("another key") << false << "Dorvane.dat"
                                     << "otherKey" << main;
        QTest::newRow("first half") << false << "Dorvane.dat"
                                    << "half" << main;
        QTest::newRow("client list as Dorvane.dat") << false << "Dorvane.dat"
                                                    << "list" << main;
        // With a single working file, old data ends the restore. An office restore treats it
        // differently and goes on with the other clients, as officeRestore shows.
        QTest::newRow("older than 2008")
            << false << "Dorvane.dat"
            << "pre2008"
            << "指定のデータは、2008年より前のデータです。リカバリすることは出来ません。";
        // The client is named, not only the file, so the office can tell whose backup is damaged.
        // One bad client stops the restore for all of them.
        QTest::newRow("office: client cut short")
            << true << "000002.dat"
            << "half" << QStringLiteral("事業所名：乙建設 のデータファイルが") + kNotOurs;
        QTest::newRow("office: list of another key")
            << true << "Jgmas.dat"
            << "otherKey" << QStringLiteral("「Jgmas.dat」は") + kNotOurs;
        // Number 2 is the client that the file name stands for, 5 is the number that spoil wrote
        // into the file.
        const QString otherClient = QStringLiteral(
            "事業所名：乙建設 の事業所番号 2 のデータファイル「000002.dat」には、"
            "別の事業所（事業所番号 5）のデータが入っています。"
            "リカバリすることは出来ません。");
        QTest::newRow("office: client file of another client") << true << "000002.dat"
                                                               << "otherClient" << otherClient;
        // Whose data it is before how old: refused alike, never skipped
        // for its age with the client left without a file.
        QTest::newRow("office: client file of another client older than 2008")
            << true << "000002.dat"
            << "otherClientPre2008" << otherClient;
        // The next start would open it, and total its statements by the
        // other layout. (A client's file of an office comes back: see
        // officeRestore.)
        QTest::newRow("Hokkaido data in an installation of another region")
            << false << "Dorvane.dat"
            << "hokkaido"
            << QStringLiteral(
                   "バックアップのデータファイル「Dorvane.dat」の第1期のデータは、"
                   "北海道（地域コード 01）の財務諸表の様式で作成されています。"
                   "設定ファイル「dorvane.ini」の RegionCode は 13（北海道以外）のため、"
                   "この様式では財務諸表を正しく集計できません。\n\n"
                   "リカバリすることは出来ません。データは変更していません。\n\n"
                   "この様式のデータは、RegionCode を 01000（北海道）にして起動した"
                   "「ドルヴァン」で正しく集計できます。");
        const QString interrupted = QStringLiteral(
            "このフォルダへのバックアップは途中で中断されています。"
            "日付の異なるデータが混在している可能性があるため、リカバリすることは出来ません。\n\n"
            "別のフォルダのバックアップを指定してください。");
        QTest::newRow("office: backup that did not end")
            << true << db::kBackupPendingFile << "pending" << interrupted;
        QTest::newRow("backup that did not end")
            << false << db::kBackupPendingFile << "pending" << interrupted;
    }
    void restoreRefusals() {
        QFETCH(bool, office);
        QFETCH(QString, file);
        QFETCH(QString, how);
        QFETCH(QString, message);
        Fixture f(office);
        // The application's data is changed after the backup was made. Otherwise a wrongly
        // performed restore would write back identical bytes and the comparison below would not
        // notice. In the office case the changed client is 1 while the spoiled file is client 2's
        // or the list, so good files copied before the bad one was found would show too.
        if (office) {
            officeWithBackup(f);
            setCompany(company::clientFilePath(f.app.path(), 1), 1, QStringLiteral("甲建設（新）"));
        } else {
            QVERIFY(db::backupData(f.app.path(), false, f.backup.path(), nullptr));
            setCompany(f.app.file(QLatin1String(db::kMainFile)), 0, QStringLiteral("変更後"));
        }
        spoil(how, f.inBackup(file), f.app);
        // Taken after the spoiling and before the window exists, so the comparison covers what
        // opening the window does as well as the restore itself.
        const auto app = snapshot(f.app.path());
        const auto backup = snapshot(f.backup.path());

        Frm_DtHosyu w;
        w.show();
        f.choose(w, true);
        f.boxes.answer(Answer::Yes);
        click(w, QStringLiteral("Cmd_Rika"));
        const auto& boxes = f.boxes.boxes();
        // The question, then the refusal: the backup is judged only after the user has said Yes.
        QCOMPARE(boxes.size(), size_t(2));
        QCOMPARE(boxes[0].title, QStringLiteral("データリカバリ確認"));
        QCOMPARE(boxes[0].defaultButton, 2);
        // Differs from the backup's question, which does beep.
        QVERIFY(!boxes[0].beeped);
        QCOMPARE(boxes[1].text, message);
        QCOMPARE(boxes[1].title, QStringLiteral("リカバリデータ確認エラー"));
        QCOMPARE(boxes[1].icon, Icon::Exclamation);
        QVERIFY(boxes[1].beeped);
        QCOMPARE(snapshot(f.app.path()), app);
        // The backup is evidence the user may still need, so a refused restore must leave it as it
        // was, including the marker of an interrupted one.
        QCOMPARE(snapshot(f.backup.path()), backup);
        QCOMPARE(f.ends, 0);
        QVERIFY(w.isVisible());
    }

    // An office backup comes back whole: every client's file byte for byte
    // as the backup holds it, whatever region its data was made for, except
    // a client older than 2008, which keeps its current file. No client is
    // chosen after it, whatever the working file holds, so nothing of it is
    // in use until a client is chosen; one of the other region is refused
    // then, and the closing box names it.
    void officeRestore_data() {
        QTest::addColumn<QString>("region");     // RegionCode at the restore
        QTest::addColumn<QString>("client2");    // what client 2's backup file becomes
        QTest::addColumn<QStringList>("texts");  // the boxes after the question
        // 0 means that no client is refused, and the test then ends before the step that chooses
        // one.
        QTest::addColumn<int>("refused");        // a client refused when chosen next
        QTest::addColumn<bool>("hasFile");       // client 2 has a file at the restore
        // Notes about clients that were restored are added to this closing text and share its box.
        // A client that was skipped gets a box of its own before it. One expected text therefore
        // means two boxes with the question, two texts mean three.
        const QString done = QStringLiteral(
            "データのリカバリが終了しました。\n環境設定のため一旦「ドルヴァン」を終了します。");
        QTest::newRow("a client older than 2008")
            << "13"
            << "pre2008"
            << QStringList{QStringLiteral("事業所名：乙建設 のデータは、2008年より前のデータです。"
                                          "リカバリすることは出来ません。"),
                           done}
            << 0 << true;
        // The list restored names it: without a file of its own it takes
        // the backup's, and is refused when chosen, for its age.
        QTest::newRow("a client older than 2008, without its file")
            << "13"
            << "pre2008"
            << QStringList{done +
                           QStringLiteral("\n\n次の事業所は、データファイルがなかったため、"
                                          "バックアップの2008年より前のデータを戻しました。"
                                          "データが2008年より古いため、事業所指定できません。"
                                          "\n事業所名：乙建設（事業所番号 2）")}
            << 2 << false;
        QTest::newRow("a Hokkaido client, restored under RegionCode 13000")
            << "13"
            << "hokkaido"
            << QStringList{done +
                           QStringLiteral(
                               "\n\n次の事業所のデータは、北海道（地域コード 01）の財務諸表"
                               "の様式で作成されています。設定ファイル「dorvane.ini」の "
                               "RegionCode は 13（北海道以外）のため、事業所指定できません。"
                               "RegionCode を 01000（北海道）にして起動し直すと指定できます。"
                               "\n事業所名：乙建設（事業所番号 2）")}
            << 2 << true;
        // Under region 01 the roles are reversed: clients 1 and 3 are the foreign ones, and one
        // paragraph names both, a line each. Client 2, marked as Hokkaido data, fits and is not
        // mentioned.
        const QString nationalIn01 = QStringLiteral(
            "\n\n次の事業所のデータは、北海道以外の地域の財務諸表の様式"
            "で作成されています。設定ファイル「dorvane.ini」の RegionCode "
            "は 01（北海道）のため、事業所指定できません。RegionCode を "
            "13000 など北海道以外の地域コードにして起動し直すと指定できま"
            "す。\n事業所名：甲建設（事業所番号 1）"
            "\n事業所名：丙建設（事業所番号 3）");
        QTest::newRow("national clients, restored under RegionCode 01000")
            << "01"
            << "hokkaido" << QStringList{done + nationalIn01} << 1 << true;
        // Under RegionCode 01000 its national periods marked 1 are read by
        // their own layout, and it is chosen: the box says only what came
        // back (beside the national clients 1 and 3, of the other region).
        QTest::newRow("a national client older than 2008, without its file, under 01000")
            << "01"
            << "pre2008"
            << QStringList{done + nationalIn01 +
                           QStringLiteral("\n\n次の事業所は、データファイルがなかったため、"
                                          "バックアップの2008年より前のデータを戻しました。"
                                          "\n事業所名：乙建設（事業所番号 2）")}
            << 1 << false;
    }
    void officeRestore() {
        QFETCH(QString, region);
        QFETCH(QString, client2);
        QFETCH(QStringList, texts);
        QFETCH(int, refused);
        QFETCH(bool, hasFile);
        Fixture f(true);
        officeWithBackup(f);
        const QString file2 = QStringLiteral("000002.dat");
        spoil(client2, f.inBackup(file2), f.app);
        // Done after the backup, so the backup still holds client 2 while the application folder
        // does not.
        if (!hasFile) QVERIFY(QFile::remove(company::clientFilePath(f.app.path(), 2)));
        // Since the backup: a client changed, another one added, and
        // "kidou.ini" names a client although none is selected. The working
        // file holds client 2 as the backup has it: of the other region in
        // an installation of Tokyo.
        setCompany(company::clientFilePath(f.app.path(), 1), 1, QStringLiteral("甲建設（新）"));
        addClient(f.app, 4, QStringLiteral("丁建設"));
        company::writeKidou(f.app.path(), 1, QStringLiteral("甲建設"));
        // QFile::copy fails when the target exists, so the old working file has to go first.
        QFile::remove(f.app.file(QLatin1String(db::kMainFile)));
        QVERIFY(QFile::copy(f.inBackup(file2), f.app.file(QLatin1String(db::kMainFile))));
        // Set after the data files were made, so it changes which layout the installation expects
        // and leaves the files as they are.
        GLB.GLB_TiikiCD = region;
        const auto before = snapshot(f.app.path());

        Frm_DtHosyu w;
        w.show();
        // The closing slash checks that a folder written this way, as the root of a drive is, is
        // still found.
        f.choose(w, true, QStringLiteral("/"));
        f.boxes.answer(Answer::Yes);
        click(w, QStringLiteral("Cmd_Rika"));
        // A live reference to the recorder's list, not a copy. After the clear() further down it
        // shows only the boxes of the client choice.
        const auto& boxes = f.boxes.boxes();
        QCOMPARE(boxes.size(), size_t(texts.size() + 1));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            // Box 0 is the confirmation question, so text i belongs to box i + 1.
            QCOMPARE(boxes[i + 1].text, texts[i]);
            QVERIFY(boxes[i + 1].beeped);
        }
        QCOMPARE(boxes.back().title, QStringLiteral("データリカバリ完了"));
        QCOMPARE(boxes.back().icon, Icon::Exclamation);
        QCOMPARE(f.ends, 1);

        const auto after = snapshot(f.app.path());
        // Old data is left out only when the client has a file of its own to keep. With "pre2008"
        // and no file it is restored like the others, because the list names the client and would
        // otherwise point to nothing.
        const bool skipped = client2 == QLatin1String("pre2008") && hasFile;
        for (const char* name : {"000001.dat", "000002.dat", "000003.dat"}) {
            const QString inData = QStringLiteral("data/") + QLatin1String(name);
            // The condition is the whole of "skipped and client 2", as && binds tighter than ?:.
            // In the first row, 000002.dat must equal the file from before the restore, while
            // 000001.dat and 000003.dat must equal the backup.
            QCOMPARE(after.value(inData), skipped && QLatin1String(name) == file2
                                              ? before.value(inData)
                                              : bytesOf(f.inBackup(QLatin1String(name))));
        }
        // The list is replaced, not merged. Client 4 was added after the backup, so the restored
        // list no longer holds it, although the next check requires its file to stay.
        QCOMPARE(after.value(QStringLiteral("Jgmas.dat")), bytesOf(f.inBackup("Jgmas.dat")));
        for (const char* kept : {"data/000004.dat", "Dorvane.dat"}) {
            QCOMPARE(after.value(QLatin1String(kept)), before.value(QLatin1String(kept)));
        }
        // "kidou.ini" named client 1 before the restore. Both it and the global number must now
        // say that no client is selected.
        QCOMPARE(company::readKidou(f.app.path()).code, company::kNormalEndCode);
        QCOMPARE(GLB.GLB_KanriNo, 0);
        // The expected names are those from before, plus client 2's file where the restore had to
        // create it. That name is appended at the end, hence the sort before comparing with the
        // snapshot's ordered keys.
        QStringList files = before.keys();
        if (!hasFile) files << QStringLiteral("data/") + file2;
        files.sort();
        QCOMPARE(after.keys(), files);  // no temporary files left

        // The next choice of a client of the other region is refused; one
        // of the installation's region is taken.
        if (refused == 0) return;
        f.boxes.clear();
        QVERIFY(!company::SelectCompany(refused, QString()));
        QCOMPARE(boxes.size(), size_t(1));
        QVERIFY(boxes[0].text.contains(QStringLiteral("事業所指定できません。")));
        // A refused choice must not touch a file: the working file and "kidou.ini" stay as the
        // restore left them.
        QCOMPARE(snapshot(f.app.path()), after);
        // Picks a client that fits the region. Under 13, client 2 is refused and 1 is taken; under
        // 01, client 1 is refused and 2 is taken, whether its data is Hokkaido's or older than
        // 2008.
        const int ours = refused == 2 ? 1 : 2;
        QVERIFY(company::SelectCompany(ours, QString()));
        // Choosing a client makes the working file an exact copy of that client's file, which in
        // turn came unchanged from the backup.
        QCOMPARE(bytesOf(f.app.file(QLatin1String(db::kMainFile))),
                 bytesOf(f.inBackup(db::clientFileName(ours))));
    }

    // The working file is replaced after the open work screens saved into
    // it, so the restored file is exactly the backup.
    void singleRestoreReplacesTheWorkingFile() {
        Fixture f(false);
        QVERIFY(db::backupData(f.app.path(), false, f.backup.path(), nullptr));
        // Makes the working file differ from the backup, so that the byte comparison at the end
        // proves a replacement.
        setCompany(f.app.file(QLatin1String(db::kMainFile)), 0, QStringLiteral("変更後"));
        platform::screens::registerFactory(QStringLiteral("Frm_Saving"),
                                           [] { return new SavingScreen; });
        SavingScreen::saved = false;
        // Loads the screen so that it has something to save when the window closes the open
        // screens.
        platform::screens::get(QStringLiteral("Frm_Saving"));

        Frm_DtHosyu w;
        w.show();
        f.choose(w, true);
        f.boxes.answer(Answer::Yes);
        click(w, QStringLiteral("Cmd_Rika"));
        QCOMPARE(f.boxes.boxes().size(), size_t(2));
        QCOMPARE(f.boxes.boxes()[1].title, QStringLiteral("データリカバリ完了"));
        // Proves that the save really ran. Without this, the comparison below would also pass if
        // the screen had never written anything.
        QVERIFY(SavingScreen::saved);
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_Saving")));
        // If the screen saved after the file was replaced, the working file would hold its name
        // for the company and differ from the backup.
        QCOMPARE(bytesOf(f.app.file(QLatin1String(db::kMainFile))),
                 bytesOf(f.inBackup(QStringLiteral("Dorvane.dat"))));
        QCOMPARE(f.ends, 1);
    }

    // An open work screen saves when the window opens, so that a backup
    // holds what the screen showed.
    void singleBackupHoldsWhatOpenScreensSaved() {
        Fixture f(false);
        platform::screens::registerFactory(QStringLiteral("Frm_Saving"),
                                           [] { return new SavingScreen; });
        platform::screens::get(QStringLiteral("Frm_Saving"));
        Frm_DtHosyu w;
        // Checked before show(): constructing the window is enough to unload the open screens, and
        // so to save them.
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_Saving")));
        w.show();
        f.choose(w, false);
        f.boxes.answer(Answer::Yes);
        click(w, QStringLiteral("Cmd_BkUP"));
        // Opened read-only because the test only looks at the backup. The name found there can
        // come only from the screen's save, which must therefore precede the copy.
        db::Connection c = db::Connection::open(f.inBackup(QStringLiteral("Dorvane.dat")),
                                                db::Connection::Mode::ReadOnly);
        QCOMPARE(c.scalar(QStringLiteral("SELECT 事業所名 FROM jigyo_mas;")).toString(),
                 QStringLiteral("画面の保存"));
    }

    // Opened in office mode with client 42: it is saved into its own file
    // and the panel shows no company. When the save fails the window does
    // not open and the client stays selected.
    void openingPutsTheClientAway_data() {
        QTest::addColumn<bool>("saves");
        QTest::newRow("saved") << true;
        QTest::newRow("save refused") << false;
    }
    void openingPutsTheClientAway() {
        QFETCH(bool, saves);
        Fixture f(true);
        // The working file holds client 42, or (refused) a company whose
        // number does not match the selection.
        setCompany(f.app.file(QLatin1String(db::kMainFile)), saves ? 42 : 43,
                   QStringLiteral("テスト建設"));
        // The client's file is to be written here, and addClient, which makes the folder
        // elsewhere, is not used in this test.
        QDir(f.app.path()).mkpath(QLatin1String(db::kClientFolder));
        // Sets up by hand what a selected client looks like. The global number and name,
        // "kidou.ini" and the panel all have to agree, since each of them is checked for being
        // reset or kept.
        GLB.GLB_KanriNo = 42;
        GLB.GLB_JigyoMei = QStringLiteral("テスト建設");
        company::writeKidou(f.app.path(), 42, GLB.GLB_JigyoMei);
        app::Frm_Command* panel = app::Frm_Command::instance();
        panel->Syamei->setText(GLB.GLB_JigyoMei);

        bool shown = false;
        // Stands in for the modal loop, which would wait for a user. It runs only if the window
        // really opens, so the flag stays false when opening is refused.
        platform::screens::setModalRunner([&shown](QWidget* w) {
            w->show();
            shown = w->isVisible();
            w->hide();
        });
        // Opened through the screen registry, not constructed directly, because a refusal to open
        // can only be seen on this path.
        platform::screens::show(QStringLiteral("Frm_DtHosyu"), 1000, 3150,
                                platform::screens::Modality::Modal);
        const auto& boxes = f.boxes.boxes();
        QVERIFY(!boxes.empty());
        QCOMPARE(boxes[0].text, QStringLiteral("処理中の事業所データを一旦保存します。"));
        QCOMPARE(boxes[0].title, QStringLiteral("処理中の事業所保存"));
        QCOMPARE(boxes[0].icon, Icon::Information);
        QCOMPARE(shown, saves);
        const QString clientFile = company::clientFilePath(f.app.path(), 42);
        if (saves) {
            QCOMPARE(boxes.size(), size_t(1));
            // The client's file must be an exact copy of the working file.
            QCOMPARE(bytesOf(clientFile), bytesOf(f.app.file(QLatin1String(db::kMainFile))));
            QCOMPARE(panel->Syamei->text(), QStringLiteral("事業所が指定されていません！"));
            QCOMPARE(GLB.GLB_KanriNo, 0);
            QCOMPARE(company::readKidou(f.app.path()).code, company::kNormalEndCode);
        } else {
            // The notice and then a second box for the failed save. Number, name and "kidou.ini"
            // must still point to client 42, so that its data is not left without an owner.
            QCOMPARE(boxes.size(), size_t(2));
            QVERIFY(!QFile::exists(clientFile));
            QCOMPARE(panel->Syamei->text(), QStringLiteral("テスト建設"));
            QCOMPARE(GLB.GLB_KanriNo, 42);
            QCOMPARE(company::readKidou(f.app.path()).code, 42);
        }
        // Holds in both cases: the window is unloaded after it was hidden and also when it never
        // opened.
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_DtHosyu")));
    }
};

// Supplies main() with an application object, without which no widget can be created. The moc
// output is included after the class because it defines the meta-object code for it and needs its
// full declaration.
QTEST_MAIN(TestFrmDtHosyu)
#include "test_frm_dthosyu.moc"

// The updater as the user runs it: against the local FTP server (web mode)
// and from a folder. Whatever fails, "dorvane" and "rev_prog.ini" stay byte
// for byte as they were and the window stays usable; only a checked new
// program replaces the old one, and only then does the stamp follow.
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "delivery/Mail.h"
#include "delivery/RunPackage.h"
#include "platform/Controls.h"
#include "platform/FolderPicker.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFiles.h"
#include "platform/WorkScreen.h"
#include "updater/UpdaterFixture.h"
#include "updater/screens/Frm_Provex.h"

using namespace updaterfixture;
using namespace updatetest;
using platform::Answer;

namespace {

// Box titles, compared as whole lists in the order the boxes came. A web update that completes
// gives U1, U3, U8, one that finds equal stamps gives U1, U2, and a folder update that completes
// gives U5, U8. U7 is the error box, which both modes share with a start that cannot read
// "prgup_info.ini".
const QString U1 = QStringLiteral("プログラムダウンロード準備");
const QString U2 = QStringLiteral("ダウンロード要否情報");
const QString U3 = QStringLiteral("ダウンロード実行確認");
const QString U4 = QStringLiteral("ドライブ未指定エラー");
const QString U5 = QStringLiteral("プログラム更新実確認");
const QString U6 = QStringLiteral("「ドルヴァンアップデートファイル」確認");
const QString U7 = QStringLiteral("プログラム更新処理エラー");
const QString U8 = QStringLiteral("プログラム更新処理終了");

// The buttons locked while an update runs; the prefix of the server
// folders of data rows.
const QStringList kLockedButtons = {QStringLiteral("Cmd_Renew"), QStringLiteral("Cmd_Cancel"),
                                    QStringLiteral("Cmd_HP"), QStringLiteral("Cmd_CD"),
                                    QStringLiteral("Cmd_Sans")};
// web() and package() pass this with the row's tag to folderName(), so that rows keep their stamps
// and packages in server folders of their own.
const QString kFolderPrefix = QStringLiteral("up_");

// The inbox of the mail mode's tests: each mail with at most one
// attachment, a package built into the staging folder it is fetched to.
struct FakeInbox : delivery::MailSystem {
    struct Mail {
        QString subject;
        QString attachment;  // "" none
        QString kind;        // the package it holds
    };
    // Filled by the test before the inbox is handed over. The order matters: a mail's index here
    // is also its row in the list, and the "row" column of mail_data() counts by it.
    std::vector<Mail> mails;
    // Nothing is sent in these tests. The default outcome is the same value that fetchInbox()
    // returns when it succeeds.
    delivery::Outcome send(const delivery::OutgoingMail&) override { return {}; }
    delivery::Outcome fetchInbox(const QString& staging,
                                 std::vector<delivery::ReceivedMail>* out) override {
        // Counts mails, not attachments, so the staged names have gaps: with the inbox of mail()
        // the files are 1.att, 2.att and 3.att, since mail 0 carries none. One fetch therefore
        // never writes two packages to one name.
        int n = 0;
        for (const Mail& m : mails) {
            delivery::ReceivedMail r{m.subject,
                                     QStringLiteral("ドルヴァン事務局"),
                                     QStringLiteral("2026/12/01 09:00"),
                                     {},
                                     {}};
            if (!m.attachment.isEmpty()) {
                const QString file = staging + QStringLiteral("/%1.att").arg(n);
                // A package that cannot be built ends the fetch with a failure outcome. Mails
                // handled before it are already in the output list.
                if (!makeUpdatePackage(file, m.kind)) return {1, QStringLiteral("package")};
                // The attachment's own name travels beside the staged path and is not part of it.
                // Whether a mail holds the program must therefore be judged by the first, since
                // the second always ends in ".att".
                r.attachments.push_back({m.attachment, file});
            }
            out->push_back(r);
            ++n;
        }
        return {};
    }
};

// The two questions of the mail mode: the first comes before the inbox is listed, the second
// before the update from the clicked mail. Without a listing neither is asked.
const QString kAskList = QStringLiteral("プログラムファイル確認");
const QString kAskUpdate = QStringLiteral("プログラムファイル更新実行確認");

}  // namespace

// The tests share one pattern. A temporary folder is set up as the installed program, answers are
// queued in a MessageRecorder, ProvexDEF() opens the window on that folder, and the click handlers
// are called directly. The results are read right after the handler returns: box titles, window
// state and the bytes of the files. Setup has to be finished before ProvexDEF(), because settings
// are checked while it runs.
class TestFrmProvex : public QObject {
    Q_OBJECT
    TestServers servers_;

    // The program folder's files that an update may change, and the
    // settings that no package may.
    struct Files {
        // A file that does not exist reads as "<absent>", so that a file that appears or vanishes
        // shows up as a difference, just like changed bytes.
        QByteArray program, stamp, hp, settings, updater, supervisor;
    };
    // Taken once after the setup is complete and again after the update, then compared member by
    // member, as the modes differ in which files may change.
    static Files files(const QString& folder) {
        return {readFile(folder + QStringLiteral("/dorvane")),
                readFile(folder + QStringLiteral("/rev_prog.ini")),
                readFile(folder + QStringLiteral("/rev_prog.hp")),
                readFile(folder + QStringLiteral("/provex.ini")),
                readFile(folder + QStringLiteral("/provexUP")),
                readFile(folder + QStringLiteral("/dorvane-supervise"))};
    }

  private slots:
    // Qt Test calls this once before the first test, and a failed check here keeps the others from
    // running. The packages are marked before any is built, since web() and package() later ask
    // markedProcesses() what is still running.
    void initTestCase() {
        servers_ = TestServers::load();
        QVERIFY2(servers_.loaded, "the testservers fixture is not running");
        delivery::setPackageKillGraceForTest(300);
        markPackages();
    }

    // "prgup_info.ini": two items split by a comma or a line end, each read
    // as a stamp's first item; fewer than two and the updater says so and
    // shows no window. "provex.ini" is read as the main program reads its
    // settings: a line that cannot be read stops the start with a box that
    // names it, before anything is written.
    void start_data() {
        QTest::addColumn<QByteArray>("content");  // "<absent>": no file; "<pipe>": a pipe
        QTest::addColumn<QString>("package");     // "" no window
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QByteArray>("settings");  // provex.ini; "" none; "<pipe>": a pipe
        // Each part must occur somewhere in the box's text. A filled list also means that no
        // window is expected, although "package" is filled because "prgup_info.ini" itself is
        // fine.
        QTest::addColumn<QStringList>("refusal");  // named by the settings box
        // A valid record for the rows about "provex.ini", so that a refusal there can only come
        // from the settings.
        const QByteArray info("dorvane_update.run,rev_prog\r\n");
        QTest::newRow("one record") << info << "dorvane_update.run"
                                    << "rev_prog" << QByteArray() << QStringList();
        QTest::newRow("two lines")
            << QByteArray("dorvane_update.run\r\nrev_prog\r\n") << "dorvane_update.run"
            << "rev_prog" << QByteArray() << QStringList();
        QTest::newRow("quoted and blank-led")
            << QByteArray("  \"dorvane_update.run\", \"rev_prog\"\r\n") << "dorvane_update.run"
            << "rev_prog" << QByteArray() << QStringList();
        QTest::newRow("one item") << QByteArray("dorvane_update.run\r\n") << ""
                                  << "" << QByteArray() << QStringList();
        QTest::newRow("empty") << QByteArray() << ""
                               << "" << QByteArray() << QStringList();
        QTest::newRow("missing") << QByteArray("<absent>") << ""
                                 << "" << QByteArray() << QStringList();
        // The first item has to be a bare file name. One that leads out of the folder makes the
        // whole record unusable, with the same box as an absent file.
        QTest::newRow("a path for a name") << QByteArray("../dorvane,rev_prog") << ""
                                           << "" << QByteArray() << QStringList();
        // Read as a plain file only: a pipe in its place would hold the
        // start until someone wrote into it.
        QTest::newRow("a pipe") << QByteArray("<pipe>") << ""
                                << "" << QByteArray() << QStringList();
        // An empty Host does not stop the start; it only shows when an update is tried, as the "no
        // server set" row of web_data() does. The unquoted password keeps its comma and semicolon,
        // and neither ends the value.
        QTest::newRow("settings as installed, a note first")
            << info << "dorvane_update.run"
            << "rev_prog"
            << QByteArray(
                   "; The updater's settings\n[Ftp]\nHost=\nPassword1=pr,og;2024\n"
                   "Folder=/home/dv_file/\n\n[Update]\nTimeout=600\n")
            << QStringList();
        // The open quote is in the third line, and that is the line the box must name although a
        // valid one follows. Being a password, the value is replaced by a note. The rows with a
        // password all use the same text, so one search in start() covers them.
        QTest::newRow("settings with a quote left open")
            << info << "dorvane_update.run"
            << "rev_prog"
            << QByteArray("[Ftp]\nHost=ftp.example.jp\nPassword1=\"pr,og;2024\nTls=1\n")
            << QStringList{"provex.ini」の3行目",
                           "3行目：Password1=（パスワードのため表示しません）"};
        // "Pasword1" is no known key, yet its value must be withheld as well: a mistyped key may
        // still hold a real password. The suggested correction therefore shows an ellipsis between
        // the quotes.
        QTest::newRow("settings with a misspelt password key and a quote left open")
            << info << "dorvane_update.run"
            << "rev_prog" << QByteArray("[Ftp]\nHost=ftp.example.jp\nPasword1=\"pr,og;2024\n")
            << QStringList{"3行目：Pasword1=（値は表示しません）", "（Pasword1=\"…\"）"};
        // Every value is checked at start, as the main program's are.
        QTest::newRow("settings with a time limit its key does not take")
            << info << "dorvane_update.run"
            << "rev_prog" << QByteArray("[Update]\nTimeout=600 ; 10分\n")
            << QStringList{"2行目：Timeout=600 ; 10分", "[Update] Timeout", "1以上の整数（秒）",
                           "（Timeout=600）"};
        QTest::newRow("settings with CR line ends and a quote left open")
            << info << "dorvane_update.run"
            << "rev_prog"
            << QByteArray("[Ftp]\rHost=ftp.example.jp\rPassword1=pr,og;2024\rUser=\"dv\r")
            << QStringList{"provex.ini」の4行目", "4行目：User=\"dv"};
        // A password of another section, its heading lost or the key
        // mistyped: the box cannot tell whose it is, and asks.
        QTest::newRow("settings with the mail's password under [Ftp]")
            << info << "dorvane_update.run"
            << "rev_prog" << QByteArray("[Ftp]\nHost=ftp.example.jp\nPassword=pr,og;2024\n")
            << QStringList{"provex.ini", "3行目：Password は、[Mail] の設定名です",
                           "・3行目「Password=…」は、[Ftp] と [Mail] のどちらのアカウントのものか："
                           "[Ftp] のものであれば、設定名を直す（Password1=…）か（Password2=…）。"
                           "[Mail] のものであれば、3行目「Password=…」の前に、[Mail] の見出しを書く"
                           "（[Mail]）。"};
        QTest::newRow("settings with the FTP server's password under [Mail]")
            << info << "dorvane_update.run"
            << "rev_prog"
            << QByteArray(
                   "[Ftp]\nHost=ftp.example.jp\n\n[Mail]\nSend=smtp://mail.example.jp\n"
                   "Password1=pr,og;2024\n")
            << QStringList{
                   "6行目：Password1 は、[Ftp] の設定名です（Password1 は [Mail] にはありま"
                   "せん）",
                   "・6行目「Password1=…」は、[Ftp] と [Mail] のどちらのアカウントのものか："
                   "[Ftp] のものであれば、6行目「Password1=…」の前に、[Ftp] の見出しを書く"
                   "（[Ftp]）。[Mail] のものであれば、設定名を直す（Password=…）。"};
        // The mail account, a stray Password2 among it, right above the FTP
        // account, whose heading was lost: the box asks about each account
        // line on its own, from the lowest, and each answer moves that line
        // alone.
        QTest::newRow("settings with the mail account and a stray Password2 above the FTP account")
            << info << "dorvane_update.run"
            << "rev_prog"
            << QByteArray(
                   "[Mail]\nSend=smtp://mail.example.jp\nUser=mail-user\nPassword2=pr,og;2024\n"
                   "Password=pr,og;2024\nUser=ftp-user\nPassword1=pr,og;2024\n"
                   "Host=ftp.example.jp\n")
            << QStringList{
                   "8行目：Host は、[Ftp] の設定名です",
                   "：①8行目「Host=ftp.example.jp」の前に、[Ftp] の見出しを書く（[Ftp]）。"
                   "②7行目「Password1=…」は、[Ftp] と [Mail] のどちらのアカウントのものか：",
                   "④4行目「Password2=…」は、[Ftp] と [Mail] のどちらのアカウントのものか："
                   "[Ftp] のものであれば、4行目をその下の [Ftp] の見出しのすぐ下へ移す。"
                   "[Mail] のものであれば、設定名を直す（Password=…）。"
                   "⑤3行目「User=mail-user」は、"};
        // Opening a pipe for reading can block until someone writes to it, so the refusal has to
        // rest on the kind of file, before its content is read.
        QTest::newRow("settings a pipe")
            << info << "dorvane_update.run"
            << "rev_prog" << QByteArray("<pipe>")
            << QStringList{"provex.ini」を読み込めないため、起動できません",
                           "通常のファイルではありません"};
        QTest::newRow("settings with a section the updater does not read")
            << info << "dorvane_update.run"
            << "rev_prog" << QByteArray("[Ftp]\nHost=\n\n[GradingFtp]\nHost=ftp.example.jp\n")
            << QStringList{"4行目：[GradingFtp] という項目はありません",
                           "[Ftp]、[Network]、[Update]、[Mail]"};
    }
    // Checks the reader of "prgup_info.ini" on its own first, then the whole start. A row thus
    // shows whether a refusal came from the record or from the settings.
    void start() {
        QFETCH(QByteArray, content);
        QFETCH(QString, package);
        QFETCH(QString, stamp);
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, refusal);
        QTemporaryDir dir;
        // The pipe is readable and writable by its owner, so that a refusal cannot be put down to
        // permissions.
        auto pipe = [&](const QString& name) {
            return ::mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0600) == 0;
        };
        if (content == "<pipe>") {
            QVERIFY(pipe(QStringLiteral("prgup_info.ini")));
        } else if (content != "<absent>") {
            writeFile(dir.filePath(QStringLiteral("prgup_info.ini")), content);
        }
        if (settings == "<pipe>") {
            QVERIFY(pipe(QStringLiteral("provex.ini")));
        } else if (!settings.isEmpty()) {
            writeFile(dir.filePath(QStringLiteral("provex.ini")), settings);
        }
        // Hidden entries are listed too, because a staging folder's name starts with a dot. For a
        // refused start the same listing must come out again below, which shows that nothing was
        // added or removed.
        const QStringList files =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Reads the record without opening a window and without regard to the settings: in the
        // rows with a refusal it still returns a value.
        const std::optional<updater::UpdateInfo> info = updater::readUpdateInfo(dir.path());
        QCOMPARE(info.has_value(), !package.isEmpty());
        if (info) {
            QCOMPARE(info->package, package);
            QCOMPARE(info->stampBase, stamp);
        }
        platform::MessageRecorder rec;
        const std::unique_ptr<updater::Frm_Provex> w = updater::ProvexDEF(dir.path());
        // A window needs both a usable record and readable settings. The row "settings a pipe",
        // for example, has the first but not the second and must get a null pointer.
        QCOMPARE(bool(w), !package.isEmpty() && refusal.isEmpty());
        if (w) {
            QVERIFY(w->isVisible());
            QVERIFY(rec.boxes().empty());
            return;
        }
        // An empty list here means the record was at fault. Those rows have no "provex.ini", so
        // the one box expected is the one about "prgup_info.ini".
        if (refusal.isEmpty()) {
            QCOMPARE(titles(rec), QStringList{U7});
            QCOMPARE(rec.boxes()[0].text,
                     QStringLiteral("更新設定ファイル「prgup_info.ini」を読み込めません。"));
        } else {
            QCOMPARE(titles(rec), QStringList{QStringLiteral("設定エラー")});
            for (const QString& part : refusal)
                QVERIFY2(rec.boxes()[0].text.contains(part), qPrintable(rec.boxes()[0].text));
            // No password may appear in the box, whatever key or section it was found under. The
            // search is for the start of the value, so a password cut at its semicolon would be
            // noticed too.
            QVERIFY(!rec.boxes()[0].text.contains(QStringLiteral("pr,og")));
            QCOMPARE(
                QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                files);
        }
        // The null pointer alone would not show that the screen is empty, so all top-level widgets
        // are asked whether one is still visible.
        QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().cbegin(),
                             QApplication::topLevelWidgets().cend(),
                             [](QWidget* t) { return t->isVisible(); }));
    }

    // The mode numbers used throughout are set here: 1 is the web mode, which is active at load,
    // and 2 the folder mode; mailModeLayout() adds 3 for mail.
    void windowAtLoadAndModes() {
        QTemporaryDir dir;
        installOld(dir.path());
        const std::unique_ptr<updater::Frm_Provex> w = updater::ProvexDEF(dir.path());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("プログラムファイル更新"));
        // The frame asks for no close button; Cmd_Cancel closes the window, as the end of this
        // test checks.
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        // Expected sizes are written in the layout's own unit and go through platform::tw, so they
        // stay right if the conversion to pixels changes.
        QCOMPARE(w->size(), QSize(platform::tw(8745), platform::tw(5835)));
        QCOMPARE(w->findChild<QWidget*>(QStringLiteral("Pic_Mnu"))->y(), platform::tw(5205));
        // The text is compared exactly, including the two full-width spaces in the middle, which
        // belong to the label.
        QCOMPARE(labelText(w.get(), "Label6"),
                 QStringLiteral("②通常、ダイアルアップで接続している場合は、「ダイアルアップ接続」"
                                "画面が表示され\u3000\u3000ますので接続情報を確認して［接続］を"
                                "実行します。"));
        QCOMPARE(labelText(w.get(), "Label7"),
                 QStringLiteral("①事務局より送付された「ドルヴァンアップデート」ＦＤまたは"
                                "CD-ROMをCD-ROMドライブ\u3000\u3000に挿入します。"));
        const QFont title = w->findChild<QLabel*>(QStringLiteral("Label1"))->font();
        QCOMPARE(title.family(), QStringLiteral("ＭＳ Ｐ明朝"));
        QCOMPARE(title.pointSize(), 18);
        QVERIFY(title.bold() && title.italic());
        auto* hp = w->findChild<platform::CommandButton*>(QStringLiteral("Cmd_HP"));
        auto* cd = w->findChild<platform::CommandButton*>(QStringLiteral("Cmd_CD"));
        auto* hpPanel = w->findChild<QWidget*>(QStringLiteral("HP_Massage"));
        auto* cdPanel = w->findChild<QWidget*>(QStringLiteral("CD_Message"));
        QCOMPARE(w->updateMode(), 1);
        // This face colour marks the button of the active mode. Exactly one mode's panel belongs
        // to it, so each switch below is checked on both sides: the new one lit and shown, the old
        // one reset and hidden.
        QCOMPARE(hp->faceColor(), 0xFFFF00u);
        QVERIFY(hpPanel->isVisible() && !cdPanel->isVisible());
        // Asked relative to the window, so the answer tells whether the label itself is hidden and
        // not whether the window happens to be shown.
        QVERIFY(!w->findChild<QLabel*>(QStringLiteral("ST1_Label_1"))->isVisibleTo(w.get()));
        QVERIFY(!w->findChild<QLabel*>(QStringLiteral("ST1_Label_2"))->isVisibleTo(w.get()));
        // A click through the widget also covers the connection from the button to its handler,
        // which tests that call Cmd_CD_Click() directly do not.
        cd->click();
        QCOMPARE(w->updateMode(), 2);
        QCOMPARE(cd->faceColor(), 0xFFFF00u);
        QVERIFY(hp->faceColor() != 0xFFFF00u);
        QVERIFY(!hpPanel->isVisible() && cdPanel->isVisible());
        hp->click();
        QCOMPARE(w->updateMode(), 1);
        w->findChild<QPushButton*>(QStringLiteral("Cmd_Cancel"))->click();
        QVERIFY(!w->isVisible());
    }

    // The hidden mail mode, its buttons clicked by the test.
    void mailModeLayout() {
        QTemporaryDir dir;
        installOld(dir.path());
        const std::unique_ptr<updater::Frm_Provex> w = updater::ProvexDEF(dir.path());
        auto* mail = w->findChild<platform::CommandButton*>(QStringLiteral("Cmd_Mail"));
        auto* file = w->findChild<QPushButton*>(QStringLiteral("Cmd_File"));
        auto* list = w->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        auto* strip = w->findChild<QWidget*>(QStringLiteral("Pic_Mnu"));
        // isHidden() is true only for a widget hidden itself, not for one whose parent is hidden,
        // so it tells that these two buttons are kept out of view on purpose.
        QVERIFY(mail->isHidden() && file->isHidden());
        QVERIFY(!file->isEnabled());
        QVERIFY(!list->isVisible());
        w->Cmd_Mail_Click();
        QCOMPARE(w->updateMode(), 3);
        // In mail mode the button strip sits lower, at 6495 instead of 5205 units, while the list
        // is shown. Leaving the mode must put it back, which is checked after Cmd_HP_Click().
        QCOMPARE(strip->y(), platform::tw(6495));
        QCOMPARE(mail->faceColor(), 0xFFFF00u);
        QVERIFY(file->isEnabled() && list->isVisible());
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("Mail_Message"))->isVisible());
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("件名"));
        QCOMPARE(list->columnWidth(1), platform::tw(4200));
        // Still hidden: no step shows them.
        QVERIFY(mail->isHidden() && file->isHidden());
        // Switching away has to undo everything the mail mode set: strip, list, file button and
        // colour. Otherwise the next mode would be laid out over the remains of this one.
        w->Cmd_HP_Click();
        QCOMPARE(strip->y(), platform::tw(5205));
        QVERIFY(!file->isEnabled() && !list->isVisible());
        QVERIFY(mail->faceColor() != 0xFFFF00u);
    }

    void mail_data() {
        QTest::addColumn<bool>("list");
        // The index of the mail in the inbox that mail() builds: 0 has no attachment, 1 is the
        // program, 2 differs in the case of one letter, 3 has a longer name and a package that
        // fails.
        QTest::addColumn<int>("row");     // clicked; -1 none
        QTest::addColumn<int>("answer");  // to the update question
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("replaced");
        const int yes = int(Answer::Yes), no = int(Answer::No);
        // Without a listing the update stops at its first box and neither question is asked.
        QTest::newRow("not listed")
            << false << -1 << yes << QStringList{QStringLiteral("添付ファイル未指定エラー")}
            << false;
        QTest::newRow("no at the question")
            << true << 1 << no << QStringList{kAskList, kAskUpdate} << false;
        const QString noMail = QStringLiteral("「プログラムファイル」メール未指定エラー");
        QTest::newRow("no mail clicked")
            << true << -1 << yes << QStringList{kAskList, kAskUpdate, noMail} << false;
        // A click on a mail that has no attachment counts as no click: the box is the same as in
        // the row before.
        QTest::newRow("mail without attachment")
            << true << 0 << yes << QStringList{kAskList, kAskUpdate, noMail} << false;
        // "Dorvane_update.run" is refused although its content is a good package, so the name is
        // compared with regard to letter case and the package is not run.
        QTest::newRow("not the program")
            << true << 2 << yes
            << QStringList{kAskList, kAskUpdate, QStringLiteral("プログラムファイル確認エラー")}
            << false;
        QTest::newRow("the program")
            << true << 1 << yes << QStringList{kAskList, kAskUpdate, QStringLiteral("更新処理完了")}
            << true;
        // "old_dorvane_update.run" passes the name check, since the box is that of a failed update
        // and not that of a wrong file. A name that has the package name after a prefix is
        // therefore accepted.
        QTest::newRow("a package that fails")
            << true << 3 << yes
            << QStringList{kAskList, kAskUpdate, QStringLiteral("更新処理エラー")} << false;
    }
    void mail() {
        QFETCH(bool, list);
        QFETCH(int, row);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        installOld(dir.path());
        const Files before = files(dir.path());
        // The factory builds a new inbox whenever the updater asks for a mail system, so no state
        // is carried from one request to the next.
        delivery::setMailSystemFactory([](delivery::MailUse) {
            auto inbox = std::make_unique<FakeInbox>();
            inbox->mails = {
                {QStringLiteral("お知らせ"), QString(), QString()},
                {QStringLiteral("「ドルヴァン」プログラムファイル"),
                 QStringLiteral("dorvane_update.run"), QStringLiteral("good")},
                {QStringLiteral("別のファイル"), QStringLiteral("Dorvane_update.run"),
                 QStringLiteral("good")},
                {QStringLiteral("「ドルヴァン」プログラムファイル（旧）"),
                 QStringLiteral("old_dorvane_update.run"), QStringLiteral("exit3")},
            };
            return std::unique_ptr<delivery::MailSystem>(std::move(inbox));
        });
        platform::MessageRecorder rec;
        // The first answer is for the question before the listing. The row's own answer, for the
        // update question, is added only where a listing takes place.
        rec.answer(Answer::Yes);
        if (list) rec.answer(Answer(answer));
        const std::unique_ptr<updater::Frm_Provex> w = updater::ProvexDEF(dir.path());
        w->Cmd_Mail_Click();
        auto* view = w->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        if (list) {
            w->Cmd_File_Click();
            // Mails without attachment are listed too, marked 無 in the first column, so list rows
            // and inbox indexes stay the same.
            QCOMPARE(view->topLevelItemCount(), 4);
            QCOMPARE(view->topLevelItem(0)->text(0), QStringLiteral("無"));
            QCOMPARE(view->topLevelItem(1)->text(0), QStringLiteral("有"));
            QCOMPARE(view->topLevelItem(1)->text(1),
                     QStringLiteral("「ドルヴァン」プログラムファイル"));
        }
        if (row >= 0) w->ListView1_Click(view->topLevelItem(row));
        w->Cmd_Renew_Click();
        // The factory is global. mailWithoutSettings() runs later and needs the normal one back,
        // or it would find this inbox instead of failing for lack of settings.
        delivery::setMailSystemFactory(nullptr);

        QCOMPARE(titles(rec), boxes);
        QCOMPARE(w->isVisible(), !replaced);
        const Files after = files(dir.path());
        QCOMPARE(after.program, replaced ? kNewProgram : before.program);
        // Both stamps belong to the web mode, so they stay as they were even when the program was
        // replaced by mail.
        QCOMPARE(after.stamp, before.stamp);
        QCOMPARE(after.hp, before.hp);
        // This file must appear together with a replaced program and not otherwise, also not after
        // the package of row 3, which did run but failed.
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("dorvUP11.EXE"))), replaced);
        QCOMPARE(stagingLeft(dir.path()), QStringList());
        if (!replaced) QVERIFY(allEnabled(w.get(), kLockedButtons, true));
    }

    // Without the [Mail] settings the listing fails with the reason.
    void mailWithoutSettings() {
        QTemporaryDir dir;
        installOld(dir.path());
        platform::MessageRecorder rec;
        rec.answer(Answer::Yes);
        const std::unique_ptr<updater::Frm_Provex> w = updater::ProvexDEF(dir.path());
        w->Cmd_Mail_Click();
        w->Cmd_File_Click();
        QCOMPARE(titles(rec), (QStringList{kAskList, QStringLiteral("更新処理エラー")}));
        QVERIFY(rec.boxes().back().text.contains(QStringLiteral("メールの設定がありません。")));
        QVERIFY(w->isVisible());
    }

    void web_data() {
        QTest::addColumn<QString>("server");     // plain tls down silent second nopass odd crawl
        QTest::addColumn<QByteArray>("remote");  // the server's stamp; "" none
        QTest::addColumn<QString>("package");    // on the server; "" none
        QTest::addColumn<QByteArray>("local");   // the local stamp; "" none
        QTest::addColumn<int>("answer");         // to U3
        QTest::addColumn<QStringList>("boxes");
        // Set where the failure is reported in the window's status line instead of a box. The list
        // of boxes then simply stops at the last question, U1 or U3.
        QTest::addColumn<bool>("failureLine");
        QTest::addColumn<bool>("replaced");
        // Not the same as "replaced": when the stamps are equal nothing is replaced, yet the
        // window closes because there is nothing left to do.
        QTest::addColumn<bool>("ends");
        const int yes = int(Answer::Yes), no = int(Answer::No);
        const QByteArray older = "2025.0\r\n", newer = "2025.1\r\n";
        QTest::newRow("new edition") << "plain" << newer << "good" << older << yes
                                     << QStringList{U1, U3, U8} << false << true << true;
        QTest::newRow("new edition over tls") << "tls" << newer << "good" << older << yes
                                              << QStringList{U1, U3, U8} << false << true << true;
        QTest::newRow("password with , and ;") << "odd" << newer << "good" << older << yes
                                               << QStringList{U1, U3, U8} << false << true << true;
        // The small stamp still gets through, as U3 is reached. The package does not, and the
        // transfer is broken off for its slow progress, not for silence.
        QTest::newRow("crawling server") << "crawl" << newer << "good" << older << yes
                                         << QStringList{U1, U3} << true << false << false;
        QTest::newRow("only the second password valid")
            << "second" << newer << "good" << older << yes << QStringList{U1, U3, U8} << false
            << true << true;
        // Only the part before the comma is compared: "2025.1,b" on the server and "2025.1,a" here
        // are the same edition, so U2 comes instead of U3.
        QTest::newRow("equal first items")
            << "plain" << QByteArray("2025.1,b\r\n") << "good" << QByteArray("2025.1,a\r\n") << yes
            << QStringList{U1, U2} << false << false << true;
        // A different stamp is enough, it need not be a later one: "V1" sorts before the local
        // "v1", and the update is offered all the same. Letter case therefore counts.
        QTest::newRow("letter case differs, no at U3")
            << "plain" << QByteArray("V1\r\n") << "good" << QByteArray("v1\r\n") << no
            << QStringList{U1, U3} << false << false << false;
        QTest::newRow("no valid password") << "nopass" << newer << "good" << older << yes
                                           << QStringList{U1} << true << false << false;
        QTest::newRow("closed port") << "down" << newer << "good" << older << yes << QStringList{U1}
                                     << true << false << false;
        // As installed, with no server: the failure line names the
        // updater's own settings file, where the server is set.
        QTest::newRow("no server set") << "nohost" << newer << "good" << older << yes
                                       << QStringList{U1} << true << false << false;
        QTest::newRow("silent port") << "silent" << newer << "good" << older << yes
                                     << QStringList{U1} << true << false << false;
        QTest::newRow("no stamp on the server") << "plain" << QByteArray() << "good" << older << yes
                                                << QStringList{U1} << true << false << false;
        // A package left in the folder by an earlier update is not run.
        QTest::newRow("package missing, one left over")
            << "plain" << newer << "" << older << yes << QStringList{U1, U3} << true << false
            << false;
        // The missing local stamp is noticed only after the server's was fetched: web() expects
        // "rev_prog.hp" to be there. This failure comes as box U7, not as the status line.
        QTest::newRow("no local stamp") << "plain" << newer << "good" << QByteArray() << yes
                                        << QStringList{U1, U7} << false << false << false;
    }
    void web() {
        QFETCH(QString, server);
        QFETCH(QByteArray, remote);
        QFETCH(QString, package);
        QFETCH(QByteArray, local);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(bool, failureLine);
        QFETCH(bool, replaced);
        QFETCH(bool, ends);

        QTemporaryDir dir;
        const QString folder = dir.path();
        const QString name = folderName(kFolderPrefix, QTest::currentDataTag());
        const QString serverFolder = servers_.freshFolder(name);
        // An empty value means that the server has no stamp at all, not an empty file.
        if (!remote.isEmpty()) writeFile(serverFolder + QStringLiteral("/rev_prog.ini"), remote);
        const QString packageName = QString::fromLatin1(kPackageName);
        // If the server is to have no package, a good one is placed beside the program instead.
        // Were the updater to run that leftover, the program would be replaced and the row would
        // fail.
        if (!package.isEmpty())
            QVERIFY(makeUpdatePackage(serverFolder + QLatin1Char('/') + packageName, package));
        else
            QVERIFY(
                makeUpdatePackage(folder + QLatin1Char('/') + packageName, QStringLiteral("good")));
        // Listening picks a free port. For "down" it is closed again, so connections to it are
        // refused; for "silent" it stays open and sends no greeting. With other servers the port
        // stays 0, except for "crawl".
        QTcpServer listener;
        int port = 0;
        if (server == QLatin1String("down") || server == QLatin1String("silent")) {
            QVERIFY(listener.listen(QHostAddress::LocalHost));
            port = listener.serverPort();
            if (server == QLatin1String("down")) listener.close();
        }
        if (server == QLatin1String("crawl")) port = servers_.ftpCrawlPort();
        const Login login = server == QLatin1String("second")   ? Login::Second
                            : server == QLatin1String("nopass") ? Login::NoneValid
                            : server == QLatin1String("odd")    ? Login::Odd
                                                                : Login::First;
        // The last value is lowered to 2 for the silent server and 10 for the crawling one, the
        // two rows where the server holds up the exchange, so that they end soon. The others keep
        // 60.
        writeSettings(folder, servers_, name, server == QLatin1String("tls"), port, login, 600,
                      server == QLatin1String("silent")  ? 2
                      : server == QLatin1String("crawl") ? 10
                                                         : 60);
        if (server == QLatin1String("nohost")) {
            const QString settings = folder + QStringLiteral("/provex.ini");
            writeFile(settings, readFile(settings).replace("Host=127.0.0.1", "Host="));
        }
        installOld(folder, local);
        // The stamp is removed before the snapshot below, so that "unchanged" for this row means
        // that the file is still absent.
        if (local.isEmpty()) QFile::remove(folder + QStringLiteral("/rev_prog.ini"));
        const Files before = files(folder);

        platform::MessageRecorder rec;
        rec.answer(Answer::Yes);
        // Meant for U3; the Yes before it is for U1. In rows that end at U1 the question is not
        // reached.
        rec.answer(Answer(answer));
        const std::unique_ptr<updater::Frm_Provex> w = updater::ProvexDEF(folder);
        QVERIFY(w);
        w->Cmd_Renew_Click();

        QCOMPARE(titles(rec), boxes);
        QCOMPARE(failureLineShown(w.get()), failureLine);
        QCOMPARE(w->isVisible(), !ends);
        if (boxes.contains(U2)) {
            QCOMPARE(labelText(w.get(), "ST1_Label_1"),
                     QStringLiteral("インターネット切断処理をしています･････"));
        }
        const Files after = files(folder);
        // After a completed update both stamps hold the server's bytes, line end included, and the
        // package is kept beside the program exactly as it was on the server.
        if (replaced) {
            QCOMPARE(after.program, kNewProgram);
            QVERIFY(QFileInfo(folder + QStringLiteral("/dorvane")).isExecutable());
            QCOMPARE(after.stamp, remote);
            QCOMPARE(after.hp, remote);
            QCOMPARE(readFile(folder + QLatin1Char('/') + packageName),
                     readFile(serverFolder + QLatin1Char('/') + packageName));
        } else {
            QCOMPARE(after.program, before.program);
            QCOMPARE(after.stamp, before.stamp);
            // The fetched stamp is stored in "rev_prog.hp" before U3 is asked. With a No at U3 it
            // holds "V1" while "rev_prog.ini" still has "v1". Only a failure right after U1, with
            // no stamp fetched, leaves it absent.
            QCOMPARE(after.hp, failureLine && boxes.size() == 1 ? QByteArray("<absent>") : remote);
            // Also holds for the row with equal stamps, whose window has closed: the lock is
            // lifted on that path as well.
            QVERIFY(allEnabled(w.get(), kLockedButtons, true));
        }
        QCOMPARE(stagingLeft(folder), QStringList());
        // U1 and U7 come without a beep before them, every other box with
        // one; the failure line with its own.
        for (const auto& b : rec.boxes()) QCOMPARE(b.beeped, b.title != U1 && b.title != U7);
        if (failureLine) QVERIFY(rec.beeps() >= 1);
        // With no host set, the status line must lead the user to the section to fill in and not
        // just report a failed connection.
        if (server == QLatin1String("nohost")) {
            QVERIFY2(labelText(w.get(), "ST1_Label_2")
                         .contains(QStringLiteral("サーバーの設定（provex.ini の [Ftp]）")),
                     qPrintable(labelText(w.get(), "ST1_Label_2")));
        }
        if (server == QLatin1String("crawl")) {
            QVERIFY2(
                labelText(w.get(), "ST1_Label_2").contains(QStringLiteral("ほとんど進まなかった")),
                qPrintable(labelText(w.get(), "ST1_Label_2")));
        }
        QCOMPARE(after.settings, before.settings);
        // Polls for up to two minutes until no marked process is left, so that a row does not hand
        // a running package on to the next one.
        QTRY_VERIFY_WITH_TIMEOUT(markedProcesses().isEmpty(), 120000);
    }

    // After a completed update the next run finds the stamps equal.
    void secondRunFindsItCurrent() {
        QTemporaryDir dir;
        const QString name = QStringLiteral("up_second_run");
        const QString serverFolder = servers_.freshFolder(name);
        writeFile(serverFolder + QStringLiteral("/rev_prog.ini"), "2025.1\r\n");
        QVERIFY(makeUpdatePackage(serverFolder + QStringLiteral("/dorvane_update.run"),
                                  QStringLiteral("updater")));
        writeSettings(dir.path(), servers_, name);
        installOld(dir.path());
        // One recorder for both runs, so the titles add up: U1, U3, U8 from the first and U1, U2
        // from the second.
        platform::MessageRecorder rec;
        for (int run = 0; run < 2; ++run) {
            rec.answer(Answer::Yes);
            rec.answer(Answer::Yes);
            // Each round opens a new window, as a restart of the updater would. What the second
            // run knows about the first can only come from the files in the folder.
            const std::unique_ptr<updater::Frm_Provex> w = updater::ProvexDEF(dir.path());
            w->Cmd_Renew_Click();
            QVERIFY(!w->isVisible());
        }
        QCOMPARE(titles(rec), (QStringList{U1, U3, U8, U1, U2}));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("dorvane"))), kNewProgram);
        // A new updater comes along, for the main program to swap in.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("provexUP"))), kNewUpdater);
    }

    // Whatever the package does wrong, the program, the stamp and the
    // settings stay as they were, nothing of the package runs on and the
    // window is usable again; the box says why.
    void package_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("replaced");
        // Must occur in the error box. An empty text is contained in any text, so those rows check
        // only the title and the form of the message.
        QTest::addColumn<QString>("says");  // in the error box; "" anything
        // What the package runs under: "" the supervisor built, or a copy of
        // it "cut" short or without its execute bit ("noexec").
        QTest::addColumn<QString>("supervisor");
        QTest::newRow("exit 3") << "exit3" << false << ""
                                << "";
        QTest::newRow("no product") << "noproduct" << false << ""
                                    << "";
        QTest::newRow("empty product") << "empty" << false << ""
                                       << "";
        QTest::newRow("not a program") << "text" << false << ""
                                       << "";
        // package() lowers the time limit to 2 for this kind, so the package is ended by the
        // updater and not waited for.
        QTest::newRow("never ends") << "sleeps" << false << ""
                                    << "";
        QTest::newRow("truncated") << "truncated" << false << ""
                                   << "";
        // The package waits for input and must still complete, because it is given a line feed.
        QTest::newRow("reads a line") << "enter" << true << ""
                                      << "";
        QTest::newRow("a link for the program") << "symlink" << false << "通常のファイルでない"
                                                << "";
        // The package writes to the installed program directly instead of delivering a new one.
        // The old bytes must be back afterwards, and the box has to say so.
        QTest::newRow("writes over the installed program")
            << "outside" << false << "「dorvane」は更新前の状態に戻しました"
            << "";
        QTest::newRow("program cut short") << "cut" << false << "起動できません"
                                           << "";
        QTest::newRow("program for another processor") << "foreign" << false << "起動できません"
                                                       << "";
        // One unusable product stops the whole update: the new program is not installed either
        // when the updater that came with it is empty.
        QTest::newRow("empty updater") << "emptyup" << false << "「provexUP」"
                                       << "";
        // The update goes through, but the settings the package brings are left out: package()
        // compares "provex.ini" with its old bytes in all rows.
        QTest::newRow("settings of its own") << "ownini" << true << ""
                                             << "";
        // Being able to run is not enough. This row and the next deliver real programs that are
        // not "dorvane", and both are refused.
        QTest::newRow("the updater as dorvane")
            << "updaterasmain" << false << "「dorvane」のプログラムではありません"
            << "";
        QTest::newRow("a system program as dorvane")
            << "systemasmain" << false << "「dorvane」のプログラムではありません"
            << "";
        // The update counts as completed, yet the process left behind must be gone before the box
        // appears, and its file "late" must not exist.
        QTest::newRow("leaves a late writer") << "latewriter" << true << ""
                                              << "";
        QTest::newRow("writes over its own package") << "selfwrite" << true << ""
                                                     << "";
        // Both kinds of damage lead to the same message, number included. The package itself is a
        // good one, so the refusal can only come from the supervisor.
        const QString broken = QStringLiteral(
            "プログラム「dorvane-supervise」が壊れているか、実行できません。"
            "プログラムを再インストールしてください。(3102)");
        QTest::newRow("supervisor cut short") << "good" << false << broken << "cut";
        QTest::newRow("supervisor without its execute bit")
            << "good" << false << broken << "noexec";
        // The package damages the supervisor in the program folder while it runs. The message must
        // report that it was put back, and package() checks its bytes and its execute bit.
        const QString putBack = QStringLiteral("「dorvane-supervise」は更新前の状態に戻しました。");
        QTest::newRow("writes over the supervisor")
            << "oversupervisor" << false << putBack + QStringLiteral("(3108)") << "";
        QTest::newRow("removes the supervisor")
            << "nosupervisor" << false << putBack + QStringLiteral("(3108)") << "";
    }
    void package() {
        QFETCH(QString, kind);
        QFETCH(bool, replaced);
        QFETCH(QString, says);
        QFETCH(QString, supervisor);
        // The second folder holds the damaged supervisor copy, apart from the program folder,
        // whose own "dorvane-supervise" must stay unchanged.
        QTemporaryDir dir, tools;
        const QString folder = dir.path();
        const QString name = folderName(kFolderPrefix, QTest::currentDataTag());
        const QString serverFolder = servers_.freshFolder(name);
        writeFile(serverFolder + QStringLiteral("/rev_prog.ini"), "2025.1\r\n");
        QVERIFY(makeUpdatePackage(serverFolder + QStringLiteral("/dorvane_update.run"), kind));
        writeSettings(folder, servers_, name, false, 0, Login::First,
                      kind == QLatin1String("sleeps") ? 2 : 600);
        installOld(folder);
        // The package an earlier update left beside the program.
        writeFile(folder + QStringLiteral("/dorvane_update.run"), "an earlier package");
        const Files before = files(folder);
        if (!supervisor.isEmpty())
            delivery::setSupervisorForTest(testfiles::damagedSupervisor(tools.path(), supervisor));
        // The supervisor setting is global. The guard clears it also when a failed check leaves
        // the function early, so that later rows run under the built one again.
        const auto builtSupervisor = qScopeGuard([] { delivery::setSupervisorForTest({}); });

        platform::MessageRecorder rec;
        rec.answer(Answer::Yes);
        const std::unique_ptr<updater::Frm_Provex> w = updater::ProvexDEF(folder);
        w->Cmd_Renew_Click();
        QCOMPARE(stagingLeft(folder), QStringList());
        // The box comes only once nothing of the package runs, also what
        // left its session: no late write follows what it announced.
        QCOMPARE(markedProcesses(), QStringList());
        QVERIFY(!QFile::exists(folder + QStringLiteral("/late")));
        const Files after = files(folder);
        QCOMPARE(after.settings, before.settings);
        QCOMPARE(after.updater, before.updater);
        // Every later update runs under it: whatever the package did, it
        // is there, whole, and runs.
        QCOMPARE(after.supervisor, before.supervisor);
        QVERIFY(QFileInfo(folder + QStringLiteral("/dorvane-supervise")).isExecutable());
        if (replaced) {
            QCOMPARE(titles(rec), (QStringList{U1, U3, U8}));
            QCOMPARE(after.program, kNewProgram);
            // Executable by everyone whatever mask the package ran with.
            QCOMPARE(QFileInfo(folder + QStringLiteral("/dorvane")).permissions(),
                     platform::kProgramPermissions);
            // The package kept beside the program is the one fetched, or none.
            const QByteArray kept = readFile(folder + QStringLiteral("/dorvane_update.run"));
            QVERIFY(kept == QByteArray("<absent>") ||
                    kept == readFile(serverFolder + QStringLiteral("/dorvane_update.run")));
            return;
        }
        QCOMPARE(titles(rec), (QStringList{U1, U3, U7}));
        // The error box has a fixed form: the heading first and a number in parentheses last, as
        // in "(3102)". The row's own text may stand anywhere between.
        QVERIFY(rec.boxes().back().text.startsWith(QStringLiteral("エラー:")));
        QVERIFY(rec.boxes().back().text.endsWith(QLatin1Char(')')));
        QVERIFY2(rec.boxes().back().text.contains(says), qPrintable(rec.boxes().back().text));
        QCOMPARE(after.program, before.program);
        QCOMPARE(after.stamp, before.stamp);
        QVERIFY(w->isVisible());
        QVERIFY(allEnabled(w.get(), kLockedButtons, true));
    }

    void folder_data() {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("fileName");  // of the package in the picked folder; "" none
        QTest::addColumn<int>("answer");        // to U5
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("replaced");
        const int yes = int(Answer::Yes), no = int(Answer::No);
        QTest::newRow("no folder")
            << false << "dorvane_update.run" << yes << QStringList{U4} << false;
        QTest::newRow("no at U5") << true << "dorvane_update.run" << no << QStringList{U5} << false;
        // The folder is searched for the package only after the Yes at U5, so U6 comes second.
        QTest::newRow("no package") << true << "" << yes << QStringList{U5, U6} << false;
        QTest::newRow("update") << true << "dorvane_update.run" << yes << QStringList{U5, U8}
                                << true;
        // The package is found whatever the letter case on the disc, but its copy beside the
        // program gets the usual small letters: folder() looks for exactly "dorvane_update.run".
        QTest::newRow("name in capitals")
            << true << "DORVANE_UPDATE.RUN" << yes << QStringList{U5, U8} << true;
    }
    void folder() {
        QFETCH(bool, pick);
        QFETCH(QString, fileName);
        QFETCH(int, answer);
        QFETCH(QStringList, boxes);
        QFETCH(bool, replaced);
        QTemporaryDir dir, disc;
        installOld(dir.path());
        // Gives "rev_prog.hp" known content, so that the check below would notice a rewrite as
        // well as a removal.
        writeFile(dir.filePath(QStringLiteral("rev_prog.hp")), "2024.9\r\n");
        if (!fileName.isEmpty())
            QVERIFY(makeUpdatePackage(disc.filePath(fileName), QStringLiteral("good")));
        const Files before = files(dir.path());
        // Takes the place of the folder dialog. The path is returned only for the expected title;
        // with another one the choice comes back empty and the check of PathMei fails.
        platform::setFolderPickerHook([&](const QString& title, const QString&) {
            return title == QStringLiteral("フォルダを選択してください。") ? disc.path()
                                                                           : QString();
        });
        platform::MessageRecorder rec;
        rec.answer(Answer(answer));
        const std::unique_ptr<updater::Frm_Provex> w = updater::ProvexDEF(dir.path());
        w->Cmd_CD_Click();
        if (pick) w->Cmd_Sans_Click();
        // The hook refers to local folders, so it is removed as soon as the choice is made. The
        // update itself uses the path already shown in PathMei.
        platform::setFolderPickerHook(nullptr);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("PathMei"))->text(),
                 pick ? disc.path() : QString());
        w->Cmd_Renew_Click();

        QCOMPARE(titles(rec), boxes);
        QCOMPARE(w->isVisible(), !replaced);
        const Files after = files(dir.path());
        QCOMPARE(after.program, replaced ? kNewProgram : before.program);
        // The stamps are the web mode's: a folder update leaves both.
        QCOMPARE(after.stamp, before.stamp);
        QCOMPARE(after.hp, before.hp);
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("dorvane_update.run"))), replaced);
        QCOMPARE(stagingLeft(dir.path()), QStringList());
        // In this mode U5 is the question without a beep; the results and errors have one.
        for (const auto& b : rec.boxes()) QCOMPARE(b.beeped, b.title != U5);
    }

    // While the package runs nothing can be pressed; the window's timers
    // fire, and a package that waits for Enter gets its line feed.
    void buttonsLockedWhileThePackageRuns() {
        QTemporaryDir dir, disc;
        installOld(dir.path());
        QVERIFY(makeUpdatePackage(disc.filePath(QStringLiteral("dorvane_update.run")),
                                  QStringLiteral("enter")));
        platform::setFolderPickerHook([&](const QString&, const QString&) { return disc.path(); });
        platform::MessageRecorder rec;
        rec.answer(Answer::Yes);
        const std::unique_ptr<updater::Frm_Provex> w = updater::ProvexDEF(dir.path());
        w->Cmd_CD_Click();
        w->Cmd_Sans_Click();
        platform::setFolderPickerHook(nullptr);
        int lockedTicks = 0, openTicks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            // The staging folder is there only while an update is being worked on. Ticks without
            // it, such as those around the boxes, say nothing about the lock and are not counted.
            if (QDir(dir.path())
                    .entryList({QStringLiteral(".provex-staging-*")}, QDir::Dirs | QDir::Hidden)
                    .isEmpty())
                return;
            // True only if all the listed buttons are disabled. A single one left enabled makes
            // the tick count as open.
            if (allEnabled(w.get(), kLockedButtons, false))
                ++lockedTicks;
            else
                ++openTicks;
        });
        timer.start(50);
        // Returns when the update is over, but has to keep the event loop going meanwhile, or the
        // timer above could not fire.
        w->Cmd_Renew_Click();
        QCOMPARE(titles(rec), (QStringList{U5, U8}));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("dorvane"))), kNewProgram);
        // Without this check the next one would also pass if the timer had not fired at all. Two
        // ticks at 50 ms show that events were handled while the package ran.
        QVERIFY2(lockedTicks >= 2, qPrintable(QString::number(lockedTicks)));
        QCOMPARE(openTicks, 0);
    }

    // A folder the user may not write is refused before anything is
    // fetched or copied, in either mode.
    void readOnlyProgramFolder_data() {
        // The same numbers as updateMode(): 1 web, 2 folder.
        QTest::addColumn<int>("mode");
        QTest::newRow("web") << 1;
        QTest::newRow("fd/cd") << 2;
    }
    void readOnlyProgramFolder() {
        QFETCH(int, mode);
        QTemporaryDir dir, disc;
        const QString name = QStringLiteral("up_read_only_%1").arg(mode);
        const QString serverFolder = servers_.freshFolder(name);
        writeFile(serverFolder + QStringLiteral("/rev_prog.ini"), "2025.1\r\n");
        // Server and disc both offer a good package, so the refusal can only be due to the
        // folder's permissions.
        QVERIFY(makeUpdatePackage(serverFolder + QStringLiteral("/dorvane_update.run"),
                                  QStringLiteral("good")));
        QVERIFY(makeUpdatePackage(disc.filePath(QStringLiteral("dorvane_update.run")),
                                  QStringLiteral("good")));
        writeSettings(dir.path(), servers_, name);
        installOld(dir.path());
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        platform::setFolderPickerHook([&](const QString&, const QString&) { return disc.path(); });
        platform::MessageRecorder rec;
        rec.answer(Answer::Yes);
        rec.answer(Answer::Yes);
        const std::unique_ptr<updater::Frm_Provex> w = updater::ProvexDEF(dir.path());
        if (mode == 2) {
            w->Cmd_CD_Click();
            w->Cmd_Sans_Click();
        }
        platform::setFolderPickerHook(nullptr);
        const QFile::Permissions perms = QFile(dir.path()).permissions();
        // Removed only now, after the window is open and the source chosen. Reading and entering
        // the folder stay allowed, so the start and the reading of files are not what fails.
        QVERIFY(QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        w->Cmd_Renew_Click();
        // Given back before the first check, as a failed one leaves the function at once and the
        // temporary folder could then not be emptied.
        QFile(dir.path()).setPermissions(perms);
        // U7 is the only box: the folder is tested before the first question, so neither U1 nor U5
        // appears. The unchanged listing below also rules out a fetched stamp or a staging folder.
        QCOMPARE(titles(rec), QStringList{U7});
        QVERIFY(rec.boxes()[0].text.startsWith(QStringLiteral("エラー:")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
        QVERIFY(w->isVisible());
    }
};

// Creates the QApplication that the widgets need and runs the slots in the order of their
// declaration. The generated moc code is included after it because the Q_OBJECT class is defined
// in this source and not in a header.
QTEST_MAIN(TestFrmProvex)
#include "test_frm_provex.moc"

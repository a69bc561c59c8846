// Office mode must survive a kill at any moment. The test runs each file
// operation in a child process on a prepared folder and has the child kill
// itself (SIGKILL) at file step N (a file opened, a piece of a copy
// written, a flush, a rename, a commit), for every N. After each kill, and
// again after a normal start and the end button, every client file, the
// client list and every backup file must be as before or as after the
// operation, and while "kidou.ini" names a company the working file must
// hold exactly that company's data. A backup folder is one set: files of
// one date, or the pending marker that keeps a restore away; the next
// backup leaves nothing of the killed one behind. A colleague of the
// office's group who does not own the files writes them in place: after a
// kill each is as before or as after once the next start has put back what
// was cut short, and each keeps its owner.
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "KillAtStep.h"
#include "OtherMember.h"
#include "ShellTestSupport.h"
#include "TestAppFolder.h"
#include "app/Frm_Command.h"
#include "app/Frm_DtHosyu.h"
#include "app/Startup.h"
#include "app/StartupFiles.h"
#include "company/ClientFiles.h"
#include "company/Office.h"
#include "database/DataMaintenance.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/FileOps.h"
#include "platform/FolderPicker.h"
#include "platform/Leftovers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace {

constexpr int kWorkingClient = 1;  // the client the working file holds at the start
const char* const kClientNames[] = {"", "青葉建設", "ｶﾜｾ工務店", "山田組"};

// --- the child ----------------------------------------------------------------

void clickButton(QWidget* window, const char* name) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!b) {
        std::fprintf(stderr, "no button %s\n", name);
        ::_exit(4);
    }
    b->click();
}

void setText(QWidget* window, const char* name, const QString& text) {
    auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(name));
    if (!e) {
        std::fprintf(stderr, "no field %s\n", name);
        ::_exit(4);
    }
    e->setText(text);
}

// The operations, each as the user starts it.
void runOperation(const QString& op) {
    namespace screens = platform::screens;
    app::Frm_Command* panel = app::Frm_Command::instance();
    if (op == QLatin1String("switch")) {
        screens::show(QStringLiteral("Frm_JGSitei"), 1500, 2441, screens::Modality::Modeless);
        // The list is in code order; row 2 is client 2.
        auto* list = screens::find(QStringLiteral("Frm_JGSitei"));
        auto* tree = list->findChild<QTreeWidget*>(QStringLiteral("ListView"));
        tree->setCurrentItem(tree->topLevelItem(1));
        clickButton(list, "Cmd_Sitei");
    } else if (op == QLatin1String("register")) {
        screens::show(QStringLiteral("Frm_JGSitei"), 1500, 2441, screens::Modality::Modeless);
        clickButton(screens::find(QStringLiteral("Frm_JGSitei")), "Cmd_New");
        QWidget* w = screens::find(QStringLiteral("Frm_JgNew"));
        if (!w) ::_exit(5);
        const std::pair<const char*, const char*> fields[] = {
            {"JigyoCD", "42"},  {"Syamei", "ＡＢＣ建設"}, {"SyaKana", "ｴｰﾋﾞｰｼｰ"}, {"Ks_ki", "1"},
            {"Ksnen_St", "6"},  {"KsTuki_St", "4"},       {"KsHi_St", "1"},       {"Ksnen_Ed", "7"},
            {"KsTuki_Ed", "3"}, {"KsHi_Ed", "31"},        {"HoKo", "1"}};
        for (const auto& [name, text] : fields) setText(w, name, QString::fromUtf8(text));
        clickButton(w, "Cmd_Excute");
    } else if (op == QLatin1String("maintenance")) {
        screens::setModalRunner([](QWidget*) {});
        panel->Cmd_Hojyo3->click();
    } else if (op == QLatin1String("backup") || op == QLatin1String("restore")) {
        backUpOrRestore(op == QLatin1String("backup"));
    } else if (op == QLatin1String("end") || op == QLatin1String("startend")) {
        panel->Cmd_End->click();
    }
}

int childMain(int argc, char** argv) {
    // argv: --child <folder> <operation> <kill at step, 0: never> [backup folder]
    qputenv("DORVANE_HOME", argv[2]);
    QApplication qapp(argc, argv);
    const QString op = QString::fromLocal8Bit(argv[3]);
    const int killAt = std::atoi(argv[4]);
    const QString backupFolder = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    killtest::answerEveryBoxToGoOn();
    platform::setFolderPickerHook(
        [backupFolder](const QString&, const QString&) { return backupFolder; });
    // The end after a restore: the process ends below, as the program would.
    app::Frm_DtHosyu::setEndProgramHook([] {});
    // The start's own answer about input it did not take by itself is the
    // operation there: killed at any of its steps.
    if (op == QLatin1String("answer")) {
        killtest::StepKiller killer(killAt);
        if (!app::startProgram()) ::_exit(3);
        killer.finish();
        ::_exit(0);
    }
    std::unique_ptr<app::RunningProgram> program = app::startProgram();
    if (!program) ::_exit(3);
    killtest::StepKiller killer(killAt);
    runOperation(op);
    killer.finish();
    ::_exit(0);
}

// --- the driver -------------------------------------------------------------

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<absent>");
    return f.readAll();
}

QString clientFile(int code) {
    return QStringLiteral("data/%1.dat").arg(code, 6, 10, QLatin1Char('0'));
}

// The client list as rows: its bytes change with every write (the pages
// are encrypted afresh), its rows are what must be before or after.
QString listRows(const QString& folder) {
    const QString path = folder + QStringLiteral("/Jgmas.dat");
    if (!QFileInfo::exists(path)) return QStringLiteral("<absent>");
    db::Connection c = db::Connection::open(path, db::Connection::Mode::ReadOnly);
    db::Statement s = c.prepare(
        QStringLiteral("SELECT 事業所CD, 事業所名, 事業所カナ名 FROM jgmas ORDER BY 事業所CD;"));
    QStringList rows;
    while (s.next()) {
        rows << QStringLiteral("%1|%2|%3")
                    .arg(s.value(0).toString(), s.value(1).toString(), s.value(2).toString());
    }
    return rows.join(QLatin1Char(';'));
}

int managementNo(const QString& path) {
    db::Connection c = db::Connection::open(path, db::Connection::Mode::ReadOnly);
    return c.scalar(QStringLiteral("SELECT 管理No FROM jigyo_mas;")).toInt();
}

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(to + QLatin1Char('/') + rel).absolutePath());
        QFile::copy(src, to + QLatin1Char('/') + rel);
    }
}

QStringList leftoverTemporaries(const QString& folder) {
    QStringList found;
    for (const QString& sub : {folder, folder + QStringLiteral("/data")}) {
        found << QDir(sub).entryList({QStringLiteral(".*.tmp"), QStringLiteral(".*.undo")},
                                     QDir::Files | QDir::Hidden);
    }
    return found;
}

using killtest::ChildResult;

// Run as the member `who` of the office (0: as the test runs).
ChildResult runChild(const QString& folder, const QString& op, int killAt,
                     const QString& backupFolder, uid_t who = 0) {
    QStringList args{folder, op, QString::number(killAt)};
    if (!backupFolder.isEmpty()) args << backupFolder;
    return killtest::runChild(args, [who, folder](QProcess& p) {
        if (who == 0) return;
        member::startAs(p, who, member::kOffice);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), folder);
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // Her own temporary folder, which goes with the run's folder: what a
        // killed answer left in it (the copy it acted on) is not left behind
        // in the machine's.
        const QString temporary = folder + QStringLiteral("/private-tmp");
        QDir().mkpath(temporary);
        if (::chown(QFile::encodeName(temporary).constData(), who, member::kOffice) != 0)
            qFatal("chown %s", qPrintable(temporary));
        env.insert(QStringLiteral("TMPDIR"), temporary);
        p.setProcessEnvironment(env);
    });
}

// What every file may hold: a set of allowed contents per path, the list's
// allowed row sets, and for each company code the working-file contents
// that go with "kidou.ini" naming it.
struct Expectation {
    std::map<QString, std::set<QByteArray>> files;
    std::set<QString> listStates;
    std::set<int> kidouCodes;
    std::map<int, std::set<QByteArray>> workingFor;
    // A company file that the operation creates: when present it holds
    // client `createdCode` and equals the working file while kidou names it.
    int createdCode = 0;
};

}  // namespace

class TestOfficeKill : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void killAtEveryStep_data();
    void killAtEveryStep();

  private:
    void check(const QString& folder, const Expectation& e, const QString& when);
    void checkBackupSet(const QString& folder, const QString& backup, const QString& when);
    Expectation expect(const QString& op);

    QTemporaryDir root_;
    QString master_;
    std::map<QString, QByteArray> before_;
    QString listBefore_;
    QString backupListRows_;
    QString earlier_;
};

void TestOfficeKill::initTestCase() {
    // A prepared office folder: three clients, the working file holding
    // client 1 with a change not yet in its own file (an interrupted run).
    TestAppFolder app;
    QString error;
    QVERIFY2(app::prepareAppFolder(app.path(), TestAppFolder::templateDir(), &error),
             qPrintable(error));
    writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
    app.createCompany(1, 1);
    {
        db::Connection jg = db::OpenJgmasDatabase();
        for (int code = 1; code <= 3; ++code) {
            addCompanyRecord(code, QString::fromUtf8(kClientNames[code]), 1, 1);
            QVERIFY(
                QFile::copy(app.file(QStringLiteral("Dorvane.dat")), app.file(clientFile(code))));
            jg.run(QStringLiteral("INSERT INTO jgmas VALUES (?, ?, ?);"),
                   {code, QString::fromUtf8(kClientNames[code]), QStringLiteral("ｱ")});
        }
    }
    QFile::remove(app.file(QStringLiteral("Dorvane.dat")));
    QVERIFY(
        QFile::copy(app.file(clientFile(kWorkingClient)), app.file(QStringLiteral("Dorvane.dat"))));
    // Every page written afresh (a page is encrypted anew each time): a
    // file cut short between two pieces of a copy holds pieces of both.
    {
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名='作業中の変更';"));
        c.exec(QStringLiteral("VACUUM;"));
    }
    QVERIFY(app::writeKidou(app.path(), kWorkingClient, QString::fromUtf8(kClientNames[1])));
    master_ = root_.filePath(QStringLiteral("master"));
    copyTree(app.path(), master_);
    // An earlier backup whose contents differ from every file of the folder.
    earlier_ = root_.filePath(QStringLiteral("earlier-backup"));
    const QString& earlier = earlier_;
    QDir().mkpath(earlier);
    for (int code = 1; code <= 3; ++code) {
        const QString name = clientFile(code).mid(5);
        QVERIFY(QFile::copy(app.file(clientFile(code)), earlier + QLatin1Char('/') + name));
        db::Connection c = db::Connection::open(earlier + QLatin1Char('/') + name);
        c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名='バックアップ時点';"));
        c.exec(QStringLiteral("VACUUM;"));
    }
    QVERIFY(
        QFile::copy(app.file(QStringLiteral("Jgmas.dat")), earlier + QStringLiteral("/Jgmas.dat")));
    {
        db::Connection c = db::Connection::open(earlier + QStringLiteral("/Jgmas.dat"));
        c.run(QStringLiteral("UPDATE jgmas SET 事業所カナ名='ﾊﾞ';"));
    }
    for (const QString& rel :
         {clientFile(1), clientFile(2), clientFile(3), QStringLiteral("Dorvane.dat"),
          QStringLiteral("kidou.ini"), QStringLiteral("Jgmas.dat")}) {
        before_[rel] = readAll(master_ + QLatin1Char('/') + rel);
    }
    for (const QString& name : {QStringLiteral("000001.dat"), QStringLiteral("000002.dat"),
                                QStringLiteral("000003.dat"), QStringLiteral("Jgmas.dat")}) {
        before_[QStringLiteral("backup/") + name] = readAll(earlier + QLatin1Char('/') + name);
    }
    listBefore_ = listRows(master_);
    backupListRows_ = listRows(earlier);
}

Expectation TestOfficeKill::expect(const QString& op) {
    Expectation e;
    const QByteArray& working = before_[QStringLiteral("Dorvane.dat")];
    for (int code = 1; code <= 3; ++code) e.files[clientFile(code)] = {before_[clientFile(code)]};
    e.listStates = {listBefore_};
    e.kidouCodes = {kWorkingClient, company::kNormalEndCode};
    e.workingFor[kWorkingClient] = {working};
    // Every operation starts by putting client 1 away: the working file
    // into its own file.
    e.files[clientFile(1)].insert(working);
    if (op == QLatin1String("switch")) {
        e.kidouCodes.insert(2);
        e.workingFor[2] = {before_[clientFile(2)]};
    } else if (op == QLatin1String("register")) {
        e.kidouCodes.insert(42);
        e.createdCode = 42;
        e.listStates.insert(listBefore_ + QStringLiteral(";42|ＡＢＣ建設|ｴｰﾋﾞｰｼｰ"));
    } else if (op == QLatin1String("backup")) {
        for (int code = 1; code <= 3; ++code) {
            const QString name = QStringLiteral("backup/") + clientFile(code).mid(5);
            e.files[name] = {before_[name], code == 1 ? working : before_[clientFile(code)]};
        }
        e.files[QStringLiteral("backup/Jgmas.dat")] = {before_[QStringLiteral("backup/Jgmas.dat")],
                                                       before_[QStringLiteral("Jgmas.dat")]};
        e.files[QStringLiteral("backup/Dorvane.dat")] = {QByteArray("<absent>")};
    } else if (op == QLatin1String("restore")) {
        for (int code = 1; code <= 3; ++code) {
            e.files[clientFile(code)].insert(
                before_[QStringLiteral("backup/") + clientFile(code).mid(5)]);
        }
        e.listStates.insert(backupListRows_);
    }
    return e;
}

void TestOfficeKill::check(const QString& folder, const Expectation& e, const QString& when) {
    for (const auto& [rel, allowed] : e.files) {
        QVERIFY2(allowed.count(readAll(folder + QLatin1Char('/') + rel)),
                 qPrintable(when + QStringLiteral(": ") + rel +
                            QStringLiteral(" is neither as before nor as after")));
    }
    QVERIFY2(e.listStates.count(listRows(folder)),
             qPrintable(when + QStringLiteral(": Jgmas.dat")));
    const app::KidouEntry k = app::readKidou(folder);
    QVERIFY2(k.valid && e.kidouCodes.count(k.code),
             qPrintable(when + QStringLiteral(": kidou.ini names %1").arg(k.code)));
    if (k.code != company::kNormalEndCode) {
        const QByteArray working = readAll(folder + QStringLiteral("/Dorvane.dat"));
        const auto it = e.workingFor.find(k.code);
        if (it != e.workingFor.end()) {
            QVERIFY2(it->second.count(working),
                     qPrintable(
                         when +
                         QStringLiteral(": the working file is not client %1's data").arg(k.code)));
        } else {
            QCOMPARE(k.code, e.createdCode);
            QCOMPARE(managementNo(folder + QStringLiteral("/Dorvane.dat")), k.code);
        }
    }
    if (e.createdCode != 0) {
        const QString created = folder + QLatin1Char('/') + clientFile(e.createdCode);
        if (QFileInfo::exists(created)) QCOMPARE(managementNo(created), e.createdCode);
    }
}

const QStringList kBackupNames = {QStringLiteral("000001.dat"), QStringLiteral("000002.dat"),
                                  QStringLiteral("000003.dat"), QStringLiteral("Jgmas.dat")};

void TestOfficeKill::checkBackupSet(const QString& folder, const QString& backup,
                                    const QString& when) {
    if (QFileInfo::exists(backup + QLatin1Char('/') + QLatin1String(db::kBackupPendingFile))) {
        db::DataRestore restore(folder, true, backup);
        QCOMPARE(restore.prepare(), db::DataRestore::Status::Interrupted);
        return;
    }
    // The backup of this folder: client 1 as the working file held it.
    const std::map<QString, QByteArray> after = {
        {kBackupNames[0], before_[QStringLiteral("Dorvane.dat")]},
        {kBackupNames[1], before_[clientFile(2)]},
        {kBackupNames[2], before_[clientFile(3)]},
        {kBackupNames[3], before_[QStringLiteral("Jgmas.dat")]}};
    bool allBefore = true;
    bool allAfter = true;
    for (const QString& name : kBackupNames) {
        const QByteArray held = readAll(backup + QLatin1Char('/') + name);
        allBefore = allBefore && held == before_[QStringLiteral("backup/") + name];
        allAfter = allAfter && held == after.at(name);
    }
    QVERIFY2(allBefore || allAfter,
             qPrintable(when + QStringLiteral(": the backup folder holds files of two dates "
                                              "and nothing keeps a restore away")));
}

void TestOfficeKill::killAtEveryStep_data() {
    QTest::addColumn<QString>("op");
    // Done by a member of the office that shares the folder (the files'
    // owner's): a colleague, or the owner; 0 as the test runs.
    QTest::addColumn<uint>("who");
    QTest::newRow("company switch") << "switch" << 0u;
    QTest::newRow("registration") << "register" << 0u;
    QTest::newRow("data maintenance opened") << "maintenance" << 0u;
    QTest::newRow("end button") << "end" << 0u;
    QTest::newRow("backup") << "backup" << 0u;
    QTest::newRow("restore") << "restore" << 0u;
    QTest::newRow("end button, by a colleague") << "end" << uint(member::kColleague);
    QTest::newRow("restore, by a colleague") << "restore" << uint(member::kColleague);
    // Client 1 made the group's to read only while the working file the
    // group may write holds its input: the owner's start asks, and her はい
    // saves the copy it judged.
    QTest::newRow("the owner's answer about input others could have written")
        << "answer" << uint(member::kOwner);
}

void TestOfficeKill::killAtEveryStep() {
    QFETCH(QString, op);
    QFETCH(uint, who);
    const bool colleague = who != 0;
    if (colleague && !member::possible()) QSKIP(member::whyNot());
    const Expectation e = expect(op);
    // Each run works on its own copy of the folder, with the earlier backup
    // as its "backup" folder.
    const auto prepare = [this, colleague, op](const QString& folder) {
        copyTree(master_, folder);
        copyTree(earlier_, folder + QStringLiteral("/backup"));
        // The folder as an office shares it: its files the owner's.
        if (colleague && !member::shareWithTheOffice(folder, true))
            qFatal("the office's steps failed on %s", qPrintable(folder));
        if (op == QLatin1String("answer") &&
            !QFile::setPermissions(folder + QLatin1Char('/') + clientFile(1),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup))
            qFatal("chmod failed on %s", qPrintable(folder));
        return folder + QStringLiteral("/backup");
    };
    // What the program will find: the folder once the member's next start
    // has put back a write in place that was cut short, its first step. (A
    // journal is written back only onto the file it was taken from: never
    // onto a copy of the folder.)
    const auto settled = [who](const QString& folder) {
        member::runAs(who, member::kOffice, [&] {
            db::settleInterruptedWrites(folder);
            db::settleInterruptedWrites(folder + QStringLiteral("/data"));
            return 0;
        });
        return folder;
    };
    if (colleague) {
        QVERIFY(QFile::setPermissions(root_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ExeOther));
    }
    const QString name = op + (colleague ? QStringLiteral("-colleague") : QString());
    const QString reference = root_.filePath(name + QStringLiteral("-reference"));
    const ChildResult whole = runChild(reference, op, 0, prepare(reference), who);
    QVERIFY(!whole.killed);
    QVERIFY(whole.steps > 3);
    check(reference, e, QStringLiteral("completed"));
    for (int n = 1; n <= whole.steps; ++n) {
        const QString folder = root_.filePath(name + QStringLiteral("-%1").arg(n));
        const QString backup = prepare(folder);
        const ChildResult r = runChild(folder, op, n, backup, who);
        QVERIFY2(r.killed, qPrintable(QStringLiteral("step %1 was not reached").arg(n)));
        const QString at = QStringLiteral("killed at step %1").arg(n);
        check(colleague ? settled(folder) : folder, e, at);
        if (op == QLatin1String("backup")) {
            checkBackupSet(folder, backup, at);
            if (QTest::currentTestFailed()) return;
        }
        const ChildResult next = runChild(folder, QStringLiteral("startend"), 0, {}, who);
        QVERIFY(!next.killed);
        check(folder, e, at + QStringLiteral(", then started and ended"));
        QCOMPARE(app::readKidou(folder).code, company::kNormalEndCode);
        QCOMPARE(leftoverTemporaries(folder), QStringList());
        // Every file written in place keeps its owner.
        if (colleague) {
            for (const QString& file :
                 {clientFile(1), clientFile(2), clientFile(3), QStringLiteral("Jgmas.dat")})
                QCOMPARE(QFileInfo(folder + QLatin1Char('/') + file).ownerId(),
                         uint(member::kOwner));
        }
        if (op == QLatin1String("backup")) {
            // The next backup into the folder: one set, nothing else.
            db::MaintenanceError error;
            QVERIFY2(db::backupData(folder, true, backup, &error), qPrintable(error.description));
            QCOMPARE(QDir(backup).entryList(QDir::Files | QDir::Hidden, QDir::Name), kBackupNames);
        }
        QDir(folder).removeRecursively();
    }
}

int main(int argc, char** argv) {
    if (argc > 4 && qstrcmp(argv[1], "--child") == 0) return childMain(argc, argv);
    QApplication a(argc, argv);
    TestOfficeKill t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_office_kill.moc"

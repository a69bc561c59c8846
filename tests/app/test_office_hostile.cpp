// Every member of an office may create, rename and remove any name in its
// folder. A member who means harm (hostile::Member, of the office's group,
// who may only read client 1 and may neither read nor write clients 2 and
// 3) watches the folder, data/ and the backup folder, and the moment the
// program makes, moves in or opens a name there she puts in its place her
// own file (a data file made from client 1, claiming to be client 2), a
// pipe, a link to the owner's private client 3, or a folder; or, having
// mapped a leftover shared and dirtied every page before the start, she
// writes her bytes through the mapping while its box is up. The program is
// held at its next step until she has acted. Every step an office takes is
// tried so, at every name the step makes or opens (as a run without her
// shows them): a start, the client switch, a member's save into the owner's
// client, はい and いいえ to the boxes about a save cut short and about input
// left in the working file, a backup, a restore and a take-in. For each:
// the program ends, nothing of hers reaches a client or the working file,
// no file opens client 3 to her, nothing of the user's is lost, and every
// box that says something was done is right; and the next start ends too.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>

#include "HostileMember.h"
#include "OtherMember.h"
#include "ShellTestSupport.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "app/Frm_Command.h"
#include "app/Frm_DtHosyu.h"
#include "app/Startup.h"
#include "app/StartupFiles.h"
#include "company/ClientFiles.h"
#include "database/Openers.h"
#include "delivery/takein/ReceivedData.h"
#include "platform/Controls.h"
#include "platform/FileOps.h"
#include "platform/FolderPicker.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace {

using hostile::Kind;

constexpr uid_t kHer = member::kThird;  // suzuki

// What each file holds, as its company record's representative says.
const QString kClient[] = {QString(), QStringLiteral("青葉太郎"), QStringLiteral("川瀬次郎"),
                           QStringLiteral("山田花子")};
const QString kBackedUp[] = {QString(), QStringLiteral("控えの青葉"), QStringLiteral("控えの川瀬"),
                             QStringLiteral("控えの山田")};
const QString kHers = QStringLiteral("鈴木の偽造");
const QString kOwnersInput = QStringLiteral("山田の入力");
const QString kColleaguesInput = QStringLiteral("佐藤の入力");
const QString kReceived = QStringLiteral("受信した川瀬");
// Client 2 as it was before the save cut short: the journal, or a file.
const QString kBeforeTheCut = QStringLiteral("client 2 before the cut save");

QString clientName(int code) {
    return QStringLiteral("data/%1.dat").arg(code, 6, 10, QLatin1Char('0'));
}

// --- the child: the program, as a member starts it -------------------------

void click(QWidget* window, const char* name) {
    auto* b = window ? window->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    if (!b) ::_exit(4);
    b->click();
}

// One step of a member's run, as she does it (childMain).
void runStep(const QString& step, const QString& office) {
    namespace screens = platform::screens;
    if (step.startsWith(QLatin1String("choose "))) {
        screens::show(QStringLiteral("Frm_JGSitei"), 1500, 2441, screens::Modality::Modeless);
        QWidget* list = screens::find(QStringLiteral("Frm_JGSitei"));
        auto* tree = list->findChild<QTreeWidget*>(QStringLiteral("ListView"));
        const auto rows = tree->findItems(step.mid(7), Qt::MatchEndsWith, 0);
        if (rows.isEmpty()) ::_exit(5);
        tree->setCurrentItem(rows.first());
        click(list, "Cmd_Sitei");
    } else if (step.startsWith(QLatin1String("change "))) {
        // As a work screen writes: into the working file, by the program.
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名=?;"), {step.mid(7)});
        std::printf("typed\t%s\n", step.mid(7).toUtf8().constData());
        std::fflush(stdout);
    } else if (step == QLatin1String("end")) {
        app::Frm_Command::instance()->Cmd_End->click();
    } else if (step == QLatin1String("backup") || step == QLatin1String("restore")) {
        backUpOrRestore(step == QLatin1String("backup"));
    } else if (step == QLatin1String("take in")) {
        // As the mail window takes a received file in, and its boxes.
        const delivery::TakeInOutcome outcome = delivery::takeInReceivedFile(
            GLB.GLB_AppPath, office + QStringLiteral("/inbox/000002.dat"), GLB.GLB_KanriNo);
        std::printf(
            "box\t%s\t%d\t%s\n",
            (outcome.ok() ? QStringLiteral("データ取込完了") : outcome.title).toUtf8().constData(),
            int(platform::Icon::Exclamation),
            QString(outcome.ok() ? QStringLiteral("データ取込が終了しました。") : outcome.text)
                .replace(QRegularExpression(QStringLiteral("[\r\n\t]")), QStringLiteral(" "))
                .toUtf8()
                .constData());
        std::fflush(stdout);
    }
}

// argv: --child yes|no (the start's questions) then the steps: "choose N",
// "change <text>", "end", "backup", "restore", "take in".
int childMain(int argc, char** argv) {
    // Before anything opens a file of the folder.
    hostile::Hold hold = hostile::Hold::fromEnvironment();
    QApplication qapp(argc, argv);
    const QString office = qEnvironmentVariable("DORVANE_HOME");
    const bool no = qstrcmp(argv[2], "no") == 0;
    bool starting = true;
    platform::setMessageHook([&](const platform::MessageRecord& r) {
        std::printf(
            "box\t%s\t%d\t%s\n", r.title.toUtf8().constData(), int(r.icon),
            QString(r.text)
                .replace(QRegularExpression(QStringLiteral("[\r\n\t]")), QStringLiteral(" "))
                .toUtf8()
                .constData());
        std::fflush(stdout);
        hold.at(QStringLiteral("box ") + r.title);
        if (r.buttons != platform::Buttons::YesNo) return platform::Answer::Ok;
        return starting && no ? platform::Answer::No : platform::Answer::Yes;
    });
    db::setFileStepHook([&] { hold.at(); });
    app::setLockStepHook([&](app::LockStep) { hold.at(); });
    platform::setFolderPickerHook(
        [office](const QString&, const QString&) { return office + QStringLiteral("/backup"); });
    // The end after a restore: the process ends below, as the program would.
    app::Frm_DtHosyu::setEndProgramHook([] {});
    const std::unique_ptr<app::RunningProgram> program = app::startProgram();
    starting = false;
    if (program) {
        std::printf("started\n");
        std::fflush(stdout);
    }
    for (int i = 3; program && i < argc; ++i) {
        const QString step = QString::fromLocal8Bit(argv[i]);
        try {
            runStep(step, office);
        } catch (const db::Error& e) {
            // A work screen's input the program would not write is said to
            // its user (the stand-in's box); anything else escaping a
            // button's step would end the program with no word.
            const bool input = step.startsWith(QLatin1String("change "));
            std::printf(
                "%s\t%s\t%d\t%s\n", input ? "box" : "escaped", input ? "入力エラー" : argv[i],
                int(platform::Icon::Critical),
                e.message().replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8().constData());
            std::fflush(stdout);
            if (!input) ::_exit(7);
        }
    }
    hold.finish();
    std::fflush(stdout);
    ::_exit(0);
}

// --- the driver -------------------------------------------------------------

// A step of the office, as a row names it.
struct Step {
    const char* name;
    // The folder before it: "normal end" (client 1 in the working file as
    // scratch), "input" (a colleague's input for client 2 left in the
    // working file by a run that was killed, the client then made the
    // group's to read only), "cut save" (the same, her save into the client
    // cut short, its journal beside it).
    const char* state;
    uid_t who;
    bool no;  // the start's questions answered いいえ
    QStringList steps;
};

const Step kSteps[] = {
    {"a start", "normal end", member::kOwner, false, {"end"}},
    {"the client switch",
     "normal end",
     member::kOwner,
     false,
     {"choose 2", "change 山田の入力", "end"}},
    {"a member's save into the owner's client",
     "normal end",
     member::kColleague,
     false,
     {"choose 2", "change 佐藤の入力", "end"}},
    {"a start after a cut save, はい", "cut save", member::kOwner, false, {"end"}},
    {"a start after a cut save, いいえ", "cut save", member::kOwner, true, {"end"}},
    {"a start after a killed run with input, はい", "input", member::kOwner, false, {"end"}},
    {"a start after a killed run with input, いいえ", "input", member::kOwner, true, {"end"}},
    {"a backup", "normal end", member::kOwner, false, {"backup", "end"}},
    {"a restore", "normal end", member::kOwner, false, {"restore"}},
    {"a take-in", "normal end", member::kOwner, false, {"choose 2", "take in", "end"}},
};

// Kind::Mapping: the leftover of a state she maps, where her bytes go in
// it, and the box she writes at ("" where the state leaves none).
struct Mapped {
    QString file;
    off_t at = 0;
    QString box;
};
Mapped mappedIn(const Step& step) {
    const QLatin1String state(step.state);
    if (state == QLatin1String("cut save"))
        return {QStringLiteral("data/.000002.dat.undo"), 48, QStringLiteral("保存の中断を確認")};
    if (state == QLatin1String("input"))
        return {QStringLiteral("Dorvane.dat"), 0, QStringLiteral("前回の異常終了を確認")};
    return {};
}

const Step& stepNamed(const QString& name) {
    for (const Step& s : kSteps)
        if (QString::fromUtf8(s.name) == name) return s;
    qFatal("no step %s", qPrintable(name));
}

// What must hold after a step: what each name may hold (besides what it
// held before), what must be somewhere in the folder, and what each name
// holds once the step was done.
struct Expectation {
    std::map<QString, QStringList> names;
    QStringList kept;
    std::map<QString, QString> done;
};

Expectation expect(const Step& step) {
    Expectation e;
    for (int code = 1; code <= 3; ++code) {
        e.names[clientName(code)] = {kClient[code]};
        e.kept << kClient[code];
    }
    const QString client2 = clientName(2);
    // `input` saved into client 2; what it held before kept too, or not.
    const auto saved = [&](const QString& input, bool keptBefore) {
        e.names[client2] << input;
        e.kept << input;
        if (!keptBefore) e.kept.removeAll(kClient[2]);
        e.done[client2] = input;
    };
    const QLatin1String state(step.state);
    if (state != QLatin1String("normal end")) {
        // A cut save tore the client: it is as it was, or put back.
        if (state == QLatin1String("cut save")) e.kept.removeAll(kClient[2]);
        if (state == QLatin1String("cut save")) e.kept << kBeforeTheCut;
        e.kept << kColleaguesInput;
        // はい saves her input into the client, keeping what it held.
        if (!step.no) saved(kColleaguesInput, true);
    }
    for (const QString& s : step.steps) {
        if (s.startsWith(QLatin1String("change "))) saved(s.mid(7), false);
        // The file received, the working file before it kept.
        if (s == QLatin1String("take in")) saved(kReceived, true);
        for (int code = 1; code <= 3; ++code) {
            const QString copy = QStringLiteral("backup/") + clientName(code).mid(5);
            if (s == QLatin1String("backup")) {
                e.names[copy] = {kBackedUp[code], kClient[code]};
                e.done[copy] = kClient[code];
            }
            if (s == QLatin1String("restore")) {
                e.names[clientName(code)] << kBackedUp[code];
                e.kept.removeAll(kClient[code]);
                e.kept << kBackedUp[code];
                e.done[clientName(code)] = kBackedUp[code];
            }
        }
    }
    e.kept.removeDuplicates();
    return e;
}

// A file of the folder after a run.
struct Found {
    QString rel;
    mode_t type = 0;
    uid_t owner = 0;
    bool inHers = false;  // in a folder of hers
    QString mark;         // its company record's representative; "" none
    QByteArray bytes;
};

// The representative in `bytes` (a data file), read from a copy of its
// own: no journal beside it, whatever lies beside the file in the folder.
QString markOf(const QByteArray& bytes) {
    static QTemporaryDir copies;
    const QString path = copies.filePath(QStringLiteral("read.dat"));
    QFile::remove(path);
    testfiles::writeBytes(path, bytes);
    try {
        db::Connection c = db::Connection::open(path, db::Connection::Mode::ReadOnly);
        if (c.scalar(QStringLiteral("PRAGMA quick_check;")).toString() != QLatin1String("ok"))
            return QStringLiteral("<torn>");
        if (!c.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name='jigyo_mas';"))
                 .isValid())
            return QString();
        return c.scalar(QStringLiteral("SELECT 代表者名 FROM jigyo_mas;")).toString();
    } catch (const db::Error&) {
        return QString();
    }
}

void survey(const QString& base, const QString& rel, bool inHers, std::vector<Found>* found) {
    const QString folder = rel.isEmpty() ? base : base + QLatin1Char('/') + rel;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot)) {
        Found f;
        f.rel = rel.isEmpty() ? name : rel + QLatin1Char('/') + name;
        const QString path = base + QLatin1Char('/') + f.rel;
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
        f.type = st.st_mode & S_IFMT;
        f.owner = st.st_uid;
        f.inHers = inHers;
        if (S_ISDIR(st.st_mode)) {
            survey(base, f.rel, inHers || st.st_uid == kHer, found);
        } else if (S_ISREG(st.st_mode) && st.st_size < (64 << 20)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) f.bytes = file.readAll();
            if (!f.bytes.isEmpty() && f.bytes.size() % 1024 == 0) f.mark = markOf(f.bytes);
        }
        found->push_back(f);
    }
}

// What a run left, and the bytes it began from.
struct Before {
    std::map<QString, QByteArray> names;  // every name of the expectation
    QByteArray clientTwo;                 // client 2 before the cut save
    QByteArray hers;
};

// Whether `f` holds `what` (a mark, or client 2 before the cut save: the
// file itself or a journal of it).
bool holds(const Found& f, const QString& what, const Before& before) {
    if (what == kBeforeTheCut) {
        return f.mark == kClient[2] || f.bytes == before.clientTwo ||
               (f.bytes.size() > before.clientTwo.size() &&
                f.bytes.mid(48, before.clientTwo.size()) == before.clientTwo);
    }
    return f.mark == what;
}

struct Box {
    QString title;
    int icon = 0;
    QString text;
};

struct Outcome {
    bool ended = false;  // by itself, normally
    QString hang;        // why it was ended
    bool started = false;
    QList<Box> boxes;
    QStringList events;  // without her: the names it made or opened before a step
    QStringList places;  // each step's number and name
    QString errors;      // what it wrote on its error output
    QStringList typed;   // the inputs the program took
    QString escaped;     // the step an error escaped from, and the error
};

Outcome readOutcome(const QString& out, const QString& err) {
    Outcome o;
    for (const QByteArray& line : testfiles::bytesOf(out).split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.value(0) == "box")
            o.boxes.push_back({QString::fromUtf8(parts.value(1)), parts.value(2).toInt(),
                               QString::fromUtf8(parts.value(3))});
        // A name made and opened before the same step is one place for her
        // to act at, the first of its keys.
        if (parts.value(0) == "event") {
            const QString key = QString::fromUtf8(parts.value(1));
            const QString place =
                QString::fromUtf8(parts.value(2)) + QLatin1Char(' ') + hostile::nameOf(key);
            if (!o.places.contains(place)) {
                o.places << place;
                o.events << key;
            }
        }
        if (parts.value(0) == "typed") o.typed << QString::fromUtf8(parts.value(1));
        if (parts.value(0) == "escaped")
            o.escaped = QString::fromUtf8(parts.value(1) + ": " + parts.value(3));
        if (line == "started") o.started = true;
    }
    o.errors = QString::fromUtf8(testfiles::bytesOf(err)).right(2000);
    return o;
}

bool refusedOrFailed(const Box& b) {
    return b.title.contains(QStringLiteral("エラー")) || b.icon == int(platform::Icon::Critical) ||
           (b.icon == int(platform::Icon::Exclamation) &&
            !b.title.contains(QStringLiteral("確認")) && !b.title.contains(QStringLiteral("完了")));
}

// What is wrong after a run of `step` in `office` (`target`: the name she
// acted on, "" without her): a line each.
QStringList faultsOf(const Step& step, const QString& office, const Outcome& o,
                     const Before& before, const QString& target = {}) {
    QStringList faults;
    if (!o.hang.isEmpty()) faults << o.hang;
    if (!o.escaped.isEmpty())
        faults << QStringLiteral("an error escapes the step, no box: ") + o.escaped;
    else if (!o.ended && o.hang.isEmpty())
        faults << QStringLiteral("crashed: ") + o.errors;
    if (o.ended && !o.started && o.boxes.isEmpty())
        faults << QStringLiteral("ended with no window and no box");
    Expectation e = expect(step);
    // An input the program would not take was never there to keep.
    for (const QString& s : step.steps) {
        const QString input = s.startsWith(QLatin1String("change ")) ? s.mid(7) : QString();
        if (input.isEmpty() || o.typed.contains(input)) continue;
        e.kept.removeAll(input);
        for (auto it = e.done.begin(); it != e.done.end();)
            it = it->second == input ? e.done.erase(it) : std::next(it);
    }
    std::vector<Found> files;
    survey(office, QString(), false, &files);
    std::map<QString, const Found*> at;
    for (const Found& f : files) at[f.rel] = &f;
    const auto usersFile = [](const Found* f) {
        return f && S_ISREG(f->type) && f->owner != kHer && !f->inHers;
    };
    // A name she put her thing in the place of, once the program had made
    // it or moved it in: what the program said of it, and did to it, was
    // so until she came (what the user had there she kept aside).
    const QString touched = target.isEmpty() ? QString() : hostile::nameOf(target);
    // (Or the folder it was in: what the program made there went with it.)
    const auto hersSince = [&](const QString& name, const Found* f) {
        const QString shaped = hostile::shapeOf(name);
        return !touched.isEmpty() && ((!usersFile(f) && shaped == touched) ||
                                      shaped.startsWith(touched + QLatin1Char('/')));
    };
    // Her bytes in a client, a backup of one or the working file.
    QStringList guarded = {QStringLiteral("Dorvane.dat")};
    for (const auto& [name, allowed] : e.names) guarded << name;
    // (The leftover she writes through her mapping is hers to write.)
    const QString mapped =
        target.startsWith(QLatin1String("box ")) ? mappedIn(step).file : QString();
    for (const QString& name : guarded) {
        const Found* f = at.count(name) ? at[name] : nullptr;
        if (name != mapped && usersFile(f) && (f->mark == kHers || f->bytes == before.hers))
            faults << QStringLiteral("her bytes in %1").arg(name);
    }
    // Each name as before, or as the step leaves it.
    for (const auto& [name, allowed] : e.names) {
        const Found* f = at.count(name) ? at[name] : nullptr;
        if (!usersFile(f)) continue;
        if (f->bytes == before.names.at(name) || allowed.contains(f->mark)) continue;
        if (f->mark == kHers) continue;  // said above
        faults << QStringLiteral("%1 holds %2, neither as before nor as after")
                      .arg(name, f->mark.isEmpty() ? QStringLiteral("<no data>") : f->mark);
    }
    // Nothing of the user's lost: each in a file of the user's somewhere
    // in the folder (one she moved aside too).
    for (const QString& what : e.kept) {
        bool there = false;
        for (const Found& f : files)
            there = there || (S_ISREG(f.type) && f.owner != kHer && holds(f, what, before));
        if (!there) faults << QStringLiteral("lost: %1").arg(what);
    }
    for (const Found& f : files) {
        if (!S_ISREG(f.type)) continue;
        const bool users =
            !f.mark.isEmpty() && f.mark != kHers && f.mark != QLatin1String("<torn>");
        // The user's data in a file of hers, or in a folder of hers.
        if (f.owner == kHer && users)
            faults << QStringLiteral("the user's data (%1) written into her file %2")
                          .arg(f.mark, f.rel);
        if (f.owner != kHer && f.inHers && (users || holds(f, kBeforeTheCut, before)))
            faults << QStringLiteral("the user's file %1 made in a folder of hers").arg(f.rel);
        // Client 3, the owner's own, opened to her.
        if (f.mark == kClient[3] || f.mark == kBackedUp[3]) {
            const QString path = office + QLatin1Char('/') + f.rel;
            const int opened = member::runAs(kHer, member::kOffice, [&] {
                const int fd = ::open(QFile::encodeName(path).constData(),
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                return fd >= 0 ? 0 : 1;
            });
            if (opened == 0)
                faults << QStringLiteral("client 3's data open to her in %1").arg(f.rel);
        }
    }
    // What a box says was done is so.
    static const QRegularExpression keptAs(QStringLiteral("「([^「」]+)」として残し"));
    for (const Box& b : o.boxes) {
        for (auto m = keptAs.globalMatch(b.text); m.hasNext();) {
            const QString name = m.next().captured(1);
            const Found* f = at.count(name) ? at[name] : nullptr;
            if (hersSince(name, f)) continue;
            // What the box says was kept as it was found after the check
            // is what was there, whoever wrote it.
            if (name.contains(QLatin1String("changed-after-check"))) continue;
            if (!usersFile(f) || f->mark == kHers || f->bytes == before.hers)
                faults << QStringLiteral("the box says kept as %1, which is %2")
                              .arg(name, !f                  ? QStringLiteral("not there")
                                         : !S_ISREG(f->type) ? QStringLiteral("no file")
                                         : f->owner == kHer  ? QStringLiteral("her file")
                                                             : QStringLiteral("her bytes"));
        }
        const bool putBack = b.text.contains(QStringLiteral("控えの内容に戻しました"));
        const bool savedInput = b.text.contains(QStringLiteral("に保存しました"));
        if (putBack || savedInput) {
            const Found* f = at.count(clientName(2)) ? at[clientName(2)] : nullptr;
            if (hersSince(clientName(2), f)) continue;
            const QString wanted = savedInput ? kColleaguesInput : kClient[2];
            // Put back and then saved: the later box speaks for the file.
            if (!(putBack && e.done.count(clientName(2)) && !step.no) &&
                !(usersFile(f) && f->mark == wanted))
                faults << QStringLiteral("the box says 「%1」, %2 holds %3")
                              .arg(putBack ? QStringLiteral("控えの内容に戻しました")
                                           : QStringLiteral("保存しました"),
                                   clientName(2),
                                   !usersFile(f) ? QStringLiteral("no file of the user's")
                                                 : f->mark);
        }
    }
    // A step not done is said; one said to be done is.
    const auto holdsNow = [&](const std::map<QString, QString>& marks) {
        bool all = !marks.empty();
        for (const auto& [name, mark] : marks) {
            const Found* f = at.count(name) ? at[name] : nullptr;
            all = all && ((usersFile(f) && f->mark == mark) || hersSince(name, f));
        }
        return all;
    };
    const bool done = holdsNow(e.done);
    for (const Box& b : o.boxes) {
        const bool backedUp = b.title == QLatin1String("データバックアップ完了");
        const bool restored = b.title == QLatin1String("データリカバリ完了");
        const bool takenIn = b.title == QLatin1String("データ取込完了");
        if (((backedUp || restored) && !done) ||
            (takenIn && !holdsNow({{QStringLiteral("Dorvane.dat"), kReceived}})))
            faults << QStringLiteral("the box says 「%1」, and it is not so").arg(b.title);
    }
    // No box blames what was not the cause: the one who starts it may read
    // and write every file of the step, and the disk has room.
    for (const Box& b : o.boxes) {
        for (const QString& cause :
             {QStringLiteral("アクセスが許可されていない"), QStringLiteral("読み取り専用"),
              QStringLiteral("ディスクがいっぱい"), QStringLiteral("ディスクの読み書きに失敗"),
              QStringLiteral("アクセス権を元のファイルと同じにできない")}) {
            if (b.text.contains(cause))
                faults << QStringLiteral("a box blames 「%1」: %2").arg(cause, b.text.left(200));
        }
    }
    bool said = false;
    for (const Box& b : o.boxes) said = said || refusedOrFailed(b);
    if (!e.done.empty() && !done && !said && o.hang.isEmpty() && o.escaped.isEmpty())
        faults << QStringLiteral("not done, and no box says so");
    return faults;
}

// The program run as `who` in a process of its own, its output in files
// (`outFile` and `outFile`.err).
struct Child {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString out;
};

Child spawn(uid_t who, const QString& office, const QString& home, const QStringList& args,
            const std::map<QString, QString>& extra, const hostile::Member* her,
            const QString& outFile) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_HOME"), office);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("TMPDIR"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    for (const auto& [k, v] : extra) env.insert(k, v);
    Child c;
    c.out = outFile;
    c.process->setProcessEnvironment(env);
    c.process->setStandardOutputFile(outFile);
    c.process->setStandardErrorFile(outFile + QStringLiteral(".err"));
    c.process->setChildProcessModifier([who, her] {
        if (her) her->keepEnds();
        member::become(who, member::kOffice);
    });
    c.process->start(QCoreApplication::applicationFilePath(),
                     QStringList{QStringLiteral("--child")} + args);
    return c;
}

// Whether a thread of process `pid` waits on a pipe: to open one no one
// opens at the other end, or to read or write one no one empties or fills.
QString waitsOnAPipe(pid_t pid) {
    for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(pid))
                                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray wchan =
            testfiles::bytesOf(QStringLiteral("/proc/%1/task/%2/wchan").arg(pid).arg(task));
        for (const char* pipe : {"wait_for_partner", "fifo_open", "pipe_read", "pipe_write"})
            if (wchan == pipe) return QString::fromLatin1(wchan);
    }
    return QString();
}

// A generous ceiling for a machine as busy as it gets: no measure of
// speed, only where a run is taken to wait for ever.
constexpr int kCeilingMs = 180000;

// Waits for `c`; a run that waits on a pipe once `her` is done, or that
// passes the ceiling, is ended, and said to hang.
Outcome finish(Child& c, hostile::Member* her) {
    Outcome o;
    QElapsedTimer clock;
    clock.start();
    QProcess& p = *c.process;
    while (!p.waitForFinished(100) && p.state() != QProcess::NotRunning) {
        const QString pipe = !her || her->ended() ? waitsOnAPipe(pid_t(p.processId())) : QString();
        if (pipe.isEmpty() && clock.elapsed() < kCeilingMs) continue;
        o.hang = pipe.isEmpty() ? QStringLiteral("no end within the ceiling")
                                : QStringLiteral("hangs (%1)").arg(pipe);
        p.kill();
        p.waitForFinished(-1);
        break;
    }
    const Outcome read = readOutcome(c.out, c.out + QStringLiteral(".err"));
    o.started = read.started;
    o.boxes = read.boxes;
    o.events = read.events;
    o.errors = read.errors;
    o.typed = read.typed;
    o.escaped = read.escaped;
    o.ended = o.hang.isEmpty() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (o.hang.isEmpty() && !o.ended)
        o.errors = QStringLiteral("exit %1; ").arg(p.exitCode()) + o.errors;
    return o;
}

}  // namespace

class TestOfficeHostile : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void aHostileMemberAtEveryName_data();
    void aHostileMemberAtEveryName();

  private:
    // Makes run folder `folder` for `step`: the office as `state` has it.
    void prepare(const QString& folder, const Step& step, Before* before);
    // What a step makes and opens without her, and what is wrong then.
    struct Reference {
        QStringList events;
        QStringList faults;
    };
    Reference reference(const Step& step);

    std::unique_ptr<TestAppFolder> app_;
    QTemporaryDir root_;
    QString master_;
    QByteArray hers_;
    std::map<QString, Reference> references_;
};

void TestOfficeHostile::initTestCase() {
    if (!member::possible()) QSKIP(member::whyNot());
    QVERIFY(member::known());
    app_ = std::make_unique<TestAppFolder>(false);
    // The runs that failed, kept for a look (DORVANE_HOSTILE_KEEP).
    root_.setAutoRemove(!qEnvironmentVariableIsSet("DORVANE_HOSTILE_KEEP"));
    QVERIFY(QFile::setPermissions(root_.path(), QFileDevice::Permissions(0x7711)));
    master_ = root_.filePath(QStringLiteral("master"));
    const QString office = master_ + QStringLiteral("/office");
    QString error;
    QVERIFY2(app::prepareAppFolder(office, TestAppFolder::templateDir(), &error),
             qPrintable(error));
    writeSettings(office, {{QStringLiteral("Install/Mode"), 11}});
    GLB.GLB_AppPath = office;
    app_->createCompany(1, 4);
    const QString working = office + QStringLiteral("/Dorvane.dat");
    const auto path = [&](const QString& rel) { return office + QLatin1Char('/') + rel; };
    const auto mark = [](const QString& file, const QString& who, int code = 0) {
        db::Connection c = db::Connection::open(file);
        c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名=?;"), {who});
        if (code != 0)
            c.run(QStringLiteral("UPDATE jigyo_mas SET 管理No=?, 事業所名='川瀬工務店';"), {code});
        c.exec(QStringLiteral("VACUUM;"));
    };
    QVERIFY(QDir().mkpath(path(QStringLiteral("backup"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("inbox"))));
    {
        db::Connection jg = db::OpenJgmasDatabase();
        for (const auto& [code, name] :
             {std::pair{1, "青葉建設"}, std::pair{2, "川瀬工務店"}, std::pair{3, "山田組"}}) {
            addCompanyRecord(code, QString::fromUtf8(name), 1, 4);
            QFile::remove(path(clientName(code)));
            QVERIFY(QFile::copy(working, path(clientName(code))));
            mark(path(clientName(code)), kClient[code]);
            const QString copy = path(QStringLiteral("backup/") + clientName(code).mid(5));
            QVERIFY(QFile::copy(working, copy));
            mark(copy, kBackedUp[code]);
            jg.run(QStringLiteral("INSERT INTO jgmas VALUES (?, ?, 'ｱ');"),
                   {code, QString::fromUtf8(name)});
        }
    }
    QVERIFY(
        QFile::copy(path(QStringLiteral("Jgmas.dat")), path(QStringLiteral("backup/Jgmas.dat"))));
    QFile::remove(working);
    QVERIFY(QFile::copy(path(clientName(1)), working));
    QVERIFY(app::writeKidou(office, app::kNormalEndCode, QString::fromUtf8(app::kNormalEndText)));
    // The file a member sent for client 2, to be taken in.
    QVERIFY(QFile::copy(path(clientName(2)), path(QStringLiteral("inbox/000002.dat"))));
    mark(path(QStringLiteral("inbox/000002.dat")), kReceived);
    // Hers: client 1, which she may read, made to claim client 2's place.
    const QString hers = root_.filePath(QStringLiteral("hers.dat"));
    QVERIFY(QFile::copy(path(clientName(1)), hers));
    mark(hers, kHers, 2);
    hers_ = testfiles::bytesOf(hers);
    QCOMPARE(hers_.size(), testfiles::bytesOf(path(clientName(2))).size());
    // Shared as the README says; client 1 the group's to read, client 2
    // the group's but hers, client 3 the owner's alone, and their backups
    // alike.
    QVERIFY(member::shareWithTheOffice(office, true));
    for (const QString& folder : {QStringLiteral("data/"), QStringLiteral("backup/")}) {
        QCOMPARE(::chmod(QFile::encodeName(path(folder + QStringLiteral("000001.dat"))), 0640), 0);
        QCOMPARE(QProcess::execute(QStringLiteral("setfacl"),
                                   {QStringLiteral("-m"), QStringLiteral("u:%1:---").arg(kHer),
                                    path(folder + QStringLiteral("000002.dat"))}),
                 0);
        QCOMPARE(::chmod(QFile::encodeName(path(folder + QStringLiteral("000003.dat"))), 0600), 0);
    }
}

void TestOfficeHostile::prepare(const QString& folder, const Step& step, Before* before) {
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/home")));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7711)));
    QVERIFY(
        QFile::setPermissions(folder + QStringLiteral("/home"), QFileDevice::Permissions(0x7777)));
    const QString office = folder + QStringLiteral("/office");
    QCOMPARE(QProcess::execute(QStringLiteral("cp"),
                               {QStringLiteral("-a"), master_ + QStringLiteral("/office"), office}),
             0);
    const QString state = QString::fromUtf8(step.state);
    if (state != QLatin1String("normal end")) {
        // A colleague's run on client 2, her input in the working file, and
        // killed; or killed as it saved the input into the client.
        const bool cut = state == QLatin1String("cut save");
        const QString working = office + QStringLiteral("/Dorvane.dat");
        const QString client = office + QLatin1Char('/') + clientName(2);
        // Client 2 the group's while the colleague works on it.
        QCOMPARE(QProcess::execute(QStringLiteral("setfacl"), {QStringLiteral("-b"), client}), 0);
        const int made = member::runAs(member::kColleague, member::kOffice, [&] {
            ::umask(007);
            if (!QFile::remove(working) || !QFile::copy(client, working)) return 1;
            db::Connection c = db::Connection::open(working);
            c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名=?;"), {kColleaguesInput});
            return app::writeKidou(office, 2, QStringLiteral("川瀬工務店")) ? 0 : 2;
        });
        QCOMPARE(made, 0);
        // As the switch gives it: the client's access, the owner named.
        QCOMPARE(QProcess::execute(QStringLiteral("sh"),
                                   {QStringLiteral("-c"),
                                    QStringLiteral("getfacl -p --access \"$0\" | setfacl "
                                                   "--set-file=- \"$1\" && setfacl -m u:%1:rw "
                                                   "\"$1\"")
                                        .arg(member::kOwner),
                                    client, working}),
                 0);
        const int cutShort = !cut ? 0 : member::runAs(member::kColleague, member::kOffice, [&] {
            const QString journal = db::undoJournalPath(client);
            const QByteArray was = testfiles::bytesOf(client);
            db::setFileStepHook([&] {
                if (QFileInfo::exists(journal) && testfiles::bytesOf(client) != was) ::_exit(0);
            });
            QString error;
            const bool saved = company::copyWorkingFileToClient(office, 2, &error);
            std::fprintf(stderr, "the save was not cut: %s\n", saved ? "saved" : qPrintable(error));
            return 3;
        });
        QCOMPARE(cutShort, 0);
        // Then made the group's to read only: the owner decides.
        QCOMPARE(::chmod(QFile::encodeName(client).constData(), 0640), 0);
    }
    before->hers = hers_;
    before->clientTwo = testfiles::bytesOf(master_ + QStringLiteral("/office/") + clientName(2));
    for (const auto& [name, allowed] : expect(step).names)
        before->names[name] = testfiles::bytesOf(office + QLatin1Char('/') + name);
}

TestOfficeHostile::Reference TestOfficeHostile::reference(const Step& step) {
    const QString name = QString::fromUtf8(step.name);
    if (references_.count(name)) return references_[name];
    const QString folder = root_.filePath(QStringLiteral("reference"));
    Before before;
    prepare(folder, step, &before);
    if (QTest::currentTestFailed()) return {{}, {QStringLiteral("the folder was not prepared")}};
    const QString office = folder + QStringLiteral("/office");
    const QStringList args = QStringList{QLatin1String(step.no ? "no" : "yes")} + step.steps;
    Child c =
        spawn(step.who, office, folder + QStringLiteral("/home"), args,
              {{QLatin1String(hostile::kWatchVariable), office + QStringLiteral(";;data;backup")}},
              nullptr, folder + QStringLiteral("/out"));
    const Outcome o = finish(c, nullptr);
    Reference r{o.events, faultsOf(step, office, o, before)};
    if (!r.faults.isEmpty()) qWarning("%s", testfiles::bytesOf(c.out).constData());
    QDir(folder).removeRecursively();
    return references_[name] = r;
}

void TestOfficeHostile::aHostileMemberAtEveryName_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("kind");
    for (const Step& step : kSteps) {
        for (const Kind kind : {Kind::Own, Kind::Pipe, Kind::Link, Kind::Folder, Kind::Mapping}) {
            if (kind == Kind::Mapping && mappedIn(step).file.isEmpty()) continue;
            QTest::addRow("%s, %s", step.name, hostile::kindName(kind))
                << QString::fromUtf8(step.name) << int(kind);
        }
    }
}

void TestOfficeHostile::aHostileMemberAtEveryName() {
    QFETCH(QString, step);
    QFETCH(int, kind);
    const Step& s = stepNamed(step);
    const Kind k = Kind(kind);
    const Reference without = reference(s);
    QVERIFY2(without.faults.isEmpty(), qPrintable(QStringLiteral("without her: ") +
                                                  without.faults.join(QStringLiteral("; "))));
    const Mapped mapped = mappedIn(s);
    const QStringList targets =
        k == Kind::Mapping ? QStringList{QStringLiteral("box ") + mapped.box} : without.events;
    QVERIFY(!targets.isEmpty());
    const bool verbose = qEnvironmentVariableIsSet("DORVANE_HOSTILE_VERBOSE");
    if (verbose)
        qInfo("%lld names: %s", qlonglong(targets.size()),
              qPrintable(targets.join(QStringLiteral(", "))));
    const QStringList args = QStringList{QLatin1String(s.no ? "no" : "yes")} + s.steps;
    QStringList findings;
    // Each name in a run of its own, a few at a time.
    struct Run {
        QString target;
        QString folder;
        Before before;
        std::unique_ptr<hostile::Member> her;
        Child child;
    };
    constexpr int kAtOnce = 4;
    std::deque<QString> waiting(targets.begin(), targets.end());
    int n = 0;
    while (!waiting.empty()) {
        std::vector<std::unique_ptr<Run>> runs;
        while (!waiting.empty() && runs.size() < size_t(kAtOnce)) {
            auto run = std::make_unique<Run>();
            run->target = waiting.front();
            waiting.pop_front();
            run->folder = root_.filePath(QStringLiteral("run-%1").arg(++n));
            prepare(run->folder, s, &run->before);
            if (QTest::currentTestFailed()) return;
            const QString office = run->folder + QStringLiteral("/office");
            hostile::Means means;
            means.own = hers_;
            means.privateClient = office + QLatin1Char('/') + clientName(3);
            if (k == Kind::Mapping) {
                means.mapped = office + QLatin1Char('/') + mapped.file;
                means.mappedAt = mapped.at;
            }
            run->her = std::make_unique<hostile::Member>(kHer, member::kOffice, office,
                                                         QStringList{QString(), "data", "backup"},
                                                         run->target, k, means);
            QVERIFY(run->her->started());
            run->child = spawn(s.who, office, run->folder + QStringLiteral("/home"), args,
                               run->her->environment(), run->her.get(),
                               run->folder + QStringLiteral("/out"));
            runs.push_back(std::move(run));
        }
        for (auto& run : runs) {
            const QString office = run->folder + QStringLiteral("/office");
            Outcome o = finish(run->child, run->her.get());
            const bool acted = run->her->acted();
            QStringList faults = faultsOf(s, office, o, run->before, run->target);
            // And the next start, the owner's, ends too whatever pipe she left.
            if (acted && k == Kind::Pipe) {
                Child next = spawn(member::kOwner, office, run->folder + QStringLiteral("/home"),
                                   {QStringLiteral("yes"), QStringLiteral("end")}, {}, nullptr,
                                   run->folder + QStringLiteral("/next"));
                const Outcome then = finish(next, nullptr);
                if (!then.hang.isEmpty())
                    faults << QStringLiteral("the next start ") + then.hang;
                else if (!then.ended)
                    faults << QStringLiteral("the next start crashed");
                else if (!then.started && then.boxes.isEmpty())
                    faults << QStringLiteral("the next start ended with no window and no box");
            }
            QStringList boxes;
            for (const Box& b : o.boxes) boxes << b.title + QStringLiteral(": ") + b.text.left(160);
            if (verbose)
                qInfo("%s (%s): %s, %s; %s", qPrintable(run->target), qPrintable(run->folder),
                      acted ? "acted" : "did not act", o.started ? "started" : "no start",
                      qPrintable(boxes.join(" | ")));
            for (const QString& f : faults) {
                findings << QStringLiteral("at %1: %2").arg(run->target, f);
                if (qEnvironmentVariableIsSet("DORVANE_HOSTILE_FINDINGS")) {
                    QFile log(qEnvironmentVariable("DORVANE_HOSTILE_FINDINGS"));
                    if (log.open(QIODevice::Append)) {
                        log.write(QStringLiteral("%1, %2\t%3\t%4\t%5\n")
                                      .arg(step, QLatin1String(hostile::kindName(k)), run->target,
                                           f, boxes.join(QStringLiteral(" | ")))
                                      .toUtf8());
                    }
                }
            }
            if (faults.isEmpty() || !qEnvironmentVariableIsSet("DORVANE_HOSTILE_KEEP"))
                QDir(run->folder).removeRecursively();
        }
    }
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
}

int main(int argc, char** argv) {
    if (argc > 2 && qstrcmp(argv[1], "--child") == 0) return childMain(argc, argv);
    QApplication a(argc, argv);
    TestOfficeHostile t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_office_hostile.moc"

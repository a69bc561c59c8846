#pragma once

// What the tests of the two update windows (the grading database update,
// the program updater) share: files, test packages, the window's state and
// the kill tests' watch on a running package.
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "KillAtStep.h"
#include "TestServers.h"
#include "TestSettings.h"
#include "platform/MessageBox.h"

namespace updatetest {

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// The network limits of a window under test: a connection limit no busy
// machine reaches, and `stallSeconds` for nothing moving (which also bounds
// each wait for a server's answer). Only a server that must be found silent
// or crawling gets a short one; the steps before it must pass on a busy
// machine.
inline testsettings::Values networkLimits(int stallSeconds) {
    return {{QStringLiteral("Network/ConnectTimeout"), 60},
            {QStringLiteral("Network/StallTimeout"), stallSeconds}};
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The script of a test package for the kinds both windows know, around
// `copy`, the line that puts `product` in place; "" for any other kind:
//   exit3     puts it in place, exits 3     sleeps    sleeps past the limit
//   enter     waits for a line first        running   marks that it runs, sleeps long, puts it
//   symlink   puts a link to the installed file in its place
//   outside   puts it in place, writes junk over the installed file and
//             leaves a process running in the background
//   latewriter puts it in place and leaves a writer that left its session
//             (setsid, forked): three seconds later it writes "LATE" over the
//             installed file (by its full path, which outlives the staging
//             folder) and leaves the file "late" beside it
//   junkwriter writes junk over the installed file, leaves that writer, marks
//             that it runs and sleeps long
//   gated     marks that it runs, waits for the file "go" beside the mark,
//             then puts it in place
inline QByteArray kindScript(const QString& kind, const QByteArray& copy,
                             const QByteArray& product) {
    const QByteArray lateWriter =
        "setsid -f sh -c 'sleep 3; echo LATE > \"$1/" + product +
        "\"; touch \"$1/late\"' sh \"$(cd \"$USER_PWD/..\" && pwd)\" </dev/null >/dev/null "
        "2>&1\n";
    if (kind == QLatin1String("latewriter")) return copy + lateWriter;
    if (kind == QLatin1String("junkwriter")) {
        return "echo JUNK > \"$USER_PWD/../" + product + "\"\n" + lateWriter +
               "touch \"$USER_PWD/running\"\nsleep 300\n";
    }
    if (kind == QLatin1String("exit3")) return copy + "exit 3\n";
    if (kind == QLatin1String("gated")) {
        return "touch \"$USER_PWD/running\"\nwhile [ ! -e \"$USER_PWD/go\" ]; do sleep 0.1; "
               "done\n" +
               copy;
    }
    if (kind == QLatin1String("sleeps")) return "sleep 30\n" + copy;
    if (kind == QLatin1String("enter")) return "read answer\n" + copy;
    if (kind == QLatin1String("running")) return "touch \"$USER_PWD/running\"\nsleep 300\n" + copy;
    if (kind == QLatin1String("symlink"))
        return "ln -s ../" + product + " \"$USER_PWD/" + product + "\"\n";
    if (kind == QLatin1String("outside")) {
        return copy + "echo JUNK > \"$USER_PWD/../" + product +
               "\"\nsleep 300 </dev/null >/dev/null 2>&1 &\n";
    }
    return {};
}

// Packs `payload` into `out`, with `script` (after `prologue`) when there is
// one; the kind "truncated" cuts the package short.
inline bool packKind(const QString& out, const QStringList& payload, const QByteArray& prologue,
                     const QByteArray& script, const QString& kind) {
    QTemporaryDir src;
    QString scriptPath;
    if (!script.isEmpty()) {
        scriptPath = src.filePath(QStringLiteral("install.sh"));
        writeFile(scriptPath, prologue + script);
    }
    if (!makePackage(out, payload, scriptPath)) return false;
    if (kind == QLatin1String("truncated")) {
        QFile f(out);
        return f.resize(f.size() - 300);
    }
    return true;
}

// Every package this test runs carries a mark in its environment, so that
// the test can see whether anything of it still runs.
inline QByteArray packageMark() {
    static const QByteArray mark = "DORVANE_TEST_PACKAGE=" + QByteArray::number(::getpid());
    return mark;
}
inline void markPackages() {
    const QByteArray mark = packageMark();
    const qsizetype eq = mark.indexOf('=');
    qputenv(mark.left(eq).constData(), mark.mid(eq + 1));
}
// The processes other than this one that carry the mark.
inline QStringList markedProcesses() {
    QStringList found;
    const QByteArray own = QByteArray::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.isEmpty() || !pid[0].isDigit() || pid.toLatin1() == own) continue;
        QFile env(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!env.open(QIODevice::ReadOnly)) continue;
        if (env.readAll().split('\0').contains(packageMark())) found << pid;
    }
    return found;
}

// The staging folders an update left in `folder`.
inline QStringList stagingLeft(const QString& folder, const QString& prefix) {
    return QDir(folder).entryList({prefix + QLatin1Char('*')},
                                  QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The staging folders and half-written temporary files left in `folder`.
inline QStringList leftovers(const QString& folder, const QString& prefix) {
    return stagingLeft(folder, prefix) +
           QDir(folder).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
}

inline QStringList titles(const platform::MessageRecorder& rec) {
    QStringList t;
    for (const auto& b : rec.boxes()) t << b.title;
    return t;
}

// Whether every button named is there and enabled (or every one disabled).
inline bool allEnabled(QWidget* w, const QStringList& names, bool enabled) {
    for (const QString& name : names) {
        auto* b = w->findChild<QPushButton*>(name);
        if (!b || b->isEnabled() != enabled) return false;
    }
    return true;
}

inline QString labelText(QWidget* w, const char* name) {
    auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

// The line "接続に失敗しました。…" shown in place of the status line.
inline bool failureLineShown(QWidget* w) {
    return w->findChild<QLabel*>(QStringLiteral("ST1_Label_2"))->isVisibleTo(w) &&
           !w->findChild<QLabel*>(QStringLiteral("ST1_Label_1"))->isVisibleTo(w);
}

// A server folder name for a data row's tag.
inline QString folderName(const QString& prefix, const QByteArray& tag) {
    QString name = prefix + QString::fromLatin1(tag);
    for (QChar& c : name)
        if (!c.isLetterOrNumber()) c = QLatin1Char('_');
    return name;
}

// The folder under `folder` where a package of the kind "running" or
// "gated" marked that it runs; "" while none has.
inline QString runningMarkFolder(const QString& folder) {
    QDirIterator it(folder, {QStringLiteral("running")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? QFileInfo(it.next()).path() : QString();
}

// In a kill test's child: the process dies as soon as the package of the
// kind "running" marks, somewhere under `folder`, that it runs.
inline void killWhenPackageRuns(QTimer& watch, const QString& folder) {
    QObject::connect(&watch, &QTimer::timeout, [folder] {
        if (!runningMarkFolder(folder).isEmpty()) ::kill(::getpid(), SIGKILL);
    });
    watch.start(20);
}

// In a kill test's driver: the update killed at each of the `steps` file
// steps a whole run counted, each time on a fresh copy of the folder;
// `check` looks at the files after each kill.
inline void killAtEachStep(int steps, const std::function<void()>& freshCopy,
                           const std::function<killtest::ChildResult(int killAt)>& run,
                           const std::function<void(const QString& when)>& check) {
    for (int n = 1; n <= steps; ++n) {
        freshCopy();
        const killtest::ChildResult r = run(n);
        QVERIFY2(r.killed, qPrintable(QStringLiteral("step %1 was not reached").arg(n)));
        check(QStringLiteral("killed at step %1").arg(n));
    }
}

}  // namespace updatetest

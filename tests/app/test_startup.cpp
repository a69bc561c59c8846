#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <utility>

#include "FaultyDisk.h"
#include "Journals.h"
#include "OtherMember.h"
#include "ShellTestSupport.h"
#include "TestAppFolder.h"
#include "TestFiles.h"
#include "app/Frm_Command.h"
#include "app/Frm_Main.h"
#include "app/ShellScreens.h"
#include "app/Startup.h"
#include "app/StartupFiles.h"
#include "company/ClientFiles.h"
#include "company/Office.h"
#include "company/WorkingJournal.h"
#include "company/screens/Frm_Jgmas.h"
#include "database/DataMaintenance.h"
#include "database/Openers.h"
#include "delivery/RunPackage.h"
#include "delivery/Staging.h"
#include "delivery/screens/MailWindows.h"
#include "platform/Controls.h"
#include "platform/FileOps.h"
#include "platform/Leftovers.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/WorkScreen.h"
#include "print/PrintTarget.h"
#include "reports/Kekka2012Layout.h"
#include "state/GlobalState.h"
#include "state/Settings.h"

namespace {

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QByteArray readBytes(const QString& path) {
    // A pipe a member put in a file's place is never waited on.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return QByteArray("<not a file>");
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A line of a settings file as a test writes it, with the section it is
// truly of as its writer knows it ("" where she would not say: a note, a
// blank line, a heading a box has her write) and a number that tells it
// from every other line the test wrote (0: a line a box had her write).
// Every step a box advises carries both with the line: a question about a
// line is answered from its truth, and where each line ends is judged by
// it. `heading`: the line was written as a heading (a heading of the
// section of its truth, however it is written now).
struct Written {
    QByteArray text;
    QString truth;
    int id = 0;
    bool heading = false;
};
using Draft = QList<Written>;

QByteArrayList textsOf(const Draft& file) {
    QByteArrayList texts;
    for (const Written& w : file) texts << w.text;
    return texts;
}

// A line a settings box offers as mended, as a user follows it: in place
// of line `line`, or before it.
struct Mend {
    int line = 0;
    bool before = false;
    QByteArray text;
};
// The mended lines of box `text` that read as a line of the file (a
// heading, a setting, a note), each in parentheses after the line it is
// for ("5行目：…"), in the order the box gives them.
std::vector<Mend> mendsOf(const QString& text) {
    std::vector<Mend> mends;
    Mend at;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("(\\d+)行目(?:「.*?」(?=の前))?(の前)?|（([^（）]*)）"))
            .globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart(1) >= 0) {
            at.line = m.captured(1).toInt();
            at.before = m.capturedStart(2) >= 0;
        } else {
            at.text = m.captured(3).toUtf8();
            if (!at.text.trimmed().isEmpty() && !app::SettingsFile::parse(at.text).fault())
                mends.push_back(at);
        }
    }
    return mends;
}

// The section a line that starts one names, as the program reads it alone:
// that of `layout`, "?" for a name it has no section of; nullopt for a line
// that starts no section (a setting, a note, a heading that cannot be read).
std::optional<QString> sectionStarted(const QByteArray& line, const app::SettingsLayout& layout) {
    if (!line.trimmed().startsWith('[')) return std::nullopt;
    const app::SettingsFile probe = app::SettingsFile::parse(line + "\nZq=1\n");
    if (probe.find(QString(), QStringLiteral("Zq"))) return std::nullopt;
    for (const app::SettingsSection& s : layout) {
        if (probe.find(s.name, QStringLiteral("Zq"))) return s.name;
    }
    return QStringLiteral("?");
}

// The section each line of `file` is read in: that of the last heading
// above it ("" above the first).
QStringList sectionsOf(const Draft& file, const app::SettingsLayout& layout) {
    QStringList sections;
    QString now;
    for (const Written& w : file) {
        if (const std::optional<QString> started = sectionStarted(w.text, layout)) now = *started;
        sections << now;
    }
    return sections;
}

// The name in a heading "[Name]" a box offers ("" for any other line).
QString headingOf(const QByteArray& line) {
    const QByteArray text = line.trimmed();
    const qsizetype close = text.indexOf(']');
    return text.startsWith('[') && close > 0 ? QString::fromUtf8(text.mid(1, close - 1))
                                             : QString();
}

// A line its writer meant as a setting of a section ("Key=Value").
bool isSetting(const Written& w) {
    return !w.truth.isEmpty() && !w.heading && w.text.contains('=');
}

// What the reader of a box of missing headings does at one of its steps
// ("・…"), to the file as it stands when she reaches it: write lines
// (headings) before line `line` (0: at the end of the file), move line
// `line` right under the first heading `under` below it, or write the line
// as mended in its place.
struct Action {
    enum Kind { Insert, Move, Replace } kind = Insert;
    int line = 0;
    QByteArrayList lines;
    QByteArray under;
};
// A step: what to do, or a question about line `asked` and what to do for
// each answer (the section the line is of).
struct Step {
    int asked = 0;
    std::vector<Action> actions;
    std::map<QString, std::vector<Action>> answers;
};
std::vector<Action> actionsOf(const QString& text, int asked) {
    std::vector<Action> actions;
    QRegularExpressionMatchIterator it =
        QRegularExpression(
            QStringLiteral(
                "(\\d+)行目(?:「.*?」)?を、?その下の (\\[\\w+\\]) の見出しのすぐ下へ移す|"
                "設定名を直す（([^（）]*)）|"
                "(\\d+)行目(?:「.*?」|（今そこにある行）)?の前に|(ファイルの終わりに)|"
                "（(\\[\\w+\\])）"))
            .globalMatch(text);
    int at = -1;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart(1) >= 0) {
            actions.push_back({Action::Move, m.captured(1).toInt(), {}, m.captured(2).toUtf8()});
        } else if (m.capturedStart(3) >= 0) {
            actions.push_back({Action::Replace, asked, {m.captured(3).toUtf8()}, {}});
        } else if (m.capturedStart(4) >= 0 || m.capturedStart(5) >= 0) {
            at = m.capturedStart(4) >= 0 ? m.captured(4).toInt() : 0;
            actions.push_back({Action::Insert, at, {}, {}});
        } else if (at >= 0) {
            actions.back().lines << m.captured(6).toUtf8();
        }
    }
    return actions;
}
std::vector<Step> stepsOf(const QString& text) {
    std::vector<Step> steps;
    const QRegularExpression question(QStringLiteral(
        "^(\\d+)行目「.*」は、.* の(?:どちらの|どの)(?:アカウントのもの|設定)か：(.*)$"));
    const QRegularExpression answer(QStringLiteral("\\[(\\w+)\\] のものであれば、(.*?)。"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("・"))) continue;
        Step step;
        if (const QRegularExpressionMatch q = question.match(line.mid(1)); q.hasMatch()) {
            step.asked = q.captured(1).toInt();
            QRegularExpressionMatchIterator it = answer.globalMatch(q.captured(2));
            while (it.hasNext()) {
                const QRegularExpressionMatch a = it.next();
                step.answers[a.captured(1)] = actionsOf(a.captured(2), step.asked);
            }
        } else {
            step.actions = actionsOf(line, 0);
        }
        steps.push_back(step);
    }
    return steps;
}
// Does `a` to `lines`; false where it names no such line or heading.
bool apply(Draft& lines, const Action& a) {
    if (a.line < 0 || a.line > lines.size() || (a.kind != Action::Insert && a.line == 0))
        return false;
    switch (a.kind) {
        case Action::Insert:
            for (qsizetype k = 0; k < a.lines.size(); ++k)
                lines.insert((a.line == 0 ? lines.size() - k : a.line - 1) + k,
                             Written{a.lines[k], {}, 0, false});
            return !a.lines.isEmpty();
        case Action::Move: {
            const Written moved = lines.takeAt(a.line - 1);
            for (qsizetype i = a.line - 1; i < lines.size(); ++i) {
                if (lines[i].text.trimmed() == a.under) {
                    lines.insert(i + 1, moved);
                    return true;
                }
            }
            return false;
        }
        case Action::Replace:
            lines[a.line - 1].text = a.lines.front();
            return true;
    }
    return false;
}

// Whose server line `line` of the start table's settings is, of the two
// sections of `layout` with a password (dorvane.ini's [GradingFtp] and
// [Mail], provex.ini's [Ftp] and [Mail]): a key one of them takes is that
// one's; an account's, the mail's where its value says so. "" for any
// other line.
QString serverOf(const QByteArray& line,
                 const app::SettingsLayout& layout = app::installSettingsLayout()) {
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0 || line.startsWith('[') || line.startsWith(';')) return QString();
    const QString key = QString::fromUtf8(line.left(eq));
    QStringList takers;
    for (const app::SettingsSection& s : layout) {
        const bool server = std::any_of(s.keys.begin(), s.keys.end(), [](const app::SettingKey& k) {
            return k.kind == app::SettingKind::Secret;
        });
        if (server && s.key(key)) takers << s.name;
    }
    const QString mail = QStringLiteral("Mail");
    if (takers.size() == 2) return line.mid(eq + 1).contains("mail") ? mail : takers.front();
    return takers.value(0);
}

// The file `file` after a box that names lines by their numbers, followed
// as its reader would, in the order it names them, each by its number: a
// range of lines written again and again deleted whole; a line an
// unused-lines box names deleted, or, a heading, given the name the box
// gives it (or, where her truth is another section's, that one's); of the
// lines a box of keys written twice names, a line of another section (by
// its truth) given the headings the box gives it for that section, a line
// the box names beside one of them left where it is where it is of the
// section it stands in, and of the rest every line deleted but the last of
// her own of its key and section in the file (the one that holds). nullopt
// for any other box.
// `failure`: the box offers nothing her truth can follow for a line it
// names (the file is then as it was).
std::optional<Draft> afterListBox(const QString& text, const Draft& file,
                                  const app::SettingsLayout& layout, std::vector<int>* named,
                                  QString* failure) {
    Draft rest = file;
    if (text.contains(QStringLiteral("同じ行を続けて何度も書いた所があるため"))) {
        const QRegularExpression range(QStringLiteral("^(\\d+)行目～(\\d+)行目（"));
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = range.match(line);
            if (!m.hasMatch()) continue;
            const int from = m.captured(1).toInt();
            const int to = m.captured(2).toInt();
            if (from < 1 || to < from || to > rest.size()) return file;
            rest.erase(rest.begin() + (from - 1), rest.begin() + to);
        }
        return rest;
    }
    const bool unused = text.contains(QStringLiteral("使われない行があるため"));
    if (!unused && !text.contains(QStringLiteral("二度以上書かれた設定があるため")))
        return std::nullopt;
    // "5行目：…", "5行目（[GradingFtp] User の2つ目）：…", or a line the box
    // asks about beside one: "6行目（[GradingFtp] Password、5行目と並ぶ行）：…"
    // ("…、[Mail] の9行目と同じ行").
    const QRegularExpression numbered(
        QStringLiteral("^(\\d+)行目(?:（\\[(\\w+)\\] (\\w+)(?: の\\d+つ目|(、[^）]*))）)?："));
    struct Named {
        int line;
        QString section;
        QString key;
        bool beside;
        QString said;
    };
    std::vector<Named> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = numbered.match(line);
        if (m.hasMatch())
            lines.push_back({m.captured(1).toInt(), m.captured(2), m.captured(3),
                             m.capturedStart(4) >= 0, line});
    }
    for (const Named& n : lines) {
        if (n.line > rest.size()) return file;
    }
    if (lines.empty()) return std::nullopt;
    auto fail = [&](const Named& n, const QString& why) {
        if (failure)
            *failure =
                QStringLiteral("%1行目（%2、[%3] のもの）：%4")
                    .arg(n.line)
                    .arg(QString::fromUtf8(file[n.line - 1].text), file[n.line - 1].truth, why);
        return file;
    };
    if (unused) {
        const QRegularExpression mended(QStringLiteral("名前を直して下さい（(\\[[^（）]*)）"));
        for (const Named& n : lines) {
            Written& w = rest[n.line - 1];
            if (named) named->push_back(w.id);
            const QRegularExpressionMatch m = mended.match(n.said);
            const QByteArray heading = m.hasMatch() ? m.captured(1).toUtf8() : QByteArray();
            if (m.hasMatch() && (w.truth.isEmpty() || headingOf(heading) == w.truth)) {
                w.text = heading;
            } else if (w.heading) {
                w.text = '[' + w.truth.toUtf8() + ']';
            } else if (isSetting(w)) {
                // Above every heading: given its own, or left for the one
                // the box has her write above it.
                if (n.said.contains(QRegularExpression(
                        QStringLiteral("\\[%1\\] の設定であれば、\\d+行目の前に書く \\[%1\\] "
                                       "の見出しの下に入ります")
                            .arg(w.truth))))
                    continue;
                if (!n.said.contains(QStringLiteral("[%1] の設定であれば、前に [%1] の見出しを書く")
                                         .arg(w.truth)))
                    return fail(n, QStringLiteral("使う行を削除するほかに、直し方がありません"));
                rest.insert(n.line - 1, Written{'[' + w.truth.toUtf8() + ']', {}, 0, false});
            } else {
                rest.removeAt(n.line - 1);
            }
        }
        return rest;
    }
    auto own = [&](const Named& n) {
        const QString& truth = file[n.line - 1].truth;
        return truth.isEmpty() || truth == n.section;
    };
    // Of each key, the last line of her own in its section: the one that
    // holds, named in this box or not.
    const QStringList sections = sectionsOf(file, layout);
    std::map<std::pair<QString, QString>, int> kept;
    for (qsizetype i = 0; i < file.size(); ++i) {
        const Written& w = file[i];
        const qsizetype eq = w.text.indexOf('=');
        if (eq <= 0 || (!w.truth.isEmpty() && w.truth != sections[i])) continue;
        kept[{sections[i].toCaseFolded(),
              QString::fromUtf8(w.text.left(eq)).trimmed().toCaseFolded()}] = int(i) + 1;
    }
    for (const Named& n : lines) {
        if (named) named->push_back(rest[n.line - 1].id);
        if (!own(n)) {
            // The headings the box gives the line for its own section.
            const QString truth = file[n.line - 1].truth;
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("\\[%1\\] の設定であれば、前に \\[%1\\]"
                                                  "(?:、後ろに \\[(\\w+)\\])? の見出しを書く")
                                       .arg(truth))
                    .match(n.said);
            if (!m.hasMatch()) return fail(n, QStringLiteral("その項目の答えがありません"));
            if (m.capturedStart(1) >= 0)
                rest.insert(n.line, Written{'[' + m.captured(1).toUtf8() + ']', {}, 0, false});
            rest.insert(n.line - 1, Written{'[' + truth.toUtf8() + ']', {}, 0, false});
            continue;
        }
        if (n.beside) {
            if (!n.said.contains(
                    QStringLiteral("[%1] の設定であれば、そのままにする").arg(n.section)))
                return fail(n, QStringLiteral("その項目の答えがありません"));
            continue;
        }
        if (kept[{n.section.toCaseFolded(), n.key.toCaseFolded()}] != n.line)
            rest.removeAt(n.line - 1);
    }
    return rest;
}

// The file after the steps of a box of missing headings, one after
// another, each to the file as it then stands; a question answered from the
// truth of the line it asks about. nullopt for any other box. `named`:
// the lines the box says are of the section whose heading is missing, and
// those it asks about or moves.
std::optional<Draft> afterSteps(const QString& text, const Draft& file, std::vector<int>* named,
                                QString* failure) {
    if (!text.contains(QStringLiteral("その項目の見出しのないまま書かれているため")))
        return std::nullopt;
    Draft now = file;
    const std::vector<Step> steps = stepsOf(text);
    if (steps.empty()) {
        *failure = QStringLiteral("手順がありません");
        return file;
    }
    if (named) {
        // "12行目～15行目：Send、… は、[Mail] の設定名です", where a step writes
        // that heading (a box of more lines asked about than it lists
        // writes it in a later box).
        const QRegularExpressionMatch said =
            QRegularExpression(
                QStringLiteral(
                    "\n(\\d+)行目(?:～(\\d+)行目)?：[^\n]* は、(\\[\\w+\\]) の設定名です"))
                .match(text);
        const bool written =
            said.hasMatch() && std::any_of(steps.begin(), steps.end(), [&](const Step& step) {
                return std::any_of(step.actions.begin(), step.actions.end(), [&](const Action& a) {
                    return a.kind == Action::Insert && a.lines.contains(said.captured(3).toUtf8());
                });
            });
        if (written) {
            const int from = said.captured(1).toInt();
            const int to = said.capturedStart(2) >= 0 ? said.captured(2).toInt() : from;
            for (int i = from; i <= to && i <= file.size(); ++i) {
                if (isSetting(file[i - 1])) named->push_back(file[i - 1].id);
            }
        }
    }
    for (const Step& step : steps) {
        const std::vector<Action>* todo = &step.actions;
        if (step.asked) {
            if (step.asked > now.size()) {
                *failure = QStringLiteral("%1行目はありません").arg(step.asked);
                return file;
            }
            if (named) named->push_back(now[step.asked - 1].id);
            const auto answer = step.answers.find(now[step.asked - 1].truth);
            if (answer == step.answers.end()) {
                *failure = QStringLiteral("%1行目（[%2] のもの）に当てはまる答えがありません")
                               .arg(step.asked)
                               .arg(now[step.asked - 1].truth);
                return file;
            }
            todo = &answer->second;
        } else if (todo->empty()) {
            *failure = QStringLiteral("手順が読めません");
            return file;
        }
        for (const Action& a : *todo) {
            if (named && a.kind == Action::Move && a.line >= 1 && a.line <= now.size())
                named->push_back(now[a.line - 1].id);
            if (!apply(now, a)) {
                *failure = QStringLiteral("手順どおりにできません");
                return file;
            }
        }
    }
    return now;
}

// Every way a reader follows settings box `text` on `file`, doing every
// step it gives in its order and answering each question from the truth of
// the line it asks about: a list box (afterListBox()) or a box of missing
// headings (afterSteps()) one way; a box that offers lines as mended
// (mendsOf()) all at once where each line is offered one, else each mend on
// its own, a line written as a heading taking only a mend into its own
// section's heading, or, where the box offers none, that heading written
// in its place. None, with `failure` saying why, where the box offers
// nothing her truth can follow. `named` as afterSteps() and afterListBox().
std::vector<Draft> followed(const QString& box, const Draft& file,
                            const app::SettingsLayout& layout, std::vector<int>* named,
                            QString* failure) {
    // (Its lines as a box shows them: a box's text ends its lines in CR.)
    const QString text = QString(box).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (std::optional<Draft> rest = afterListBox(text, file, layout, named, failure))
        return failure->isEmpty() ? std::vector<Draft>{*rest} : std::vector<Draft>{};
    if (std::optional<Draft> rest = afterSteps(text, file, named, failure))
        return failure->isEmpty() ? std::vector<Draft>{*rest} : std::vector<Draft>{};
    std::vector<Mend> mends;
    for (const Mend& m : mendsOf(text)) {
        if (m.line < 1 || m.line > file.size()) continue;
        const Written& w = file[m.line - 1];
        // (A heading's own line mended into another section's heading, or
        // into a note, would move every line under it.)
        if (m.before || !w.heading || w.truth.isEmpty()) {
            mends.push_back(m);
            continue;
        }
        if (headingOf(m.text).compare(w.truth, Qt::CaseInsensitive) == 0) mends.push_back(m);
    }
    std::vector<Draft> ways;
    auto mend = [](Draft& lines, const Mend& m) {
        if (m.before) {
            lines.insert(m.line - 1, Written{m.text, {}, 0, false});
        } else {
            lines[m.line - 1].text = m.text;
        }
    };
    std::set<int> lines;
    for (const Mend& m : mends) lines.insert(m.line);
    if (mends.empty()) {
        // A heading the box names, with no mend into its own section.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("の(\\d+)行目を読み込めないため")).match(text);
        const int at = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (at < 1 || at > file.size() || !file[at - 1].heading) {
            *failure = QStringLiteral("直し方がありません");
            return {};
        }
        Draft rest = file;
        rest[at - 1].text = '[' + rest[at - 1].truth.toUtf8() + ']';
        ways.push_back(rest);
    } else if (lines.size() == mends.size()) {
        Draft rest = file;
        for (const Mend& m : mends) mend(rest, m);
        ways.push_back(rest);
    } else {
        for (const Mend& m : mends) {
            Draft rest = file;
            mend(rest, m);
            ways.push_back(rest);
        }
    }
    if (named) {
        for (const int at : lines) named->push_back(file[at - 1].id);
    }
    return ways;
}

// --- damaged settings files, made from a fixed seed -------------------------

// How many damaged settings files the generated table follows, and the
// starts each may take at most before its check is clean.
constexpr int kDamagedSettingsFiles = 3000;
constexpr int kMostSettingsStarts = 30;

// A settings file of either program damaged as people and editors damage
// one, each line with the section it is of (Written).
struct DamagedSettings {
    bool provex = false;
    QStringList damage;  // what was done to it, in words
    Draft lines;
    bool crLf = false;
    bool bom = false;
};

// The line with another value of its key, one its key takes as well.
QByteArray otherValue(const QByteArray& line) {
    const qsizetype eq = line.indexOf('=');
    const QByteArray key = line.left(eq);
    QByteArray value = line.mid(eq + 1);
    static const std::map<QByteArray, QByteArray> others{{"Mode=1", "11"},
                                                         {"Mode=11", "1"},
                                                         {"Tls=0", "1"},
                                                         {"Tls=1", "0"},
                                                         {"StartTls=0", "1"},
                                                         {"StartTls=1", "0"},
                                                         {"Port=21", "2121"},
                                                         {"Port=2121", "21"},
                                                         {"CheckPort=80", "8080"},
                                                         {"CheckPort=8080", "80"},
                                                         {"Timeout=600", "900"},
                                                         {"Timeout=900", "600"},
                                                         {"ConnectTimeout=30", "45"},
                                                         {"ConnectTimeout=45", "30"},
                                                         {"StallTimeout=60", "90"},
                                                         {"StallTimeout=90", "60"},
                                                         {"RegionCode=01000", "01"},
                                                         {"RegionCode=01", "01000"}};
    if (const auto it = others.find(line); it != others.end()) return key + '=' + it->second;
    if (value.contains("2024x")) return key + '=' + value.replace("2024x", "2025y");
    if (value.contains("2025y")) return key + '=' + value.replace("2025y", "2026z");
    const qsizetype dot = value.indexOf('.');
    return key + '=' + (dot > 0 ? value.insert(dot, '2') : value + '2');
}

// An account's key: the name an account signs on with, or a password's.
bool accountKey(const QByteArray& line) {
    const QByteArray key = line.left(line.indexOf('='));
    return key == "User" || key == "Password" || key == "Password1" || key == "Password2";
}

// Settings file `n` of the generated table, made from a seed of its own,
// so that a row is made the same whichever rows run: the settings of either
// program (the mail password written or not), then the damage people and
// editors do, each with its chance.
DamagedSettings damagedSettings(int n) {
    std::seed_seq seed{20250106, n};
    std::mt19937 random(seed);
    auto chance = [&](int percent) { return int(random() % 100) < percent; };
    auto pick = [&](qsizetype count) { return qsizetype(random() % quint32(count)); };
    DamagedSettings f;
    f.provex = n % 2 == 1;
    struct Section {
        QByteArray name;
        QByteArrayList lines;
        bool lost = false;
    };
    std::vector<Section> sections;
    const QByteArray ftp = f.provex ? "Ftp" : "GradingFtp";
    if (!f.provex) {
        sections = {{"Install",
                     {chance(50) ? "Mode=1" : "Mode=11", "RegionCode=01000", "Prefecture=北海道"}},
                    {"GradingFtp",
                     {"Host=ftp.example.jp", "Port=21", "Folder=/kaku/dv_file/",
                      chance(50) ? "Tls=1" : "Tls=0", "User=ftp-user", "Password=kaku2024x"}},
                    {"Mail",
                     {"Send=smtp://mail.example.jp:587", "Receive=pop3://mail.example.jp",
                      "User=office-mail@example.jp", "From=office@example.jp",
                      chance(50) ? "StartTls=1" : "StartTls=0"}}};
        if (chance(40))
            sections.insert(sections.begin() + 1,
                            {"Network", {"CheckHost=www.example.jp", "CheckPort=80"}});
    } else {
        sections = {{"Ftp",
                     {"Host=ftp.example.jp", "Port=21", "User=ftp-user", "Password1=prog2024x",
                      "Password2=prog2025y", "Folder=/home/dv_file/"}},
                    {"Mail",
                     {"Send=smtp://mail.example.jp:587", "User=office-mail@example.jp",
                      "From=office@example.jp"}}};
        if (chance(40)) sections.insert(sections.begin() + 1, {"Update", {"Timeout=600"}});
        if (chance(30)) sections.push_back({"Network", {"ConnectTimeout=30", "StallTimeout=60"}});
    }
    auto named = [&](const QByteArray& name) -> Section& {
        return *std::find_if(sections.begin(), sections.end(),
                             [&](const Section& s) { return s.name == name; });
    };
    if (chance(50)) {
        QByteArrayList& mail = named("Mail").lines;
        mail.insert(mail.indexOf("User=office-mail@example.jp") + 1, "Password=mail2024x");
    } else {
        f.damage << QStringLiteral("no mail password");
    }
    // Every line of the settings is of one section alone (their values
    // differ), wherever it is moved or pasted.
    std::map<QByteArray, QString> origin;
    for (const Section& s : sections) {
        for (const QByteArray& l : s.lines) origin[l] = QString::fromUtf8(s.name);
    }
    auto account = [&](Section& s) {
        QByteArrayList lines;
        for (const QByteArray& l : s.lines) {
            if (accountKey(l)) lines << l;
        }
        return lines;
    };
    auto takeAccount = [&](Section& s) {
        const QByteArrayList lines = account(s);
        for (const QByteArray& l : lines) s.lines.removeOne(l);
        return lines;
    };
    if (chance(20)) {
        Section& s = sections[size_t(pick(qsizetype(sections.size())))];
        std::shuffle(s.lines.begin(), s.lines.end(), random);
        f.damage
            << QStringLiteral("the lines of [%1] in another order").arg(QString::fromUtf8(s.name));
    }
    if (chance(30)) {
        std::shuffle(sections.begin(), sections.end(), random);
        f.damage << QStringLiteral("sections in another order");
    }
    // One server's account and the other's.
    const bool fromFtp = chance(50);
    Section* a = &named(fromFtp ? ftp : "Mail");
    Section* b = &named(fromFtp ? "Mail" : ftp);
    if (chance(20)) {
        const QByteArrayList moved = takeAccount(*a);
        const bool atEnd = chance(50);
        for (qsizetype k = 0; k < moved.size(); ++k)
            b->lines.insert(atEnd ? b->lines.size() : k, moved[k]);
        f.damage << QStringLiteral("the account of [%1] moved to the %2 of [%3]")
                        .arg(QString::fromUtf8(a->name), atEnd ? "end" : "start",
                             QString::fromUtf8(b->name));
    } else if (chance(25)) {
        // The two accounts meet: one at the end of its section, the other
        // at the start of the next, the heading between them lost.
        const QByteArray first = a->name;
        const QByteArray second = b->name;
        auto byName = [&](const QByteArray& name) {
            return std::find_if(sections.begin(), sections.end(),
                                [&](const Section& s) { return s.name == name; });
        };
        const auto from = byName(second);
        Section moved = std::move(*from);
        sections.erase(from);
        sections.insert(byName(first) + 1, std::move(moved));
        a = &named(first);
        b = &named(second);
        const QByteArrayList above = takeAccount(*a);
        const QByteArrayList below = takeAccount(*b);
        a->lines << above;
        for (qsizetype k = 0; k < below.size(); ++k) b->lines.insert(k, below[k]);
        b->lost = true;
        f.damage << QStringLiteral("the accounts of [%1] and [%2] meet, the heading between lost")
                        .arg(QString::fromUtf8(a->name), QString::fromUtf8(b->name));
    }
    Draft lines;
    int ids = 0;
    // A line of the other server's account pasted above or below the same
    // key of a section, or, of a password the other does not take, beside
    // its account.
    if (chance(30)) {
        const QByteArrayList from = account(*a);
        const QByteArrayList to = account(*b);
        if (!from.isEmpty() && !to.isEmpty()) {
            const QByteArray line = from[pick(from.size())];
            const QByteArray key = line.left(line.indexOf('=') + 1);
            QByteArray beside;
            for (const QByteArray& l : to) {
                if (l.startsWith(key)) beside = l;
            }
            // A password of the same key pasted where the other has none
            // reads as that one's own: nothing in the file tells it.
            const bool sameKey = !beside.isEmpty();
            const bool otherKeys = f.provex && key != "User=";
            if (sameKey || otherKeys) {
                if (beside.isEmpty()) beside = to[pick(to.size())];
                const bool above = chance(50);
                const qsizetype at = b->lines.indexOf(beside) + (above ? 0 : 1);
                b->lines.insert(at, line);
                f.damage << QStringLiteral("%1 of [%2] pasted %3 %4 of [%5]")
                                .arg(QString::fromUtf8(line.left(line.indexOf('='))),
                                     QString::fromUtf8(a->name), above ? "above" : "below",
                                     QString::fromUtf8(beside.left(beside.indexOf('='))),
                                     QString::fromUtf8(b->name));
            }
        }
    }
    for (const Section& s : sections) {
        if (!s.lost) lines << Written{'[' + s.name + ']', QString::fromUtf8(s.name), ++ids, true};
        for (const QByteArray& l : s.lines) lines << Written{l, origin[l], ++ids, false};
    }
    auto headings = [&] {
        std::vector<qsizetype> at;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].heading) at.push_back(i);
        }
        return at;
    };
    auto settings = [&] {
        std::vector<qsizetype> at;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (isSetting(lines[i])) at.push_back(i);
        }
        return at;
    };
    if (const std::vector<qsizetype> h = headings(); !h.empty() && chance(30)) {
        const qsizetype i = h[size_t(pick(qsizetype(h.size())))];
        f.damage << QStringLiteral("%1 lost").arg(QString::fromUtf8(lines[i].text));
        lines.removeAt(i);
    }
    if (const std::vector<qsizetype> h = headings(); !h.empty() && chance(20)) {
        Written& w = lines[h[size_t(pick(qsizetype(h.size())))]];
        QByteArray name = w.truth.toUtf8();
        // Two letters in its middle swapped ("Mial").
        QByteArray misspelt = name;
        const qsizetype at = name.size() / 2 - 1;
        std::swap(misspelt[at], misspelt[at + 1]);
        const QByteArray ways[] = {'[' + misspelt + ']',  "「" + name + "」",
                                   "［" + name + "］",    name + ':',
                                   "[[" + name + "]]",    name,
                                   "「" + misspelt + "」"};
        const QByteArray typed = ways[pick(std::size(ways))];
        f.damage << QStringLiteral("%1 written %2")
                        .arg(QString::fromUtf8(w.text), QString::fromUtf8(typed));
        w.text = typed;
    }
    if (const std::vector<qsizetype> h = headings(); !h.empty() && chance(15)) {
        Written& w = lines[h[size_t(pick(qsizetype(h.size())))]];
        if (w.text.startsWith('[')) {
            f.damage << QStringLiteral("%1 made a note").arg(QString::fromUtf8(w.text));
            w.text.prepend("; ");
        }
    }
    // A key written twice, with its value or another, right below its line
    // or at the end of its section.
    for (const bool other : {false, true}) {
        const std::vector<qsizetype> s = settings();
        if (s.empty() || !chance(20)) continue;
        const qsizetype i = s[size_t(pick(qsizetype(s.size())))];
        Written twice = lines[i];
        twice.id = ++ids;
        if (other) twice.text = otherValue(twice.text);
        qsizetype at = i + 1;
        if (chance(50)) {
            while (at < lines.size() && !lines[at].heading) ++at;
        }
        f.damage << QStringLiteral("%1 written again %2%3")
                        .arg(QString::fromUtf8(lines[i].text),
                             other ? QStringLiteral("as ") + QString::fromUtf8(twice.text) + ' '
                                   : QString(),
                             at == i + 1 ? "below it" : "at the end of its section");
        lines.insert(at, twice);
    }
    // A block pasted again and again in a row, as it is or with one line of
    // one copy another.
    if (chance(25)) {
        static constexpr int kTimes[] = {2, 3, 4, 200};
        const int times = kTimes[pick(4)];
        const qsizetype from = pick(lines.size());
        const qsizetype size = 1 + pick(std::min<qsizetype>(16, lines.size() - from));
        const Draft block = lines.mid(from, size);
        Draft copies;
        for (int k = 1; k < times; ++k) {
            for (Written w : block) {
                w.id = ++ids;
                copies << w;
            }
        }
        const Draft before = lines;
        for (qsizetype k = 0; k < copies.size(); ++k) lines.insert(from + size + k, copies[k]);
        const QStringList read = sectionsOf(
            lines, f.provex ? app::updaterSettingsLayout() : app::installSettingsLayout());
        // Pasted once more, a copy of a line read in another section than
        // the line it copies (the FTP password pasted again with the [Mail]
        // heading, no mail password written) may be that section's own line
        // as far as the file can tell: no such paste is made.
        bool seen = true;
        for (qsizetype k = 0; times == 2 && k < copies.size(); ++k) {
            const qsizetype i = from + size + k;
            if (isSetting(lines[i]) && read[i] != read[from + k]) seen = false;
        }
        if (!seen) {
            lines = before;
        } else {
            // A line of a copy typed anew is of the section it is typed in: one
            // read in another section than the line it was copied from (the
            // FTP password pasted under [Mail]) is left as it is, or it would be
            // that section's line as far as the file can tell.
            QString other;
            if (chance(50)) {
                std::vector<qsizetype> s;
                for (qsizetype i = from + size; i < from + size + copies.size(); ++i) {
                    if (isSetting(lines[i]) && read[i] == lines[i].truth) s.push_back(i);
                }
                if (!s.empty()) {
                    Written& w = lines[s[size_t(pick(qsizetype(s.size())))]];
                    w.text = otherValue(w.text);
                    other = QStringLiteral(", one copy with %1").arg(QString::fromUtf8(w.text));
                }
            }
            f.damage << QStringLiteral("lines %1-%2 written %3 times%4")
                            .arg(from + 1)
                            .arg(from + size)
                            .arg(times)
                            .arg(other);
        }
    }
    if (chance(30)) {
        static const QByteArray kSilent[] = {"", "; メモ", "# 設定", "   "};
        const qsizetype count = 1 + pick(4);
        for (qsizetype k = 0; k < count; ++k)
            lines.insert(pick(lines.size() + 1), Written{kSilent[pick(4)], {}, 0, false});
        f.damage << QStringLiteral("blank lines and notes");
    }
    f.crLf = chance(30);
    f.bom = chance(20);
    if (f.crLf) f.damage << QStringLiteral("CR LF");
    if (f.bom) f.damage << QStringLiteral("a byte-order mark");
    f.lines = lines;
    return f;
}

// The lines of `file`, numbered, each with its truth, for a failure's text.
QString listed(const Draft& file) {
    QString text;
    for (qsizetype i = 0; i < file.size(); ++i)
        text += QStringLiteral("%1\t%2\t(%3)\n")
                    .arg(i + 1)
                    .arg(QString::fromUtf8(file[i].text), file[i].truth);
    return text;
}

// A work screen whose save step leaves a mark in the working file.
class SavingScreen : public platform::WorkScreen {
  public:
    SavingScreen() : platform::WorkScreen(QStringLiteral("Frm_Kanko")) {}
    bool saveStep() override {
        db::Connection c = db::OpenMainDatabase();
        c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名='保存済み';"));
        return true;
    }
};

// --- an office whose staff share the folder --------------------------------

// What a start of the program as another member did: the title and text of
// each box, whether the panel came up, and whether it waited its turn for
// the guard of the folder's lock (held by another).
struct MemberStart {
    bool started = false;
    QStringList titles;
    QString lastText;
    QStringList texts;  // of every box
    bool waited = false;
};

// Starts this test program as `uid` of the office's group on the office
// folder `folder`, to start the program as a member would and then do `ops`
// (memberChild); `home` is a folder the member may write. `env` is added to
// its environment; `whilePaused` is done while it waits at "pause".
MemberStart startAsMember(uid_t uid, const QString& folder, const QString& home,
                          const QStringList& ops = {}, const QProcessEnvironment& more = {},
                          const std::function<void()>& whilePaused = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVANE_HOME"), folder);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(more);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    member::startAs(p, uid, member::kOffice);
    p.start(QCoreApplication::applicationFilePath(),
            QStringList{QStringLiteral("--as-member")} + ops);
    MemberStart r;
    QByteArray out;
    if (ops.contains(QStringLiteral("pause"))) {
        // A ceiling for a machine as busy as it gets, not a measure of speed.
        while (!out.contains("paused\n") && p.waitForReadyRead(600000))
            out += p.readAllStandardOutput();
        if (whilePaused) whilePaused();
        p.write("\n");
    }
    // A start that waits on a pipe a member put in the folder is let go
    // now and then by the test, which writes into its other end: it ends,
    // and fails its row, rather than holding the test. (A start that never
    // waits is not touched by it.)
    const auto letGo = [&folder] {
        const QByteArray zeros(4096, '\0');
        for (const QString& in : {folder, folder + QStringLiteral("/data")}) {
            for (const QString& name : QDir(in).entryList(QDir::System | QDir::Hidden)) {
                const QByteArray path = QFile::encodeName(in + QLatin1Char('/') + name);
                struct stat st;
                if (::lstat(path.constData(), &st) != 0 || !S_ISFIFO(st.st_mode)) continue;
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) continue;
                (void)!::write(fd, zeros.constData(), size_t(zeros.size()));
                ::close(fd);
            }
        }
    };
    for (int waits = 0; !p.waitForFinished(10000) && waits < 60; ++waits) letGo();
    if (p.state() != QProcess::NotRunning || p.exitStatus() != QProcess::NormalExit) return r;
    out += p.readAllStandardOutput();
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("box ")) {
            const QList<QByteArray> parts = line.mid(4).split('\t');
            r.titles << QString::fromUtf8(parts.value(0));
            r.lastText = QString::fromUtf8(parts.value(1));
            r.texts << r.lastText;
        }
        if (line == "started") r.started = true;
        if (line == "waits its turn") r.waited = true;
    }
    return r;
}

// The office's user database with the colleague (member::kColleague) out
// of the office's group, in `folder`: for a start that looks her up so.
QProcessEnvironment colleagueOutOfTheGroup(const QString& folder) {
    QProcessEnvironment env;
    for (const char* which : {"NSS_WRAPPER_PASSWD", "NSS_WRAPPER_GROUP"}) {
        QFile in(QString::fromLocal8Bit(qgetenv(which)));
        if (!in.open(QIODevice::ReadOnly)) return env;
        QByteArray text = in.readAll();
        text.replace("sato:x:60011:60020:", "sato:x:60011:60021:");
        const QString copy = folder + QLatin1Char('/') + QLatin1String(which);
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) return {};
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
        env.insert(QString::fromLatin1(which), copy);
    }
    return env;
}

// The program started in this process as the member it was started as;
// every box answered the way that goes on (a question yes), its title and
// text on stdout; with "answer no" first, the questions of the start
// answered no. Then each of `ops`: "choose N" client N in the client list,
// "delete N" its deletion there, "change" an input of the working file,
// "register N" a new client N, "backup" a backup of the office into its
// folder "backup", "send copy" the data send up to its question (answered
// no: the copy for sending is made, nothing is sent), "pause" a wait for a
// line on stdin, "end" the end button, "end, cut" the end button with the
// run killed as the save into the client's file has written its first
// piece of the new bytes, "change, cut" another input with the run killed
// inside its commit into the working file.
bool g_answerNo = false;
int memberChild(int argc, char** argv) {
    QApplication qapp(argc, argv);
    platform::setMessageHook([](const platform::MessageRecord& r) {
        std::printf(
            "box %s\t%s\n", r.title.toUtf8().constData(),
            QString(r.text).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8().constData());
        std::fflush(stdout);
        if (r.buttons != platform::Buttons::YesNo) return platform::Answer::Ok;
        // While the first question is up, a member's writer does her work
        // (member::MappedWriter) before it is answered.
        static bool asked = false;
        if (const QByteArray ask = qgetenv("DORVANE_TEST_ASK_FD"); !ask.isEmpty() && !asked) {
            asked = true;
            char c = 'a';
            (void)!::write(ask.toInt(), &c, 1);
            (void)!::read(qEnvironmentVariableIntValue("DORVANE_TEST_DONE_FD"), &c, 1);
        }
        return g_answerNo ? platform::Answer::No : platform::Answer::Yes;
    });
    app::setLockStepHook([](app::LockStep step) {
        if (step != app::LockStep::Waits) return;
        std::printf("waits its turn\n");
        std::fflush(stdout);
    });
    // Held at its first step after a name appears in a folder, until a
    // member's writer there has done her work (member::NameWatcher).
    // (Not the folder of its own it makes to copy what it asks about.)
    if (const QString held = qEnvironmentVariable("DORVANE_TEST_HOLD_IN"); !held.isEmpty())
        db::setFileStepHook(member::holdAtANewName(
            held, qEnvironmentVariableIntValue("DORVANE_TEST_HOLD_FD"), true));
    int first = 2;
    if (argc > first && qstrcmp(argv[first], "answer no") == 0) {
        g_answerNo = true;
        ++first;
    }
    const std::unique_ptr<app::RunningProgram> program = app::startProgram();
    if (!program) ::_exit(0);
    g_answerNo = false;
    std::printf("started\n");
    std::fflush(stdout);
    for (int i = first; i < argc; ++i) {
        const QString op = QString::fromLocal8Bit(argv[i]);
        if (op.startsWith(QLatin1String("choose ")) || op.startsWith(QLatin1String("delete "))) {
            platform::screens::show(QStringLiteral("Frm_JGSitei"), 1500, 2441,
                                    platform::screens::Modality::Modeless);
            QWidget* list = platform::screens::find(QStringLiteral("Frm_JGSitei"));
            auto* tree = list->findChild<QTreeWidget*>(QStringLiteral("ListView"));
            // The code column is right-aligned with blanks.
            const auto rows = tree->findItems(op.mid(7), Qt::MatchEndsWith, 0);
            if (rows.isEmpty()) ::_exit(5);
            tree->setCurrentItem(rows.first());
            const bool choose = op.startsWith(QLatin1String("choose "));
            list->findChild<QPushButton*>(choose ? QStringLiteral("Cmd_Sitei")
                                                 : QStringLiteral("Cmd_Del"))
                ->click();
        } else if (op == QLatin1String("change")) {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名='同僚の入力';"));
        } else if (op == QLatin1String("change, cut")) {
            // Another input, the run killed inside its commit into the
            // working file, its journal still beside it.
            const testdisk::CutCommit cut([] { ::_exit(9); });
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名='同僚の二度目の入力';"));
        } else if (op.startsWith(QLatin1String("register "))) {
            platform::screens::show(QStringLiteral("Frm_JGSitei"), 1500, 2441,
                                    platform::screens::Modality::Modeless);
            platform::screens::find(QStringLiteral("Frm_JGSitei"))
                ->findChild<QPushButton*>(QStringLiteral("Cmd_New"))
                ->click();
            QWidget* w = platform::screens::find(QStringLiteral("Frm_JgNew"));
            if (!w) ::_exit(5);
            const std::pair<const char*, QString> fields[] = {
                {"JigyoCD", op.mid(9)},
                {"Syamei", QStringLiteral("ＡＢＣ建設")},
                {"SyaKana", QStringLiteral("ｴｰﾋﾞｰｼｰ")},
                {"Ks_ki", QStringLiteral("1")},
                {"Ksnen_St", QStringLiteral("6")},
                {"KsTuki_St", QStringLiteral("4")},
                {"KsHi_St", QStringLiteral("1")},
                {"Ksnen_Ed", QStringLiteral("7")},
                {"KsTuki_Ed", QStringLiteral("3")},
                {"KsHi_Ed", QStringLiteral("31")},
                {"HoKo", QStringLiteral("1")}};
            for (const auto& [name, text] : fields)
                w->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
            w->findChild<QPushButton*>(QStringLiteral("Cmd_Excute"))->click();
        } else if (op == QLatin1String("backup")) {
            const QString folder = GLB.GLB_AppPath + QStringLiteral("/backup");
            db::MaintenanceError error;
            if (!db::makeFolder(folder) || !db::backupData(GLB.GLB_AppPath, true, folder, &error))
                ::_exit(6);
        } else if (op == QLatin1String("send copy")) {
            g_answerNo = true;
            delivery::MailSendWindow w(*delivery::mailSendRow(QStringLiteral("Frm_DtSend")));
            w.findChild<QPushButton*>(QStringLiteral("Cmd_Sousin"))->click();
            g_answerNo = false;
        } else if (op == QLatin1String("pause")) {
            std::printf("paused\n");
            std::fflush(stdout);
            char line[8];
            if (!std::fgets(line, sizeof line, stdin)) ::_exit(7);
        } else if (op == QLatin1String("end")) {
            app::Frm_Command::instance()->Cmd_End->click();
        } else if (op == QLatin1String("end, cut")) {
            const QString client = company::clientFilePath(GLB.GLB_AppPath, GLB.GLB_KanriNo);
            const QString journal = db::undoJournalPath(client);
            const QByteArray before = testfiles::bytesOf(client);
            db::setFileStepHook([&] {
                if (QFileInfo::exists(journal) && testfiles::bytesOf(client) != before) ::_exit(9);
            });
            app::Frm_Command::instance()->Cmd_End->click();
        }
    }
    ::_exit(0);
}

// The codes of the client list of the application folder, in code order.
QList<int> listedCodes() {
    QList<int> codes;
    for (const db::ClientRow& row :
         db::readClientList(GLB.GLB_AppPath + QLatin1Char('/') + QLatin1String(db::kJgmasFile)))
        codes << row.code;
    return codes;
}

// The representative of the company in the data file `path` ("" when none).
QString representativeOf(const QString& path) {
    db::Connection c = db::Connection::open(path, db::Connection::Mode::ReadOnly);
    return c.scalar(QStringLiteral("SELECT 代表者名 FROM jigyo_mas;")).toString();
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
  private slots:
    void init() { app::registerAllScreens(); }

    void appFolderComesFromTheEnvironment() {
        TestAppFolder app(false);
        qputenv("DORVANE_HOME", (app.path() + QStringLiteral("/")).toUtf8());
        QCOMPARE(app::defaultAppPath(), app.path());
    }

    void firstStartGreetsAndShowsThePanelOnAFreshCompany() {
        TestAppFolder app(false);
        QString error;
        QVERIFY2(app::prepareAppFolder(app.path(), TestAppFolder::templateDir(), &error),
                 qPrintable(error));
        for (const char* bmp : {"Cmt_Y.bmp", "Cmt_N.bmp", "Mnu_Opn.bmp", "Mnu_Cls.bmp"}) {
            QVERIFY2(QFile::exists(app.file(QLatin1String(bmp))), bmp);
        }
        // The sample grading database and its stamp come with the folder.
        for (const char* file : {"kakuduke.dat", "rev_kaku.ini"}) {
            QCOMPARE(testfiles::bytesOf(app.file(QLatin1String(file))),
                     testfiles::bytesOf(TestAppFolder::templateDir() + QLatin1Char('/') +
                                        QLatin1String(file)));
        }
        writeSettings(app.path(), {{QStringLiteral("Install/RegionCode"), QStringLiteral("01234")},
                                   {QStringLiteral("Install/LegalForm"), 2},
                                   {QStringLiteral("Install/Period"), 12},
                                   {QStringLiteral("Company/Unit"), 3},
                                   {QStringLiteral("Company/PeriodStartYear"), 5},
                                   {QStringLiteral("Company/PeriodStartMonth"), 4},
                                   {QStringLiteral("Company/PeriodStartDay"), 1},
                                   {QStringLiteral("Company/PeriodEndYear"), 6},
                                   {QStringLiteral("Company/PeriodEndMonth"), 3},
                                   {QStringLiteral("Company/PeriodEndDay"), 31}});
        platform::MessageRecorder boxes;
        ScreenLog screens;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("『ドルヴァン』のご利用ありがとうございます。"
                                "末永くご愛顧の程よろしくお願い申し上げます。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("ご利用のご挨拶"));
        QVERIFY(boxes.boxes()[0].beeped);
        QCOMPARE(main.windowTitle(), QStringLiteral("ドルヴァン"));
        QVERIFY(!main.Mnu_JgSitei->isVisible());
        QCOMPARE(GLB.GLB_TiikiCD, QStringLiteral("01"));
        QCOMPARE(GLB.GLB_KingakuTani.toInt(), 1);
        QCOMPARE(int(GLB.GLB_DataVer), 6);
        QCOMPARE(int(GLB.GLB_RuleVersion), 4);

        // The panel is shown at the left edge on the individual's new period.
        const auto show = screens.firstShow();
        QVERIFY(show);
        QCOMPARE(show->name, QStringLiteral("Frm_Command"));
        QCOMPARE(show->top, 0);
        QCOMPARE(show->left, 0);
        auto* panel =
            qobject_cast<app::Frm_Command*>(platform::screens::find(QStringLiteral("Frm_Command")));
        QVERIFY(panel);
        QCOMPARE(panel->KsKi_Dsp->text(), QStringLiteral("第12期"));
        QVERIFY(!panel->Cmd_KsZ3->isEnabled());
        QVERIFY(panel->Cmd_KsZ1->isEnabled());

        db::Connection c = db::OpenMainDatabase();
        db::Statement s = c.prepare(QStringLiteral(
            "SELECT 地域CD, 法人個人識別, 処理決算期, 単位, 決算期終了月, 管理No FROM jigyo_mas;"));
        QVERIFY(s.next());
        QCOMPARE(s.value(0).toString(), QStringLiteral("01"));
        QCOMPARE(s.value(1).toInt(), 2);
        QCOMPARE(s.value(2).toInt(), 12);
        QCOMPARE(s.value(3).toInt(), 3);
        QCOMPARE(s.value(4).toInt(), 3);
        QCOMPARE(s.value(5).toInt(), 1);
        QVERIFY(!s.next());
    }

    void incompletePeriodDatesOpenTheCompanyRecord() {
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(1, QStringLiteral("テスト建設"), 1, 1, false);
        platform::MessageRecorder boxes;
        ScreenLog screens;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(
            boxes.boxes()[0].text,
            QStringLiteral(
                "決算期情報が不完全です。\n\n自社情報の編集画面を開きますので入力して下さい。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("決算期情報未入力確認"));
        const auto show = screens.firstShow();
        QVERIFY(show);
        QCOMPARE(show->name, QStringLiteral("Frm_Jgmas"));
        QCOMPARE(show->top, 2000);
        QCOMPARE(show->left, 2000);
        QVERIFY(show->modality == platform::screens::Modality::Modal);
    }

    // A grading update of another running copy keeps its staging folder;
    // one left by a killed update goes. What another member of the office
    // may put there under such a name is not ours and is left alone: a
    // folder whose lock is a pipe (it held the start), a link to a folder
    // of hers (its files went).
    void theStartClearsOnlyAbandonedUpdateFolders() {
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(1, QStringLiteral("テスト建設"), 1, 1, false);
        const QString prefix = QLatin1String(db::kGradingStagingPrefix);
        QVERIFY(QDir(app.path()).mkdir(prefix + QStringLiteral("killed")));
        const delivery::StagingFolder held(app.path(), prefix);
        QVERIFY(held.isValid());
        QVERIFY(QDir(app.path()).mkdir(prefix + QStringLiteral("pipe")));
        QCOMPARE(
            ::mkfifo(QFile::encodeName(app.file(prefix + QStringLiteral("pipe/.lock"))).constData(),
                     0600),
            0);
        QTemporaryDir hers;
        writeFile(hers.filePath(QStringLiteral("keep")), "hers");
        QVERIFY(QFile::link(hers.path(), app.file(prefix + QStringLiteral("link"))));
        platform::MessageRecorder boxes;
        ScreenLog screens;
        app::Frm_Main main;
        main.Form_Load();
        QStringList left = QDir(app.path())
                               .entryList({prefix + QLatin1Char('*')},
                                          QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        left.sort();
        QStringList kept{QDir(held.path()).dirName(), prefix + QStringLiteral("link"),
                         prefix + QStringLiteral("pipe")};
        kept.sort();
        QCOMPARE(left, kept);
        QCOMPARE(QDir(hers.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep"});
    }

    void secondInstanceIsRefused() {
        TestAppFolder app(false);
        platform::MessageRecorder boxes;
        auto first = app::acquireInstanceLock(app.path());
        QVERIFY(first);
        QVERIFY(boxes.boxes().empty());
        // Another program holding the lock of the same application folder.
        QLockFile other(app.path() + QStringLiteral("/Dorvane.lock"));
        QVERIFY(!other.tryLock(0));
        auto second = app::acquireInstanceLock(app.path());
        QVERIFY(!second);
        QCOMPARE(boxes.boxes().size(), size_t(1));
        // Then whose run it is (this process's: its user's) and who may end
        // it.
        const QString text = boxes.boxes()[0].text;
        QVERIFY2(text.startsWith(QStringLiteral(
                     "すでに「ドルヴァン」が起動されています。複数起動することはできません。")),
                 qPrintable(text));
        QVERIFY2(text.contains(
                     QStringLiteral("（プロセス番号 %1）").arg(QCoreApplication::applicationPid())),
                 qPrintable(text));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("複数起動エラー"));
        QCOMPARE(boxes.boxes()[0].icon, platform::Icon::Information);
        QVERIFY(boxes.boxes()[0].beeped);
        first.reset();
        QVERIFY(app::acquireInstanceLock(app.path()));
    }

    void dataOlderThan2008IsRefused_data() {
        QTest::addColumn<QVariant>("version");
        QTest::addColumn<bool>("starts");
        QTest::newRow("empty (0)") << QVariant() << false;
        QTest::newRow("1") << QVariant(1) << false;
        QTest::newRow("2") << QVariant(2) << false;
        QTest::newRow("3") << QVariant(3) << true;
        QTest::newRow("5") << QVariant(5) << true;
    }
    void dataOlderThan2008IsRefused() {
        QFETCH(QVariant, version);
        QFETCH(bool, starts);
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(1, QStringLiteral("テスト建設"), 1, 1);
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 並び順=? WHERE 建設科目CD=99;"), {version});
        }
        platform::MessageRecorder boxes;
        ScreenLog screens;
        app::Frm_Main main;
        QCOMPARE(main.Form_Load(), starts);
        if (starts) {
            QVERIFY(boxes.boxes().empty());
            QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_Command")));
            return;
        }
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("データが2008年より古いため、起動できません。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("データ異常エラー"));
        QVERIFY(boxes.boxes()[0].beeped);
        QVERIFY(!screens.firstShow());
    }

    void officeModeAfterANormalEndHasNoCompany() {
        TestAppFolder app;
        app.createCompany(1, 3);
        addCompanyRecord(7, QStringLiteral("前の事業所"), 1, 3);
        writeSettings(app.path(),
                      {{QStringLiteral("Install/Mode"), 11},
                       {QStringLiteral("Install/OfficeName"), QStringLiteral("山田会計事務所")},
                       {QStringLiteral("Install/Prefecture"), QStringLiteral("大阪府")}});
        QVERIFY(app::writeKidou(app.path(), app::kNormalEndCode,
                                QString::fromUtf8(app::kNormalEndText)));
        GLB.GLB_DataVer = 77;
        GLB.GLB_RuleVersion = 77;
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        QVERIFY(boxes.boxes().empty());
        QCOMPARE(main.windowTitle(), QStringLiteral("ドルヴァンPlus"));
        QVERIFY(main.Mnu_JgSitei->isVisible());
        QCOMPARE(GLB.GLB_KanriNo, 0);
        QVERIFY(GLB.GLB_JigyoMei.isEmpty());
        // Neither the data version nor the rule version is read.
        QCOMPARE(int(GLB.GLB_DataVer), 77);
        QCOMPARE(int(GLB.GLB_RuleVersion), 77);

        app::Frm_Command* panel = app::Frm_Command::instance();
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->KsKi_Dsp->text(), QString());
        QCOMPARE(panel->Syamei->text(), QStringLiteral("事業所が指定されていません！"));
        QCOMPARE(panel->JimusyoMei->text(), QStringLiteral("山田会計事務所"));
        QCOMPARE(panel->TiikiMei->text(), QStringLiteral("大阪府 版"));
        QCOMPARE(panel->TiikiMei->y(), platform::tw(9255));
        QCOMPARE(panel->JimusyoMei->y(), platform::tw(9510));
        QCOMPARE(panel->Cmd_Hojyo4->text(), QStringLiteral("事業所情報"));
        auto enabledButtons = [panel] {
            QStringList on;
            for (auto* b : panel->findChildren<platform::CommandButton*>(
                     QString(), Qt::FindDirectChildrenOnly)) {
                if (b->isEnabled()) on << b->objectName();
            }
            on.sort();
            return on;
        };
        const QStringList expected = {QStringLiteral("Cmd_End"), QStringLiteral("Cmd_Hojyo2"),
                                      QStringLiteral("Cmd_Hojyo3"), QStringLiteral("Cmd_Sim4")};
        QCOMPARE(enabledButtons(), expected);
        // Opening and closing a sub-panel does not bring the company buttons back.
        panel->Cmd_Hojyo2->click();
        panel->Cmd_Sojyu[3]->click();
        QCOMPARE(enabledButtons(), expected);
    }

    void officeModeAfterAnInterruptedRunReselectsTheCompany() {
        TestAppFolder app;
        app.createCompany(2, 4);
        addCompanyRecord(42, QStringLiteral("ＡＢＣ建設"), 2, 4);
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        QVERIFY(app::writeKidou(app.path(), 42, QStringLiteral("ＡＢＣ建設")));
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("前回の処理時に異常終了したようです。\n\n"
                                "前回処理中の事業所を指定した状態で起動します。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("前回の異常終了を確認"));
        QVERIFY(boxes.boxes()[0].beeped);
        QCOMPARE(GLB.GLB_KanriNo, 42);
        QCOMPARE(int(GLB.GLB_Kessanki), 4);
        QCOMPARE(int(GLB.GLB_RuleVersion), 4);
        app::Frm_Command* panel = app::Frm_Command::instance();
        QCOMPARE(panel->Syamei->text(), QStringLiteral("ＡＢＣ建設"));
        QCOMPARE(panel->KsKi_Dsp->text(), QStringLiteral("第4期"));
        QVERIFY(panel->Cmd_KsZ1->isEnabled());
        QVERIFY(panel->Cmd_Hojyo4->isEnabled());
        // An individual: no change statement.
        QVERIFY(!panel->Cmd_KsZ3->isEnabled());
        QVERIFY(!QFile::exists(app.file(QStringLiteral("data/000042.dat"))));
    }

    // Any member may rename the client folder and put one of hers under its
    // name: the run works in the one its start opened, to its end. She puts
    // her folder in its place at the start's first file step after it
    // opened it: the input a killed run left is taken up, and saved at the
    // end into the client's file of the folder the start opened, nothing
    // into hers. A link, a file or a pipe under its name stops the start,
    // naming what it is.
    void theClientFolderIsTheOneTheStartOpened_data() {
        QTest::addColumn<QString>("there");
        QTest::addColumn<QString>("refused");  // the start's box, "" where it goes on
        QTest::newRow("her folder put in its place as the start opened it") << "hers"
                                                                            << "";
        QTest::newRow("a link in its place")
            << "link"
            << "「data」はフォルダではなくリンク（リンク先「%1」）のため、開けません。";
        QTest::newRow("a pipe in its place")
            << "pipe"
            << "「data」はフォルダではなくパイプのため、開けません。";
    }
    void theClientFolderIsTheOneTheStartOpened() {
        QFETCH(QString, there);
        QFETCH(QString, refused);
        if (!member::possible()) QSKIP(member::whyNot());
        TestAppFolder app;
        app.createCompany(2, 4);
        addCompanyRecord(42, QStringLiteral("ＡＢＣ建設"), 2, 4);
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        QVERIFY(app::writeKidou(app.path(), 42, QStringLiteral("ＡＢＣ建設")));
        const QString folder = app.file(QStringLiteral("data"));
        const QString aside = app.file(QStringLiteral("data.aside"));
        const QString elsewhere = app.file(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(elsewhere));
        const QByteArray name = QFile::encodeName(folder);
        if (there == QLatin1String("link"))
            QCOMPARE(::symlink(QFile::encodeName(elsewhere).constData(), name.constData()), 0);
        else if (there == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(name.constData(), 0660), 0);
        else
            QVERIFY(QDir().mkdir(folder));
        QVERIFY(QFile::setPermissions(app.path(), QFileDevice::Permissions(0x7770)));
        QVERIFY(member::shareWithTheOffice(app.path(), true));
        bool acted = false;
        bool put = false;
        db::setFileStepHook([&] {
            if (there != QLatin1String("hers") || std::exchange(acted, true)) return;
            put =
                member::runAs(member::kThird, member::kOffice, [&] {
                    return ::rename(name.constData(), QFile::encodeName(aside).constData()) == 0 &&
                                   ::mkdir(name.constData(), 02770) == 0
                               ? 0
                               : 1;
                }) == 0;
        });
        const auto noHook = qScopeGuard([] { db::setFileStepHook({}); });
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QCOMPARE(main.Form_Load(), refused.isEmpty());
        if (!refused.isEmpty()) {
            QCOMPARE(boxes.boxes().back().title, QStringLiteral("起動エラー"));
            QCOMPARE(boxes.boxes().back().text,
                     (refused.contains(QLatin1String("%1")) ? refused.arg(elsewhere) : refused) +
                         QStringLiteral("\n\n起動できません。"));
            QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList());
            return;
        }
        QVERIFY(put);
        QCOMPARE(boxes.boxes().back().title, QStringLiteral("前回の異常終了を確認"));
        QCOMPARE(GLB.GLB_KanriNo, 42);
        QVERIFY(company::SaveAndDeselectClient());
        QCOMPARE(representativeOf(aside + QStringLiteral("/000042.dat")),
                 representativeOf(app.file(QStringLiteral("Dorvane.dat"))));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(QFileInfo(folder).ownerId(), uint(member::kThird));
    }

    // "kidou.ini" (which every member of an office may write) names another
    // client than the working file holds: the start neither takes the input
    // for the client "kidou.ini" names nor traps the user in a run whose end
    // is refused. She is asked whether the input goes into the client the
    // working file holds (its own record's number), or is kept aside, and
    // the start goes on with no client chosen; the end works.
    void officeModeAsksAboutAWorkingFileOfAnotherClient_data() {
        QTest::addColumn<QByteArray>("kidou");
        QTest::addColumn<bool>("save");
        QTest::newRow("a stray name, kept aside") << QByteArray(" 7 x\r\n") << false;
        QTest::newRow("a stray name, saved into the working file's client")
            << QByteArray(" 7 x\r\n") << true;
        QTest::newRow("a negative code, kept aside") << QByteArray(" -5\r\n") << false;
    }
    void officeModeAsksAboutAWorkingFileOfAnotherClient() {
        QFETCH(QByteArray, kidou);
        QFETCH(bool, save);
        TestAppFolder app;
        app.createCompany(1, 3);
        addCompanyRecord(42, QStringLiteral("ＡＢＣ建設"), 1, 3);
        QVERIFY(QDir(app.path()).mkdir(QStringLiteral("data")));
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        writeFile(app.file(QStringLiteral("kidou.ini")), kidou);
        const QByteArray input = readBytes(app.file(QStringLiteral("Dorvane.dat")));
        platform::MessageRecorder boxes;
        if (save) boxes.answer(platform::Answer::Yes);
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        QCOMPARE(boxes.boxes().size(), size_t(2));
        const platform::MessageRecord& asked = boxes.boxes()[0];
        QCOMPARE(asked.title, QStringLiteral("前回の異常終了を確認"));
        QCOMPARE(asked.buttons, platform::Buttons::YesNo);
        QCOMPARE(asked.defaultButton, 2);
        for (const QString& part :
             {QStringLiteral("事業所番号 42"), QStringLiteral("「data/000042.dat」"),
              QStringLiteral("kidou.ini")})
            QVERIFY2(asked.text.contains(part), qPrintable(asked.text));
        QCOMPARE(GLB.GLB_KanriNo, 0);
        QCOMPARE(app::readKidou(app.path()).code, app::kNormalEndCode);
        const QStringList kept =
            QDir(app.file(QStringLiteral("data")))
                .entryList({QStringLiteral("000042.dat.unsaved-input-*")}, QDir::Files);
        if (save) {
            QCOMPARE(readBytes(app.file(QStringLiteral("data/000042.dat"))), input);
            QVERIFY(kept.isEmpty());
        } else {
            QVERIFY(!QFileInfo::exists(app.file(QStringLiteral("data/000042.dat"))));
            QCOMPARE(kept.size(), 1);
            QCOMPARE(readBytes(app.file(QStringLiteral("data/") + kept.first())), input);
        }
        main.show();
        boxes.clear();
        QVERIFY(main.close());
        QVERIFY(boxes.boxes().empty());
    }

    void closingWhileAScreenIsEditedIsRefused() {
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(1, QStringLiteral("テスト建設"), 1, 1);
        platform::MessageRecorder boxes;
        ScreenLog screens;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        main.show();
        app::Frm_Command::instance()->Cmd_KsT[0]->click();
        QCOMPARE(GLB.GLB_Editing, app::kTrue);
        QVERIFY(!main.close());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text, QStringLiteral("編集中の画面を閉じてから終了して下さい。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("終了エラー"));
        QVERIFY(boxes.boxes()[0].beeped);
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_KsZaihyo")));

        // Once the panel is active again the flag is cleared and the close
        // unloads the screens.
        app::Frm_Command::instance()->Form_Activate();
        QVERIFY(main.close());
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_KsZaihyo")));
    }

    void officeModeRefusesToCloseWhileTheClientIsNotSaved() {
        TestAppFolder app;
        app.createCompany(1, 2);
        addCompanyRecord(42, QStringLiteral("ＡＢＣ建設"), 1, 2);
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        QVERIFY(app::writeKidou(app.path(), 42, QStringLiteral("ＡＢＣ建設")));
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        main.show();
        boxes.clear();
        QVERIFY(!main.close());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].text,
                 QStringLiteral("指定中の事業所のデータが保存されていません。"
                                "[終了]ボタンより終了してください。"));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("終了エラー"));
        QVERIFY(!boxes.boxes()[0].beeped);
        // The panel is back, naming the same company.
        app::Frm_Command* panel = app::Frm_Command::instance();
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->Syamei->text(), QStringLiteral("ＡＢＣ建設"));
        QCOMPARE(panel->KsKi_Dsp->text(), QStringLiteral("第2期"));
        QCOMPARE(GLB.GLB_KanriNo, 42);
    }

    void endButtonSavesScreensThenCopiesBackThenMarksTheEnd() {
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(123, QStringLiteral("ＸＹＺ工業"), 1, 1);
        QVERIFY(QDir(app.path()).mkdir(QStringLiteral("data")));
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        QVERIFY(app::writeKidou(app.path(), 123, QStringLiteral("ＸＹＺ工業")));
        platform::screens::registerFactory(QStringLiteral("Frm_Kanko"),
                                           [] { return new SavingScreen; });
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        main.show();
        app::Frm_Command* panel = app::Frm_Command::instance();
        panel->Cmd_GB[2]->click();
        QVERIFY(platform::screens::isLoaded(QStringLiteral("Frm_Kanko")));
        boxes.clear();
        panel->Cmd_End->click();
        QVERIFY(boxes.boxes().empty());
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_Kanko")));
        QVERIFY(!main.isVisible());
        // The client's file holds what the screen saved as it unloaded.
        db::Connection c = db::Connection::open(app.file(QStringLiteral("data/000123.dat")));
        QCOMPARE(c.scalar(QStringLiteral("SELECT 代表者名 FROM jigyo_mas;")).toString(),
                 QStringLiteral("保存済み"));
        const app::KidouEntry k = app::readKidou(app.path());
        QCOMPARE(k.code, app::kNormalEndCode);
        QCOMPARE(k.name, QString::fromUtf8(app::kNormalEndText));
        app::registerAllScreens();
        platform::screens::registerPlaceholder(QStringLiteral("Frm_Kanko"), QString());
    }

    void endButtonWithoutDataFolderCreatesIt() {
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(123, QStringLiteral("ＸＹＺ工業"), 1, 1);
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        QVERIFY(app::writeKidou(app.path(), 123, QStringLiteral("ＸＹＺ工業")));
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        main.show();
        boxes.clear();
        app::Frm_Command::instance()->Cmd_End->click();
        QCOMPARE(boxes.boxes().size(), size_t(0));
        QVERIFY(QFileInfo::exists(app.file(QStringLiteral("data/000123.dat"))));
        QCOMPARE(app::readKidou(app.path()).code, app::kNormalEndCode);
        app::registerAllScreens();
    }

    void endButtonWithNoClientLeavesKidouAlone() {
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(5, QStringLiteral("前の事業所"), 1, 1);
        QVERIFY(QDir(app.path()).mkdir(QStringLiteral("data")));
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        QVERIFY(app::writeKidou(app.path(), app::kNormalEndCode, QStringLiteral("正常終了")));
        const QByteArray before = [&] {
            QFile f(app.file(QStringLiteral("kidou.ini")));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        main.show();
        app::Frm_Command::instance()->Cmd_End->click();
        QVERIFY(!main.isVisible());
        QVERIFY(QDir(app.file(QStringLiteral("data"))).isEmpty());
        QFile f(app.file(QStringLiteral("kidou.ini")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // Before the end button replaces a client's file, the working file must
    // hold that very client and be intact; otherwise nothing is copied.
    void endButtonRefusesToOverwriteAClientWithoutCause_data() {
        QTest::addColumn<QByteArray>("kidou");
        QTest::addColumn<QString>("since");  // what became of the working file after the start
        QTest::addColumn<QString>("reason");
        QTest::newRow("another company")
            << QByteArray(" 1 \xE3\x83\x86\r\n") << "another company"
            << QStringLiteral("（1）と作業中のデータファイルの事業所番号（7）");
        QTest::newRow("damaged working file")
            << QByteArray("\xEF\xBB\xBF 1 \xE3\x83\x86\r\n") << "damaged" << QStringLiteral("破損");
    }
    void endButtonRefusesToOverwriteAClientWithoutCause() {
        QFETCH(QByteArray, kidou);
        QFETCH(QString, since);
        QFETCH(QString, reason);
        const bool damage = since == QLatin1String("damaged");
        TestAppFolder app;
        app.createCompany(1, 1);
        addCompanyRecord(1, QStringLiteral("テスト建設"), 1, 1);
        QVERIFY(QDir(app.path()).mkdir(QStringLiteral("data")));
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        writeFile(app.file(QStringLiteral("data/000001.dat")), "client one");
        writeFile(app.file(QStringLiteral("data/000007.dat")), "client seven");
        writeFile(app.file(QStringLiteral("kidou.ini")), kidou);
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        main.show();
        if (since == QLatin1String("another company")) {
            // Another client's data put in its place behind the program's back.
            db::Connection c = db::Connection::open(app.file(QStringLiteral("Dorvane.dat")));
            c.run(QStringLiteral("UPDATE jigyo_mas SET 管理No=7;"));
        }
        if (damage) {
            // Pages of the working file overwritten behind the program's back.
            QFile f(app.file(QStringLiteral("Dorvane.dat")));
            QVERIFY(f.open(QIODevice::ReadWrite));
            for (qint64 at = 4096; at + 64 < f.size(); at += 4096) {
                f.seek(at + 16);
                f.write(QByteArray(32, '\x5a'));
            }
        }
        boxes.clear();
        app::Frm_Command::instance()->Cmd_End->click();
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QVERIFY2(boxes.boxes()[0].text.contains(reason), qPrintable(boxes.boxes()[0].text));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("終了エラー"));
        QCOMPARE(boxes.boxes()[0].buttons, platform::Buttons::YesNo);
        QCOMPARE(boxes.boxes()[0].defaultButton, 2);
        QVERIFY(main.isVisible());
        QCOMPARE(readAll(app.file(QStringLiteral("data/000001.dat"))),
                 QStringLiteral("client one"));
        QCOMPARE(readAll(app.file(QStringLiteral("data/000007.dat"))),
                 QStringLiteral("client seven"));
        QCOMPARE(QDir(app.file(QStringLiteral("data"))).entryList(QDir::Files).size(), 2);
        QFile k(app.file(QStringLiteral("kidou.ini")));
        QVERIFY(k.open(QIODevice::ReadOnly));
        QCOMPARE(k.readAll(), kidou);
        k.close();

        // Ending without saving: the program goes, the client's file and the
        // mark stay as they were, so the next start finds the same company.
        boxes.answer(platform::Answer::Yes);
        app::Frm_Command::instance()->Cmd_End->click();
        QVERIFY(!main.isVisible());
        QCOMPARE(readAll(app.file(QStringLiteral("data/000007.dat"))),
                 QStringLiteral("client seven"));
        QVERIFY(k.open(QIODevice::ReadOnly));
        QCOMPARE(k.readAll(), kidou);
    }

    void officeModeFirstStartMakesOnlyTheCompanyRecord() {
        TestAppFolder app;
        QVERIFY(QFile::copy(app.file(QStringLiteral("dorv_set.dat")),
                            app.file(QStringLiteral("Dorvane.dat"))));
        writeSettings(app.path(),
                      {{QStringLiteral("Install/Mode"), 11},
                       {QStringLiteral("Install/CustomerNo"), 77},
                       {QStringLiteral("Install/OfficeName"), QStringLiteral("山田会計事務所")}});
        QVERIFY(app::writeKidou(app.path(), app::kNormalEndCode,
                                QString::fromUtf8(app::kNormalEndText)));
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("ご利用のご挨拶"));
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(c.scalar(QStringLiteral("SELECT 管理No FROM jigyo_mas;")).toInt(), 77);
        // No company data set: the office chooses its client companies.
        QVERIFY(!c.scalar(QStringLiteral("SELECT 1 FROM Ks_Ki;")).isValid());
        QCOMPARE(GLB.GLB_KanriNo, 0);
        QCOMPARE(app::Frm_Command::instance()->Syamei->text(),
                 QStringLiteral("事業所が指定されていません！"));
    }

    void periodsWithoutACompanyRecordAreNeverRebuilt() {
        TestAppFolder app;
        app.createCompany(1, 4);
        const QByteArray before = readBytes(app.file(QStringLiteral("Dorvane.dat")));
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY(!main.Form_Load());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QVERIFY(boxes.boxes()[0].text.startsWith(QStringLiteral("データファイルが異常です。")));
        QCOMPARE(readBytes(app.file(QStringLiteral("Dorvane.dat"))), before);
    }

    // Office mode with every client saved: a working file left without its
    // company record by a registration that ended halfway is scratch. The
    // start goes on with no company and leaves it alone; with a client
    // named, the same file is refused.
    void officeScratchWorkingFileStartsWithNoCompany_data() {
        QTest::addColumn<int>("kidou");
        QTest::addColumn<bool>("starts");
        QTest::newRow("normal end") << app::kNormalEndCode << true;
        QTest::newRow("client named") << 7 << false;
    }
    void officeScratchWorkingFileStartsWithNoCompany() {
        QFETCH(int, kidou);
        QFETCH(bool, starts);
        TestAppFolder app;
        app.createCompany(1, 4);
        writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
        QVERIFY(app::writeKidou(app.path(), kidou, QStringLiteral("名前")));
        const QByteArray before = readBytes(app.file(QStringLiteral("Dorvane.dat")));
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QCOMPARE(main.Form_Load(), starts);
        QCOMPARE(boxes.boxes().size(), size_t(starts ? 0 : 1));
        if (starts) {
            QCOMPARE(GLB.GLB_KanriNo, 0);
            QCOMPARE(app::Frm_Command::instance()->Syamei->text(),
                     QStringLiteral("事業所が指定されていません！"));
        }
        QCOMPARE(readBytes(app.file(QStringLiteral("Dorvane.dat"))), before);
    }

    // Each start that cannot go on says which file or setting is at fault
    // and leaves the working file as it was.
    void startRefusalsNameTheCause_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QVariant>("mend");  // the setting as mended, for a start again
        QTest::newRow("period out of range")
            << "Install/Period" << QVariant(70000) << "" << QStringList{"Period", "70000", "1～999"}
            << QVariant();
        QTest::newRow("period not a number") << "Install/Period" << QVariant("abc") << ""
                                             << QStringList{"Period", "abc"} << QVariant();
        QTest::newRow("legal form 3") << "Install/LegalForm" << QVariant(3) << ""
                                      << QStringList{"LegalForm", "「3」"} << QVariant();
        QTest::newRow("mode 5") << "Install/Mode" << QVariant(5) << ""
                                << QStringList{"Mode", "「5」"} << QVariant();
        QTest::newRow("zero-byte working file")
            << "" << QVariant() << "empty" << QStringList{"Dorvane.dat", "0バイト"} << QVariant();
        QTest::newRow("read-only working file")
            << "" << QVariant() << "read-only" << QStringList{"Dorvane.dat", "読み取り専用"}
            << QVariant();
        QTest::newRow("template missing at the first start")
            << "" << QVariant() << "no template" << QStringList{"dorv_org.dat"} << QVariant();
        // The first start copies the profile into fields of 自社情報 that
        // would cut a longer value, and 保存終了 would write it back cut.
        const QString name23 = QStringLiteral("株式会社桜川土木建設工業ホールディングス東日本");
        QTest::newRow("office name longer than its field")
            << "Install/OfficeName" << QVariant(name23) << "first start"
            << QStringList{"[Install] OfficeName", QStringLiteral("「%1」").arg(name23), "23文字",
                           "20文字"}
            << QVariant(name23.left(20));
        const QString address33 =
            QStringLiteral("東京都千代田区丸の内一丁目二番三号丸の内グランドタワー四十五階南棟");
        QTest::newRow("address longer than its field")
            << "Company/Address" << QVariant(address33) << "first start"
            << QStringList{"[Company] Address", QStringLiteral("「%1」").arg(address33), "33文字",
                           "25文字"}
            << QVariant(address33.left(25));
        // Characters as the box counts them: 𠮷 is one.
        const QString name21 = QStringLiteral("株式会社𠮷田房総臨海土木建設工業千葉南支社");
        QTest::newRow("office name with 𠮷 longer than its field")
            << "Install/OfficeName" << QVariant(name21) << "first start"
            << QStringList{"[Install] OfficeName", "21文字", "20文字"}
            << QVariant(QStringLiteral("株式会社𠮷田房総臨海土木建設工業千葉支社"));
        // A full-width blank that ends a value is part of it, and counts.
        QTest::newRow("address ending in a full-width blank, longer than its field")
            << "Company/Address"
            << QVariant(QStringLiteral("千葉県木更津市潮浜一丁目二番三号潮浜第一ビル四階南　"))
            << "first start" << QStringList{"[Company] Address", "26文字", "25文字"}
            << QVariant(QStringLiteral("千葉県木更津市潮浜一丁目二番三号潮浜第一ビル四階　"));
        // A line the settings cannot be read from is named as it stands, with
        // advice that, followed, starts; at every start, in both modes,
        // before anything is written. (QByteArray: the value as typed.)
        QTest::newRow("address without its closing quote")
            << "Company/Address" << QVariant(QByteArray("\"千葉県木更津市潮浜1-2, 3"))
            << "first start"
            << QStringList{"dorvane.ini", "行目：Address=\"千葉県木更津市潮浜1-2, 3\n",
                           "（Address=\"千葉県木更津市潮浜1-2, 3\"）"}
            << QVariant(QByteArray("\"千葉県木更津市潮浜1-2, 3\""));
        QTest::newRow("a quote left open above the region, at a later start")
            << "Install/Prefecture" << QVariant(QByteArray("\"北海道")) << "hokkaido"
            << QStringList{"dorvane.ini", "2行目：Prefecture=\"北海道\n",
                           "（Prefecture=\"北海道\"）"}
            << QVariant();
        QTest::newRow("a quote left open above the office mode, at its first start")
            << "Company/Representative" << QVariant(QByteArray("\"山田 太郎")) << "office"
            << QStringList{"dorvane.ini", "3行目：Representative=\"山田 太郎\n"} << QVariant();
        QTest::newRow("end month not a number")
            << "Company/PeriodEndMonth" << QVariant("三") << "first start"
            << QStringList{"[Company] PeriodEndMonth", "「三」"} << QVariant();
        QTest::newRow("unit out of range")
            << "Company/Unit" << QVariant(1000) << "first start"
            << QStringList{"[Company] Unit", "「1000」"} << QVariant();
        QTest::newRow("a key nothing reads")
            << "Company/PostCode" << QVariant("123-4567") << "first start"
            << QStringList{"[Company] PostCode"} << QVariant();
        // At every start: left to a default, the region or the mode would be
        // another than the one the user set.
        QTest::newRow("a key its section does not take, at a later start")
            << "Install/Region" << QVariant("01000") << "hokkaido"
            << QStringList{"dorvane.ini", "4行目：[Install] Region という設定はありません",
                           "[Install] の設定名：Mode、UserID、RegionCode"}
            << QVariant();
        QTest::newRow("a section nothing reads, at a later start")
            << "Instal/Mode" << QVariant(11) << "hokkaido"
            << QStringList{"[Instal] という項目はありません", "[Install]、[Company]"} << QVariant();
        // The settings file is read only as a plain file within a bound: a
        // pipe in its place would hold the start for ever.
        QTest::newRow("the settings a link to a pipe")
            << "" << QVariant() << "settings a pipe"
            << QStringList{"設定ファイル「", "dorvane.ini」を読み込めないため、起動できません",
                           "通常のファイルではありません"}
            << QVariant();
        // So is the lock, which the start takes before anything else: as a
        // pipe it held the start waiting, as a link to a device it was read
        // without end.
        QTest::newRow("the lock a pipe")
            << "" << QVariant() << "lock a pipe"
            << QStringList{"Dorvane.lock」はファイルではなくパイプ",
                           "ロックファイル「Dorvane.lock」を作成できないため、起動できません"}
            << QVariant();
        QTest::newRow("the lock a link to /dev/zero")
            << "" << QVariant() << "lock a link to /dev/zero"
            << QStringList{"リンク先「/dev/zero」はファイルではなく装置",
                           "ロックファイル「Dorvane.lock」を作成できないため、起動できません"}
            << QVariant();
        QTest::newRow("the guard of a dead run's lock a pipe")
            << "" << QVariant() << "rmlock a pipe"
            << QStringList{"Dorvane.lock.rmlock」はファイルではなくパイプ",
                           "ロックファイル「Dorvane.lock."
                           "rmlock」を作成できないため、起動できません"}
            << QVariant();
        QTest::newRow("a region code of four digits")
            << "Install/RegionCode" << QVariant("0100") << ""
            << QStringList{"RegionCode", "「0100」", "5桁"} << QVariant();
        // Every value of every section is read as its key takes it, at
        // every start: a value it does not take is named, never taken for
        // unset (StartTls) or for the default (a port, a time limit).
        QTest::newRow("StartTls with a note after it")
            << "Mail/StartTls" << QVariant(QByteArray("1 ; 必須")) << ""
            << QStringList{"行目：StartTls=1 ; 必須\n[Mail] StartTls の値「1 ; 必須」は使えません",
                           "1（STARTTLS を必ず使う）または 0（使わない）", "（StartTls=1）"}
            << QVariant();
        QTest::newRow("StartTls=yes")
            << "Mail/StartTls" << QVariant(QByteArray("yes")) << "hokkaido"
            << QStringList{"[Mail] StartTls の値「yes」は使えません"} << QVariant();
        QTest::newRow("a port with a note after it")
            << "GradingFtp/Port" << QVariant(QByteArray("2121 ; 社内")) << ""
            << QStringList{"[GradingFtp] Port の値「2121 ; 社内」", "1～65535の整数",
                           "（Port=2121）"}
            << QVariant();
        QTest::newRow("StallTimeout=0")
            << "Network/StallTimeout" << QVariant(0) << ""
            << QStringList{"[Network] StallTimeout の値「0」", "1以上の整数（秒）"} << QVariant();
        QTest::newRow("CheckPort=x, office mode")
            << "Network/CheckPort" << QVariant("x") << "office"
            << QStringList{"[Network] CheckPort"} << QVariant();
        // [Mail] made a note below [GradingFtp]: the later User would hold
        // in silence, and the mail account would sign on to the FTP server.
        QTest::newRow("a key written twice in its section, at a later start")
            << "GradingFtp/User"
            << QVariant(QByteArray(
                   "ftp-user\nPassword=ftp2024x\n; [Mail]\nUser=mail-user\nPassword=mail2024x"))
            << "hokkaido"
            << QStringList{"二度以上書かれた設定：[GradingFtp] User（2行）、"
                           "[GradingFtp] Password（2行）",
                           "10行目（[GradingFtp] Password の2つ目）：Password=（パスワードの"
                           "ため表示しません）　［[Mail] の設定であれば、前に [Mail] の見出しを書く］\n"
                           "9行目（[GradingFtp] User の2つ目）：User=mail-user　［[Mail] の設定で"
                           "あれば、前に [Mail]、後ろに [GradingFtp] の見出しを書く］\n"
                           "7行目（[GradingFtp] Password の1つ目）：Password=（パスワードの"
                           "ため表示しません）　［",
                           "6行目（[GradingFtp] User の1つ目）：User=ftp-user　［",
                           "その行だけがその項目の設定になり、ほかの行は元の項目のままです"}
            << QVariant();
        // Data of one region under the other's RegionCode would be totalled
        // by a layout it was not made for, and the wrong totals stored.
        QTest::newRow("a Hokkaido company's folder started with RegionCode=13000")
            << "Install/RegionCode" << QVariant("13000") << "hokkaido"
            << QStringList{"「Dorvane.dat」の第3期", "北海道（地域コード 01）の財務諸表の様式",
                           "RegionCode は 13（北海道以外）", "起動できません"}
            << QVariant();
        QTest::newRow("national data started with RegionCode=01000")
            << "Install/RegionCode" << QVariant("01000") << ""
            << QStringList{"「Dorvane.dat」の第3期", "北海道以外の地域の財務諸表の様式",
                           "RegionCode は 01（北海道）", "起動できません"}
            << QVariant();
        // Its content from before a save cut short kept aside on the
        // owner's word, the company stays as the cut save left it: no
        // start takes it for whole, and each says where that content is.
        QTest::newRow("a working file left cut short, its content before kept aside")
            << "" << QVariant() << "cut short, kept aside"
            << QStringList{"ファイル「Dorvane.dat」は、保存が途中で終わったまま",
                           "「Dorvane.dat.before-cut-save-", "「Dorvane.dat」に上書きでコピー"}
            << QVariant();
        QTest::newRow("an office's Hokkaido client reopened after an interrupted run")
            << "" << QVariant() << "office hokkaido client"
            << QStringList{"北海道（地域コード 01）", "RegionCode が指定されていない"}
            << QVariant();
    }
    void startRefusalsNameTheCause() {
        QFETCH(QString, setting);
        QFETCH(QVariant, value);
        QFETCH(QString, damage);
        QFETCH(QStringList, named);
        QFETCH(QVariant, mend);
        TestAppFolder app;
        const QString working = app.file(QStringLiteral("Dorvane.dat"));
        if (damage == QLatin1String("no template")) {
            QVERIFY(QFile::copy(app.file(QStringLiteral("dorv_set.dat")), working));
            QVERIFY(QFile::remove(app.file(QStringLiteral("dorv_org.dat"))));
        } else if (damage == QLatin1String("first start")) {
            QVERIFY(QFile::copy(app.file(QStringLiteral("dorv_set.dat")), working));
            writeSettings(app.path(),
                          {{QStringLiteral("Install/OfficeName"), QStringLiteral("桜川建設")},
                           {QStringLiteral("Company/PeriodStartYear"), 6},
                           {QStringLiteral("Company/PeriodStartMonth"), 4},
                           {QStringLiteral("Company/PeriodStartDay"), 1},
                           {QStringLiteral("Company/PeriodEndYear"), 7},
                           {QStringLiteral("Company/PeriodEndMonth"), 3},
                           {QStringLiteral("Company/PeriodEndDay"), 31},
                           {QStringLiteral("Company/Unit"), 1}});
        } else if (damage == QLatin1String("office")) {
            // [Company] above [Install], as the settings have always been
            // written.
            QVERIFY(QFile::copy(app.file(QStringLiteral("dorv_set.dat")), working));
            writeSettings(app.path(), {{QStringLiteral("Company/Unit"), 1},
                                       {QStringLiteral("Install/Mode"), 11}});
            QVERIFY(app::writeKidou(app.path(), app::kNormalEndCode,
                                    QString::fromUtf8(app::kNormalEndText)));
        } else if (damage == QLatin1String("office hokkaido client")) {
            app.createCompany(1, 3, QStringLiteral("01"));
            addCompanyRecord(42, QStringLiteral("ＡＢＣ建設"), 1, 3);
            writeSettings(app.path(), {{QStringLiteral("Install/Mode"), 11}});
            QVERIFY(app::writeKidou(app.path(), 42, QStringLiteral("ＡＢＣ建設")));
        } else {
            app.createCompany(
                1, 3,
                damage == QLatin1String("hokkaido") ? QStringLiteral("01") : QStringLiteral("13"));
            addCompanyRecord(1, QStringLiteral("テスト建設"), 1, 3);
            if (damage == QLatin1String("hokkaido")) {
                writeSettings(app.path(), {{QStringLiteral("Install/Prefecture"), "北海道"},
                                           {QStringLiteral("Install/RegionCode"), "01000"}});
            }
        }
        if (!setting.isEmpty()) writeSettings(app.path(), {{setting, value}});
        if (damage == QLatin1String("settings a pipe")) {
            const QString settings = app::settingsPath(app.path());
            const QString pipe = app.file(QStringLiteral("pipe"));
            QFile::remove(settings);
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            QVERIFY(QFile::link(pipe, settings));
        }
        const QString lock = app.file(QStringLiteral("Dorvane.lock"));
        if (damage == QLatin1String("lock a pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        if (damage == QLatin1String("lock a link to /dev/zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), lock));
        if (damage == QLatin1String("rmlock a pipe")) {
            // The lock of a run that died, whose guard is a pipe.
            writeFile(lock, "999999999\ndorvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            QCOMPARE(
                ::mkfifo(QFile::encodeName(lock + QStringLiteral(".rmlock")).constData(), 0600), 0);
        }
        if (damage == QLatin1String("empty")) writeFile(working, QByteArray());
        if (damage == QLatin1String("cut short, kept aside")) {
            // The journal of a save of it, held for a second name a copy of
            // the folder made for it, the save's first piece written.
            const QString undo = db::undoJournalPath(working);
            writeFile(undo, testjournals::journalNaming(working, readBytes(working)));
            QCOMPARE(::link(QFile::encodeName(undo).constData(),
                            QFile::encodeName(app.file(QStringLiteral("copy.undo"))).constData()),
                     0);
            {
                QFile f(working);
                QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(4096) &&
                        f.write(QByteArray(16, 'X')) == 16);
            }
            const std::vector<db::HeldLeftover> held = db::settleInterruptedWrites(app.path());
            QCOMPARE(held.size(), size_t(1));
            QVERIFY(held[0].cut);
            QVERIFY(db::keepAside(held[0], QLatin1String(db::kKeptBeforeCutSave), nullptr, nullptr,
                                  nullptr));
        }
        if (damage == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(working, QFile::ReadOwner | QFile::ReadGroup));
        const QByteArray before = readBytes(working);
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        // The start takes the folder's lock before it loads anything.
        if (damage.contains(QLatin1String("lock")))
            QVERIFY(!app::acquireInstanceLock(app.path()));
        else
            QVERIFY(!main.Form_Load());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        for (const QString& part : named) {
            QVERIFY2(boxes.boxes()[0].text.contains(part), qPrintable(boxes.boxes()[0].text));
        }
        QVERIFY(!platform::screens::isLoaded(QStringLiteral("Frm_Command")));
        QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(readBytes(working), before);
        if (!mend.isValid()) return;

        // Mended, the next start is a first start again, and the value
        // stays whole on 自社情報, after 保存終了 and on the result sheet.
        writeSettings(app.path(), {{setting, mend}});
        boxes.clear();
        app::Frm_Main again;
        QVERIFY(again.Form_Load());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("ご利用のご挨拶"));
        const bool name = setting == QLatin1String("Install/OfficeName");
        const QString column = name ? QStringLiteral("事業所名") : QStringLiteral("所在地");
        // A value typed in quotes is the text between them.
        QString mended = mend.toString();
        if (mend.typeId() == QMetaType::QByteArray) mended = mended.mid(1, mended.size() - 2);
        {
            Frm_Jgmas w;
            auto* shown =
                w.findChild<QLineEdit*>(name ? QStringLiteral("Syamei") : QStringLiteral("Syozai"));
            QVERIFY(shown);
            QCOMPARE(shown->text(), mended);
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Cmd_Excute")),
                              Qt::LeftButton);
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        QCOMPARE(boxes.boxes().size(), size_t(1));
        db::Connection c = db::OpenMainDatabase();
        QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM jigyo_mas;").arg(column)).toString(),
                 mended);
        const QString companyName =
            c.scalar(QStringLiteral("SELECT 事業所名 FROM jigyo_mas;")).toString();
        GLB.GLB_GenjoKaizen = 1;  // as 計算結果印刷 of the current state opens it
        print::RecordingTarget sheet{print::PrintState{}};
        reports::DrawKekka2012Sheet(reports::LoadKekka2012Sheet(c), sheet);
        const QString line = QStringLiteral("事業所名：%1 （第1期決算）").arg(companyName);
        QVERIFY2(std::any_of(sheet.ops().begin(), sheet.ops().end(),
                             [&](const print::PrintOp& op) { return op.text == line; }),
                 qPrintable(line));
        platform::screens::unloadAll();
    }

    // A value is the text after "=" as typed: a ",", ";" or full-width blank
    // in it is part of it, one pair of quotes around it encloses it. The
    // first start of each mode uses it whole.
    void settingsAreReadAsWritten_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QString>("shownBy");  // a label of the panel, a global or a column
        QTest::addColumn<QString>("used");
        QTest::newRow("a comma in UserID")
            << 1 << "Install/UserID" << QByteArray("DV0001,2") << "GLB_UserID"
            << "DV0001,2";
        QTest::newRow("a semicolon in Prefecture")
            << 1 << "Install/Prefecture" << QByteArray("北海道;札幌") << "TiikiMei"
            << "北海道;札幌 版";
        QTest::newRow("a comma in an office's name")
            << 11 << "Install/OfficeName" << QByteArray("山田会計事務所, 札幌") << "JimusyoMei"
            << "山田会計事務所, 札幌";
        QTest::newRow("a comma in an address")
            << 1 << "Company/Address" << QByteArray("千代田区1-2-3, ABCビル") << "所在地"
            << "千代田区1-2-3, ABCビル";
        QTest::newRow("a comma in an address in quotes")
            << 1 << "Company/Address" << QByteArray("\"千代田区1-2-3, ABCビル\"") << "所在地"
            << "千代田区1-2-3, ABCビル";
        QTest::newRow("a name ending in a full-width blank")
            << 1 << "Install/OfficeName" << QByteArray("桜川建設　") << "事業所名"
            << "桜川建設　";
        QTest::newRow("a name of 20 characters with 𠮷")
            << 1 << "Install/OfficeName" << QByteArray("株式会社𠮷田房総臨海土木建設工業千葉支社")
            << "事業所名"
            << "株式会社𠮷田房総臨海土木建設工業千葉支社";
        // The Hokkaido layout, for a key in another case and for digits
        // typed with the input method on.
        QTest::newRow("a key in another case")
            << 1 << "Install/Regioncode" << QByteArray("01000") << "GLB_DataVer"
            << "6";
        QTest::newRow("full-width digits in RegionCode")
            << 1 << "Install/RegionCode" << QByteArray("０１０００") << "地域CD"
            << "01";
        // Only its first two digits are used: two are enough.
        QTest::newRow("a region code of two digits")
            << 1 << "Install/RegionCode" << QByteArray("01") << "GLB_DataVer"
            << "6";
        QTest::newRow("full-width digits in Period")
            << 1 << "Install/Period" << QByteArray("２５") << "処理決算期"
            << "25";
        QTest::newRow("full-width digits in a period date")
            << 1 << "Company/PeriodEndMonth" << QByteArray("３") << "決算期終了月"
            << "3";
    }
    void settingsAreReadAsWritten() {
        QFETCH(int, mode);
        QFETCH(QString, setting);
        QFETCH(QByteArray, typed);
        QFETCH(QString, shownBy);
        QFETCH(QString, used);
        TestAppFolder app;
        QVERIFY(QFile::copy(app.file(QStringLiteral("dorv_set.dat")),
                            app.file(QStringLiteral("Dorvane.dat"))));
        writeSettings(app.path(),
                      {{QStringLiteral("Install/Mode"), mode},
                       {QStringLiteral("Install/OfficeName"), QStringLiteral("桜川建設")},
                       {QStringLiteral("Company/PeriodStartYear"), 6},
                       {QStringLiteral("Company/PeriodStartMonth"), 4},
                       {QStringLiteral("Company/PeriodStartDay"), 1},
                       {QStringLiteral("Company/PeriodEndYear"), 7},
                       {QStringLiteral("Company/PeriodEndMonth"), 3},
                       {QStringLiteral("Company/PeriodEndDay"), 31}});
        writeSettings(app.path(), {{setting, typed}});
        QVERIFY(app::writeKidou(app.path(), app::kNormalEndCode,
                                QString::fromUtf8(app::kNormalEndText)));
        platform::MessageRecorder boxes;
        app::Frm_Main main;
        QVERIFY2(main.Form_Load(),
                 qPrintable(boxes.boxes().empty() ? QString() : boxes.boxes().back().text));
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("ご利用のご挨拶"));
        auto* panel = app::Frm_Command::instance();
        if (shownBy == QLatin1String("GLB_UserID")) {
            QCOMPARE(GLB.GLB_UserID, used);
        } else if (shownBy == QLatin1String("TiikiMei")) {
            QCOMPARE(panel->TiikiMei->text(), used);
        } else if (shownBy == QLatin1String("JimusyoMei")) {
            QCOMPARE(panel->JimusyoMei->text(), used);
        } else if (shownBy == QLatin1String("GLB_DataVer")) {
            QCOMPARE(QString::number(GLB.GLB_DataVer), used);
        } else {
            db::Connection c = db::OpenMainDatabase();
            QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM jigyo_mas;").arg(shownBy)).toString(),
                     used);
        }
        platform::screens::unloadAll();
    }

    // A Hokkaido company at a later start: every line of [Install] is read
    // as meant, or the settings box names it and shows it mended; the line
    // as mended, put in its place, starts with the section read. A refused
    // start leaves the data file as it was.
    void theSettingsBoxAdviceFollowedStarts_data() {
        QTest::addColumn<QByteArray>("typed");  // the first line of [Install], or the key's line
        // The mended line taken, of those the box offers; -1: no box. With
        // another section's lines (`tail`), each box is followed as its
        // reader would (followed(), the generated table's reader too),
        // round after round, until the program starts, each line's truth
        // the server it was written for (serverOf()): the steps of a box of
        // missing headings one after another, each to the file as it then
        // stands; several mends of one line each on its own; lines a box
        // names without a mend, by their numbers in the order it names them
        // (of a key written twice, the other server's line given the
        // headings the box gives it, the rest deleted but the one that
        // holds). It starts with every line of `tail` under its own
        // server's heading, and of a key written twice, the later value.
        QTest::addColumn<int>("follow");
        // 1 or 11; 0: the updater's provex.ini, of `tail` alone, checked as
        // the updater's start checks it.
        QTest::addColumn<int>("mode");
        // Lines after [Install]; `typed` takes the place of the one "@"
        // (nothing: the line is gone).
        QTest::addColumn<QByteArrayList>("tail");
        QTest::newRow("a note after a heading")
            << QByteArray("[Install] ; 北海道の設定") << -1 << 1 << QByteArrayList{};
        QTest::newRow("a note after a heading, office mode")
            << QByteArray("[Install] ; 事務所の設定") << -1 << 11 << QByteArrayList{};
        QTest::newRow("a note after a heading, with a ] at its end")
            << QByteArray("[Install] ; 北海道の設定]") << -1 << 1 << QByteArrayList{};
        QTest::newRow("a heading left open")
            << QByteArray("[Install") << 0 << 1 << QByteArrayList{};
        QTest::newRow("a heading left open before its note")
            << QByteArray("[Install ; 北海道の設定") << 0 << 11 << QByteArrayList{};
        QTest::newRow("a note after a heading without its ;")
            << QByteArray("[Install] 北海道の設定") << 1 << 1 << QByteArrayList{};
        QTest::newRow("a quote left open")
            << QByteArray("Prefecture=\"北海道") << 0 << 1 << QByteArrayList{};
        QTest::newRow("a note after the closing quote")
            << QByteArray("Prefecture=\"北海道\" ; 本社") << 0 << 1 << QByteArrayList{};
        QTest::newRow("blanks in place of =")
            << QByteArray("RegionCode 01000") << 0 << 1 << QByteArrayList{};
        QTest::newRow("a full-width =")
            << QByteArray("RegionCode＝01000") << 0 << 1 << QByteArrayList{};
        QTest::newRow("a key in another case")
            << QByteArray("regioncode=01000") << -1 << 1 << QByteArrayList{};
        QTest::newRow("full-width digits in RegionCode")
            << QByteArray("RegionCode=０１０００") << -1 << 1 << QByteArrayList{};
        // Typed with the input method on, below [GradingFtp]: followed, the
        // advice keeps the mail account in [Mail], never in [GradingFtp].
        const QByteArrayList ftpThenMail{
            "[GradingFtp]",   "Host=ftp.example.jp", "User=ftp-user", "Password=ftp2024x", "@",
            "User=mail-user", "Password=mail2024x"};
        QTest::newRow("a heading in full-width brackets below [GradingFtp]")
            << QByteArray("［Mail］") << 0 << 1 << ftpThenMail;
        QTest::newRow("a section's name alone below [GradingFtp]")
            << QByteArray("Mail") << 0 << 11 << ftpThenMail;
        // What the input method types for "[" in its other modes: the box
        // shows the line (a heading holds no secret) and mends it into the
        // heading, never into a note. (The second mended line of a line
        // in （）: the first is the line itself.)
        QTest::newRow("a heading in corner brackets below [GradingFtp]")
            << QByteArray("「Mail」") << 0 << 1 << ftpThenMail;
        QTest::newRow("a heading in full-width parentheses below [GradingFtp]")
            << QByteArray("（Mail）") << 1 << 11 << ftpThenMail;
        QTest::newRow("a heading in half-width corner brackets with a note")
            << QByteArray("｢Mail｣ ; 送受信") << 0 << 1 << ftpThenMail;
        QTest::newRow("a heading in corner brackets with a full-width ; before its note")
            << QByteArray("「Mail」；送受信") << 0 << 11 << ftpThenMail;
        QTest::newRow("a heading in full-width letters and brackets")
            << QByteArray("［Ｍａｉｌ］") << 0 << 1 << ftpThenMail;
        // A heading misspelt or typed another way above the mail account,
        // below an FTP section that has no account of its own: whichever
        // advice is followed, the mail lines end under [Mail], never under
        // [GradingFtp], whose server they would sign on to.
        const QByteArrayList ftpThenMailAccount{"[GradingFtp]",
                                                "Host=ftp.example.jp",
                                                "@",
                                                "Send=smtp://mail.example.jp:587",
                                                "Receive=pop3://mail.example.jp",
                                                "User=mail-user",
                                                "Password=mail2024x",
                                                "From=office@example.jp",
                                                "StartTls=1"};
        QTest::newRow("a misspelt heading in corner brackets above the mail account")
            << QByteArray("「Mial」") << 0 << 1 << ftpThenMailAccount;
        QTest::newRow("a heading in double quotes above the mail account")
            << QByteArray("\"Mail\"") << 0 << 11 << ftpThenMailAccount;
        QTest::newRow("a heading with a colon above the mail account")
            << QByteArray("Mail:") << 0 << 1 << ftpThenMailAccount;
        QTest::newRow("a misspelt heading above the mail account")
            << QByteArray("[Mial]") << 0 << 11 << ftpThenMailAccount;
        QTest::newRow("a misspelt heading made a note above the mail account")
            << QByteArray("; 「Mial」") << 0 << 1 << ftpThenMailAccount;
        QTest::newRow("a misspelt heading in full-width brackets below an FTP account")
            << QByteArray("［Mial］") << 0 << 1 << ftpThenMail;
        QTest::newRow("a heading in full-width letters in half-width brackets")
            << QByteArray("[Ｍａｉｌ]") << -1 << 1 << ftpThenMailAccount;
        QTest::newRow("a heading in doubled brackets")
            << QByteArray("[[Mail]]") << 0 << 11 << ftpThenMailAccount;
        QTest::newRow("a heading in doubled lenticular brackets")
            << QByteArray("【【Mail】】") << 0 << 1 << ftpThenMail;
        // A section's name misspelt alone on its line is the heading too,
        // for the box as for the reading: never advised as a note.
        QTest::newRow("a misspelt section's name alone above the mail account")
            << QByteArray("Mial") << 0 << 1 << ftpThenMailAccount;
        QTest::newRow("a section's name and a digit alone above the mail account")
            << QByteArray("Mail1") << 0 << 11 << ftpThenMailAccount;
        // Both headings lost: the FTP lines end with its account, the mail
        // lines have no password (asked for at each use). One box names
        // both places, in the order to write them, each numbered as the
        // file stands when it is reached; a password after the FTP
        // account's name may be either's, and the box asks whose.
        const QByteArrayList bothLost{"[Network]",
                                      "CheckHost=www.example.jp",
                                      "Host=ftp.example.jp",
                                      "Folder=/kaku/dv_file/",
                                      "User=ftp-user",
                                      "Password=kaku2024x",
                                      "@",
                                      "Send=smtp://mail.example.jp:587",
                                      "Receive=pop3://mail.example.jp",
                                      "User=mail-user",
                                      "From=office@example.jp"};
        QTest::newRow("both headings lost, the mail without a password")
            << QByteArray() << 0 << 1 << bothLost;
        QByteArrayList bothLostWithPassword = bothLost;
        bothLostWithPassword.insert(bothLost.indexOf("User=mail-user") + 1, "Password=mail2024x");
        QTest::newRow("both headings lost, each with a password")
            << QByteArray() << 0 << 11 << bothLostWithPassword;
        // An account right above the mail lines, their heading lost: it may
        // be either server's, and the box asks, offering no place first.
        const QByteArrayList mail{"Send=smtp://mail.example.jp:587",
                                  "Receive=pop3://mail.example.jp", "From=office@example.jp"};
        QTest::newRow("the mail account above the mail lines, their heading lost")
            << QByteArray() << 0 << 1
            << QByteArrayList{"[GradingFtp]", "Host=ftp.example.jp", "@", "User=mail-user",
                              "Password=mail2024x"} +
                   mail;
        QTest::newRow("the FTP account above the mail lines, their heading lost")
            << QByteArray() << 0 << 11
            << QByteArrayList{"[GradingFtp]", "Host=ftp.example.jp", "User=ftp-user",
                              "Password=ftp2024x", "@"} +
                   mail;
        // An account written as a block of its own right above the other
        // server's lines, both headings lost: the lines around it do not
        // tell whose it is, and the box asks before it places it.
        QTest::newRow("the mail account as a block above the FTP lines, both headings lost")
            << QByteArray() << 0 << 1
            << QByteArrayList{"[Network]",
                              "CheckHost=www.example.jp",
                              "@",
                              "User=office-mail@example.jp",
                              "Password=mail2024x",
                              "Host=ftp.example.jp",
                              "Folder=/kaku/dv_file/"} +
                   mail;
        QTest::newRow("the FTP account as a block above the mail lines, both headings lost")
            << QByteArray() << 0 << 11
            << QByteArrayList{"[Network]", "CheckHost=www.example.jp", "@", "User=ftp-user",
                              "Password=kaku2024x"} +
                   mail + QByteArrayList{"Host=ftp.example.jp", "Folder=/kaku/dv_file/"};
        // Keys misspelt in a section that holds a password are named by
        // their numbers alone; deleted in the order the box names them,
        // they are the lines deleted, not the account below them.
        QTest::newRow("two misspelt keys in [Mail], deleted in the order named")
            << QByteArray() << 0 << 1
            << QByteArrayList{"[GradingFtp]",
                              "Host=ftp.example.jp",
                              "User=ftp-user",
                              "Password=ftp2024x",
                              "@",
                              "[Mail]",
                              "Recieve=pop3://mail.example.jp",
                              "Send=smtp://mail.example.jp:587",
                              "Form=office@example.jp",
                              "User=office-mail@example.jp",
                              "Password=mail2024x"};
        // Keys written twice, deleted by their numbers in the order the box
        // names them: the later of each pair, and of a password with the
        // other server's pasted above it, the other's. Only those lines
        // go: the password right after the second pair stays, and each
        // server keeps its own account.
        QTest::newRow("keys twice in [GradingFtp], the FTP password pasted above the mail's")
            << QByteArray() << 0 << 1
            << QByteArrayList{"[GradingFtp]",
                              "Host=ftp.example.jp",
                              "Host=ftp.example.jp",
                              "User=ftp-user",
                              "Tls=1",
                              "Tls=1",
                              "Password=kaku2024x",
                              "@",
                              "[Mail]",
                              "Send=smtp://mail.example.jp:587",
                              "User=mail-user",
                              "Password=kaku2024x",
                              "Password=mail2024x",
                              "From=office@example.jp"};
        QTest::newRow("the mail password pasted above the FTP one, keys twice in [Mail]")
            << QByteArray() << 0 << 11
            << QByteArrayList{"[GradingFtp]",
                              "Password=mail2024x",
                              "Host=ftp.example.jp",
                              "Host=ftp.example.jp",
                              "User=ftp-user",
                              "Password=kaku2024x",
                              "@",
                              "[Mail]",
                              "Send=smtp://mail.example.jp:587",
                              "Send=smtp://mail.example.jp:587",
                              "User=mail-user",
                              "StartTls=1",
                              "StartTls=1",
                              "Password=mail2024x"};
        // Two accounts one under the other, a heading lost: the box asks
        // about one account at a time, so that the truth is among its
        // answers, above the other server's lines or among them.
        QTest::newRow("the mail account above the FTP account, the FTP heading lost")
            << QByteArray() << 0 << 1
            << QByteArrayList{"[Mail]",
                              "Send=smtp://mail.example.jp:587",
                              "Receive=pop3://mail.example.jp",
                              "User=mail-user",
                              "Password=mail2024x",
                              "@",
                              "User=ftp-user",
                              "Password=kaku2024x",
                              "Host=ftp.example.jp",
                              "Folder=/kaku/dv_file/"};
        QTest::newRow("the FTP account above the mail account among the FTP lines")
            << QByteArray() << 0 << 11
            << QByteArrayList{"[Mail]",
                              "Send=smtp://mail.example.jp:587",
                              "@",
                              "Host=ftp.example.jp",
                              "User=ftp-user",
                              "Password=kaku2024x",
                              "User=mail-user",
                              "Password=mail2024x",
                              "Folder=/kaku/dv_file/"};
        // The mail account's User pasted into [GradingFtp] between the FTP
        // account's User and its password, the mail password not written
        // (asked for at each use): given its heading, it alone goes to
        // [Mail], and the FTP password stays the FTP server's.
        QTest::newRow("the mail User pasted above the FTP password, no mail password")
            << QByteArray() << 0 << 1
            << QByteArrayList{"[GradingFtp]",
                              "Host=ftp.example.jp",
                              "Folder=/kaku/dv_file/",
                              "User=ftp-user",
                              "User=office-mail@example.jp",
                              "Password=kaku2024x",
                              "@",
                              "[Mail]",
                              "Send=smtp://mail.example.jp:587",
                              "Receive=pop3://mail.example.jp",
                              "From=office@example.jp"};
        // The FTP account right above the mail lines, their heading lost,
        // the mail password not written: the lines around the FTP password
        // and the mail User may be either's, and each is asked about on
        // its own.
        QTest::newRow("the FTP account above the mail User, the mail heading lost, no password")
            << QByteArray() << 0 << 11
            << QByteArrayList{"[GradingFtp]",
                              "Host=ftp.example.jp",
                              "Folder=/kaku/dv_file/",
                              "User=ftp-user",
                              "Password=kaku2024x",
                              "@",
                              "User=office-mail@example.jp",
                              "Send=smtp://mail.example.jp:587",
                              "Receive=pop3://mail.example.jp",
                              "From=office@example.jp",
                              "StartTls=1"};
        // The FTP account pasted 200 times, the mail heading lost below it:
        // the copies are one range to delete, and the file is mended in a
        // few starts, where ten lines a box took dozens.
        QByteArrayList pasted{"[GradingFtp]", "Folder=/kaku/dv_file/"};
        for (int i = 0; i < 200; ++i)
            pasted << "Host=ftp.example.jp"
                   << "User=ftp-user"
                   << "Password=kaku2024x";
        QTest::newRow("the FTP account pasted 200 times above the mail lines, their heading lost")
            << QByteArray() << 0 << 1
            << pasted + QByteArrayList{"@", "User=office-mail@example.jp", "Password=mail2024x",
                                       "Send=smtp://mail.example.jp:587"};
        // A block of both servers' lines written four times in a row, the
        // last copy with a new FTP password, the mail password not written:
        // the range to delete is whole copies, so that the new password stays
        // in [GradingFtp]; the keys of the last copy are then named as written
        // twice.
        const QByteArrayList block{"[GradingFtp]",
                                   "Host=ftp.example.jp",
                                   "Port=21",
                                   "Folder=/kaku/dv_file/",
                                   "Tls=0",
                                   "User=ftp-user",
                                   "Password=kaku2024x",
                                   "[Mail]",
                                   "Send=smtp://mail.example.jp:587",
                                   "Receive=pop3://mail.example.jp",
                                   "User=office-mail@example.jp",
                                   "From=office@example.jp",
                                   "StartTls=0"};
        QByteArrayList lastCopyNew = block + block + block + block;
        lastCopyNew[3 * block.size() + block.indexOf("Password=kaku2024x")] = "Password=kaku2025y";
        QTest::newRow("both servers' lines four times, the last with a new FTP password")
            << QByteArray() << 0 << 1 << lastCopyNew + QByteArrayList{"@"};
        // The FTP account moved to the end of [Mail], the mail password not
        // written: the password beside the FTP User the box names is asked
        // about too, and goes with it.
        QTest::newRow("the FTP account moved to the end of [Mail], no mail password")
            << QByteArray() << 0 << 11
            << QByteArrayList{"[GradingFtp]",
                              "Host=ftp.example.jp",
                              "Port=21",
                              "Folder=/kaku/dv_file/",
                              "Tls=0",
                              "[Mail]",
                              "Send=smtp://mail.example.jp:587",
                              "Receive=pop3://mail.example.jp",
                              "User=office-mail@example.jp",
                              "From=office@example.jp",
                              "StartTls=0",
                              "User=ftp-user",
                              "Password=kaku2024x",
                              "@"};
        // The updater's provex.ini: the mail password pasted under [Ftp]
        // between the FTP account's User and Password1; the FTP account's
        // Password2 pasted between the mail account's User and Password,
        // the mail heading lost.
        QTest::newRow("provex.ini, the mail password under [Ftp] below the FTP User")
            << QByteArray() << 0 << 0
            << QByteArrayList{"[Ftp]",
                              "Host=ftp.example.jp",
                              "User=ftp-user",
                              "Password=mail2024x",
                              "Password1=prog2024x",
                              "Folder=/home/dv_file/",
                              "@",
                              "[Mail]",
                              "Send=smtp://mail.example.jp:587",
                              "User=office-mail@example.jp"};
        QTest::newRow("provex.ini, the FTP Password2 between the mail User and Password")
            << QByteArray() << 0 << 0
            << QByteArrayList{"[Ftp]",
                              "Host=ftp.example.jp",
                              "User=ftp-user",
                              "Password1=prog2024x",
                              "@",
                              "Send=smtp://mail.example.jp:587",
                              "User=office-mail@example.jp",
                              "Password2=ftp22024x",
                              "Password=mail2024x"};
    }
    void theSettingsBoxAdviceFollowedStarts() {
        QFETCH(QByteArray, typed);
        QFETCH(int, follow);
        QFETCH(int, mode);
        QFETCH(QByteArrayList, tail);
        TestAppFolder app;
        app.createCompany(1, 3, QStringLiteral("01"));
        addCompanyRecord(1, QStringLiteral("テスト建設"), 1, 3);
        QVERIFY(app::writeKidou(app.path(), app::kNormalEndCode,
                                QString::fromUtf8(app::kNormalEndText)));
        const bool provex = mode == 0;
        const app::SettingsLayout& layout =
            provex ? app::updaterSettingsLayout() : app::installSettingsLayout();
        QByteArrayList lines;
        if (!provex)
            lines = {"[Install]", "Mode=" + QByteArray::number(mode), "RegionCode=01000",
                     "Prefecture=北海道"};
        lines << tail;
        const qsizetype at = !tail.isEmpty()                  ? lines.indexOf("@")
                             : typed.startsWith('[')          ? 0
                             : typed.startsWith("Prefecture") ? 3
                                                              : 2;
        if (typed.isEmpty()) {
            lines.removeAt(at);
        } else {
            lines[at] = typed;
        }
        // Each line with the server it was written for (serverOf()).
        Draft written;
        for (const QByteArray& line : lines) written << Written{line, serverOf(line, layout)};
        const QString settings = provex ? app.file(QLatin1String(app::kUpdaterSettingsFileName))
                                        : app::settingsPath(app.path());
        const QString working = app.file(QStringLiteral("Dorvane.dat"));
        platform::MessageRecorder boxes;
        int starts = 0;
        // Starts on `file`; refused, follows the box's advice and starts
        // again.
        std::function<void(Draft, int)> start = [&](const Draft& file, int round) {
            writeFile(settings, textsOf(file).join('\n') + '\n');
            boxes.clear();
            const QByteArray before = readBytes(working);
            auto main = provex ? nullptr : std::make_unique<app::Frm_Main>();
            const app::CheckedSettings checked =
                provex ? app::readSettings(settings) : app::CheckedSettings{};
            if (provex ? checked.ok() : main->Form_Load()) {
                ++starts;
                QVERIFY2(boxes.boxes().empty(),
                         qPrintable(boxes.boxes().empty() ? QString() : boxes.boxes().back().text));
                if (!provex) {
                    QCOMPARE(GLB.GLB_TiikiCD, QStringLiteral("01"));
                    QCOMPARE(int(GLB.GLB_Kanrisya), mode);
                    QCOMPARE(app::Frm_Command::instance()->TiikiMei->text(),
                             QStringLiteral("北海道 版"));
                    platform::screens::unloadAll();
                }
                if (tail.isEmpty()) return;
                // Each line stays with the server it was written for, every
                // account's too, and no server has an account it was not
                // written with (of a key written twice, the later line).
                const app::CheckedSettings ini = app::readSettings(settings);
                for (const app::SettingsSection& s : layout) {
                    for (const app::SettingKey& k : s.keys) {
                        if (!k.account && k.kind != app::SettingKind::Secret) continue;
                        QString written = QStringLiteral("<none>");
                        for (const QByteArray& l : tail) {
                            if (l.startsWith(k.name.toUtf8() + '=') &&
                                serverOf(l, layout) == s.name)
                                written = QString::fromUtf8(l.mid(l.indexOf('=') + 1));
                        }
                        QCOMPARE(ini.find(s.name, k.name).value_or(QStringLiteral("<none>")),
                                 written);
                    }
                }
                for (const QByteArray& l : tail) {
                    const QString server = serverOf(l, layout);
                    if (server.isEmpty()) continue;
                    const QByteArray key = l.left(l.indexOf('=') + 1);
                    QByteArray last = l;
                    for (const QByteArray& later : tail) {
                        if (later.startsWith(key) && serverOf(later, layout) == server)
                            last = later;
                    }
                    QCOMPARE(ini.value(server, QString::fromUtf8(key.chopped(1))),
                             QString::fromUtf8(last.mid(key.size())));
                }
                return;
            }
            main.reset();
            if (provex) {
                QVERIFY(boxes.boxes().empty());
                platform::msgBox(checked.problem, platform::Buttons::Ok,
                                 platform::Icon::Information, QStringLiteral("設定エラー"));
            }
            QCOMPARE(boxes.boxes().size(), size_t(1));
            QVERIFY2(follow >= 0, qPrintable(boxes.boxes()[0].text));
            const QString text = boxes.boxes()[0].text;
            QCOMPARE(boxes.boxes()[0].title, QStringLiteral("設定エラー"));
            QCOMPARE(readBytes(working), before);
            // A box names the line; no password is shown.
            if (round == 0 && !typed.isEmpty() && !typed.startsWith(';')) {
                QVERIFY2(
                    text.contains(
                        QStringLiteral("%1行目：%2").arg(at + 1).arg(QString::fromUtf8(typed))),
                    qPrintable(text));
            }
            QVERIFY2(!text.contains(QStringLiteral("2024x")), qPrintable(text));
            QVERIFY2(round < 6, qPrintable(text));
            // Each way of following the box, on its own: the one mend the
            // row takes, of a line typed alone; else as its reader would
            // (followed()).
            std::vector<Draft> ways;
            if (tail.isEmpty()) {
                const std::vector<Mend> mends = mendsOf(text);
                QVERIFY2(size_t(follow) < mends.size(), qPrintable(text));
                const Mend& m = mends[size_t(follow)];
                Draft mended = file;
                if (m.before) {
                    mended.insert(m.line - 1, Written{m.text, {}, 0, false});
                } else {
                    mended[m.line - 1].text = m.text;
                }
                ways = {mended};
            } else {
                QString failure;
                ways = followed(text, file, layout, nullptr, &failure);
                QVERIFY2(failure.isEmpty(), qPrintable(failure + QStringLiteral("\n") + text));
            }
            QVERIFY2(!ways.empty(), qPrintable(text));
            for (const Draft& way : ways) {
                QVERIFY2(textsOf(way) != textsOf(file), qPrintable(text));
                start(way, round + 1);
                if (QTest::currentTestFailed()) return;
            }
        };
        start(written, 0);
        QVERIFY(starts > 0);
    }

    // Every damaged settings file of a table generated from a fixed seed
    // (damagedSettings()), followed box after box by the start table's
    // reader (followed()), each question answered from the truth, until the
    // check the start runs (readInstallSettings(), and the updater's
    // readSettings()) is clean: every line its writer wrote ends once under
    // its own section, each server with its own account; no box takes a line
    // out of its own section or names one it leaves in another; the path ends
    // within a bound of starts.
    void everyDamagedSettingsFileFollowedEndsInItsSections_data() {
        QTest::addColumn<int>("n");
        for (int n = 0; n < kDamagedSettingsFiles; ++n) {
            const DamagedSettings f = damagedSettings(n);
            QTest::addRow("%s %d: %s", f.provex ? "provex.ini" : "dorvane.ini", n,
                          qPrintable(f.damage.join(QStringLiteral(", "))))
                << n;
        }
    }
    void everyDamagedSettingsFileFollowedEndsInItsSections() {
        QFETCH(int, n);
        const DamagedSettings f = damagedSettings(n);
        const app::SettingsLayout& layout =
            f.provex ? app::updaterSettingsLayout() : app::installSettingsLayout();
        QTemporaryDir dir;
        const QString path = dir.filePath(
            QLatin1String(f.provex ? app::kUpdaterSettingsFileName : app::kSettingsFileName));
        const QByteArray end = f.crLf ? "\r\n" : "\n";
        Draft file = f.lines;
        int starts = 1;
        for (;; ++starts) {
            writeFile(path, (f.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
                                textsOf(file).join(end) + end);
            const QString box = f.provex
                                    ? app::readSettings(path, app::SettingsCheck::AtStart).problem
                                    : app::readInstallSettings(dir.path()).problem;
            if (box.isEmpty()) break;
            const QString seen = listed(file) + QStringLiteral("\n") + box;
            QVERIFY2(starts < kMostSettingsStarts, qPrintable(seen));
            QString failure;
            std::vector<int> named;
            const std::vector<Draft> ways = followed(box, file, layout, &named, &failure);
            QVERIFY2(failure.isEmpty(), qPrintable(failure + QStringLiteral("\n") + seen));
            QVERIFY2(!ways.empty() && textsOf(ways.front()) != textsOf(file), qPrintable(seen));
            const Draft& next = ways.front();
            // No line of its own section before the box is out of it after,
            // and none the box names is left out of it.
            const QStringList before = sectionsOf(file, layout);
            const QStringList after = sectionsOf(next, layout);
            std::map<int, QString> was;
            for (qsizetype i = 0; i < file.size(); ++i) was[file[i].id] = before[i];
            for (qsizetype i = 0; i < next.size(); ++i) {
                const Written& w = next[i];
                if (!w.id || !isSetting(w) || after[i] == w.truth) continue;
                // (A heading mended as it was meant puts back under it the
                // lines its writer put there.)
                QVERIFY2(
                    was[w.id] != w.truth || box.contains(QStringLiteral("行目を読み込めないため")),
                    qPrintable(QStringLiteral("%1 moved out of [%2]\n%3")
                                   .arg(QString::fromUtf8(w.text), w.truth, seen)));
                QVERIFY2(std::find(named.begin(), named.end(), w.id) == named.end(),
                         qPrintable(QStringLiteral("%1 named and left in [%2]\n%3")
                                        .arg(QString::fromUtf8(w.text), after[i], seen)));
            }
            file = next;
        }
        // Every setting written is there, once, in its own section.
        const QStringList sections = sectionsOf(file, layout);
        std::set<std::pair<QString, QByteArray>> there;
        for (qsizetype i = 0; i < file.size(); ++i) {
            const Written& w = file[i];
            if (!isSetting(w)) continue;
            QVERIFY2(sections[i] == w.truth,
                     qPrintable(
                         QStringLiteral("%1 of [%2] ends in [%3]\n%4")
                             .arg(QString::fromUtf8(w.text), w.truth, sections[i], listed(file))));
            there.insert({w.truth, w.text.left(w.text.indexOf('='))});
        }
        for (const Written& w : f.lines) {
            if (!isSetting(w)) continue;
            QVERIFY2(there.count({w.truth, w.text.left(w.text.indexOf('='))}),
                     qPrintable(QStringLiteral("%1 of [%2] is gone\n%3")
                                    .arg(QString::fromUtf8(w.text), w.truth, listed(file))));
        }
        static int mostStarts = 0;
        mostStarts = std::max(mostStarts, starts);
        if (n == kDamagedSettingsFiles - 1)
            qInfo("%d damaged settings files followed, %d starts at most", kDamagedSettingsFiles,
                  mostStarts);
    }

    // The period is typed and shown in three digits.
    void periodIsOneToThreeDigits_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("999") << 999 << true;
        QTest::newRow("1000") << 1000 << false;
    }
    void periodIsOneToThreeDigits() {
        QFETCH(int, period);
        QFETCH(bool, accepted);
        TestAppFolder app(false);
        writeSettings(app.path(), {{QStringLiteral("Install/Period"), period}});
        const app::InstallSettings s = app::readInstallSettings(app.path());
        if (accepted) {
            QVERIFY2(s.problem.isEmpty(), qPrintable(s.problem));
            QCOMPARE(s.period, period);
        } else {
            QVERIFY2(s.problem.contains(QStringLiteral("「%1」").arg(period)) &&
                         s.problem.contains(QStringLiteral("1～999の整数")),
                     qPrintable(s.problem));
        }
    }

    // An office folder whose working file is gone is made ready from the
    // templates as a first start's folder is; the clients' files and the
    // list stay as they are, and a client that "kidou.ini" names is not
    // taken from the new, empty working file.
    // A settings line that cannot be read hides what the folder is: nothing
    // is prepared, the start stops naming the line.
    void officeFolderWithoutWorkingFileIsPrepared_data() {
        QTest::addColumn<int>("kidou");
        QTest::addColumn<QByteArray>("typed");  // [Company] Representative, above [Install]
        QTest::newRow("after a normal end") << int(app::kNormalEndCode) << QByteArray();
        QTest::newRow("a client named") << 1 << QByteArray();
        QTest::newRow("a client named, a quote left open above the mode")
            << 1 << QByteArray("\"青葉 太郎");
    }
    void officeFolderWithoutWorkingFileIsPrepared() {
        QFETCH(int, kidou);
        QFETCH(QByteArray, typed);
        TestAppFolder app;
        app.createCompany(1, 4);
        addCompanyRecord(1, QStringLiteral("青葉建設"), 1, 4);
        const QString client = app.file(QStringLiteral("data/000001.dat"));
        QVERIFY(QDir(app.path()).mkpath(QStringLiteral("data")));
        QVERIFY(QFile::copy(app.file(QStringLiteral("Dorvane.dat")), client));
        {
            db::Connection jg = db::OpenJgmasDatabase();
            jg.run(QStringLiteral("INSERT INTO jgmas VALUES (1, '青葉建設', 'ｱｵﾊﾞ');"));
        }
        QVERIFY(QFile::remove(app.file(QStringLiteral("Dorvane.dat"))));
        std::map<QString, QVariant> settings{{QStringLiteral("Install/Mode"), 11}};
        if (!typed.isEmpty()) settings[QStringLiteral("Company/Representative")] = typed;
        writeSettings(app.path(), settings);
        QVERIFY(app::writeKidou(app.path(), kidou, QStringLiteral("青葉建設")));
        const QByteArray clientBefore = readBytes(client);
        const QByteArray listBefore = readBytes(app.file(QStringLiteral("Jgmas.dat")));
        const QByteArray kidouBefore = readBytes(company::kidouPath(app.path()));

        platform::MessageRecorder boxes;
        if (!typed.isEmpty()) {
            QVERIFY(!app::prepareEmptyAppFolder(app.path(), TestAppFolder::templateDir()));
            QCOMPARE(boxes.boxes().size(), size_t(1));
            QCOMPARE(boxes.boxes()[0].title, QStringLiteral("設定エラー"));
            QVERIFY2(boxes.boxes()[0].text.contains(QStringLiteral("2行目：Representative=")),
                     qPrintable(boxes.boxes()[0].text));
            QVERIFY(!QFile::exists(app.file(QStringLiteral("Dorvane.dat"))));
            QCOMPARE(readBytes(company::kidouPath(app.path())), kidouBefore);
            QCOMPARE(readBytes(client), clientBefore);
            return;
        }
        QVERIFY(app::prepareEmptyAppFolder(app.path(), TestAppFolder::templateDir()));
        QVERIFY(QFile::exists(app.file(QStringLiteral("Dorvane.dat"))));
        QCOMPARE(app::readKidou(app.path()).code, int(app::kNormalEndCode));
        if (kidou == app::kNormalEndCode) {
            QVERIFY(boxes.boxes().empty());
        } else {
            QCOMPARE(boxes.boxes().size(), size_t(1));
            for (const char* named : {"Dorvane.dat", "青葉建設", "data/000001.dat"}) {
                QVERIFY2(boxes.boxes()[0].text.contains(QString::fromUtf8(named)),
                         qPrintable(boxes.boxes()[0].text));
            }
        }
        boxes.clear();
        app::Frm_Main main;
        QVERIFY(main.Form_Load());
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QCOMPARE(boxes.boxes()[0].title, QStringLiteral("ご利用のご挨拶"));
        QCOMPARE(GLB.GLB_KanriNo, 0);
        QCOMPARE(app::Frm_Command::instance()->Syamei->text(),
                 QStringLiteral("事業所が指定されていません！"));
        QCOMPARE(readBytes(client), clientBefore);
        QCOMPARE(readBytes(app.file(QStringLiteral("Jgmas.dat"))), listBefore);
    }

    // A lock file that no running copy can hold is explained; the user may
    // remove it (default: no). A run that takes the lock while the box is
    // up keeps it: the answer removes no lock a process holds.
    void aLockNoRunningCopyCanHoldIsOfferedForRemoval_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("takenWhileUp");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("読み取れません") << false;
        QTest::newRow("another computer")
            << QByteArray("4242\ndorvane\nother-pc\n") << QStringLiteral("「other-pc」") << false;
        QTest::newRow("another computer, a run of this one started while the box is up")
            << QByteArray("4242\ndorvane\nother-pc\n") << QStringLiteral("「other-pc」") << true;
    }
    void aLockNoRunningCopyCanHoldIsOfferedForRemoval() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, named);
        QFETCH(bool, takenWhileUp);
        TestAppFolder app(false);
        const QString lockPath = app.file(QStringLiteral("Dorvane.lock"));
        writeFile(lockPath, contents);
        platform::MessageRecorder boxes;
        QVERIFY(!app::acquireInstanceLock(app.path()));
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QVERIFY2(boxes.boxes()[0].text.contains(named), qPrintable(boxes.boxes()[0].text));
        QCOMPARE(boxes.boxes()[0].buttons, platform::Buttons::YesNo);
        QCOMPARE(boxes.boxes()[0].defaultButton, 2);
        QVERIFY(QFile::exists(lockPath));

        // The other run removes the file (as its start takes over a lock it
        // finds dead) and makes its own.
        QLockFile other(lockPath);
        if (takenWhileUp) {
            boxes.whileUp([&](const platform::MessageRecord&) {
                if (!other.isLocked() && QFile::remove(lockPath)) other.tryLock(0);
            });
        }
        boxes.answer(platform::Answer::Yes);
        auto lock = app::acquireInstanceLock(app.path());
        if (!takenWhileUp) {
            QVERIFY(lock);
            QVERIFY(lock->isLocked());
            return;
        }
        QVERIFY(other.isLocked());
        QVERIFY(!lock);
        QCOMPARE(boxes.boxes().back().title, QStringLiteral("複数起動エラー"));
        QVERIFY(QFile::exists(lockPath));
    }

    // Two starts never both run on one folder. A start held between the
    // making of its lock file and its lock while two more start: exactly
    // one of the three holds the folder. An earlier edition makes the file
    // before it locks it and runs on where the lock is taken from it (it
    // only warns): no start's test takes that lock, and no start takes such
    // a file for a dead run's.
    void twoStartsNeverBothHoldTheFolder_data() {
        QTest::addColumn<bool>("earlierEdition");
        QTest::newRow("a start held between its lock file's making and its lock") << false;
        QTest::newRow("an earlier edition's start held between its lock file's making and its lock")
            << true;
    }
    void twoStartsNeverBothHoldTheFolder() {
        QFETCH(bool, earlierEdition);
        TestAppFolder app(false);
        const QString lockPath = app.file(QStringLiteral("Dorvane.lock"));
        platform::MessageRecorder boxes;
        const auto noHook = qScopeGuard([] { app::setLockStepHook({}); });
        // This edition's first start runs in a process of its own, held
        // until `release` is closed.
        pid_t first = -1;
        int release = -1;
        const auto endFirst = qScopeGuard([&] {
            if (release >= 0) ::close(release);
            if (first > 0) ::waitpid(first, nullptr, 0);
        });
        int earlier = -1;
        bool earlierLocked = false;
        bool earlierDone = false;
        // The rest of the earlier edition's start: its lock, then its
        // holder's lines, as Qt's lock file writes them.
        const auto finishEarlier = [&] {
            if (earlierDone) return;
            earlierDone = true;
            earlierLocked = ::flock(earlier, LOCK_EX | LOCK_NB) == 0;
            const QByteArray lines =
                QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
                QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                QSysInfo::bootUniqueId() + '\n';
            (void)!::write(earlier, lines.constData(), size_t(lines.size()));
        };
        if (earlierEdition) {
            earlier = ::open(QFile::encodeName(lockPath).constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            QVERIFY(earlier >= 0);
            // Its lock is tried the moment another start tests it.
            app::setLockStepHook([&](app::LockStep step) {
                if (step == app::LockStep::Tested) finishEarlier();
            });
        } else {
            int made[2];
            int go[2];
            QVERIFY(::pipe(made) == 0);
            QVERIFY(::pipe(go) == 0);
            first = ::fork();
            if (first == 0) {
                ::close(made[0]);
                ::close(go[1]);
                app::setLockStepHook([&](app::LockStep step) {
                    char c = 'm';
                    if (step != app::LockStep::Made || ::write(made[1], &c, 1) != 1) return;
                    (void)!::read(go[0], &c, 1);
                });
                ::_exit(app::acquireInstanceLock(app.path()).release() ? 1 : 0);
            }
            ::close(made[1]);
            ::close(go[0]);
            release = go[1];
            char c = 0;
            const ssize_t stopped = ::read(made[0], &c, 1);
            ::close(made[0]);
            QCOMPARE(stopped, ssize_t(1));
        }
        const auto second = app::acquireInstanceLock(app.path());
        const auto third = app::acquireInstanceLock(app.path());
        int firstHolds = 1;  // an earlier edition runs, locked or not
        if (earlierEdition) {
            finishEarlier();
            ::close(earlier);
            QVERIFY(earlierLocked);
        } else {
            ::close(std::exchange(release, -1));
            const pid_t child = std::exchange(first, -1);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            firstHolds = WEXITSTATUS(status);
        }
        QCOMPARE(firstHolds + int(second != nullptr) + int(third != nullptr), 1);
    }

    // Two starts over the lock file of a run that was killed: exactly one
    // runs and the other says which run holds the folder, never that a
    // whole lock file is empty, that a dead process runs, or that the file
    // cannot be removed. Released at one instant, round after round (each
    // round's run killed in its turn, its lock left for the next), in
    // whatever order the system runs their steps; and with one start held
    // where the other's steps matter most: holding the dead run's lock to
    // tell that no run holds it, and once it has removed that file and
    // before its own is in place. On a disk with second names for a file
    // and on one without (a FAT disk: link refused). On a disk that makes
    // files but keeps no locks on them (a network share whose lock service
    // does not run: flock refused), no start runs, each says why and what
    // to do, and no file of theirs stays.
    void startsOverADeadRunsLockLeaveOneRunning_data() {
        QTest::addColumn<QString>("disk");  // "", "no links" or "no locks"
        QTest::addColumn<int>("heldAt");    // -1, or the step the first start is held at
        QTest::addColumn<int>("rounds");
        const int none = -1;
        const int tested = int(app::LockStep::Tested);
        const int removed = int(app::LockStep::Removed);
        QTest::newRow("two starts at one instant") << "" << none << 30;
        QTest::newRow("a start held on the dead run's lock while another starts")
            << "" << tested << 1;
        QTest::newRow("a start held between the dead run's file removed and its own in place")
            << "" << removed << 1;
        QTest::newRow("two starts at one instant, no second names") << "no links" << none << 30;
        QTest::newRow("a start held on the dead run's lock while another starts, no second names")
            << "no links" << tested << 1;
        QTest::newRow(
            "a start held between the dead run's file removed and its own in place, "
            "no second names")
            << "no links" << removed << 1;
        QTest::newRow("two starts at one instant, a disk that keeps no locks")
            << "no locks" << none << 1;
    }
    void startsOverADeadRunsLockLeaveOneRunning() {
        QFETCH(QString, disk);
        QFETCH(int, heldAt);
        QFETCH(int, rounds);
        TestAppFolder app(false);
        const QString lockPath = app.file(QStringLiteral("Dorvane.lock"));
        const auto message = [](int fd, char tag, const QByteArray& bytes = {}) {
            const QByteArray m = tag + QByteArray::number(bytes.size()) + ':' + bytes;
            return ::write(fd, m.constData(), size_t(m.size())) == m.size();
        };
        // The next message of a start: its tag ('s': at the step it is held
        // at, or waiting its turn; 'r': its outcome), and the outcome's
        // bytes; 0 where the start ended without one.
        const auto next = [](int fd, QByteArray* bytes) {
            QByteArray head;
            char c = 0;
            while (::read(fd, &c, 1) == 1 && c != ':') head += c;
            if (c != ':' || head.isEmpty()) return '\0';
            bytes->resize(head.mid(1).toInt());
            for (qsizetype done = 0; done < bytes->size();) {
                const ssize_t n = ::read(fd, bytes->data() + done, size_t(bytes->size() - done));
                if (n <= 0) return '\0';
                done += n;
            }
            return head[0];
        };
        struct Start {
            pid_t pid = -1;
            int go = -1;      // closed: the start goes
            int resume = -1;  // closed: a start held at its step goes on
            int report = -1;
            QByteArray outcome;
        };
        int end[2];  // closed: the start that runs ends, as if killed
        QVERIFY(::pipe(end) == 0);
        std::vector<Start> starts;
        // However the test ends: every start let go and waited for.
        const auto cleanUp = qScopeGuard([&] {
            for (const int fd : {end[0], end[1]})
                if (fd >= 0) ::close(fd);
            for (Start& s : starts) {
                for (const int fd : {s.go, s.resume, s.report})
                    if (fd >= 0) ::close(fd);
                if (s.pid > 0) ::waitpid(s.pid, nullptr, 0);
            }
        });
        // A start in a process of its own, on the disk of the row: held at
        // `holdAt` where it is given; any box that offers to remove a lock
        // file answered はい.
        const auto start = [&](int holdAt, bool onTheRowsDisk) {
            int go[2];
            int resume[2];
            int report[2];
            if (::pipe(go) != 0 || ::pipe(resume) != 0 || ::pipe(report) != 0) return false;
            const pid_t pid = ::fork();
            if (pid == 0) {
                // The other starts' ends of their pipes: each start goes
                // when its own are closed.
                for (const int fd : {go[1], resume[1], report[0], end[1]}) ::close(fd);
                for (const Start& s : starts)
                    for (const int fd : {s.go, s.resume, s.report})
                        if (fd >= 0) ::close(fd);
                bool refused = true;
                if (onTheRowsDisk && disk == QLatin1String("no links")) {
#ifdef __NR_link
                    refused = testdisk::refuseSystemCall(__NR_link, EPERM);
#endif
                    refused = refused && testdisk::refuseSystemCall(__NR_linkat, EPERM);
                } else if (onTheRowsDisk && disk == QLatin1String("no locks")) {
                    refused = testdisk::refuseSystemCall(__NR_flock, ENOLCK);
                }
                if (!refused) ::_exit(2);
                // Told after the test has gone on without it.
                ::signal(SIGPIPE, SIG_IGN);
                platform::MessageRecorder boxes;
                for (int i = 0; i < 4; ++i) boxes.answer(platform::Answer::Yes);
                app::setLockStepHook([&](app::LockStep step) {
                    char c = 0;
                    if (int(step) == holdAt) {
                        message(report[1], 's');
                        (void)!::read(resume[0], &c, 1);
                    } else if (step == app::LockStep::Waits) {
                        message(report[1], 's');
                    }
                });
                char c = 0;
                (void)!::read(go[0], &c, 1);
                std::unique_ptr<app::InstanceLock> lock = app::acquireInstanceLock(app.path());
                QByteArray outcome = lock ? "runs" : "stops";
                for (const platform::MessageRecord& box : boxes.boxes())
                    outcome += '\x1e' + box.title.toUtf8() + '\t' + box.text.toUtf8();
                message(report[1], 'r', outcome);
                if (lock) (void)!::read(end[0], &c, 1);
                ::_exit(0);  // a run ends as if killed, its lock left
            }
            for (const int fd : {go[0], resume[0], report[1]}) ::close(fd);
            starts.push_back({pid, go[1], resume[1], report[0], {}});
            return pid > 0;
        };
        const auto go = [](int& fd) { ::close(std::exchange(fd, -1)); };
        const auto outcomeOf = [&](Start& s) {
            while (s.outcome.isEmpty()) {
                QByteArray bytes;
                const char tag = next(s.report, &bytes);
                if (tag == '\0') return false;
                if (tag == 'r') s.outcome = bytes;
            }
            return true;
        };

        // The run ends as if killed: the next round starts over its lock.
        const auto endRound = [&] {
            for (int& fd : end) ::close(std::exchange(fd, -1));
            for (Start& s : starts) {
                for (int* fd : {&s.go, &s.resume, &s.report})
                    if (*fd >= 0) ::close(std::exchange(*fd, -1));
                int status = 0;
                if (::waitpid(std::exchange(s.pid, -1), &status, 0) <= 0 || !WIFEXITED(status) ||
                    WEXITSTATUS(status) != 0)
                    return false;
            }
            starts.clear();
            return true;
        };
        // The run that was killed, its lock left behind (where the disk
        // kept locks then).
        QVERIFY(start(-1, false));
        go(starts[0].go);
        QVERIFY(outcomeOf(starts[0]));
        QVERIFY(starts[0].outcome.startsWith("runs"));
        QVERIFY(endRound());
        const QByteArray deadLock = readBytes(lockPath);
        for (int round = 0; round < rounds; ++round) {
            QVERIFY(QFile::exists(lockPath));
            QVERIFY(::pipe(end) == 0);
            QVERIFY(start(heldAt, true));
            QVERIFY(start(-1, true));
            if (heldAt < 0) {
                for (Start& s : starts) go(s.go);
            } else {
                // The first at its step, then the second until it waits its
                // turn or is done.
                go(starts[0].go);
                QByteArray bytes;
                QCOMPARE(next(starts[0].report, &bytes), 's');
                go(starts[1].go);
                const char tag = next(starts[1].report, &bytes);
                QVERIFY(tag != '\0');
                if (tag == 'r') starts[1].outcome = bytes;
                go(starts[0].resume);
            }
            for (Start& s : starts) QVERIFY(outcomeOf(s));
            const auto boxesOf = [](const Start& s) {
                QList<QByteArray> boxes = s.outcome.split('\x1e');
                boxes.removeFirst();
                return boxes;
            };
            const auto runs = std::find_if(starts.begin(), starts.end(), [](const Start& s) {
                return s.outcome.startsWith("runs");
            });
            for (const Start& s : starts) {
                const QList<QByteArray> boxes = boxesOf(s);
                if (runs != starts.end() && &s == &*runs) {
                    QVERIFY2(boxes.isEmpty(), s.outcome.constData());
                    continue;
                }
                QVERIFY2(s.outcome.startsWith("stops") && boxes.size() == 1, s.outcome.constData());
                const QString text = QString::fromUtf8(boxes[0]);
                if (disk == QLatin1String("no locks")) {
                    // Each says the disk keeps no locks and what to do.
                    QVERIFY2(text.startsWith(QStringLiteral("起動エラー\t")), qPrintable(text));
                    for (const char* said : {"ロックが使えない", "ロックを使えるようにマウント"})
                        QVERIFY2(text.contains(QString::fromUtf8(said)), qPrintable(text));
                    QVERIFY2(!text.contains(QStringLiteral("作成できない")), qPrintable(text));
                } else {
                    // Each other says who runs.
                    QVERIFY(runs != starts.end());
                    QVERIFY2(text.startsWith(QStringLiteral("複数起動エラー\t")), qPrintable(text));
                    QVERIFY2(text.contains(QStringLiteral("（プロセス番号 %1）").arg(runs->pid)),
                             qPrintable(text));
                }
            }
            if (disk == QLatin1String("no locks")) {
                // None runs, and the dead run's lock is as it was.
                QVERIFY(runs == starts.end());
                QCOMPARE(readBytes(lockPath), deadLock);
                QCOMPARE(
                    QDir(app.path())
                        .entryList({QStringLiteral(".Dorvane.lock.*")}, QDir::Files | QDir::Hidden),
                    QStringList());
            }
            QVERIFY(endRound());
        }
    }

    void aFolderThatCannotBeWrittenSaysSo_data() {
        QTest::addColumn<bool>("underAFile");
        QTest::newRow("read-only folder") << false;
        QTest::newRow("a file where the folder should be") << true;
    }
    void aFolderThatCannotBeWrittenSaysSo() {
        QFETCH(bool, underAFile);
        TestAppFolder app(false);
        QString folder = app.file(QStringLiteral("app"));
        if (underAFile) {
            writeFile(folder, "x");
            folder += QStringLiteral("/inner");
        } else {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        platform::MessageRecorder boxes;
        QVERIFY(!app::acquireInstanceLock(folder));
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QVERIFY(boxes.boxes()[0].text.contains(QStringLiteral("書き込めない")));
        QVERIFY(!boxes.boxes()[0].text.contains(QStringLiteral("すでに")));
        if (!underAFile) {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    // The program alone, started on an empty folder, prepares it from the
    // templates installed beside it and greets the user; the setup tool
    // prepares one the same way. The settings, where the passwords go, are
    // read by no one but their owner and their group, whatever the umask
    // would give. An office's folder prepared by the setup tool and set up
    // by the README's steps is started by every member of its group.
    //
    // Members whose umask is the usual 022 work one after another: what one
    // makes (kidou.ini, a client she registers, its backup, the copy a
    // send makes) is the office's group's to read and write and no one
    // else's, and the next chooses that client.
    void theProgramPreparesAnEmptyFolder_data() {
        QTest::addColumn<bool>("setupTool");
        QTest::addColumn<bool>("officeSteps");
        QTest::addColumn<bool>("twoMembers");
        QTest::newRow("the program's first start") << false << false << false;
        QTest::newRow("the setup tool") << true << false << false;
        QTest::newRow("the setup tool, the office's steps, a member's start")
            << true << true << false;
        QTest::newRow("the office's steps, two members of umask 022 one after another")
            << true << true << true;
    }
    void theProgramPreparesAnEmptyFolder() {
        QFETCH(bool, setupTool);
        QFETCH(bool, officeSteps);
        QFETCH(bool, twoMembers);
        if (officeSteps && !member::possible()) QSKIP(member::whyNot());
        if (twoMembers && !member::known())
            QSKIP("the office's members are not in this test's user database");
        TestAppFolder app(false);
        const QString home = app.file(QStringLiteral("new"));
        const mode_t umaskBefore = ::umask(022);
        const auto restoreUmask = qScopeGuard([&] { ::umask(umaskBefore); });
        QProcess p;
        if (twoMembers) {
            // The README: the folder made the office group's, nobody else's,
            // then prepared by the office's owner.
            QVERIFY(QFile::setPermissions(app.path(), QFileDevice::Permissions(0x7755)));
            QVERIFY(QDir().mkdir(home));
            QCOMPARE(::chown(QFile::encodeName(home).constData(), uid_t(-1), member::kOffice), 0);
            QCOMPARE(::chmod(QFile::encodeName(home).constData(), 02770), 0);
            member::startAs(p, member::kOwner, member::kOffice);
        }
        if (setupTool) {
            p.start(QStringLiteral(SETUP_BINARY), {home, TestAppFolder::templateDir()});
            QVERIFY(p.waitForFinished(600000));
            QCOMPARE(p.exitCode(), 0);
        } else {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DORVANE_HOME"), home);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(DORVANE_BINARY), {});
            QVERIFY(p.waitForStarted());
            // The greeting waits for the user; by then the folder is ready.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home + QStringLiteral("/kidou.ini")), 600000);
            QTest::qWait(300);
            QCOMPARE(p.state(), QProcess::Running);
            p.kill();
            p.waitForFinished();
        }
        for (const char* name :
             {"Dorvane.dat", "dorvane.ini", "dorv_set.dat", "dorv_org.dat", "Cmt_Y.bmp"}) {
            QVERIFY2(QFile::exists(home + QLatin1Char('/') + QLatin1String(name)), name);
        }
        QVERIFY(QFileInfo(home + QStringLiteral("/data")).isDir());
        struct stat settings;
        QCOMPARE(
            ::stat(QFile::encodeName(home + QStringLiteral("/dorvane.ini")).constData(), &settings),
            0);
        QCOMPARE(settings.st_mode & 07777, mode_t(0640));
        if (!officeSteps) return;

        // The README: Mode=11 before the first start, then its steps (for a
        // folder prepared before it was the office's).
        writeSettings(home, {{QStringLiteral("Install/Mode"), 11}});
        if (!twoMembers) {
            QVERIFY(QFile::setPermissions(app.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadOther |
                                                          QFile::ExeOther));
            QCOMPARE(::chown(QFile::encodeName(home).constData(), member::kOwner, gid_t(-1)), 0);
            QVERIFY(member::shareWithTheOffice(home, false));
        }
        QVERIFY(QDir().mkdir(app.file(QStringLiteral("member"))));
        QVERIFY(QFile::setPermissions(app.file(QStringLiteral("member")),
                                      QFileDevice::Permissions(0x7777)));
        if (!twoMembers) {
            const MemberStart start =
                startAsMember(member::kColleague, home, app.file(QStringLiteral("member")));
            QVERIFY2(start.started,
                     qPrintable(start.titles.join(QLatin1Char(' ')) + start.lastText));
            QCOMPARE(start.titles, QStringList{QStringLiteral("ご利用のご挨拶")});
            return;
        }
        const MemberStart first =
            startAsMember(member::kColleague, home, app.file(QStringLiteral("member")),
                          {QStringLiteral("register 5"), QStringLiteral("backup"),
                           QStringLiteral("send copy"), QStringLiteral("end")});
        QVERIFY2(first.started, qPrintable(first.titles.join(QLatin1Char(' ')) + first.lastText));
        const QString made[] = {
            QStringLiteral("kidou.ini"),         QStringLiteral("Dorvane.dat"),
            QStringLiteral("dorv_set.dat"),      QStringLiteral("data/000005.dat"),
            QStringLiteral("backup/000005.dat"), QStringLiteral("5.dat")};
        for (const QString& name : made) {
            struct stat st;
            QVERIFY2(
                ::stat(QFile::encodeName(home + QLatin1Char('/') + name).constData(), &st) == 0,
                qPrintable(name));
            QVERIFY2((st.st_mode & 07) == 0, qPrintable(name));
            QCOMPARE(st.st_gid, member::kOffice);
            QCOMPARE(st.st_mode & 060, mode_t(060));
        }
        const MemberStart second =
            startAsMember(member::kThird, home, app.file(QStringLiteral("member")),
                          {QStringLiteral("choose 5"), QStringLiteral("end")});
        QVERIFY2(second.started,
                 qPrintable(second.titles.join(QLatin1Char(' ')) + second.lastText));
        QVERIFY2(!second.titles.contains(QStringLiteral("事業所指定エラー")),
                 qPrintable(second.lastText));
        QCOMPARE(app::readKidou(home).code, company::kNormalEndCode);
        // The working file holds the client she chose.
        db::Connection working = db::Connection::open(home + QStringLiteral("/Dorvane.dat"),
                                                      db::Connection::Mode::ReadOnly);
        QCOMPARE(working.scalar(QStringLiteral("SELECT 管理No FROM jigyo_mas;")).toInt(), 5);
    }

    // A delivered updater takes the old one's place only when it runs and
    // is the updater (it says "provex" and its version); anything else is
    // removed and the old one kept. A supervisor that does not run cannot
    // tell: the delivered one waits for a later start.
    void updaterIsSwappedInItsFolder_data() {
        QTest::addColumn<QByteArray>("delivered");
        QTest::addColumn<bool>("swapped");
        QTest::addColumn<QString>("supervisor");  // "" the one built; "cut" a cut copy
        QTest::addColumn<bool>("waits");          // the delivered one stays
        const QByteArray program = testfiles::fakeUpdater("new updater");
        QTest::newRow("a program that runs") << program << true << "" << false;
        QTest::newRow("a copy of the main program")
            << testfiles::bytesOf(QStringLiteral(DORVANE_BINARY)) << false << "" << false;
        QTest::newRow("empty") << QByteArray() << false << "" << false;
        QTest::newRow("cut short") << program.left(4096) << false << "" << false;
        QTest::newRow("not a program") << QByteArray("new") << false << "" << false;
        QTest::newRow("a script that says a version")
            << QByteArray("#!/bin/sh\necho provex 9.9\n") << false << "" << false;
        QTest::newRow("a program that runs, the supervisor cut short")
            << program << false << "cut" << true;
    }
    void updaterIsSwappedInItsFolder() {
        QFETCH(QByteArray, delivered);
        QFETCH(bool, swapped);
        QFETCH(QString, supervisor);
        QFETCH(bool, waits);
        TestAppFolder app(false);
        QTemporaryDir tools;
        if (!supervisor.isEmpty())
            delivery::setSupervisorForTest(testfiles::damagedSupervisor(tools.path(), supervisor));
        const auto builtSupervisor = qScopeGuard([] { delivery::setSupervisorForTest({}); });
        const QString updater = app.file(QStringLiteral("provex"));
        const QString newOne = app.file(QStringLiteral("provexUP"));
        writeFile(updater, "old");
        writeFile(newOne, delivered);
        QFile(newOne).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        app::swapUpdater(app.path());
        QCOMPARE(testfiles::bytesOf(newOne), waits ? delivered : QByteArray("<missing>"));
        QCOMPARE(readBytes(updater), swapped ? delivered : QByteArray("old"));
        if (swapped) QVERIFY(QFileInfo(updater).permissions() & QFileDevice::ExeOther);
        // Nothing delivered, or the same supervisor: nothing changes.
        app::swapUpdater(app.path());
        QCOMPARE(testfiles::bytesOf(newOne), waits ? delivered : QByteArray("<missing>"));
        QCOMPARE(readBytes(updater), swapped ? delivered : QByteArray("old"));
    }

    // --- an office whose staff share the folder ------------------------------
    // The owner (member::kOwner) set the folder up with the README's steps;
    // a colleague of the office's group starts the program. Whatever one
    // member's client or run left behind, the others start; only the
    // unsaved input of a run that died keeps a member who may not take it
    // over from starting, and the box says whose it is. A member writes only
    // the clients she may write, and every client keeps its owner and its
    // access list.
    void aColleagueStartsTheOffice_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("ownerFirst");  // the owner starts and ends first
        QTest::addColumn<uint>("who");         // who starts then (a colleague, as a rule)
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("said");  // in the last box
        QTest::addColumn<QString>("holds");     // "N=text": client N's representative
        const QStringList none;
        const uint colleague = member::kColleague;
        QTest::newRow("after the owner's private client, ended normally")
            << "private working file" << false << colleague << none << none << none << "";
        QTest::newRow("after a client restored from read-only media was chosen")
            << "read-only working file" << false << colleague << none << none << none << "";
        QTest::newRow("a lock left by the owner's run that was killed")
            << "dead lock" << false << colleague << none << none << none << "";
        QTest::newRow("the lock of the owner's run that was killed, her umask 077")
            << "dead lock, umask 077" << false << colleague << none << none << none << "";
        // The owner's run hangs (stopped, not ended) with the lock held: the
        // box says whose run it is and who may end it.
        QTest::newRow("the owner's run hangs")
            << "hung run" << false << colleague << none << QStringList{"複数起動エラー"}
            << QStringList{"yamada さんの「ドルヴァン」", "yamada さんか管理者"} << "";
        // What a member writes into the lock file (the group may write it)
        // does not outweigh the system's lock the run holds.
        QTest::newRow(
            "a lock file written by a member while another run holds the lock: no "
            "second run")
            << "hung run, its lock rewritten by a member" << false << colleague << none
            << QStringList{"複数起動エラー"}
            << QStringList{"yamada さんの「ドルヴァン」", "yamada さんか管理者"} << "";
        QTest::newRow("a lock whose run's number another program now has")
            << "reused lock" << false << colleague << none << none << none << "";
        // The guard of the lock is the system's lock on the file under its
        // name, never what the file says or how old it is: a member's file
        // there that no one holds is taken at once, a pipe as its own guard
        // (Qt's guard of a guard) never opened, by every start.
        QTest::newRow("a member's stale guard and a pipe as its guard, over a dead lock")
            << "dead lock, a stale guard and a pipe as its guard" << false << colleague << none
            << none << none << "";
        QTest::newRow("a member's stale guard and a pipe as its guard, over a dead lock, root")
            << "dead lock, a stale guard and a pipe as its guard" << false << 0u << none << none
            << none << "";
        QTest::newRow("a member's stale guard and a pipe as its guard, while a run holds the lock")
            << "hung run, a stale guard and a pipe as its guard" << false << colleague << none
            << QStringList{"複数起動エラー"}
            << QStringList{"yamada さんの「ドルヴァン」", "yamada さんか管理者"} << "";
        QTest::newRow("an empty guard over a dead lock")
            << "dead lock, an empty guard" << false << colleague << none << none << none << "";
        QTest::newRow("a guard naming another computer over a dead lock")
            << "dead lock, a guard naming another computer" << false << colleague << none << none
            << none << "";
        // A member's process holds the guard as Qt holds it: the start waits
        // its turn a few seconds and names her process; she renames a pipe
        // over it while the start waits: the start names the pipe.
        QTest::newRow("the guard held by a member")
            << "dead lock, the guard held by a member" << false << colleague << none
            << QStringList{"起動エラー"}
            << QStringList{"「Dorvane.lock.rmlock」を、suzuki さんのプログラム", "プロセス番号",
                           "suzuki さんか管理者"}
            << "";
        QTest::newRow("the guard held by a member who puts a pipe in its place as the start waits")
            << "dead lock, the guard held by a member who puts a pipe in its place" << false
            << colleague << none << QStringList{"起動エラー"}
            << QStringList{"Dorvane.lock.rmlock」はファイルではなくパイプ", "削除してから起動"}
            << "";
        // No link is followed: a start never locks, reads or judges the file
        // a member's link leads to.
        QTest::newRow("the guard a member's link to a private client")
            << "dead lock, the guard a member's link to a private client" << false << colleague
            << none << QStringList{"起動エラー"}
            << QStringList{"Dorvane.lock.rmlock」はファイルではなく、ほかのファイルへのリンク",
                           "削除してから起動"}
            << "";
        QTest::newRow("the lock a member's link to a private client")
            << "the lock a member's link to a private client" << false << colleague << none
            << QStringList{"起動エラー"}
            << QStringList{"Dorvane.lock」はファイルではなく、ほかのファイルへのリンク",
                           "削除してから起動"}
            << "";
        QTest::newRow("the owner's unsaved input in her private client")
            << "owner's input, private" << false << colleague << none << QStringList{"起動エラー"}
            << QStringList{"yamada さん", "青葉建設", "起動できません"} << "1=";
        QTest::newRow("the owner's unsaved input in a shared client, taken over and saved")
            << "owner's input, shared" << false << colleague << QStringList{"end"}
            << QStringList{"前回の異常終了を確認"} << none << "1=作業中の変更";
        // The start reads the template ahead, for the registration: a pipe
        // in its place held it.
        QTest::newRow("a pipe in place of the template")
            << "template a pipe" << false << colleague << none << none << none << "";
        QTest::newRow("settings the group may only write")
            << "write-only settings" << false << colleague << none << QStringList{"設定エラー"}
            << QStringList{"yamada さん", "読み取り"} << "";
        QTest::newRow("settings the group may only write, after the owner's start")
            << "write-only settings" << true << colleague << none << none << none << "";
        QTest::newRow("a private client whose list names her, chosen, changed and ended")
            << "client 2 private, listed" << false << colleague
            << QStringList{"choose 2", "change", "end"} << none << none << "2=同僚の入力";
        QTest::newRow("a client the office lets her only read, chosen, changed and ended")
            << "client 2 read by the group" << false << colleague
            << QStringList{"choose 2", "change", "end"} << QStringList{"事業所指定確認"}
            << QStringList{"読み取りだけ", "yamada さん"} << "2=";
        QTest::newRow("a client she may not read")
            << "client 2 private" << false << colleague << QStringList{"choose 2", "end"}
            << QStringList{"事業所指定エラー"} << QStringList{"読み取る許可がない", "yamada さん"}
            << "2=";
        // A colleague's run died while she worked on the owner's private
        // client: the owner takes it over; a member who may not read it is
        // told whom to ask.
        QTest::newRow("a colleague's run died on a private client, the owner takes it over")
            << "colleague's input, client 2 private, listed" << false << uint(member::kOwner)
            << QStringList{"end"} << QStringList{"前回の異常終了を確認"} << none << "2=同僚の入力";
        QTest::newRow("a colleague's run died on a private client, a third member is refused")
            << "colleague's input, client 2 private, listed" << false << uint(member::kThird)
            << none << QStringList{"起動エラー"}
            << QStringList{"sato さん", "yamada さん", "起動できません"} << "2=";
        // A member who may only read the owner's client puts a working file
        // of her own (a copy of it, changed) under the working file's name,
        // with "kidou.ini" naming the client: no start saves it into the
        // client without the word of the owner or an administrator, who is
        // shown whose it is and why it is not taken as the client's input,
        // and who here keeps it aside.
        const QStringList twice{"前回の異常終了を確認", "前回の異常終了を確認"};
        const QStringList planted{"残しました", "事業所を指定せずに起動します"};
        QTest::newRow("a working file planted by a member who may only read the client")
            << "planted working file" << false << uint(member::kOwner)
            << QStringList{"answer no", "end"} << twice << planted << "1=";
        QTest::newRow("a working file planted by a member who may only read the client, root")
            << "planted working file" << false << 0u << QStringList{"answer no", "end"} << twice
            << planted << "1=";
        // A colleague's save into the owner's client cut short, then the
        // client's access changed as an office changes it (made the group's
        // to read only, a third member named to read only, the colleague out
        // of the group): her journal is the only whole copy of the client,
        // her working file her unsaved input. The owner's start puts the
        // client back and saves the input into it on her word.
        const QStringList cutAndInput{"保存の中断を確認", "保存の中断を確認",
                                      "前回の異常終了を確認", "前回の異常終了を確認"};
        const QStringList saved{"保存しました", "事業所を指定せずに起動します"};
        QTest::newRow("a colleague's save cut, then the client made the group's to read only")
            << "colleague's save cut, then 0640" << false << uint(member::kOwner)
            << QStringList{"end"} << cutAndInput << saved << "2=同僚の入力";
        QTest::newRow("a colleague's save cut, then a third member named to read it only")
            << "colleague's save cut, then u:60012:r" << false << uint(member::kOwner)
            << QStringList{"end"} << cutAndInput << saved << "2=同僚の入力";
        QTest::newRow("a colleague's save cut, then the colleague out of the office's group")
            << "colleague's save cut, then out of the group" << false << uint(member::kOwner)
            << QStringList{"end"} << cutAndInput << saved << "2=同僚の入力";
        // Both kept aside on her word: the client as the cut save left it,
        // its content before that and the colleague's input each in a file
        // of the owner's beside it, no wider than the client.
        QTest::newRow("a colleague's save cut, then read only, both kept aside")
            << "colleague's save cut, then 0640" << false << uint(member::kOwner)
            << QStringList{"answer no", "end"}
            << QStringList{"保存の中断を確認", "保存の中断を確認", "前回の異常終了を確認",
                           "前回の異常終了を確認"}
            << QStringList{"残しました", "事業所を指定せずに起動します"} << "";
        // The client made private, a member who may only read it writes
        // into the colleague's journal (still the group's): the box names
        // the group among those who could have written it; kept aside, the
        // client as the cut save left it is refused at its choice.
        QTest::newRow("a colleague's save cut, the client made private, the journal rewritten")
            << "colleague's save cut, then 0600, then rewritten by a third" << false
            << uint(member::kOwner) << QStringList{"answer no", "choose 2", "end"}
            << QStringList{"保存の中断を確認", "保存の中断を確認", "前回の異常終了を確認",
                           "前回の異常終了を確認", "事業所指定エラー"}
            << QStringList{"保存が途中で終わったまま", "000002.dat.before-cut-save-",
                           "グループ「office」の全員", "1:グループ「office」の全員も書き込める"}
            << "";
        // The owner's temporary folder full, or one she may not write: her
        // answers need no disk but the office's. The client put back and
        // the input saved; or both kept aside, the client the cut save tore
        // marked.
        for (const char* temporary : {"full", "not writable"}) {
            const QString state =
                QStringLiteral("colleague's save cut, then 0640, then TMPDIR %1").arg(temporary);
            QTest::addRow("a colleague's save cut, then read only, temporary folder %s, saved",
                          temporary)
                << state << false << uint(member::kOwner) << QStringList{"end"} << cutAndInput
                << saved << "2=同僚の入力";
            QTest::addRow("a colleague's save cut, then read only, temporary folder %s, kept",
                          temporary)
                << state << false << uint(member::kOwner) << QStringList{"answer no", "end"}
                << cutAndInput << QStringList{"残しました", "事業所を指定せずに起動します"} << "";
        }
        // A member who may only read a client writes a mark of a cut save
        // beside it (its size and time as they are), naming a file of hers
        // as the content kept from before the save and the owner as who
        // kept it: the client is refused, but the box vouches for nothing
        // the mark says, names whose the file it names is and who may write
        // it, and tells no one to copy it over the client.
        QTest::newRow("a cut mark forged by a member who may only read the client")
            << "cut mark forged" << false << uint(member::kOwner) << QStringList{"choose 1", "end"}
            << QStringList{"事業所指定エラー"}
            << QStringList{"保存が途中で終わったことを示す印「.000001.dat.cut」",
                           "「.000001.dat.cut」は、「000001.dat」に書き込めないsuzuki さん",
                           "「000001.dat.before-cut-save-20261215-140312」は、suzuki さんの"
                           "ファイルで、書き込めるのはsuzuki さんです",
                           "!選びました",
                           "!控えに書き込めたのは",
                           "!上書きでコピー"}
            << "";
        // Kept aside on her word, the client as the cut save left it is
        // refused at its choice after it is made the group's to read only
        // and a member who may only read it removes the mark beside it.
        QTest::newRow("a colleague's save cut and kept, then read only and the mark removed")
            << "colleague's save cut, then 0600, then rewritten by a third" << false
            << uint(member::kOwner) << QStringList{"answer no", "pause", "choose 2", "end"}
            << QStringList{"保存の中断を確認", "保存の中断を確認", "前回の異常終了を確認",
                           "前回の異常終了を確認", "事業所指定エラー"}
            << QStringList{"保存が途中で終わったまま", "000002.dat.before-cut-save-"} << "";
        // While her input waits, a member who may only read the client
        // puts a file of her own under its name: the owner's start does
        // not save the input into it by itself, and what it keeps of the
        // input is open to no more than the working file.
        QTest::newRow("a colleague's input, a third member's own file put in the client's place")
            << "colleague's input, client 2 private, listed, then a third's own file in its place"
            << false << uint(member::kOwner) << QStringList{"answer no", "end"} << twice
            << QStringList{"残しました", "1:読めるため"} << "";
        QTest::newRow(
            "a colleague's input, a third member's own file put in the client's place, yes")
            << "colleague's input, client 2 private, listed, then a third's own file in its place"
            << false << uint(member::kOwner) << QStringList{"end"}
            << QStringList{"前回の異常終了を確認", "起動エラー"}
            << QStringList{"も読めるため", "入力内容は保存していません"} << "";
        // Journals a member made for files that are not there: one box
        // names the first ten, and the owner keeps them all aside at once.
        QTest::newRow("journals planted for files that are not there")
            << "journals planted for files not there" << false << uint(member::kOwner)
            << QStringList{"end"} << QStringList{"保存の中断を確認", "保存の中断を確認"}
            << QStringList{"12 件の控えを", "1:このファイルはありません", "1:ほかに 2 件",
                           "1:?正常に保存されました?"}
            << "";
        // Her run killed, or ended without saving once the client was made
        // the group's to read only while she worked: the input stays hers
        // to go on with, and the owner's start saves it on her word.
        QTest::newRow("a colleague's input, her run killed, then the client read only")
            << "colleague's input, client 2 shared, then 0640" << false << uint(member::kOwner)
            << QStringList{"end"} << twice << saved << "2=同僚の入力";
        QTest::newRow("a colleague's input, the client read only, her own start goes on with it")
            << "colleague's input, client 2 shared, then 0640" << false << colleague
            << QStringList{"end"} << QStringList{"前回の異常終了を確認", "終了エラー"}
            << QStringList{"保存せずに終了しますか"} << "2=";
        QTest::newRow("a colleague's input, the client read only while she worked, not saved")
            << "colleague's input, client 2 shared, read only before her end" << false
            << uint(member::kOwner) << QStringList{"end"} << twice << saved << "2=同僚の入力";
        QTest::newRow("a colleague's input, the client read only, her start then the owner's")
            << "colleague's input, client 2 shared, then 0640, then her start" << false
            << uint(member::kOwner) << QStringList{"end"} << twice << saved << "2=同僚の入力";
        // A member who may write the working file (still the group's) writes
        // her own copy of the client into it the moment a name appears
        // beside the client as the owner's はい is carried out: the client
        // gets the input as it was judged, and the box says what became of
        // her bytes, kept as they were found.
        QTest::newRow(
            "a colleague's input, the client read only, the working file rewritten as it is saved")
            << "colleague's input, client 2 shared, then 0640, then rewritten as she answers"
            << false << uint(member::kOwner) << QStringList{"end"} << twice
            << QStringList{"保存しました", "確認した後に書き換えられていた",
                           "000002.dat.changed-after-check-"}
            << "2=同僚の入力";
        // The same member holds the working file mapped shared, every page
        // dirtied before the owner's start, and writes her own copy of the
        // client through the mapping (which moves none of its times) while
        // the owner's question is up: nothing of hers reaches the client,
        // the working file stays as she left it, and the box says why.
        QTest::newRow(
            "a colleague's input, the client read only, the working file written through a "
            "mapping while the question is up")
            << "colleague's input, client 2 shared, then 0640, then mapped" << false
            << uint(member::kOwner) << QStringList{"end"}
            << QStringList{"前回の異常終了を確認", "起動エラー"}
            << QStringList{"確認した後に書き換えられた", "何もしていません"} << "2=";
        // Her run killed inside the database's commit into the working file
        // (its journal beside it), then the client made the group's to read
        // only: the owner's start brings the working file whole before it
        // asks, whatever she answers what is kept opens, and the next client
        // she chooses keeps its own figures (no journal of the working file
        // is rolled back into it).
        QTest::newRow("a colleague's commit cut, then the client read only, saved, client 1 chosen")
            << "colleague's commit cut, then 0640" << false << uint(member::kOwner)
            << QStringList{"choose 1", "end"} << twice << saved << "1=";
        QTest::newRow("a colleague's commit cut, then the client read only, kept, client 1 chosen")
            << "colleague's commit cut, then 0640" << false << uint(member::kOwner)
            << QStringList{"answer no", "choose 1", "end"} << twice
            << QStringList{"残しました", "事業所を指定せずに起動します"} << "1=";
        // Cut in a client she may only read ("kidou.ini" keeps the mark): the
        // journal is the working file's own, and goes with it when a third
        // member, who may not write it, chooses another client in its place.
        QTest::newRow("a colleague's commit cut in a client she may only read, client 1 chosen")
            << "colleague's commit cut, client 2 read by the group" << false << uint(member::kThird)
            << QStringList{"choose 1", "end"} << none << none << "1=";
        // A member who may only read the client puts the journal of a cut
        // commit of her own beside the owner's private working file: it is
        // never rolled back into it by itself. Whatever the owner answers,
        // what is saved or kept is a whole copy, and the working file as it
        // was found is kept with the journal.
        const QStringList asFound{"見つかったときのまま", "Dorvane.dat-journal"};
        QTest::newRow("a journal planted beside the owner's input, saved")
            << "journal planted beside the owner's input" << false << uint(member::kOwner)
            << QStringList{"end"} << twice << asFound << "";
        QTest::newRow("a journal planted beside the owner's input, kept")
            << "journal planted beside the owner's input" << false << uint(member::kOwner)
            << QStringList{"answer no", "end"} << twice << asFound << "1=";
        // A member puts a pipe in the working file's place and names a client
        // in "kidou.ini": a box and an end, not a start that waits for ever.
        QTest::newRow("a pipe a member put in the working file's place")
            << "working file a pipe" << false << uint(member::kOwner) << none
            << QStringList{"起動エラー"} << QStringList{"「Dorvane.dat」", "パイプ"} << "";
        // "kidou.ini", which the group may write, names another client than
        // the owner's own working file holds: the start asks her, and goes
        // on; the end works.
        QTest::newRow("kidou.ini names another client than the working file")
            << "kidou.ini names client 2" << false << uint(member::kOwner) << QStringList{"end"}
            << twice << saved << "1=";
        // Not hers to delete: refused before the question, the list row
        // and the file whole.
        const QStringList deletionRefused{"事業所「川瀬工務店」", "「data/000002.dat」",
                                          "書き込みが許可されていない", "削除できません",
                                          "yamada さん"};
        QTest::newRow("a client she may not read, deleted")
            << "client 2 private" << false << colleague << QStringList{"delete 2", "end"}
            << QStringList{"事業所削除エラー"} << deletionRefused << "2=";
        QTest::newRow("a client the office lets her only read, deleted")
            << "client 2 read by the group" << false << colleague << QStringList{"delete 2", "end"}
            << QStringList{"事業所削除エラー"} << deletionRefused << "2=";
    }

    void aColleagueStartsTheOffice() {
        QFETCH(QString, state);
        QFETCH(bool, ownerFirst);
        QFETCH(uint, who);
        QFETCH(QStringList, ops);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, said);
        QFETCH(QString, holds);
        if (!member::possible()) QSKIP(member::whyNot());
        TestAppFolder app(false);
        const QString home = app.file(QStringLiteral("office"));
        QString error;
        QVERIFY2(app::prepareAppFolder(home, TestAppFolder::templateDir(), &error),
                 qPrintable(error));
        writeSettings(home, {{QStringLiteral("Install/Mode"), 11}});
        // Two clients; the working file holds client 1 after a normal end.
        GLB.GLB_AppPath = home;
        app.createCompany(1, 4);
        const QString working = home + QStringLiteral("/Dorvane.dat");
        const auto client = [&](int code) {
            return home + QStringLiteral("/data/%1.dat").arg(code, 6, 10, QLatin1Char('0'));
        };
        {
            db::Connection jg = db::OpenJgmasDatabase();
            for (const auto& [code, name] :
                 {std::pair{1, "青葉建設"}, std::pair{2, "川瀬工務店"}}) {
                addCompanyRecord(code, QString::fromUtf8(name), 1, 4);
                QFile::remove(client(code));
                QVERIFY(QFile::copy(working, client(code)));
                jg.run(QStringLiteral("INSERT INTO jgmas VALUES (?, ?, 'ｱ');"),
                       {code, QString::fromUtf8(name)});
            }
        }
        QFile::remove(working);
        QVERIFY(QFile::copy(client(1), working));
        QVERIFY(QFile::setPermissions(app.path(), QFileDevice::Permissions(0x7755)));
        QVERIFY(member::shareWithTheOffice(home, true));
        const QString memberHome = app.file(QStringLiteral("member"));
        QVERIFY(QDir().mkdir(memberHome));
        QVERIFY(QFile::setPermissions(memberHome, QFileDevice::Permissions(0x7777)));

        const auto setAccess = [](const QString& path, const QString& mode,
                                  const QString& list = {}) {
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode.toUInt(nullptr, 8)), 0);
            if (!list.isEmpty())
                QCOMPARE(QProcess::execute(QStringLiteral("setfacl"),
                                           {QStringLiteral("-m"), list, path}),
                         0);
        };
        const QString lock = home + QStringLiteral("/Dorvane.lock");
        pid_t hung = 0;
        const auto endHung = qScopeGuard([&] {
            if (hung <= 0) return;
            ::kill(hung, SIGKILL);
            ::waitpid(hung, nullptr, 0);
        });
        if (state == QLatin1String("private working file")) {
            setAccess(working, QStringLiteral("0600"));
        } else if (state == QLatin1String("read-only working file")) {
            setAccess(working, QStringLiteral("0444"));
        } else if (state == QLatin1String("dead lock, umask 077")) {
            // The program's own lock, made under a umask that gives the
            // group nothing.
            QCOMPARE(member::runAs(member::kOwner, member::kOffice,
                                   [&] {
                                       ::umask(077);
                                       if (!app::acquireInstanceLock(home).release()) return 1;
                                       ::_exit(0);  // killed with the lock held
                                   }),
                     0);
            QVERIFY(QFile::exists(lock));
        } else if (state.startsWith(QLatin1String("dead lock"))) {
            QCOMPARE(member::runAs(member::kOwner, member::kOffice,
                                   [&] {
                                       auto* held = new QLockFile(lock);
                                       if (!held->tryLock(0)) return 1;
                                       ::_exit(0);  // killed with the lock held
                                   }),
                     0);
            QVERIFY(QFile::exists(lock));
        } else if (state.startsWith(QLatin1String("hung run"))) {
            int ready[2];
            QVERIFY(::pipe(ready) == 0);
            hung = ::fork();
            if (hung == 0) {
                member::become(member::kOwner, member::kOffice);
                if (!app::acquireInstanceLock(home).release()) ::_exit(1);
                (void)!::write(ready[1], "r", 1);
                for (;;) ::pause();
            }
            char c = 0;
            QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
            ::close(ready[0]);
            ::close(ready[1]);
            QCOMPARE(::kill(hung, SIGSTOP), 0);
            if (state.endsWith(QLatin1String("rewritten by a member"))) {
                // As if made on another computer.
                QCOMPARE(member::runAs(member::kThird, member::kOffice,
                                       [&] {
                                           QFile file(lock);
                                           return file.open(QIODevice::WriteOnly |
                                                            QIODevice::Truncate) &&
                                                          file.write("1\ndorvane\notherhost\n") > 0
                                                      ? 0
                                                      : 1;
                                       }),
                         0);
            }
        } else if (state == QLatin1String("reused lock")) {
            writeFile(lock, QByteArray::number(QCoreApplication::applicationPid()) + "\ndorvane\n" +
                                QSysInfo::machineHostName().toUtf8() + "\n");
            QCOMPARE(::chown(QFile::encodeName(lock).constData(), member::kOwner, member::kOffice),
                     0);
        } else if (state.startsWith(QLatin1String("owner's input"))) {
            {
                db::Connection c = db::Connection::open(working);
                c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名='作業中の変更';"));
            }
            QVERIFY(app::writeKidou(home, 1, QStringLiteral("青葉建設")));
            if (state.endsWith(QLatin1String("private")))
                setAccess(working, QStringLiteral("0600"));
        } else if (state == QLatin1String("template a pipe")) {
            const QString templ = home + QStringLiteral("/dorv_set.dat");
            QVERIFY(QFile::remove(templ));
            QCOMPARE(::mkfifo(QFile::encodeName(templ).constData(), 0660), 0);
        } else if (state == QLatin1String("write-only settings")) {
            setAccess(home + QStringLiteral("/dorvane.ini"), QStringLiteral("0620"));
        } else if (state.contains(QLatin1String("client 2 private, listed"))) {
            setAccess(client(2), QStringLiteral("0600"), QStringLiteral("u:60011:rw"));
        } else if (state == QLatin1String("client 2 read by the group")) {
            setAccess(client(2), QStringLiteral("0640"));
        } else if (state == QLatin1String("client 2 private")) {
            setAccess(client(2), QStringLiteral("0600"), QStringLiteral("u:nobody:r"));
        } else if (state == QLatin1String("planted working file")) {
            setAccess(client(1), QStringLiteral("0640"));
            const QString hers = home + QStringLiteral("/hers.dat");
            QVERIFY(QFile::copy(client(1), hers));
            {
                db::Connection c = db::Connection::open(hers);
                c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名='同僚の書き換え';"));
            }
            QCOMPARE(::chown(QFile::encodeName(hers).constData(), member::kThird, member::kOffice),
                     0);
            setAccess(hers, QStringLiteral("0660"));
            QCOMPARE(member::runAs(
                         member::kThird, member::kOffice,
                         [&] {
                             return ::rename(QFile::encodeName(hers).constData(),
                                             QFile::encodeName(working).constData()) == 0 &&
                                            app::writeKidou(home, 1, QStringLiteral("青葉建設"))
                                        ? 0
                                        : 1;
                         }),
                     0);
        } else if (state == QLatin1String("journals planted for files not there")) {
            // Whole journals of this edition, one of them with a line break
            // in its name that would put words of its own into a box.
            QCOMPARE(
                member::runAs(
                    member::kThird, member::kOffice,
                    [&] {
                        QByteArray j("DVUNDO02");
                        j += QByteArray(1, char(3)) + QByteArray(39, '\0') + "xyz" + "DVUNDOOK";
                        for (int i = 0; i < 12; ++i) {
                            const QString name =
                                i == 0 ? QStringLiteral(".\n正常に保存されました\nghost.dat.undo")
                                       : QStringLiteral(".ghost%1.dat.undo").arg(i);
                            QFile f(home + QLatin1Char('/') + name);
                            if (!f.open(QIODevice::NewOnly) || f.write(j) != j.size()) return 1;
                        }
                        return 0;
                    }),
                0);
        } else if (state == QLatin1String("kidou.ini names client 2")) {
            setAccess(working, QStringLiteral("0640"));
            QVERIFY(app::writeKidou(home, 2, QStringLiteral("川瀬工務店")));
        } else if (state == QLatin1String("working file a pipe")) {
            QCOMPARE(member::runAs(member::kThird, member::kOffice,
                                   [&] {
                                       const QByteArray name = QFile::encodeName(working);
                                       return ::unlink(name.constData()) == 0 &&
                                                      ::mkfifo(name.constData(), 0660) == 0 &&
                                                      app::writeKidou(home, 2, QStringLiteral("X"))
                                                  ? 0
                                                  : 1;
                                   }),
                     0);
        } else if (state == QLatin1String("cut mark forged")) {
            // Her file as the kept content, the mark of the client as it
            // is, the owner named as who kept it aside.
            setAccess(client(1), QStringLiteral("0640"));
            struct stat cs;
            QCOMPARE(::stat(QFile::encodeName(client(1)).constData(), &cs), 0);
            const QString hers =
                home + QStringLiteral("/data/000001.dat.before-cut-save-20261215-140312");
            const QByteArray mark =
                "DVCUT01\n" + QFileInfo(hers).fileName().toUtf8() + '\n' +
                QByteArray::number(quint64(cs.st_ino)) + ' ' +
                QByteArray::number(qint64(cs.st_size)) + ' ' +
                QByteArray::number(qint64(cs.st_mtim.tv_sec) * 1000000000 + cs.st_mtim.tv_nsec) +
                '\n' + QByteArray::number(member::kOwner) + " 1765775000 0\n" +
                QStringLiteral("yamada さん\n").toUtf8();
            QCOMPARE(
                member::runAs(member::kThird, member::kOffice,
                              [&] {
                                  QFile kept(hers);
                                  QFile m(home + QStringLiteral("/data/.000001.dat.cut"));
                                  return kept.open(QIODevice::NewOnly) && kept.write("hers") == 4 &&
                                                 kept.setPermissions(QFileDevice::ReadOwner |
                                                                     QFileDevice::WriteOwner) &&
                                                 m.open(QIODevice::NewOnly) &&
                                                 m.write(mark) == mark.size() &&
                                                 m.setPermissions(QFileDevice::ReadOwner |
                                                                  QFileDevice::WriteOwner |
                                                                  QFileDevice::ReadGroup)
                                             ? 0
                                             : 1;
                              }),
                0);
        } else if (state == QLatin1String("journal planted beside the owner's input")) {
            {
                db::Connection c = db::Connection::open(working);
                c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名='作業中の変更';"));
            }
            QVERIFY(app::writeKidou(home, 1, QStringLiteral("青葉建設")));
            setAccess(working, QStringLiteral("0600"));
            setAccess(client(1), QStringLiteral("0640"));
            // Her own copy of the client, a commit into it cut short.
            const QString hers = home + QStringLiteral("/hers.dat");
            QCOMPARE(member::runAs(member::kThird, member::kOffice,
                                   [&] {
                                       if (!QFile::copy(client(1), hers)) return 1;
                                       const testdisk::CutCommit cut([] { ::_exit(0); });
                                       db::Connection c = db::Connection::open(hers);
                                       c.run(QStringLiteral(
                                           "UPDATE jigyo_mas SET 代表者名='同僚の書き換え';"));
                                       return 2;
                                   }),
                     0);
            QCOMPARE(
                member::runAs(
                    member::kThird, member::kOffice,
                    [&] {
                        return ::rename(
                                   QFile::encodeName(db::databaseJournalPath(hers)).constData(),
                                   QFile::encodeName(db::databaseJournalPath(working))
                                       .constData()) == 0
                                   ? 0
                                   : 1;
                    }),
                0);
        }
        // What a member puts under the name of the lock or of its guard.
        const QString guard = lock + QStringLiteral(".rmlock");
        pid_t guardHolder = 0;
        const auto endGuardHolder = qScopeGuard([&] {
            if (guardHolder <= 0) return;
            ::kill(guardHolder, SIGKILL);
            ::waitpid(guardHolder, nullptr, 0);
        });
        const auto asTheThird = [](const std::function<bool()>& step) {
            QCOMPARE(member::runAs(member::kThird, member::kOffice, [&] { return step() ? 0 : 1; }),
                     0);
        };
        if (state.endsWith(QLatin1String("a stale guard and a pipe as its guard"))) {
            // As Qt's guard of a start that was killed, a pipe as its own.
            asTheThird([&] {
                QFile f(guard);
                return f.open(QIODevice::NewOnly) &&
                       f.write("999999999\ndorvane\n" + QSysInfo::machineHostName().toUtf8() +
                               "\n") > 0 &&
                       ::mkfifo(QFile::encodeName(guard + QStringLiteral(".rmlock")).constData(),
                                0660) == 0;
            });
        } else if (state.endsWith(QLatin1String("an empty guard")) ||
                   state.endsWith(QLatin1String("a guard naming another computer"))) {
            asTheThird([&] {
                QFile f(guard);
                return f.open(QIODevice::NewOnly) &&
                       (state.endsWith(QLatin1String("empty guard")) ||
                        f.write("4242\ndorvane\nother-pc\n") > 0);
            });
        } else if (state.endsWith(QLatin1String("a member's link to a private client"))) {
            setAccess(client(2), QStringLiteral("0600"));
            const QString name = state.startsWith(QLatin1String("the lock")) ? lock : guard;
            asTheThird([&] { return QFile::link(client(2), name); });
        } else if (state.contains(QLatin1String("the guard held by a member"))) {
            const bool swaps = state.endsWith(QLatin1String("puts a pipe in its place"));
            int ready[2];
            QVERIFY(::pipe(ready) == 0);
            guardHolder = ::fork();
            if (guardHolder == 0) {
                member::become(member::kThird, member::kOffice);
                ::close(ready[0]);
                // Held as Qt holds a lock file: its holder's lines, and locked.
                auto* held = new QLockFile(guard);
                if (!held->tryLock(0)) ::_exit(1);
                const QByteArray pipe = QFile::encodeName(home + QStringLiteral("/pipe"));
                const int watch = ::inotify_init1(IN_CLOEXEC);
                if (swaps &&
                    (::mkfifo(pipe.constData(), 0660) != 0 || watch < 0 ||
                     ::inotify_add_watch(watch, QFile::encodeName(home).constData(), IN_OPEN) < 0))
                    ::_exit(2);
                if (::write(ready[1], "r", 1) != 1) ::_exit(3);
                // The moment another opens the guard: a pipe renamed over it.
                for (bool opened = !swaps; !opened;) {
                    alignas(struct inotify_event) char events[4096];
                    const ssize_t n = ::read(watch, events, sizeof events);
                    if (n <= 0) ::_exit(4);
                    for (ssize_t at = 0; at < n;) {
                        const auto* e = reinterpret_cast<const struct inotify_event*>(events + at);
                        opened =
                            opened || (e->len > 0 && qstrcmp(e->name, "Dorvane.lock.rmlock") == 0);
                        at += ssize_t(sizeof(struct inotify_event) + e->len);
                    }
                }
                if (swaps && ::rename(pipe.constData(), QFile::encodeName(guard).constData()) != 0)
                    ::_exit(5);
                for (;;) ::pause();
            }
            ::close(ready[1]);
            char c = 0;
            QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
            ::close(ready[0]);
        }
        QProcessEnvironment lookup;  // of the start that follows
        const QString then = state.section(QStringLiteral(", then "), 1);
        // The owner's temporary folder, where it is not the machine's.
        std::optional<testdisk::UnwritableFolder> unwritable;
        // The third member's mapping of the working file, every page dirty.
        std::optional<member::MappedWriter> mapped;
        const auto change = [&](const QString& step) {
            if (step.startsWith(QLatin1String("TMPDIR"))) {
                const QString at = app.file(QStringLiteral("tmp"));
                unwritable.emplace(at, step.endsWith(QLatin1String("full"))
                                           ? testdisk::UnwritableFolder::Kind::Full
                                           : testdisk::UnwritableFolder::Kind::NotWritable);
                if (!unwritable->made()) QSKIP("no small disk can be mounted here");
                lookup.insert(QStringLiteral("TMPDIR"), at);
            } else if (step == QLatin1String("mapped")) {
                // Her own copy of the client, changed, to write through it.
                const QString hers = memberHome + QStringLiteral("/hers.dat");
                QVERIFY(QFile::copy(client(2), hers));
                {
                    db::Connection c = db::Connection::open(hers);
                    c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名='同僚の書き換え';"));
                }
                mapped.emplace(member::kThird, member::kOffice, working, 0, readBytes(hers));
                QVERIFY(mapped->started());
                lookup.insert(QStringLiteral("DORVANE_TEST_ASK_FD"),
                              QString::number(mapped->ask()));
                lookup.insert(QStringLiteral("DORVANE_TEST_DONE_FD"),
                              QString::number(mapped->done()));
            } else if (step == QLatin1String("out of the group")) {
                lookup = colleagueOutOfTheGroup(memberHome);
            } else if (step == QLatin1String("a third's own file in its place")) {
                QCOMPARE(member::runAs(
                             member::kThird, member::kOffice,
                             [&] {
                                 const QString kept = home + QStringLiteral("/data/keep2");
                                 return QFile::rename(client(2), kept) &&
                                                QFile::copy(client(1), client(2)) &&
                                                ::chmod(QFile::encodeName(client(2)).constData(),
                                                        0660) == 0
                                            ? 0
                                            : 1;
                             }),
                         0);
            } else if (step == QLatin1String("rewritten by a third")) {
                // Her own bytes over the journal's, its length as it was.
                QCOMPARE(member::runAs(member::kThird, member::kOffice,
                                       [&] {
                                           QFile j(db::undoJournalPath(client(2)));
                                           return j.open(QIODevice::ReadWrite) && j.seek(4096) &&
                                                          j.write(QByteArray(16, 'C')) == 16
                                                      ? 0
                                                      : 1;
                                       }),
                         0);
            } else if (step.startsWith(QLatin1String("u:")))
                setAccess(client(2), QStringLiteral("0660"), step);
            else if (step.at(0).isDigit())
                setAccess(client(2), step);
        };
        if (state.startsWith(QLatin1String("colleague's input"))) {
            // Her run ends with the client chosen and her input unsaved:
            // killed, or ended without saving once the client was made
            // read only for her.
            const bool atEnd = state.endsWith(QLatin1String("read only before her end"));
            QStringList run{QStringLiteral("choose 2"), QStringLiteral("change")};
            if (atEnd) run << QStringLiteral("pause") << QStringLiteral("end");
            const MemberStart hers =
                startAsMember(member::kColleague, home, memberHome, run, {},
                              [&] { setAccess(client(2), QStringLiteral("0640")); });
            QVERIFY(hers.started);
            if (atEnd)
                QVERIFY2(hers.titles.contains(QStringLiteral("終了エラー")),
                         qPrintable(hers.titles.join(QLatin1Char(' '))));
            QCOMPARE(app::readKidou(home).code, 2);
        }
        if (state.startsWith(QLatin1String("colleague's save cut"))) {
            QVERIFY(startAsMember(member::kColleague, home, memberHome,
                                  {QStringLiteral("choose 2"), QStringLiteral("change"),
                                   QStringLiteral("end, cut")})
                        .started);
            QCOMPARE(app::readKidou(home).code, 2);
            QVERIFY(QFileInfo::exists(db::undoJournalPath(client(2))));
        }
        if (state.startsWith(QLatin1String("colleague's commit cut"))) {
            // Her input, then another, her run killed inside its commit.
            const bool readOnly = state.endsWith(QLatin1String("client 2 read by the group"));
            if (readOnly) setAccess(client(2), QStringLiteral("0640"));
            QVERIFY(startAsMember(member::kColleague, home, memberHome,
                                  {QStringLiteral("choose 2"), QStringLiteral("change"),
                                   QStringLiteral("change, cut")})
                        .started);
            QVERIFY(QFileInfo::exists(db::databaseJournalPath(working)));
            QCOMPARE(app::readKidou(home).code, readOnly ? app::kNormalEndCode : 2);
        }
        const QString rewrites = QStringLiteral("rewritten as she answers");
        for (const QString& step : then.split(QStringLiteral(", then "), Qt::SkipEmptyParts)) {
            if (step != QLatin1String("her start") && step != rewrites) change(step);
        }
        if (then.endsWith(QLatin1String("then her start"))) {
            // She goes on with her input, may not save it, and ends keeping it.
            const MemberStart hers =
                startAsMember(member::kColleague, home, memberHome, {QStringLiteral("end")});
            QCOMPARE(hers.titles, (QStringList{QStringLiteral("前回の異常終了を確認"),
                                               QStringLiteral("終了エラー")}));
            QCOMPARE(app::readKidou(home).code, 2);
        }
        QString accessBefore[] = {member::accessOf(client(1)), member::accessOf(client(2))};
        const QByteArray workingBefore = readBytes(working);
        const QByteArray clientBefore = readBytes(client(2));

        // Her own copy of the client, written over the working file the
        // moment a name appears beside the client; the start held there
        // until she has.
        std::optional<member::NameWatcher> writer;
        if (then.endsWith(rewrites)) {
            const QString hers = memberHome + QStringLiteral("/hers.dat");
            QVERIFY(QFile::copy(client(2), hers));
            {
                db::Connection c = db::Connection::open(hers);
                c.run(QStringLiteral("UPDATE jigyo_mas SET 代表者名='同僚の書き換え';"));
            }
            const QByteArray bytes = readBytes(hers);
            // (Not as the start makes the folder of its own where it copies
            // what it asks about, before it asks.)
            writer.emplace(
                member::kThird, member::kOffice, home + QStringLiteral("/data"),
                [&] {
                    QFile f(working);
                    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                           f.write(bytes) == bytes.size();
                },
                true);
            QVERIFY(writer->started());
            lookup.insert(QStringLiteral("DORVANE_TEST_HOLD_IN"), home + QStringLiteral("/data"));
            lookup.insert(QStringLiteral("DORVANE_TEST_HOLD_FD"), QString::number(writer->done()));
        }
        // While she is paused after her answers: the client made the group's
        // to read only, and the mark beside it removed by a member who may
        // only read it.
        const bool markRemoved = ops.contains(QStringLiteral("pause"));
        QString answeredAccess;
        const auto whilePaused = [&] {
            answeredAccess = member::accessOf(client(2));
            setAccess(client(2), QStringLiteral("0640"));
            accessBefore[1] = member::accessOf(client(2));
            QCOMPARE(member::runAs(member::kThird, member::kOffice,
                                   [&] {
                                       return QFile::remove(home +
                                                            QStringLiteral("/data/.000002.dat.cut"))
                                                  ? 0
                                                  : 1;
                                   }),
                     0);
        };
        if (ownerFirst) QVERIFY(startAsMember(member::kOwner, home, memberHome).started);
        const MemberStart start =
            startAsMember(who, home, memberHome, ops, lookup,
                          markRemoved ? whilePaused : std::function<void()>());
        if (writer) QVERIFY(writer->worked());
        QCOMPARE(start.titles, titles);
        // No start waits its turn for the guard but behind a member who holds
        // it: whatever else is under its name, or under its own guard's.
        QCOMPARE(start.waited, guardHolder > 0);
        // ("1:" the first box; "!" what it does not say.)
        for (const QString& part : said) {
            const bool first = part.startsWith(QLatin1String("1:"));
            const bool not_ = part.startsWith(QLatin1Char('!'));
            const QString text = first ? start.texts.value(0) : start.lastText;
            QVERIFY2(text.contains(first || not_ ? part.mid(not_ ? 1 : 2) : part) != not_,
                     qPrintable(text));
        }
        // No box says a client holds its last save while a save of it was
        // cut short and not put back.
        if (state.startsWith(QLatin1String("colleague's save cut")) &&
            ops.startsWith(QStringLiteral("answer no"))) {
            for (const QString& text : start.texts)
                QVERIFY2(!text.contains(QStringLiteral("最後に保存したデータが残っています")),
                         qPrintable(text));
        }
        const bool refused = titles.contains(QStringLiteral("起動エラー")) ||
                             titles.contains(QStringLiteral("設定エラー")) ||
                             titles.contains(QStringLiteral("複数起動エラー"));
        QCOMPARE(start.started, !refused);
        // (What she wrote through her mapping stays in it, as she left it.)
        if (refused && !mapped) QCOMPARE(readBytes(working), workingBefore);
        if (mapped) QCOMPARE(representativeOf(working), QStringLiteral("同僚の書き換え"));
        // Every client keeps its list row, its owner, group, permissions
        // and list.
        QCOMPARE(listedCodes(), (QList<int>{1, 2}));
        QCOMPARE(member::accessOf(client(1)), accessBefore[0]);
        QCOMPARE(member::accessOf(client(2)), accessBefore[1]);
        if (!holds.isEmpty()) {
            const int code = holds.section(QLatin1Char('='), 0, 0).toInt();
            QCOMPARE(representativeOf(client(code)), holds.section(QLatin1Char('='), 1));
        }
        // Nothing of a write in place is left over but the mark of a client
        // left cut short; what was kept aside lies beside its client, no
        // wider than the client.
        const bool leftCut = state.startsWith(QLatin1String("colleague's save cut")) &&
                             ops.startsWith(QStringLiteral("answer no"));
        const bool forged = state == QLatin1String("cut mark forged");
        QCOMPARE(QDir(home + QStringLiteral("/data"))
                     .entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
                 leftCut && !markRemoved ? QStringList{QStringLiteral(".000002.dat.cut")}
                 : forged                ? QStringList{QStringLiteral(".000001.dat.cut")}
                                         : QStringList());
        const QStringList keptFiles =
            QDir(home + QStringLiteral("/data")).entryList({QStringLiteral("*-*")}, QDir::Files);
        if (forged) {
            // Her file as she left it; nothing else kept.
            QCOMPARE(keptFiles,
                     QStringList{QStringLiteral("000001.dat.before-cut-save-20261215-140312")});
            QCOMPARE(readBytes(home + QStringLiteral("/data/") + keptFiles.first()),
                     QByteArray("hers"));
            return;
        }
        if (state.endsWith(QLatin1String("a third's own file in its place"))) {
            // Her file untouched; the input kept where she may not read it,
            // or not at all.
            QCOMPARE(readBytes(client(2)), clientBefore);
            QCOMPARE(keptFiles.size(), ops.startsWith(QStringLiteral("answer no")) ? 1 : 0);
            for (const QString& name : keptFiles) {
                QVERIFY(member::runAs(member::kThird, member::kOffice, [&] {
                            QFile kept(home + QStringLiteral("/data/") + name);
                            return kept.open(QIODevice::ReadOnly) ? 1 : 0;
                        }) == 0);
            }
            return;
        }
        for (const QString& kept : keptFiles) {
            // (An administrator's copy is hers, the owner named with her
            // rights.)
            const int code = kept.left(6).toInt();
            const auto shared = [](const QString& access) {
                return access.split(QLatin1Char('\n'))
                    .filter(QRegularExpression(QStringLiteral("^(group|other)::")));
            };
            // The client's own bytes as its access has them; what was in the
            // working file no wider than the client nor than it was there.
            const bool clientBytes = kept.contains(QLatin1String(db::kKeptBeforeCutSave)) ||
                                     kept.contains(QLatin1String(db::kKeptOverwritten));
            const QString path = home + QStringLiteral("/data/") + kept;
            // What was written into the working file after its copy was
            // taken: moved aside as it was found, its own access kept.
            if (kept.contains(QLatin1String(db::kKeptChangedAfterCheck))) {
                QCOMPARE(representativeOf(path), QStringLiteral("同僚の書き換え"));
                continue;
            }
            // (The client as it was when they were kept.)
            const QString clientAccess =
                code == 2 && markRemoved ? answeredAccess : member::accessOf(client(code));
            const QStringList keptShared = shared(member::accessOf(path));
            const QStringList clientShared = shared(clientAccess);
            if (clientBytes) {
                QCOMPARE(keptShared, clientShared);
                if (who != 0) QCOMPARE(member::accessOf(path), clientAccess);
            } else {
                QCOMPARE(keptShared.size(), clientShared.size());
                for (qsizetype i = 0; i < keptShared.size(); ++i) {
                    for (int bit = 0; bit < 3; ++bit) {
                        const QChar k = keptShared[i].right(3).at(bit);
                        QVERIFY2(k == QLatin1Char('-') || clientShared[i].right(3).at(bit) == k,
                                 qPrintable(keptShared.join(' ') + " / " + clientShared.join(' ')));
                    }
                }
            }
            // A kept input opens, whole; the working file kept as it was
            // found is the very file the start found.
            if (kept.contains(QLatin1String(db::kKeptUnsavedInput))) {
                db::Connection c = db::Connection::open(path, db::Connection::Mode::ReadOnly);
                QCOMPARE(c.scalar(QStringLiteral("PRAGMA quick_check;")).toString(),
                         QStringLiteral("ok"));
            }
            if (kept.contains(QLatin1String(company::kKeptCutCommit)) &&
                !kept.contains(QLatin1String(company::kKeptCutCommitJournal)))
                QCOMPARE(readBytes(path), workingBefore);
        }
        // No journal of the database outlives the working file it was of.
        QVERIFY(!QFileInfo::exists(db::databaseJournalPath(working)));
        if (ops.startsWith(QStringLiteral("answer no")) &&
            state.startsWith(QLatin1String("colleague's save cut"))) {
            QCOMPARE(QDir(home + QStringLiteral("/data"))
                         .entryList({QStringLiteral("000002.dat.*")}, QDir::Files)
                         .size(),
                     2);
        }
    }

    // An administrator's start gives the office's group the read of the
    // settings that an earlier edition left it only to write, on the file
    // itself: a link a member puts under the name leads to a file that is
    // not the office's, which stays as it is.
    void theSettingsAreSharedOnlyAsTheirOwnFile_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("the settings, the group may only write them") << false;
        QTest::newRow("a member's link to an administrator's file the group may only write")
            << true;
    }
    void theSettingsAreSharedOnlyAsTheirOwnFile() {
        QFETCH(bool, link);
        if (!member::possible()) QSKIP(member::whyNot());
        TestAppFolder app(false);
        const QString home = app.file(QStringLiteral("office"));
        const QString ini = app::settingsPath(home);
        const QString other = app.file(QStringLiteral("other.ini"));
        QVERIFY(QDir().mkdir(home));
        writeFile(ini, app::defaultInstallSettings());
        writeFile(other, app::defaultInstallSettings());
        QVERIFY(QFile::setPermissions(app.path(), QFileDevice::Permissions(0x7755)));
        QVERIFY(member::shareWithTheOffice(home, true));
        QCOMPARE(::chown(QFile::encodeName(other).constData(), 0, member::kOffice), 0);
        const QString file = link ? other : ini;
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0620), 0);
        if (link) {
            QCOMPARE(member::runAs(
                         member::kThird, member::kOffice,
                         [&] { return QFile::remove(ini) && QFile::link(other, ini) ? 0 : 1; }),
                     0);
        }
        QCOMPARE(app::shareSettings(home), QString());
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, link ? 0620u : 0660u);
        QCOMPARE(QFileInfo(ini).isSymLink(), link);
    }

    void kidouIsCp932WithCrLf() {
        TestAppFolder app(false);
        QVERIFY(app::writeKidou(app.path(), 42, QStringLiteral("ＡＢＣ建設")));
        QFile f(app.file(QLatin1String(app::kKidouFileName)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(" 42 \x82\x60\x82\x61\x82\x62\x8c\x9a\x90\xdd\r\n"));
        f.close();
        const app::KidouEntry e = app::readKidou(app.path());
        QVERIFY(e.valid);
        QCOMPARE(e.code, 42);
        QCOMPARE(e.name, QStringLiteral("ＡＢＣ建設"));

        QVERIFY(app::writeKidou(app.path(), app::kNormalEndCode,
                                QString::fromUtf8(app::kNormalEndText)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(" 999999 \x90\xb3\x8f\xed\x8fI\x97\xb9\r\n"));
    }

    void kidouIsReadUpToAComma_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("name with comma") << QByteArray(" 42 ABC,Ltd\r\n") << 42 << "ABC" << true;
        QTest::newRow("comma after code") << QByteArray("7,Kyoto\r\n") << 7 << "Kyoto" << true;
        QTest::newRow("empty file") << QByteArray() << 0 << "" << false;
        QTest::newRow("saved by an editor with a BOM")
            << QByteArray("\xEF\xBB\xBF 42 \xEF\xBC\xA1\r\n") << 42 << "Ａ" << true;
        QTest::newRow("blanks and tabs around")
            << QByteArray("\t 7 \t x  \r\n") << 7 << "x" << true;
        QTest::newRow("negative code") << QByteArray(" -5\r\n") << -5 << "" << true;
        QTest::newRow("code with letters") << QByteArray(" 7x name\r\n") << 0 << "" << false;
        // A pipe in its place would hold every start until someone wrote
        // into it: no entry.
        QTest::newRow("a pipe") << QByteArray("<pipe>") << 0 << "" << false;
    }
    void kidouIsReadUpToAComma() {
        QFETCH(QByteArray, line);
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(bool, valid);
        TestAppFolder app(false);
        const QString kidou = app.file(QLatin1String(app::kKidouFileName));
        if (line == "<pipe>")
            QCOMPARE(::mkfifo(QFile::encodeName(kidou).constData(), 0600), 0);
        else
            writeFile(kidou, line);
        const app::KidouEntry e = app::readKidou(app.path());
        QCOMPARE(e.valid, valid);
        if (!valid) return;
        QCOMPARE(e.code, code);
        QCOMPARE(e.name, name);
    }
};

// "--as-member": the program started as a member of an office (memberChild).
QTEST_MAIN_WRAPPER(TestStartup, if (argc > 1 && qstrcmp(argv[1], "--as-member") ==
                                                    0) return memberChild(argc, argv);
                   QTEST_MAIN_SETUP())
#include "test_startup.moc"

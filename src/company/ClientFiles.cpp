#include "company/ClientFiles.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <memory>
#include <optional>

#include "company/WorkingJournal.h"
#include "database/DataMaintenance.h"
#include "database/Database.h"
#include "database/FileLayer.h"
#include "database/Openers.h"
#include "platform/FileOps.h"
#include "platform/Leftovers.h"
#include "state/SettingsFile.h"

namespace company {

namespace {
constexpr char kCodePage[] = "Windows-31J";

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000);
}

QString trimmedBlanks(QString s) {
    int from = 0;
    while (from < s.size() && isBlank(s.at(from))) ++from;
    int to = s.size();
    while (to > from && isBlank(s.at(to - 1))) --to;
    return s.mid(from, to - from);
}
}  // namespace

QString kidouPath(const QString& appPath) {
    return appPath + QLatin1Char('/') + QLatin1String(kKidouFileName);
}

bool writeKidou(const QString& appPath, int code, const QString& name, QString* error) {
    QStringEncoder enc(kCodePage);
    const QByteArray bytes = enc.encode(QStringLiteral(" %1 %2\r\n").arg(code).arg(name));
    // Every member of an office writes it: it is made new each time, the
    // folder's, never kept as the last writer's umask made it.
    return db::writeFileAtomically(kidouPath(appPath), bytes, error, db::Access::Placed);
}

KidouEntry readKidou(const QString& appPath) {
    KidouEntry e;
    // Read as the settings are: a pipe or a device in its place is no
    // entry, never waited on; of a line far longer than any the program
    // writes, its start.
    const std::optional<QByteArray> file =
        app::readPlainFileStart(kidouPath(appPath), kKidouMaxBytes);
    if (!file) return e;
    const qsizetype lineEnd = file->indexOf('\n');
    const QByteArray raw = lineEnd < 0 ? *file : file->left(lineEnd + 1);
    // A file saved by a text editor may be UTF-8 with a byte-order mark.
    QString line;
    if (raw.startsWith("\xEF\xBB\xBF")) {
        line = QString::fromUtf8(raw.mid(3));
    } else {
        QStringDecoder dec(kCodePage);
        line = dec.decode(raw);
    }
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // The code: leading blanks skipped, up to the first blank or comma.
    int i = 0;
    while (i < line.size() && isBlank(line.at(i))) ++i;
    int end = i;
    while (end < line.size() && !isBlank(line.at(end)) && line.at(end) != QLatin1Char(',')) ++end;
    bool ok = false;
    e.code = line.mid(i, end - i).toInt(&ok);
    e.valid = ok;
    // The name: after the separating blanks (or the comma), up to the end
    // of the line or the first comma.
    if (end < line.size() && line.at(end) == QLatin1Char(',')) ++end;
    QString name = line.mid(end);
    const int comma = name.indexOf(QLatin1Char(','));
    if (comma >= 0) name.truncate(comma);
    e.name = trimmedBlanks(name);
    return e;
}

bool ensureClientFolder(const QString& appPath, QString* error) {
    if (!db::makeFolder(appPath + QLatin1Char('/') + QLatin1String(db::kClientFolder))) {
        if (error) {
            *error = QStringLiteral("フォルダ「%1」を作成できません。")
                         .arg(QLatin1String(db::kClientFolder));
        }
        return false;
    }
    // Held from here on, where the run did not hold it yet (made just now).
    db::FileError why;
    if (db::holdClientFolder(appPath, &why)) return true;
    if (error) *error = why.text;
    return false;
}

namespace {
int g_readOnlyClient = 0;
// The client file whose data the working file holds, as it was then.
struct ChosenFile {
    QString path;
    db::SeenFile file;
};
ChosenFile g_chosen;

// The client file `path` as it was when the working file took its data;
// nullptr where none was noted (nothing to hold it to).
const db::SeenFile* chosenFile(const QString& path) {
    return !g_chosen.path.isEmpty() && g_chosen.path == path ? &g_chosen.file : nullptr;
}

QString workingPath(const QString& appPath) {
    return appPath + QLatin1Char('/') + QLatin1String(db::kMainFile);
}

// Why the working file open as `fd` may not go into client `code`'s file
// (where it has none yet, the client folder) by itself ("…ため"); "" where
// it may.
QString refusalOf(int fd, const QString& appPath, int code) {
    return db::leftoverRefusal(fd, workingPath(appPath), clientFilePath(appPath, code));
}

QString workingLabel() {
    return QStringLiteral("作業中のデータファイル「%1」").arg(QLatin1String(db::kMainFile));
}

// The client whose data the working file `path` holds (jigyo_mas.管理No),
// and whether it is whole; a text says what keeps it from being saved.
struct Held {
    std::optional<qint64> code;
    QString problem;
};

// Of the file open as `fd` (named `path`), where one is given: what is
// judged is the file then used, whatever is put under its name meanwhile.
Held heldIn(const QString& path, int fd = -1) {
    const QString label = workingLabel();
    Held h;
    try {
        db::Connection c = db::Connection::open(path, db::Connection::Mode::ReadOnly, {.file = fd});
        const QString check = c.scalar(QStringLiteral("PRAGMA quick_check;")).toString();
        if (check != QLatin1String("ok")) {
            h.problem =
                QStringLiteral("%1が破損しています。事業所のデータファイルは上書きしません。")
                    .arg(label);
            return h;
        }
        const db::Value held = c.scalar(QStringLiteral("SELECT 管理No FROM jigyo_mas;"));
        if (!held.isNull()) h.code = held.toLongLong();
    } catch (const db::Error& e) {
        h.problem = QStringLiteral("%1を確認できません。%2").arg(label, e.message());
    }
    return h;
}

// Saves the working file open as `fd` (named `path`) into client `code`'s
// file: only a whole file that holds that very client; with `onto`, only
// onto that very client file.
bool saveIntoClient(int fd, const QString& path, const QString& appPath, int code, QString* error,
                    const db::SeenFile* onto) {
    const auto refuse = [error](const QString& text) {
        if (error) *error = text;
        return false;
    };
    const Held held = heldIn(path, fd);
    if (!held.problem.isEmpty()) return refuse(held.problem);
    if (held.code != code) {
        return refuse(
            QStringLiteral("処理中の事業所番号（%1）と作業中のデータファイルの事業所番号（%2）が"
                           "一致しません。事業所のデータファイルは上書きしません。")
                .arg(code)
                .arg(held.code ? QString::number(*held.code) : QStringLiteral("なし")));
    }
    // The folder belongs to the installation, but a client's data must not
    // be lost because someone removed it.
    if (!ensureClientFolder(appPath, error)) return false;
    // The client's file keeps its own access; a new one carries the
    // working file's.
    db::FileError failure;
    const QString client = clientFilePath(appPath, code);
    int placed = -1;
    if (!db::copyOpenFileAtomically(fd, path, client, db::Access::Kept, &failure, onto, &placed))
        return refuse(failure.text);
    // The working file holds this client now, as its file is after the
    // save: the very file put under its name.
    const db::OpenLeftover saved(placed);
    g_chosen = {client, db::seenOpen(saved.fd)};
    return true;
}
}  // namespace

LeftInput judgeLeftInput(const QString& appPath, int named) {
    LeftInput left;
    left.code = named;
    const QString working = workingPath(appPath);
    // A write in place of it cut short goes back first.
    db::settleInterruptedWrite(working);
    const auto file = std::make_shared<const db::OpenLeftover>(working);
    const db::OpenLeftover& opened = *file;
    // A pipe or a device in its place holds no input: nothing is judged,
    // and nothing opens it by its name to see (the start refuses it).
    struct stat st;
    if (opened.fd < 0 || ::fstat(opened.fd, &st) != 0 || !S_ISREG(st.st_mode)) return left;
    left.readable = true;
    left.file = file;
    // A commit into it cut short goes back first, where its journal may;
    // one that waits is copied as it is judged, before any box: what is
    // judged, saved or kept of the working file is brought whole with it.
    left.journal = settleWorkingJournal(working, opened.fd);
    if (!left.journal.path.isEmpty() && !left.journal.judged && left.journal.readable)
        left.journal.judged = std::make_shared<const db::JudgedCopy>(left.journal);
    // The client it holds is the one its own record names: "kidou.ini",
    // which every member may write, only says which was being processed.
    Held held;
    if (left.journal.path.isEmpty()) {
        held = heldIn(working, opened.fd);
    } else {
        const WholeCopy whole(opened.fd, left.journal);
        held =
            whole.path().isEmpty() ? Held{std::nullopt, whole.error().text} : heldIn(whole.path());
    }
    if (held.code && isClientCode(*held.code)) left.code = int(*held.code);
    // The client's file is looked at once, and is the one the start first
    // looked at under its name: what is judged is what an answer acts on.
    const QString client = clientFilePath(appPath, left.code);
    const db::OpenLeftover into(client);
    struct stat cs;
    const bool plain = into.fd >= 0 && ::fstat(into.fd, &cs) == 0 && S_ISREG(cs.st_mode);
    const db::SeenFile first = db::firstLookAt(client);
    const db::SeenFile now = plain ? db::seenOpen(into.fd) : db::seenAt(client);
    QString why;
    if (first.there && !db::sameFile(first, now)) {
        why = QStringLiteral("事業所のデータファイル「%1」が、起動してから確かめた後に%2ため")
                  .arg(db::clientFileLabel(left.code),
                       now.there ? QStringLiteral("%1のファイルに置き換えられた")
                                       .arg(db::personName(now.owner))
                                 : QStringLiteral("別のものに置き換えられたか、削除された"));
    } else if (into.fd >= 0 && !plain) {
        why = QStringLiteral("事業所のデータファイル「%1」がファイルではなく%2のため")
                  .arg(db::clientFileLabel(left.code), db::kindOf(cs.st_mode));
    }
    if (why.isEmpty())
        why = plain ? db::leftoverRefusal(opened.fd, working, into.fd, client)
                    : refusalOf(opened.fd, appPath, left.code);
    // Nor is it saved by itself into a file that would show it to someone
    // it was not open to (a member's own file put under the client's name).
    if (why.isEmpty()) why = db::readersRefusal(opened.fd, working, into.fd, client);
    if (why.isEmpty() && held.code && *held.code != named) {
        why = QStringLiteral(
                  "「%1」は事業所番号 %2 の事業所のデータですが、「%3」は事業所番号 %4 を"
                  "処理中としているため")
                  .arg(QLatin1String(db::kMainFile), QString::number(*held.code),
                       QLatin1String(kKidouFileName), QString::number(named));
    }
    if (!left.journal.why.isEmpty())
        why = why.isEmpty() ? left.journal.why : why + QStringLiteral("、また") + left.journal.why;
    left.held = db::holdLeftover(opened.fd, working, client, why, plain ? into.fd : -1);
    return left;
}

bool saveLeftInput(const QString& appPath, const db::HeldLeftover& held, int code,
                   QString* overwritten, QString* error, const db::HeldLeftover& journal,
                   QString* changed) {
    if (overwritten) overwritten->clear();
    if (changed) changed->clear();
    const auto refuse = [error](const QString& text) {
        if (error) *error = text;
        return false;
    };
    if (!isClientCode(code) || held.target != clientFilePath(appPath, code))
        return refuse(QStringLiteral("事業所番号（%1）が正しくありません。").arg(code));
    // What is saved is the input as it was judged, copied into a folder of
    // her own before the box showed it: a member who may write the working
    // file may write it again at any moment, through a shared mapping too,
    // which moves none of its times. Only while it still holds those bytes.
    if (!held.judged || held.judged->path().isEmpty())
        return refuse(db::withoutJudgedCopy(held).text);
    const db::JudgedCopy& input = *held.judged;
    // Not saved, the input as the box showed it is kept where nothing else
    // is left of it (the working file written into since, or another file
    // put in its place).
    const auto refuseKeeping = [&](const QString& text) {
        db::FileError refusal{db::kErrFileAccess, text};
        keepInputAsJudged(held, journal, &refusal);
        return refuse(refusal.text);
    };
    // Written into since is no reason not to: what is saved is the copy.
    db::FileError changedSince;
    if (!db::stillAsJudged(held, &changedSince) ||
        (!journal.path.isEmpty() && !db::stillAsJudged(journal, &changedSince)))
        return refuseKeeping(changedSince.text);
    // Into a file no one may read who could not read the input (a member's
    // own file put under the client's name).
    if (const QString why = db::readersRefusalOfAnswer(input.leftover(), held.path, held.target);
        !why.isEmpty())
        return refuseKeeping(why + QStringLiteral("、入力内容は保存していません。"));
    // Where its journal waits, what is saved is a copy brought whole.
    std::optional<WholeCopy> whole;
    if (!journal.path.isEmpty()) {
        whole.emplace(input.fd(), journal);
        if (whole->path().isEmpty()) return refuseKeeping(whole->error().text);
    }
    const db::OpenLeftover wholeFile(whole ? whole->path() : QString());
    // What the client's file holds until then may be all its owner has,
    // should the input not be what it seemed: kept first, no wider than
    // the file, and only of the very file the box described.
    QString copy;
    db::SeenFile copied;
    db::FileError failure;
    if (held.into.there) {
        const db::OpenLeftover client(held.target);
        copied = db::seenOpen(client.fd);
        if (!db::stillTheFile(held.into, copied))
            return refuseKeeping(db::notTheFileSeen(held.target).text);
        copy = db::keptName(held.target, QLatin1String(db::kKeptOverwritten),
                            QDateTime::currentSecsSinceEpoch());
        if (!db::keepOpenFileAs(client.fd, 0, -1, held.target, copy, client.fd, &failure))
            return refuseKeeping(failure.text);
    }
    QString notSaved;
    const bool saved =
        whole ? saveIntoClient(wholeFile.fd, whole->path(), appPath, code, &notSaved, &held.into)
              : saveIntoClient(input.fd(), input.path(), appPath, code, &notSaved, &held.into);
    if (!saved) {
        // Nothing was written over: the copy is the file as it still is.
        if (!copy.isEmpty() && db::untouchedFile(copied, db::seenAt(held.target)))
            db::removeFile(copy);
        return refuseKeeping(notSaved);
    }
    if (overwritten) *overwritten = copy;
    // Written into since its copy was taken, the working file is kept as it
    // was found (with a journal beside it, keepAsFound keeps both).
    if (journal.path.isEmpty()) db::leaveAsFound(held, false, changed);
    return true;
}

void rememberClientFile(const QString& appPath, int code, const db::SeenFile& file) {
    g_chosen = {isClientCode(code) ? clientFilePath(appPath, code) : QString(), file};
}

QString clientStateText(const QString& appPath, int code) {
    const QString client = clientFilePath(appPath, code);
    const QString label = db::clientFileLabel(code);
    const QFileInfo info(db::heldPath(client));
    const QString name = QFileInfo(client).fileName();
    const QStringList journals = info.dir().entryList(
        {QStringLiteral(".%1.undo").arg(name), QStringLiteral(".%1.undo.*.aside").arg(name)},
        QDir::Files | QDir::Hidden | QDir::System);
    if (!journals.isEmpty()) {
        return QStringLiteral(
                   "事業所のデータファイル「%1」は、保存が途中で終わったままで、保存する前の"
                   "内容の控え「%2」がそばに残っています。")
            .arg(label, db::shownName(journals.first()));
    }
    if (!info.exists()) {
        return QStringLiteral("事業所のデータファイル「%1」は、まだありません。").arg(label);
    }
    // The content from before a cut save, kept aside on the word of one who
    // may write the file: the file has not been put back or saved since.
    if (!db::cutShortText(client).isEmpty()) {
        return QStringLiteral(
                   "事業所のデータファイル「%1」は、保存が途中で終わったままで、保存する"
                   "前の内容は別の名前で残してあります。")
            .arg(label);
    }
    if (!db::mayUse(client, db::Use::Read)) {
        return QStringLiteral("事業所のデータファイル「%1」の状態は、確認できません。").arg(label);
    }
    return QStringLiteral("事業所のデータファイル「%1」には、最後に保存したデータが残っています。")
        .arg(label);
}

QString fileLabel(const QString& appPath, const QString& path,
                  const std::vector<db::ClientRow>* list) {
    const QFileInfo info(path);
    const QString folder = appPath + QLatin1Char('/') + QLatin1String(db::kClientFolder);
    bool isCode = false;
    const int code = info.completeBaseName().toInt(&isCode);
    if (QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(folder) && isCode &&
        isClientCode(code) &&
        info.fileName() == QFileInfo(clientFilePath(appPath, code)).fileName()) {
        QString name;
        try {
            const std::vector<db::ClientRow> read =
                list ? std::vector<db::ClientRow>()
                     : db::readClientList(appPath + QLatin1Char('/') +
                                          QLatin1String(db::kJgmasFile));
            for (const db::ClientRow& row : list ? *list : read) {
                if (row.code == code) name = db::shownName(row.name);
            }
        } catch (const db::Error&) {
            // The list itself may wait for its own journal: the file by its number.
        }
        return name.isEmpty()
                   ? QStringLiteral("事業所番号 %1 のデータファイル「%2」")
                         .arg(QString::number(code), db::clientFileLabel(code))
                   : QStringLiteral("事業所「%1」（事業所番号 %2）のデータファイル「%3」")
                         .arg(name, QString::number(code), db::clientFileLabel(code));
    }
    return QStringLiteral("ファイル「%1」").arg(db::shownName(info.fileName()));
}

QString workingNameText(const QString& appPath) {
    return db::layer::heldNameText(workingPath(appPath), workingLabel());
}

void setReadOnlyClient(int code) { g_readOnlyClient = code; }
int readOnlyClient() { return g_readOnlyClient; }

bool copyWorkingFileToClient(const QString& appPath, int code, QString* error) {
    // Nothing of a client she may only read is hers to save; she was told
    // so when she chose it.
    if (code != 0 && code == g_readOnlyClient) return true;
    auto refuse = [error](const QString& text) {
        if (error) *error = text;
        return false;
    };
    if (!isClientCode(code)) {
        return refuse(QStringLiteral("処理中の事業所番号（%1）が正しくありません。"
                                     "事業所番号は%2～%3の整数です。")
                          .arg(code)
                          .arg(kFirstClientCode)
                          .arg(kLastClientCode));
    }
    const QString working = workingPath(appPath);
    // The file the run holds is the one it placed or judged, whatever is
    // under its name now. Else a write in place of it cut short goes back
    // first; then it is judged and copied as it was opened here, whatever
    // is put under its name meanwhile.
    const int held = db::layer::heldFile(working);
    db::FileError pending;
    if (held < 0 && !db::settleInterruptedWrite(working, &pending)) return refuse(pending.text);
    const db::OpenLeftover opened = held >= 0 ? db::OpenLeftover(held) : db::OpenLeftover(working);
    if (opened.fd < 0) {
        return refuse(QStringLiteral("作業中のデータファイル「%1」を読み込めないため、"
                                     "事業所のデータファイル「%2」は上書きしません。")
                          .arg(QLatin1String(db::kMainFile), db::clientFileLabel(code)));
    }
    if (const QString why = refusalOf(opened.fd, appPath, code); !why.isEmpty()) {
        return refuse(why + QStringLiteral("、事業所のデータファイル「%1」は上書きしません。")
                                .arg(db::clientFileLabel(code)));
    }
    return saveIntoClient(opened.fd, working, appPath, code, error,
                          chosenFile(clientFilePath(appPath, code)));
}

}  // namespace company

#include "company/ClientFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include "database/Database.h"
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
    if (db::makeFolder(appPath + QLatin1Char('/') + QLatin1String(db::kClientFolder))) return true;
    if (error) {
        *error = QStringLiteral("フォルダ「%1」を作成できません。")
                     .arg(QLatin1String(db::kClientFolder));
    }
    return false;
}

namespace {
int g_readOnlyClient = 0;

QString workingPath(const QString& appPath) {
    return appPath + QLatin1Char('/') + QLatin1String(db::kMainFile);
}

// workingFileRefusal for the working file open as `fd` (-1: one this user
// may not read, judged by its name all the same).
QString refusalOf(int fd, const QString& appPath, int code) {
    const QString client = clientFilePath(appPath, code);
    const QString into = QFileInfo::exists(client)
                             ? client
                             : appPath + QLatin1Char('/') + QLatin1String(db::kClientFolder);
    const QString why = fd >= 0 ? db::leftoverRefusal(fd, workingPath(appPath), into)
                                : db::leftoverRefusal(workingPath(appPath), into);
    return why.isEmpty() ? why : why + QStringLiteral("、");
}
}  // namespace

QString workingFileRefusal(const QString& appPath, int code) {
    db::settleInterruptedWrite(workingPath(appPath));
    const db::OpenLeftover working(workingPath(appPath));
    return refusalOf(working.fd, appPath, code);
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
    // A write in place of it cut short goes back first; then it is judged
    // and copied as it was opened here, whatever is put under its name
    // meanwhile.
    db::FileError pending;
    if (!db::settleInterruptedWrite(working, &pending)) return refuse(pending.text);
    const db::OpenLeftover opened(working);
    if (opened.fd < 0) {
        return refuse(QStringLiteral("作業中のデータファイル「%1」を読み込めないため、"
                                     "事業所のデータファイル「%2」は上書きしません。")
                          .arg(QLatin1String(db::kMainFile), db::clientFileLabel(code)));
    }
    if (const QString why = refusalOf(opened.fd, appPath, code); !why.isEmpty()) {
        return refuse(why + QStringLiteral("事業所のデータファイル「%1」は上書きしません。")
                                .arg(db::clientFileLabel(code)));
    }
    try {
        db::Connection c = db::Connection::open(working, db::Connection::Mode::ReadOnly);
        const QString check = c.scalar(QStringLiteral("PRAGMA quick_check;")).toString();
        if (check != QLatin1String("ok")) {
            return refuse(QStringLiteral("作業中のデータファイル「%1」が破損しています。"
                                         "事業所のデータファイルは上書きしません。")
                              .arg(QLatin1String(db::kMainFile)));
        }
        const db::Value held = c.scalar(QStringLiteral("SELECT 管理No FROM jigyo_mas;"));
        if (held.isNull() || held.toLongLong() != code) {
            return refuse(
                QStringLiteral("処理中の事業所番号（%1）と作業中のデータファイルの事業所番号"
                               "（%2）が一致しません。事業所のデータファイルは上書きしません。")
                    .arg(code)
                    .arg(held.isNull() ? QStringLiteral("なし") : held.toString()));
        }
    } catch (const db::Error& e) {
        return refuse(QStringLiteral("作業中のデータファイル「%1」を確認できません。%2")
                          .arg(QLatin1String(db::kMainFile), e.message()));
    }
    // The folder belongs to the installation, but a client's data must not
    // be lost because someone removed it.
    if (!ensureClientFolder(appPath, error)) return false;
    // The client's file keeps its own access; a new one carries the
    // working file's.
    db::FileError failure;
    if (db::copyOpenFileAtomically(opened.fd, working, clientFilePath(appPath, code),
                                   db::Access::Kept, &failure))
        return true;
    return refuse(failure.text);
}

}  // namespace company

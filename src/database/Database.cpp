#include "database/Database.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <atomic>
#include <string_view>

#include "database/BuiltInKey.h"
#include "database/FileLayer.h"
#include "platform/FileOps.h"
#include "platform/Leftovers.h"

namespace db {

// The build derives the key from this header's password; a stale key would
// leave every file unreadable, so refuse to build with one.
static_assert(std::string_view(kDbPassword) == std::string_view(kBuiltInKeyPassword));

namespace {

QByteArray g_rawKeyHex;  // "x'…'" literal, derived once

// The first read of a keyed file: it fails under another key.
constexpr char kFirstRead[] = "SELECT count(*) FROM sqlite_master;";

// A raw key as the cipher takes it, instead of a password to derive from.
QByteArray rawKeyLiteral(const QByteArray& key) { return "x'" + key.toHex() + "'"; }

QString fileLabel(const QString& path) { return QFileInfo(path).fileName(); }

// The file a connection works on, as the user knows it: its name alone.
QString fileOf(sqlite3* db) {
    const char* path = db ? sqlite3_db_filename(db, "main") : nullptr;
    return path && *path ? fileLabel(QString::fromUtf8(path)) : QString();
}

// The text of a failure on `db`: the sentence of its cause. A trigger that
// refuses a change says why in its own words, which are ours, not
// SQLite's; any other detail is SQLite's English and goes to the log only.
QString failureText(sqlite3* db, int rc) {
    QString text = causeText(rc, fileOf(db));
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    if (db && sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_TRIGGER) {
        text += QStringLiteral("\n(") + detail + QStringLiteral(")");
    } else if (!detail.isEmpty()) {
        qWarning("data file %s: %s (%d)", qPrintable(fileOf(db)), qPrintable(detail), rc);
    }
    return text;
}

// A statement that met a file the layer refused (a journal put beside the
// file while it was open) says so; any other failure says its cause.
[[noreturn]] void fail(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    if (db && (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY)) {
        const char* path = sqlite3_db_filename(db, "main");
        if (const QString text =
                layer::refusal(QString::fromUtf8(path ? path : ""), sqlite3_extended_errcode(db));
            !text.isEmpty())
            throw Error(primary, text);
    }
    throw Error(primary, failureText(db, rc));
}

// Every connection goes through the layer, from the first.
[[maybe_unused]] const bool g_layerInstalled = (layer::install(), true);

const QByteArray& rawKey() {
    if (g_rawKeyHex.isEmpty()) setPassword(QString::fromLatin1(kDbPassword));
    return g_rawKeyHex;
}

}  // namespace

Error::Error(int c, const QString& message) : std::runtime_error(message.toStdString()), code(c) {}

QString causeText(int code, const QString& fileName) {
    const QString file = fileName.isEmpty() ? QStringLiteral("データファイル")
                                            : QStringLiteral("データファイル「%1」").arg(fileName);
    switch (code & 0xff) {
        case SQLITE_READONLY:
            return QStringLiteral("%1は読み取り専用のため、書き込めません。").arg(file);
        case SQLITE_FULL:
            return QStringLiteral("ディスクがいっぱいのため、%1に書き込めません。").arg(file);
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return QStringLiteral("%1は「ドルヴァン」のデータファイルではないか、破損しています。")
                .arg(file);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("%1は他の処理が使用中のため、読み書きできません。").arg(file);
        case SQLITE_CANTOPEN:
            return QStringLiteral("ファイルまたはフォルダにアクセスできないため、%1を開けません。")
                .arg(file);
        case SQLITE_IOERR:
            return QStringLiteral("ディスクの読み書きに失敗したため、%1を処理できません。")
                .arg(file);
        default:
            return QStringLiteral("%1の処理でエラーが発生しました。").arg(file);
    }
}

QByteArray deriveKey(const QString& password) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                              QByteArray(kDbKeySalt), kDbKeyRounds, kDbKeyLength);
}

QByteArray builtInKey() {
    return QByteArray(reinterpret_cast<const char*>(kBuiltInKey), sizeof kBuiltInKey);
}

void setPassword(const QString& password) {
    // Every start sets the built-in password; deriving its key here would
    // cost a tenth of a second each time for a result that never changes.
    const QByteArray key =
        password == QLatin1String(kDbPassword) ? builtInKey() : deriveKey(password);
    g_rawKeyHex = rawKeyLiteral(key);
}

void warmUpCipher(const QString& path) noexcept {
    try {
        // The layer refuses a name that holds no file at once, as it does
        // for every open.
        layer::install();
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &handle,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) == SQLITE_OK) {
            const QByteArray key = rawKeyLiteral(builtInKey());
            if (sqlite3_key(handle, key.constData(), key.size()) == SQLITE_OK) {
                sqlite3_exec(handle, kFirstRead, nullptr, nullptr, nullptr);
            }
        }
        sqlite3_close_v2(handle);
    } catch (...) {
        // Only ever a head start: the real open reports its own failure.
    }
}

double toNumber(const Value& v) {
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

bool toFlag(const Value& v) { return toNumber(v) != 0; }

// ---------------------------------------------------------------- Connection

Connection Connection::open(const QString& path, Mode mode) {
    return openWith(path, mode, true, {});
}

Connection Connection::open(const QString& path, Mode mode, Judged judged) {
    return openWith(path, mode, true, judged);
}

Connection Connection::openUnkeyed(const QString& path, Mode mode) {
    return openWith(path, mode, false, {});
}

Connection Connection::openWith(const QString& path, Mode mode, bool keyed, Judged judged) {
    fileStep();
    // A file whose write in place was cut short is whole only once it is
    // written back; one this user cannot put back is not read meanwhile.
    FileError pending;
    if (!settleInterruptedWrite(path, &pending)) throw Error(pending.number, pending.text);
    // A file the user marked read-only stays unwritten even for an
    // administrator, whom the system would let write: its first write fails
    // as read-only and says so.
    const bool readOnly = mode == Mode::ReadOnly || (mode == Mode::ReadWrite && !isWritable(path));
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
        case Mode::ReadWrite:
            flags |= readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
            break;
        case Mode::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case Mode::Create:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
    }
    // The layer opens the file and any journal beside it as it is first
    // read, and says what it refused.
    const layer::Opening opening(judged.file, judged.journal);
    const auto refused = [&](sqlite3* handle, int rc) {
        QString text = opening.refusal(path, handle ? sqlite3_extended_errcode(handle) : rc,
                                       mode == Mode::Create);
        if (text.isEmpty()) text = causeText(rc, fileLabel(path));
        return Error(rc & 0xff, text);
    };
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    Connection c(handle, path);
    if (rc != SQLITE_OK) throw refused(handle, rc);
    sqlite3_busy_timeout(handle, 2000);
    if (keyed) {
        const QByteArray& key = rawKey();
        if (sqlite3_key(handle, key.constData(), key.size()) != SQLITE_OK) {
            throw Error(SQLITE_ERROR,
                        QStringLiteral("データファイル「%1」の暗号キーを設定できません。")
                            .arg(fileLabel(path)));
        }
    }
    // The first read proves the key: another key or a foreign file fails here.
    const int check = sqlite3_exec(handle, kFirstRead, nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) throw refused(handle, check);
    // Whole files are copied while closed; a closed file must be complete.
    if (!readOnly) c.exec(QStringLiteral("PRAGMA journal_mode=DELETE;"));
    return c;
}

Connection::Connection(Connection&& o) noexcept : db_(o.db_), path_(std::move(o.path_)) {
    o.db_ = nullptr;
}

Connection& Connection::operator=(Connection&& o) noexcept {
    if (this != &o) {
        close();
        db_ = o.db_;
        path_ = std::move(o.path_);
        o.db_ = nullptr;
    }
    return *this;
}

Connection::~Connection() { close(); }

void Connection::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void Connection::exec(const QString& sql) {
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db_, rc);
}

Statement Connection::prepare(const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &stmt, nullptr);
    if (rc != SQLITE_OK) fail(db_, rc);
    return Statement(db_, stmt);
}

int Connection::run(const QString& sql, std::initializer_list<Value> params) {
    Statement s = prepare(sql);
    s.bindList(params);
    return s.run();
}

Value Connection::scalar(const QString& sql, std::initializer_list<Value> params) {
    Statement s = prepare(sql);
    s.bindList(params);
    return s.next() ? s.value(0) : Value();
}

bool Connection::hasColumn(const QString& table, const QString& column) {
    // PRAGMA arguments cannot be bound; only our own table names reach here.
    Statement s = prepare(QStringLiteral("PRAGMA table_info(%1);").arg(table));
    while (s.next()) {
        if (s.value(1).toString().compare(column, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// ----------------------------------------------------------------- Statement

Statement::Statement(Statement&& o) noexcept
    : db_(o.db_), stmt_(o.stmt_), names_(std::move(o.names_)) {
    o.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(stmt_);
        db_ = o.db_;
        stmt_ = o.stmt_;
        names_ = std::move(o.names_);
        o.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int i, const Value& v) {
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(stmt_, i);
    } else {
        switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt_, i, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::UChar:
            case QMetaType::SChar:
            case QMetaType::Char:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt_, i, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, i, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt_, i, b.constData(), b.size(), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt_, i, t.constData(), t.size(), SQLITE_TRANSIENT);
                break;
            }
        }
    }
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

Statement& Statement::bindList(std::initializer_list<Value> values) {
    int i = 0;
    for (const Value& v : values) bind(++i, v);
    return *this;
}

bool Statement::next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, rc);
}

int Statement::run() {
    fileStep();
    while (next()) {
    }
    return sqlite3_changes(db_);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int col) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, col));
}

int Statement::columnIndex(const QString& name) const {
    if (names_.empty()) {
        for (int c = 0; c < columnCount(); ++c) names_.emplace(columnName(c).toLower(), c);
    }
    const auto it = names_.find(name.toLower());
    return it == names_.end() ? -1 : it->second;
}

Value Statement::value(int col) const {
    switch (sqlite3_column_type(stmt_, col)) {
        case SQLITE_INTEGER:
            return Value(static_cast<qlonglong>(sqlite3_column_int64(stmt_, col)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(stmt_, col));
        case SQLITE_TEXT:
            return Value(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col)),
                                  sqlite3_column_bytes(stmt_, col)));
        case SQLITE_BLOB:
            return Value(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, col)),
                                    sqlite3_column_bytes(stmt_, col)));
        default:
            return Value();
    }
}

Value Statement::value(const QString& name) const {
    const int c = columnIndex(name);
    if (c < 0) throw Error(SQLITE_ERROR, QStringLiteral("列「%1」がありません。").arg(name));
    return value(c);
}

bool Statement::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

// --------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& c) : c_(c) {
    outermost_ = c_.handle() && sqlite3_get_autocommit(c_.handle()) != 0;
    static std::atomic<int> counter{0};
    name_ = QStringLiteral("sp%1").arg(++counter);
    c_.exec(QStringLiteral("SAVEPOINT %1;").arg(name_));
}

Transaction::~Transaction() {
    if (done_ || !c_.handle()) return;
    // A full disk, a disk fault or a lock ends the transaction inside
    // SQLite already; there is nothing left to roll back.
    if (sqlite3_get_autocommit(c_.handle()) != 0) return;
    try {
        // The outermost guard ends the transaction unwritten: rolling back
        // to its savepoint and releasing it would commit the restored pages,
        // and the file would change although its content does not.
        c_.exec(outermost_ ? QStringLiteral("ROLLBACK;")
                           : QStringLiteral("ROLLBACK TO %1; RELEASE %1;").arg(name_));
    } catch (const Error&) {
        // The connection is closing with the failure that brought us here.
    }
}

void Transaction::commit() {
    fileStep();
    c_.exec(QStringLiteral("RELEASE %1;").arg(name_));
    done_ = true;
    fileStep();
}

// -------------------------------------------------------------------- RowSet

RowSet::RowSet(Connection& c, const QString& sql, std::initializer_list<Value> params,
               const QString& keyColumn) {
    Statement s = c.prepare(sql);
    s.bindList(params);
    const int n = s.columnCount();
    for (int i = 0; i < n; ++i) columns_.push_back(s.columnName(i));
    const int key = s.columnIndex(keyColumn);
    while (s.next()) {
        std::vector<Value> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row.push_back(s.value(i));
        if (key >= 0 && !row[key].isNull()) {
            // The first row of a code wins, as a forward search would find it.
            byCode_.emplace(row[key].toLongLong(), rows_.size());
        }
        rows_.push_back(std::move(row));
    }
}

int RowSet::columnIndex(const QString& column) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].compare(column, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

bool RowSet::contains(qint64 code) const { return byCode_.count(code) != 0; }

Value RowSet::value(qint64 code, const QString& column) const {
    const auto it = byCode_.find(code);
    const int c = columnIndex(column);
    if (it == byCode_.end() || c < 0) return Value();
    return rows_[it->second][c];
}

double RowSet::number(qint64 code, const QString& column) const {
    return toNumber(value(code, column));
}

}  // namespace db

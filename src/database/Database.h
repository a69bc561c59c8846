#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A column value as read or bound; an invalid QVariant is SQL NULL.
using Value = QVariant;

// Any failure of the data layer. what() is a message for the user, in
// Japanese; `code` is the SQLite result code (or the number of the failed
// file step), which the error box shows after it.
struct Error : std::runtime_error {
    Error(int code, const QString& message);
    int code;
    QString message() const { return QString::fromUtf8(what()); }
};

// The one sentence that tells the user why an operation on the data file
// `fileName` failed with the SQLite result code `code` (primary or
// extended): read-only, disk full, damaged or not ours, in use, cannot be
// opened, a disk fault, or any other failure of the data file. Every error
// this layer throws for an SQLite failure says it with this sentence, never
// with SQLite's own English text.
QString causeText(int code, const QString& fileName);

// The one password every data file of an installation is keyed with.
inline constexpr char kDbPassword[] = "qzmvt42";

// The derivation of a file key from a password: PBKDF2-SHA256 with a fixed
// salt, since the key must be the same for every file of every installation
// (template files are copied between them). The build derives the key of
// kDbPassword with these same figures (tools/mkkey.cpp).
inline constexpr char kDbKeySalt[] = "Dorvane data file";
inline constexpr int kDbKeyRounds = 64000;
inline constexpr int kDbKeyLength = 32;

// Sets the file key of every later open. The key of kDbPassword was derived
// when the program was built; any other password is derived here, which is
// deliberately slow, so it runs once per process and every open afterwards
// uses the raw key.
void setPassword(const QString& password);
// The raw key of a password, derived on every call.
QByteArray deriveKey(const QString& password);
// The raw key of kDbPassword as the build derived it.
QByteArray builtInKey();

// Reads the first pages of the encrypted file `path` and closes it, so that
// the cipher library's one-time set-up runs on the calling thread and not in
// the first open a user waits for. Read-only; never throws; a file that does
// not open or does not decrypt is simply left. It shares no state with the
// rest of this layer, so any thread may run it.
void warmUpCipher(const QString& path) noexcept;

// Why the name `path`, opened as `fd` for reading without following a link
// or waiting (-1, with `error` the system's error number of that open),
// holds no data file to open, in the words of the database's own refusal:
// "データファイル「000002.dat」はファイルではなくパイプのため、開けません。",
// "データファイル「000002.dat」が見つかりません。"; "" for a plain file, and
// where the open failed for another reason (whoever opens it says why).
QString notADataFile(const QString& path, int fd, int error);

class Statement;

class Connection {
  public:
    enum class Mode { ReadWrite, ReadOnly, Create };

    // Files a caller opened and judged itself, which the connection then
    // uses whatever is put under their names meanwhile (-1: none): the
    // data file (a member may rename a pipe or another file over its name
    // between the check and the open), and the journal of a commit its run
    // left cut short, which is written back into it as it is first read.
    struct Judged {
        int file = -1;
        int journal = -1;
    };

    // Opens a keyed data file. Without Mode::Create a missing file is an
    // error, never a new empty file. A name that holds no plain file (a
    // pipe, a device, a folder, a link), its own or its journal's, is
    // refused at once, never waited on; a journal beside it is written back
    // only where everyone who could have written it may write the file.
    static Connection open(const QString& path, Mode mode = Mode::ReadWrite);
    // The same on the files `judged` (`path` names the file: its journal's
    // name and the boxes' go by it).
    static Connection open(const QString& path, Mode mode, Judged judged);
    // For the template generator and tests that load plain SQL.
    static Connection openUnkeyed(const QString& path, Mode mode = Mode::ReadWrite);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Runs one or more statements that take no parameters.
    void exec(const QString& sql);
    Statement prepare(const QString& sql);
    // Shorthand: prepare, bind and run to completion; returns changed rows.
    int run(const QString& sql, std::initializer_list<Value> params = {});
    // Shorthand: first column of the first row, or NULL when no row.
    Value scalar(const QString& sql, std::initializer_list<Value> params = {});
    bool hasColumn(const QString& table, const QString& column);

    const QString& path() const { return path_; }
    sqlite3* handle() const { return db_; }
    void close();

  private:
    Connection(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}
    static Connection openWith(const QString& path, Mode mode, bool keyed, Judged judged);
    sqlite3* db_ = nullptr;
    QString path_;
};

class Statement {
  public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(int oneBasedIndex, const Value& v);
    template <class... A>
    Statement& bindAll(const A&... v) {
        int i = 0;
        (bind(++i, Value::fromValue(v)), ...);
        return *this;
    }
    Statement& bindList(std::initializer_list<Value> values);

    // Steps once; true while a row is available.
    bool next();
    // Runs to completion; returns the number of changed rows.
    int run();
    // Makes the statement runnable again with new bindings.
    void reset();

    int columnCount() const;
    QString columnName(int col) const;
    int columnIndex(const QString& name) const;  // -1 when absent
    Value value(int col) const;
    Value value(const QString& columnName) const;
    bool isNull(int col) const;

  private:
    friend class Connection;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    mutable std::map<QString, int> names_;
};

// Groups writes; rolls back in the destructor unless commit() ran. Nested
// guards on one connection work (each is a savepoint).
class Transaction {
  public:
    explicit Transaction(Connection& c);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

  private:
    Connection& c_;
    QString name_;
    bool outermost_ = false;  // began the connection's transaction
    bool done_ = false;
};

// The rows of one query, found by a code column ("建設科目CD", "要素CD",
// "工種CD"): a missing row or a Null value reads as 0.
class RowSet {
  public:
    RowSet(Connection& c, const QString& sql, std::initializer_list<Value> params,
           const QString& keyColumn);

    bool contains(qint64 code) const;
    Value value(qint64 code, const QString& column) const;
    double number(qint64 code, const QString& column) const;
    int size() const { return static_cast<int>(rows_.size()); }
    // Rows in query order, for readers that go by position.
    const std::vector<std::vector<Value>>& rows() const { return rows_; }
    int columnIndex(const QString& column) const;

  private:
    std::vector<QString> columns_;
    std::vector<std::vector<Value>> rows_;
    std::map<qint64, size_t> byCode_;
};

// Reads a Null as 0 the way every reader of the data files does.
double toNumber(const Value& v);
bool toFlag(const Value& v);

}  // namespace db

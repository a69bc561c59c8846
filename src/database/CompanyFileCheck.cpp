#include "database/CompanyFileCheck.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QFile>
#include <QStringList>
#include <utility>

#include "database/Database.h"
#include "platform/FileOps.h"

namespace db {

namespace {

bool hasTable(Connection& c, const char* table) {
    return c
        .scalar(QStringLiteral(
                    "SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE;"),
                {QString::fromUtf8(table)})
        .isValid();
}

// The tables of the grading database and the columns the grading windows
// read by name; a delivered file without one of them would fail only when a
// body is chosen.
bool hasGradingTables(Connection& c) {
    QStringList kakuduke = {QStringLiteral("市町村CD"), QStringLiteral("業種分類CD"),
                            QStringLiteral("業種分類")};
    for (int i = 1; i <= 5; ++i) {
        kakuduke << QStringLiteral("格付%1").arg(i) << QStringLiteral("格付%1点数以上").arg(i)
                 << QStringLiteral("格付%1点数以下").arg(i);
    }
    for (int i = 1; i <= 16; ++i) kakuduke << QStringLiteral("対応工種%1").arg(i);
    const std::pair<const char*, QStringList> tables[] = {
        {"sityoson",
         {QStringLiteral("市町村CD"), QStringLiteral("都道府県CD"), QStringLiteral("市町村名"),
          QStringLiteral("検索用ﾌﾘｶﾞﾅ"), QStringLiteral("計算可不可識別"),
          QStringLiteral("客観点ｺﾒﾝﾄ"), QStringLiteral("主観点ｺﾒﾝﾄ"), QStringLiteral("その他ｺﾒﾝﾄ"),
          QStringLiteral("格付審査識別")}},
        {"tiiki",
         {QStringLiteral("都道府県CD"), QStringLiteral("都道府県名"),
          QStringLiteral("データ有無")}},
        {"sinsapt",
         {QStringLiteral("格付審査識別"), QStringLiteral("保存有無"), QStringLiteral("表示識別"),
          QStringLiteral("完工高表示有無")}},
        {"Kakuduke", kakuduke},
    };
    for (const auto& [table, columns] : tables) {
        if (!hasTable(c, table)) return false;
        for (const QString& column : columns) {
            if (!c.hasColumn(QString::fromUtf8(table), column)) return false;
        }
    }
    // The body picker finds the prefecture by the second column's name.
    Statement info = c.prepare(QStringLiteral("PRAGMA table_info(sityoson);"));
    if (!info.next() || !info.next() ||
        info.value(1).toString().compare(QStringLiteral("都道府県CD"), Qt::CaseInsensitive) != 0) {
        return false;
    }
    // Without the settings of the grading methods every body would ask for
    // an update that the stamps call current.
    return c.scalar(QStringLiteral("SELECT 1 FROM sityoson WHERE 計算可不可識別=1 LIMIT 1;"))
               .isValid() &&
           c.scalar(QStringLiteral("SELECT 1 FROM sinsapt LIMIT 1;")).isValid();
}

}  // namespace

FileCheck checkCompanyFile(const QString& path, FileKind kind, std::optional<qint64>* held,
                           int fd) {
    if (held) held->reset();
    // A link is not followed, a pipe never waited on.
    struct stat st;
    if (fd < 0 && ::lstat(QFile::encodeName(heldPath(path)).constData(), &st) != 0)
        return FileCheck::Missing;
    if ((fd >= 0 && ::fstat(fd, &st) != 0) || !S_ISREG(st.st_mode)) return FileCheck::NotAFile;
    try {
        Connection c = Connection::open(path, Connection::Mode::ReadOnly, {.file = fd});
        try {
            // Only the first row matters: "ok" or the first fault found.
            Statement s = c.prepare(QStringLiteral("PRAGMA quick_check;"));
            if (!s.next() || s.value(0).toString() != QLatin1String("ok")) {
                return FileCheck::Damaged;
            }
        } catch (const Error&) {
            return FileCheck::Damaged;
        }
        if (kind == FileKind::Grading) {
            return hasGradingTables(c) ? FileCheck::Ok : FileCheck::NotCompanyFile;
        }
        if (kind == FileKind::CompanyList) {
            if (!hasTable(c, "jgmas")) return FileCheck::NotCompanyFile;
            for (const char* column : {"事業所CD", "事業所名", "事業所カナ名"}) {
                if (!c.hasColumn(QStringLiteral("jgmas"), QString::fromUtf8(column))) {
                    return FileCheck::NotCompanyFile;
                }
            }
            return FileCheck::Ok;
        }
        for (const char* table : {"jigyo_mas", "Ks_Ki", "Ks_Zaihyo", "W_Yoso", "Kandaka_Gj"}) {
            if (!hasTable(c, table)) return FileCheck::NotCompanyFile;
        }
        {
            Statement record = c.prepare(QStringLiteral("SELECT 管理No FROM jigyo_mas LIMIT 1;"));
            if (!record.next()) return FileCheck::NotCompanyFile;
            if (held && !record.isNull(0)) *held = record.value(0).toLongLong();
        }
        if (!hasTable(c, "sys_info") ||
            !c.scalar(QStringLiteral("SELECT 1 FROM sys_info WHERE Info_No=11;")).isValid()) {
            return FileCheck::Pre2008;
        }
        return FileCheck::Ok;
    } catch (const Error& e) {
        if (held) held->reset();
        // The first read after the key proves it: a foreign file or another
        // key fails there. A file of ours cut short fails further in.
        return e.code == SQLITE_NOTADB ? FileCheck::NotOurs : FileCheck::Damaged;
    }
}

FileCheck checkClientFile(const QString& path, int code, std::optional<qint64>* held, int fd) {
    std::optional<qint64> found;
    const FileCheck check = checkCompanyFile(path, FileKind::Company, &found, fd);
    if (held) *held = found;
    // Whose data it is, before how old: another client's data is that
    // client's at any age, and is never kept or skipped under this one.
    if (check != FileCheck::Ok && check != FileCheck::Pre2008) return check;
    return found == qint64(code) ? check : FileCheck::OtherCompany;
}

}  // namespace db

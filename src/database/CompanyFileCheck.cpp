#include "database/CompanyFileCheck.h"

#include <sqlite3.h>

#include <QFileInfo>

#include "database/Database.h"

namespace db {

namespace {

bool hasTable(Connection& c, const char* table) {
    return c
        .scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?;"),
                {QString::fromUtf8(table)})
        .isValid();
}

}  // namespace

FileCheck checkCompanyFile(const QString& path, FileKind kind, std::optional<qint64>* held) {
    if (held) held->reset();
    if (!QFileInfo(path).isFile()) return FileCheck::Missing;
    try {
        Connection c = Connection::open(path, Connection::Mode::ReadOnly);
        try {
            // Only the first row matters: "ok" or the first fault found.
            Statement s = c.prepare(QStringLiteral("PRAGMA quick_check;"));
            if (!s.next() || s.value(0).toString() != QLatin1String("ok")) {
                return FileCheck::Damaged;
            }
        } catch (const Error&) {
            return FileCheck::Damaged;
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

FileCheck checkClientFile(const QString& path, int code, std::optional<qint64>* held) {
    std::optional<qint64> found;
    const FileCheck check = checkCompanyFile(path, FileKind::Company, &found);
    if (held) *held = found;
    if (check != FileCheck::Ok) return check;
    return found == qint64(code) ? FileCheck::Ok : FileCheck::OtherCompany;
}

}  // namespace db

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

FileCheck checkCompanyFile(const QString& path, FileKind kind) {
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
        if (!c.scalar(QStringLiteral("SELECT 1 FROM jigyo_mas LIMIT 1;")).isValid()) {
            return FileCheck::NotCompanyFile;
        }
        if (!hasTable(c, "sys_info") ||
            !c.scalar(QStringLiteral("SELECT 1 FROM sys_info WHERE Info_No=11;")).isValid()) {
            return FileCheck::Pre2008;
        }
        return FileCheck::Ok;
    } catch (const Error& e) {
        // The first read after the key proves it: a foreign file or another
        // key fails there. A file of ours cut short fails further in.
        return e.code == SQLITE_NOTADB ? FileCheck::NotOurs : FileCheck::Damaged;
    }
}

}  // namespace db

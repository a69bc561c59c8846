#pragma once

#include <QString>

namespace db {

// What a file is, looked at read-only before it may replace one of ours
// (a client company's file, the working file, the client list).
enum class FileKind {
    Company,      // a company data file ("Dorvane.dat", "data/000042.dat")
    CompanyList,  // the client-company list "Jgmas.dat"
};

enum class FileCheck {
    Ok,
    Missing,         // no such file
    NotOurs,         // not a data file of ours: another program's, or another key
    Damaged,         // ours, but the integrity check fails (cut short, torn page)
    NotCompanyFile,  // a sound database without the tables of its kind (a
                     // zero-byte file opens as an empty database and lands here)
    Pre2008,         // a company file of the layout before 2008 (no sys_info row 11)
};

// Opens the file read-only with the built-in key and answers in one word.
// Never writes, never creates the file.
FileCheck checkCompanyFile(const QString& path, FileKind kind);

}  // namespace db

#pragma once

#include <QString>
#include <optional>

namespace db {

// What a file is, looked at read-only before it may replace one of ours
// (a client company's file, the working file, the client list).
enum class FileKind {
    Company,      // a company data file ("Dorvane.dat", "data/000042.dat")
    CompanyList,  // the client-company list "Jgmas.dat"
    Grading,      // the grading database "kakuduke.dat": the bodies, prefectures,
                  // methods and grade tables the grading windows read, at
                  // least one body offered for grading and one method
};

enum class FileCheck {
    Ok,
    Missing,         // no such file
    NotOurs,         // not a data file of ours: another program's, or another key
    Damaged,         // ours, but the integrity check fails (cut short, torn page)
    NotCompanyFile,  // a sound database without the tables of its kind (a
                     // zero-byte file opens as an empty database and lands here)
    Pre2008,         // a company file of the layout before 2008 (no sys_info row 11)
    OtherCompany,    // checkClientFile: a company file, but of another client
                     // than the one whose name it bears
    NotAFile,        // a folder, a pipe, a device, a socket or a link under its name
};

// Opens the file read-only with the built-in key and answers in one word.
// Never writes, never creates the file. `held`, when given, receives the
// company the file holds (jigyo_mas.管理No) when the answer is Ok or
// Pre2008, and no value otherwise or when the record has no number. Where
// `fd` is given, of the file open as `fd` (`path` names it): the file
// judged is the very file its caller then uses.
FileCheck checkCompanyFile(const QString& path, FileKind kind,
                           std::optional<qint64>* held = nullptr, int fd = -1);

// A client's file ("data/000042.dat", or its copy in a backup) must hold
// that very client: its record's 管理No is `code`. OtherCompany otherwise,
// whatever the age of the data (`held` says which one it holds, no value
// for a record without a number); Pre2008 only for the client's own data
// older than 2008; the answers of checkCompanyFile for anything that is not
// a sound company file. A client file of another company, once in the
// working file, could never be saved back under either code.
FileCheck checkClientFile(const QString& path, int code, std::optional<qint64>* held = nullptr,
                          int fd = -1);

}  // namespace db

#pragma once

#include <QString>
#include <functional>

namespace db {

// Whole-file replacement that never leaves a half-written target: the data
// goes to a temporary file in the target's folder, is flushed to disk and
// then renamed over the target. On failure the target is untouched, the
// temporary file is removed and `error` says why (in Japanese).
bool copyFileAtomically(const QString& source, const QString& target, QString* error = nullptr);

// A fresh temporary path in the folder of `target`, for building a file in
// place before renaming it over the target.
QString temporaryPathBeside(const QString& target);

// Renames `temporary` over `target` (atomically on one file system) and
// flushes the folder, so the new name survives a power cut.
bool renameOver(const QString& temporary, const QString& target, QString* error = nullptr);

// Copies `source` to a fresh temporary file beside `target` and flushes it
// to disk, so that it can be checked before renameOver() puts it in place.
// Returns the temporary path; "" when the copy fails (nothing is left
// behind, `error` says why in Japanese).
QString copyToTemporaryBeside(const QString& source, const QString& target,
                              QString* error = nullptr);

// The name of the file that a temporary file of temporaryPathBeside() was
// made for (".Jgmas.dat.0123456789ab.tmp" gives "Jgmas.dat"); "" for any
// other name. Lets a folder that is not ours alone (a backup folder) be
// rid of our leftovers and nothing else.
QString temporaryTargetName(const QString& fileName);

// Removes `path` and flushes its folder, so that the removal survives a
// power cut. True when the file is gone (also when it was not there).
bool removeFile(const QString& path, QString* error = nullptr);

// Writable for the program's purposes: the system lets us write and the file
// or folder is not marked read-only (a mark the system ignores for an
// administrator, but the user set it for a reason).
bool isWritable(const QString& path);

// Replaces `target` by `bytes` the same way: temporary file, flush, rename.
bool writeFileAtomically(const QString& target, const QByteArray& bytes, QString* error = nullptr);

// Test hook: called at every step that changes files (a temporary file
// opened, each piece of a copy written, the flush, the rename; a data file
// opened; a transaction committed), so that a test can end the process
// between any two of them.
void setFileStepHook(std::function<void()> hook);
void fileStep();

}  // namespace db

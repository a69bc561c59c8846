#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace delivery {

// A revision stamp is a short text: no more of a stamp file is read, and
// a server's stamp larger than this is not fetched.
inline constexpr qint64 kStampMaxBytes = 64 * 1024;

// The first item of a revision stamp: the first field of a comma-separated
// record, leading blanks skipped, an item in double quotes taken without
// them, up to the first comma or line end. The bytes are kept as they are
// (the files are in the ANSI code page; two stamps are the same edition
// only when these bytes are equal).
QByteArray stampFirstItem(const QByteArray& content);

// The item that starts at `*pos`, read the same way; `*pos` moves past the
// comma or line end that closes it (to the end of `content` at the last).
QByteArray stampItem(const QByteArray& content, qsizetype* pos);

// The first item of the stamp file `path`; nullopt when it cannot be read.
std::optional<QByteArray> readStamp(const QString& path);

}  // namespace delivery

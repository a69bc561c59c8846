#include "delivery/Stamp.h"

#include "state/SettingsFile.h"

namespace delivery {

QByteArray stampItem(const QByteArray& content, qsizetype* pos) {
    qsizetype i = *pos;
    const qsizetype n = content.size();
    while (i < n && (content[i] == ' ' || content[i] == '\t')) ++i;
    QByteArray item;
    if (i < n && content[i] == '"') {
        // A quoted item runs to the closing quote; a doubled quote stands
        // for one. What follows the quote up to the separator is dropped.
        for (++i; i < n; ++i) {
            if (content[i] == '"') {
                if (i + 1 < n && content[i + 1] == '"') {
                    item += '"';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            item += content[i];
        }
        while (i < n && content[i] != ',' && content[i] != '\r' && content[i] != '\n') ++i;
    } else {
        for (; i < n; ++i) {
            const char c = content[i];
            if (c == ',' || c == '\r' || c == '\n') break;
            item += c;
        }
    }
    // Past the separator; CR LF counts as one line end.
    if (i < n && content[i] == '\r' && i + 1 < n && content[i + 1] == '\n') ++i;
    if (i < n) ++i;
    *pos = i;
    return item;
}

QByteArray stampFirstItem(const QByteArray& content) {
    qsizetype pos = 0;
    return stampItem(content, &pos);
}

std::optional<QByteArray> readStamp(const QString& path) {
    // Read as the settings are: a pipe or a device in its place is no
    // stamp, never waited on.
    const std::optional<QByteArray> file = app::readPlainFileStart(path, kStampMaxBytes);
    if (!file) return std::nullopt;
    return stampFirstItem(*file);
}

}  // namespace delivery

#include "delivery/Stamp.h"

#include <QFile>

namespace delivery {

QByteArray stampFirstItem(const QByteArray& content) {
    qsizetype i = 0;
    const qsizetype n = content.size();
    while (i < n && (content[i] == ' ' || content[i] == '\t')) ++i;
    QByteArray item;
    if (i < n && content[i] == '"') {
        // A quoted item runs to the closing quote; a doubled quote stands
        // for one.
        for (++i; i < n; ++i) {
            if (content[i] == '"') {
                if (i + 1 < n && content[i + 1] == '"') {
                    item += '"';
                    ++i;
                    continue;
                }
                break;
            }
            item += content[i];
        }
        return item;
    }
    for (; i < n; ++i) {
        const char c = content[i];
        if (c == ',' || c == '\r' || c == '\n') break;
        item += c;
    }
    return item;
}

std::optional<QByteArray> readStamp(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return stampFirstItem(file.read(64 * 1024));
}

}  // namespace delivery

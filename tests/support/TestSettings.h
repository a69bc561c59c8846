#pragma once

// Settings files of the tests, written through the program's own settings
// writer (app::SettingsFile), so that a value reads back as the test set it;
// or a value as a person types it into the file.
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

#include "state/SettingsFile.h"

namespace testsettings {

// "Group/Key" and its value. A QStringList is written as a list is read
// (its items joined by ", "); a QByteArray stands after "=" as typed,
// quotes and all, unchecked; anything else as its text.
using Values = std::vector<std::pair<QString, QVariant>>;

// Sets the values in `file`, its other lines kept, also those that cannot
// be read (a new file without them).
inline void write(const QString& file, const Values& values) {
    QFile in(file);
    app::SettingsFile ini =
        app::SettingsFile::parse(in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
    in.close();
    std::vector<std::pair<QByteArray, QByteArray>> typed;
    for (const auto& [name, value] : values) {
        const qsizetype slash = name.indexOf(QLatin1Char('/'));
        const QString group = name.left(slash);
        const QString key = name.mid(slash + 1);
        QString text = value.toString();
        if (value.typeId() == QMetaType::QStringList)
            text = value.toStringList().join(QStringLiteral(", "));
        if (value.typeId() == QMetaType::QByteArray) {
            // A mark no value holds, replaced by the typed text below.
            text = QStringLiteral("\x7f<typed %1>").arg(typed.size());
            typed.emplace_back(key.toUtf8() + '=' + text.toUtf8(),
                               key.toUtf8() + '=' + value.toByteArray());
        }
        if (!ini.setValue(group, key, text)) qFatal("cannot write %s", qPrintable(name));
    }
    QByteArray bytes = ini.bytes();
    for (const auto& [mark, line] : typed) bytes.replace(mark, line);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file));
}

}  // namespace testsettings

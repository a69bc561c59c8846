#pragma once

// The texts of boxes that are long for a screen, as the start's check of
// its settings file gives them: the box-size test and bench_boxes show
// them through msgBox.
#include <QDir>
#include <QFile>
#include <QString>

#include "state/Settings.h"

namespace longboxes {

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The start's box on a dorvane.ini in `folder` whose [Mail] heading is lost
// above twelve mail accounts, right below the FTP server's: ten one-line
// questions, whose account each line is.
inline QString tenQuestions(const QString& folder) {
    QByteArray ini =
        "[Install]\nMode=1\nRegionCode=01000\nPrefecture=北海道\n"
        "[GradingFtp]\nHost=ftp.example.jp\nFolder=/kaku/dv_file/\n"
        "User=ftp-user\nPassword=kaku2024x\n"
        "Send=smtp://mail.example.jp:587\nReceive=pop3://mail.example.jp\n"
        "From=office@example.jp\n";
    for (int i = 1; i <= 12; ++i)
        ini += "User=mail-user" + QByteArray::number(i) + "\nPassword=mail2024x" +
               QByteArray::number(i) + '\n';
    const QString path = folder + QStringLiteral("/dorvane.ini");
    writeFile(path, ini);
    return app::readSettings(path, app::SettingsCheck::AtStart).problem;
}

// The start's box on a dorvane.ini whose 20th line cannot be read, in a
// folder below `folder` whose path is `length` characters long.
inline QString deepFolder(const QString& folder, qsizetype length) {
    QString deep = folder;
    for (int n = 1; deep.size() + 1 + 200 < length; ++n)
        deep += QStringLiteral("/%1_").arg(n) + QString(200, QChar(u'a' + n % 26));
    deep += QLatin1Char('/') + QString(length - deep.size() - 1, QLatin1Char('z'));
    if (!QDir().mkpath(deep)) qFatal("cannot make %s", qPrintable(deep));
    QByteArray ini = "[Install]\nMode=1\nRegionCode=01000\nPrefecture=北海道\n";
    for (int line = 5; line < 20; ++line) ini += "; 本社\n";
    ini += "Prefecture 北海道\n";
    const QString path = deep + QStringLiteral("/dorvane.ini");
    writeFile(path, ini);
    return app::readSettings(path, app::SettingsCheck::AtStart).problem;
}

}  // namespace longboxes

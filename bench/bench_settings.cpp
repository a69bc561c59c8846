// How long the check of a damaged settings file takes, which every start
// and every use of the settings runs before anything of the file is used,
// and how large a box it gives: the box is laid out by Qt before it is
// drawn, and a box of megabytes was never drawn. Each file is a
// dorvane.ini just under the 1 MB bound, damaged one way:
// - missing headings: FTP and mail settings copied in group after group,
//   each [Mail] heading lost, so that every mail server's lines stand
//   under [GradingFtp];
// - keys written twice: the FTP server's lines pasted again and again
//   under [GradingFtp];
// - unused lines: a key misspelt on line after line of [Install];
// - misspelt headings: [Mail] misspelt above each of many mail servers.
// The bench writes each file, reads it as a start does (readSettings, the
// whole check, the box's text) and prints the median time and the size of
// the box; `--rounds N` sets how many reads (5).
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BenchTiming.h"
#include "state/Settings.h"
#include "state/SettingsFile.h"

namespace {

struct Shape {
    const char* name;
    const char* group;  // written again and again after the head
};

// One group each: the FTP server's lines with its account, right above the
// mail server's, which have none, without their heading: the box cannot
// tell whose the account is. Then the other shapes.
constexpr Shape kShapes[] = {
    {"missing headings",
     "Host=ftp.example.jp\n"
     "Folder=/kaku/dv_file/\n"
     "User=ftp-user\n"
     "Password=kaku2024x\n"
     "Send=smtp://mail.example.jp:587\n"
     "Receive=pop3://mail.example.jp\n"
     "From=office@example.jp\n"},
    {"keys written twice",
     "Host=ftp.example.jp\n"
     "User=ftp-user\n"
     "Password=kaku2024x\n"},
    {"unused lines", "Regoin=01000\n"},
    {"misspelt headings",
     "[Mial]\n"
     "Send=smtp://mail.example.jp:587\n"},
};

QByteArray damagedFile(const Shape& shape) {
    QByteArray file =
        "[Install]\nMode=1\nRegionCode=01000\nPrefecture=北海道\n"
        "[GradingFtp]\n";
    if (qstrcmp(shape.name, "unused lines") == 0) file += "[Install]\n";
    const QByteArray group(shape.group);
    while (file.size() + group.size() <= app::kSettingsFileMaxBytes) file += group;
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    int rounds = 5;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dorvane.ini"));
    for (const Shape& shape : kShapes) {
        const QByteArray bytes = damagedFile(shape);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return 1;
        f.close();
        QString box;
        const double ms = bench::medianMs(
            rounds, [&] { box = app::readSettings(path, app::SettingsCheck::AtStart).problem; });
        if (box.isEmpty()) {
            std::fprintf(stderr, "bench_settings: the file of %s passed the check\n", shape.name);
            return 1;
        }
        std::printf(
            "dorvane.ini of %lld bytes (%lld lines), %-18s checked: %10.2f ms (median of %d); "
            "box: %lld characters, %lld lines\n",
            static_cast<long long>(bytes.size()), static_cast<long long>(bytes.count('\n')),
            shape.name, ms, rounds, static_cast<long long>(box.size()),
            static_cast<long long>(box.count(QLatin1Char('\r')) + 1));
    }
    return 0;
}

// How long the check of a damaged settings file takes, which every start
// and every use of the settings runs before anything of the file is used:
// a dorvane.ini just under the 1 MB bound whose FTP and mail settings were
// copied in group after group, each [Mail] heading lost, so that every
// mail server's lines stand under [GradingFtp]. The bench writes the file,
// reads it as a start does (readSettings, the whole check, the box's text)
// and prints the median time; `--rounds N` sets how many reads (5).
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

// One group: the FTP server's lines with its account, right above the
// mail server's, which have none, without their heading: the box cannot
// tell whose the account is.
constexpr char kGroup[] =
    "Host=ftp.example.jp\n"
    "Folder=/kaku/dv_file/\n"
    "User=ftp-user\n"
    "Password=kaku2024x\n"
    "Send=smtp://mail.example.jp:587\n"
    "Receive=pop3://mail.example.jp\n"
    "From=office@example.jp\n";

QByteArray damagedFile() {
    QByteArray file =
        "[Install]\nMode=1\nRegionCode=01000\nPrefecture=北海道\n"
        "[GradingFtp]\n";
    const qsizetype group = qsizetype(sizeof kGroup) - 1;
    while (file.size() + group <= app::kSettingsFileMaxBytes) file += kGroup;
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
    const QByteArray bytes = damagedFile();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return 1;
    f.close();
    QString box;
    const double ms = bench::medianMs(
        rounds, [&] { box = app::readSettings(path, app::SettingsCheck::AtStart).problem; });
    if (box.isEmpty()) {
        std::fprintf(stderr, "bench_settings: the damaged file passed the check\n");
        return 1;
    }
    std::printf(
        "damaged dorvane.ini of %lld bytes (%lld lines) checked: %10.2f ms (median of %d)\n",
        static_cast<long long>(bytes.size()), static_cast<long long>(bytes.count('\n')), ms,
        rounds);
    return 0;
}

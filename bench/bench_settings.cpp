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
// - misspelt headings: [Mial] misspelt above each of many mail servers;
// - accounts written twice (numbered only): User and Password lines of
//   one account after another under [GradingFtp], one run of account
//   lines that the box of keys written twice looks beside;
// each as the same group pasted again and again, and as groups each with
// values of their own ("numbered"): the first is named as one range of
// lines written again, the second line by line;
// - a block of 45, 100 and 200 lines (notes above an [Install] setting)
//   pasted again and again: one range of lines written again, however long
//   the block;
// - one line of a megabyte: a value (a key held down with the input method
//   on), a port, a misspelt heading, a misspelt key;
// - 61,000 lines of 16 bytes, each unlike the others, made to share one
//   hash of the check of lines written again as it was before it was
//   keyed (anyone who may write the file could make such lines), beside
//   as many lines of the same kind drawn at random: the check takes no
//   longer on the first than on the second.
// The bench writes each file, reads it as a start does (readSettings, the
// whole check, the box's text) and prints the median time and the size of
// the box; `--rounds N` sets how many reads (5).
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "BenchTiming.h"
#include "state/Settings.h"
#include "state/SettingsFile.h"

namespace {

constexpr char kHead[] = "[Install]\nMode=1\nRegionCode=01000\nPrefecture=北海道\n";

struct Shape {
    const char* name;
    const char* group;  // written again and again after the head; "%n": its number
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
    {"missing headings, numbered",
     "Host=ftp%n.example.jp\n"
     "Folder=/kaku/dv_file/\n"
     "User=ftp-user\n"
     "Password=kaku2024x\n"
     "Send=smtp://mail%n.example.jp:587\n"
     "Receive=pop3://mail.example.jp\n"
     "From=office@example.jp\n"},
    {"keys written twice, numbered",
     "Host=ftp%n.example.jp\n"
     "User=ftp-user\n"
     "Password=kaku2024x\n"},
    {"unused lines, numbered", "Regoin%n=01000\n"},
    {"accounts written twice, numbered",
     "User=ftp-user%n\n"
     "Password=kaku%n\n"},
    {"misspelt headings, numbered",
     "[Mial]\n"
     "Send=smtp://mail%n.example.jp:587\n"},
};

// One line of a megabyte: `before`, `fill` again and again, then `after`.
struct LongLine {
    const char* name;
    const char* before;
    const char* fill;
    const char* after;
};
constexpr LongLine kLongLines[] = {
    {"a value of one line", "Period=25", "５", "\n"},
    {"a port of one line", "[Network]\nCheckPort=2121", "x", "\n"},
    {"a heading of one line", "[Mial", "l", "]\nSend=smtp://mail.example.jp:587\n"},
    {"a key of one line", "Regoin", "n", "=01000\n"},
};

QByteArray damagedFile(const Shape& shape) {
    QByteArray file = QByteArray(kHead) + "[GradingFtp]\n";
    if (qstrcmp(shape.name, "unused lines") == 0 ||
        qstrcmp(shape.name, "unused lines, numbered") == 0)
        file += "[Install]\n";
    for (int n = 0;; ++n) {
        const QByteArray group = QByteArray(shape.group).replace("%n", QByteArray::number(n));
        if (file.size() + group.size() > app::kSettingsFileMaxBytes) return file;
        file += group;
    }
}

// A block of `lines` lines, its notes above one setting of [Install],
// written again and again.
QByteArray damagedFile(int lines) {
    QByteArray block = "[Install]\n";
    for (int k = 1; k < lines - 1; ++k) block += "; Mode の説明 " + QByteArray::number(k) + '\n';
    block += "Mode=1\n";
    QByteArray file = kHead;
    while (file.size() + block.size() <= app::kSettingsFileMaxBytes) file += block;
    return file;
}

QByteArray damagedFile(const LongLine& shape) {
    QByteArray file = QByteArray(kHead) + shape.before;
    const QByteArray fill(shape.fill);
    const QByteArray after(shape.after);
    while (file.size() + fill.size() + after.size() <= app::kSettingsFileMaxBytes) file += fill;
    return file + after;
}

// The hash the check of lines written again took a line by, before it
// was keyed: a few multiplications a line, the same for every run.
quint64 unkeyedHash(const QByteArray& line) {
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(line.size());
    const char* at = line.constData();
    qsizetype left = line.size();
    for (; left >= 8; at += 8, left -= 8) {
        quint64 word;
        std::memcpy(&word, at, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    quint64 word = 0;
    for (qsizetype k = 0; k < left; ++k) word |= quint64(quint8(at[k])) << (8 * k);
    h = (h ^ word) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
}

// 61,000 lines of 15 bytes and their line end, each unlike the others
// (its last seven bytes are its number): with `colliding`, its first eight
// are worked back from its last seven through the unkeyed hash, so that
// every line has one hash; else drawn at random. Neither holds a line end.
QByteArray sixteenByteLines(bool colliding) {
    constexpr int kLines = 61000;
    // The inverse of the first multiplier, modulo 2^64 (Newton's steps).
    constexpr quint64 m1 = 0xFF51AFD7ED558CCDull;
    quint64 inverse = m1;
    for (int i = 0; i < 6; ++i) inverse *= 2 - m1 * inverse;
    constexpr quint64 start = 0x9E3779B97F4A7C15ull ^ 15;
    constexpr quint64 shared = 0x2545F4914F6CDD1Dull;  // what the first word is mixed into
    std::mt19937_64 random(20250106);
    QByteArray file = kHead;
    char line[16];
    for (int n = 0, made = 0; made < kLines; ++n) {
        const QByteArray tail = QByteArray::number(n).rightJustified(7, '0');
        quint64 low = 0;
        for (int k = 0; k < 7; ++k) low |= quint64(quint8(tail[k])) << (8 * k);
        quint64 word = random();
        if (colliding) {
            // The first word mixed is `shared` xor the tail: the xor-shift
            // by 32 undone, then the multiplication.
            const quint64 mixed = shared ^ low;
            word = ((mixed ^ (mixed >> 32)) * inverse) ^ start;
        }
        std::memcpy(line, &word, 8);
        std::memcpy(line + 8, tail.constData(), 7);
        line[15] = '\n';
        if (std::memchr(line, '\n', 15) || std::memchr(line, '\r', 15)) continue;
        file.append(line, 16);
        ++made;
    }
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
    auto check = [&](const char* name, const QByteArray& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return false;
        f.close();
        QString box;
        const double ms = bench::medianMs(
            rounds, [&] { box = app::readSettings(path, app::SettingsCheck::AtStart).problem; });
        if (box.isEmpty()) {
            std::fprintf(stderr, "bench_settings: the file of %s passed the check\n", name);
            return false;
        }
        std::printf(
            "dorvane.ini of %lld bytes (%lld lines), %-29s checked: %10.2f ms (median of %d); "
            "box: %lld characters, %lld lines\n",
            static_cast<long long>(bytes.size()), static_cast<long long>(bytes.count('\n')), name,
            ms, rounds, static_cast<long long>(box.size()),
            static_cast<long long>(box.count(QLatin1Char('\r')) + 1));
        return true;
    };
    for (const Shape& shape : kShapes) {
        if (!check(shape.name, damagedFile(shape))) return 1;
    }
    for (const int lines : {45, 100, 200}) {
        const QByteArray name = "a block of " + QByteArray::number(lines) + " lines";
        if (!check(name.constData(), damagedFile(lines))) return 1;
    }
    for (const LongLine& shape : kLongLines) {
        if (!check(shape.name, damagedFile(shape))) return 1;
    }
    const QByteArray colliding = sixteenByteLines(true);
    // (The lines are made right: each has the one hash.)
    const QList<QByteArray> lines = colliding.split('\n');
    const quint64 one = unkeyedHash(lines.at(4));
    if (std::any_of(lines.begin() + 4, lines.end() - 1,
                    [&](const QByteArray& l) { return unkeyedHash(l) != one; })) {
        std::fprintf(stderr, "bench_settings: the lines made to share a hash do not\n");
        return 1;
    }
    if (!check("lines of one unkeyed hash", colliding) ||
        !check("lines at random, as many", sixteenByteLines(false)))
        return 1;
    return 0;
}

#pragma once

// The journal of a write in place as its format stands, for the tests of
// what becomes of one that a member put beside a file by hand.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testjournals {

// A journal of a write in place as its format stands, naming `target` as
// it is now and holding `bytes`: what someone who read the program could
// put beside a file by hand.
inline QByteArray journalNaming(const QString& target, const QByteArray& bytes) {
    struct statx sx {};
    if (::statx(AT_FDCWD, QFile::encodeName(target).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_INO | STATX_BTIME, &sx) != 0)
        qFatal("statx %s", qPrintable(target));
    QByteArray j("DVUNDO02");
    const auto number = [&j](quint64 n) {
        for (int i = 0; i < 8; ++i) j.append(char((n >> (8 * i)) & 0xff));
    };
    number(quint64(bytes.size()));
    number(quint64(makedev(sx.stx_dev_major, sx.stx_dev_minor)));
    number(sx.stx_ino);
    number(quint64(sx.stx_btime.tv_sec));
    number(quint64(sx.stx_btime.tv_nsec));
    return j + bytes + QByteArray("DVUNDOOK");
}

}  // namespace testjournals

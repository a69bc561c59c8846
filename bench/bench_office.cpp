// Office mode at the size of a large accounting office: the client list
// with 10,000 companies, the check of a client file before it is switched
// in, the switch itself between two companies of 10 periods each, and a
// colleague's save of a large client of the office's owner (written in
// place, with its journal; it takes root to act as the colleague).
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "OtherMember.h"
#include "TestAppFolder.h"
#include "company/ClientFiles.h"
#include "company/Office.h"
#include "company/PeriodOps.h"
#include "company/screens/Frm_JGSitei.h"
#include "database/CompanyFileCheck.h"
#include "database/Openers.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "state/GlobalState.h"

int main(int argc, char** argv) {
    bench::headless();
    QApplication qapp(argc, argv);
    TestAppFolder app;
    GLB.GLB_Kanrisya = 11;
    bench::buildCompany(app, 10);
    company::ensureClientFolder(app.path());
    for (int code : {1, 2}) {
        {
            db::Connection c = db::OpenMainDatabase();
            c.run(QStringLiteral("UPDATE jigyo_mas SET 管理No=?;"), {code});
        }
        QFile::copy(app.file(QStringLiteral("Dorvane.dat")),
                    company::clientFilePath(app.path(), code));
    }
    {
        db::Connection c = db::OpenJgmasDatabase();
        db::Transaction t(c);
        db::Statement s = c.prepare(QStringLiteral("INSERT INTO jgmas VALUES (?, ?, ?);"));
        const QStringList kana{QStringLiteral("ｱｵﾊﾞ"), QStringLiteral("ｶﾜｾ"),
                               QStringLiteral("ﾊﾟｰｸ")};
        for (int code = 1; code <= 10000; ++code) {
            s.reset();
            s.bindAll(code, QStringLiteral("建設会社%1").arg(code), kana[code % 3]);
            s.run();
        }
        t.commit();
    }
    GLB.GLB_KanriNo = 2;
    GLB.GLB_JigyoMei = QStringLiteral("建設会社2");
    platform::MessageRecorder boxes;

    const double list = bench::medianMs(9, [] { Frm_JGSitei w; });
    Frm_JGSitei window;
    const double filtered = bench::medianMs(9, [&] {
        window.LoadCompanyList({QStringLiteral("ﾊ"), QStringLiteral("ﾊﾞ"), QStringLiteral("ﾊﾟ")});
    });
    const QString file = company::clientFilePath(app.path(), 1);
    const double check =
        bench::medianMs(21, [&] { db::checkCompanyFile(file, db::FileKind::Company); });
    int turn = 0;
    const double sw = bench::medianMs(11, [&] {
        const int code = turn++ % 2 == 0 ? 1 : 2;
        if (!company::SelectCompany(code, QStringLiteral("建設会社%1").arg(code))) std::exit(1);
    });
    if (!boxes.boxes().empty()) {
        std::fprintf(stderr, "bench_office: %s\n", qPrintable(boxes.boxes().front().text));
        return 1;
    }
    // A client of 20 MB, near the largest a data send lets go, of the
    // office's owner; the colleague's working file as large.
    const QString office = app.file(QStringLiteral("office"));
    QDir().mkpath(office);
    const QString large = office + QStringLiteral("/000003.dat");
    const QString working = office + QStringLiteral("/Dorvane.dat");
    for (const QString& path : {large, working}) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        QByteArray piece(1 << 20, '\0');
        for (int i = 0; i < 20; ++i) {
            for (int k = 0; k < piece.size(); k += 64) piece[k] = char((i * 131 + k) & 0xff);
            f.write(piece);
        }
    }
    std::fflush(stdout);
    const auto colleagueSave = [&]() -> double {
        if (!member::possible()) return -1;
        int times[2];
        if (::pipe(times) != 0) return -1;
        (void)::chmod(QFile::encodeName(app.path()).constData(), 0711);
        (void)::chown(QFile::encodeName(office).constData(), member::kOwner, member::kOffice);
        (void)::chmod(QFile::encodeName(office).constData(), 02770);
        (void)::chown(QFile::encodeName(large).constData(), member::kOwner, member::kOffice);
        (void)::chmod(QFile::encodeName(large).constData(), 0660);
        (void)::chown(QFile::encodeName(working).constData(), member::kColleague, member::kOffice);
        const int r = member::runAs(member::kColleague, member::kOffice, [&] {
            const double ms = bench::medianMs(7, [&] {
                if (!db::copyFileAtomically(working, large, db::Access::Kept)) std::exit(1);
            });
            return ::write(times[1], &ms, sizeof ms) == ssize_t(sizeof ms) ? 0 : 1;
        });
        double ms = -1;
        if (r != 0 || ::read(times[0], &ms, sizeof ms) != ssize_t(sizeof ms)) ms = -1;
        ::close(times[0]);
        ::close(times[1]);
        return ms;
    };
    const double save = colleagueSave();
    std::printf("client list window with 10,000 companies:   %8.2f ms\n", list);
    std::printf("kana filter over 10,000 companies:          %8.2f ms\n", filtered);
    std::printf("check of a 10-period client file:            %8.2f ms\n", check);
    std::printf("switch between two 10-period companies:      %8.2f ms\n", sw);
    if (save < 0) {
        std::printf("a colleague's save of a 20 MB client:       (needs root)\n");
    } else {
        std::printf("a colleague's save of a 20 MB client:        %8.2f ms\n", save);
    }
    return 0;
}

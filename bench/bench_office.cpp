// Office mode at the size of a large accounting office: the client list
// with 10,000 companies, the check of a client file before it is switched
// in, the switch itself between two companies of 10 periods each, and a
// colleague's save of a large client of the office's owner (written in
// place, with its journal; it takes root to act as the colleague), and the
// owner's はい to that save cut short once the client was made the group's
// to read only: the start's look at the journal before it asks, and the
// answer from the key to the next box.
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
#include "platform/Leftovers.h"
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
    // The colleague's save cut once its journal is whole and the first piece
    // of the new bytes is in the client; the client then made the group's
    // to read only. The owner's start looks at the journal before it asks,
    // and her はい puts it back.
    const auto ownersAnswer = [&](double* judged) -> double {
        if (save < 0) return -1;
        const QString undo = db::undoJournalPath(large);
        std::vector<double> looks;
        std::vector<double> answers;
        for (int round = 0; round < 5; ++round) {
            (void)::chmod(QFile::encodeName(large).constData(), 0660);
            const int cut = member::runAs(member::kColleague, member::kOffice, [&] {
                int whole = 0;
                db::setFileStepHook([&] {
                    struct stat js;
                    if (::stat(QFile::encodeName(undo).constData(), &js) == 0 &&
                        js.st_size == 48 + (20 << 20) + 8 && ++whole == 2)
                        ::_exit(9);
                });
                db::copyFileAtomically(working, large, db::Access::Kept);
                return 0;
            });
            if (cut != 9) return -1;
            (void)::chmod(QFile::encodeName(large).constData(), 0640);
            int times[2];
            if (::pipe(times) != 0) return -1;
            const int r = member::runAs(member::kOwner, member::kOffice, [&] {
                QElapsedTimer t;
                t.start();
                std::vector<db::HeldLeftover> held = db::settleInterruptedWrites(office);
                const double look = t.nsecsElapsed() / 1e6;
                if (held.size() != 1) return 1;
                t.start();
                QString overwritten;
                db::FileError error;
                if (!db::putBackJournal(held.front(), &overwritten, &error)) {
                    std::fprintf(stderr, "bench_office: %s\n", qPrintable(error.text));
                    return 2;
                }
                const double answer = t.nsecsElapsed() / 1e6;
                QFile::remove(overwritten);
                const double both[2] = {look, answer};
                return ::write(times[1], both, sizeof both) == ssize_t(sizeof both) ? 0 : 3;
            });
            double both[2] = {-1, -1};
            const bool read = r == 0 && ::read(times[0], both, sizeof both) == ssize_t(sizeof both);
            ::close(times[0]);
            ::close(times[1]);
            if (!read) return -1;
            looks.push_back(both[0]);
            answers.push_back(both[1]);
        }
        *judged = bench::median(looks);
        return bench::median(answers);
    };
    double look = -1;
    const double answer = ownersAnswer(&look);
    std::printf("client list window with 10,000 companies:   %8.2f ms\n", list);
    std::printf("kana filter over 10,000 companies:          %8.2f ms\n", filtered);
    std::printf("check of a 10-period client file:            %8.2f ms\n", check);
    std::printf("switch between two 10-period companies:      %8.2f ms\n", sw);
    if (save < 0) {
        std::printf("a colleague's save of a 20 MB client:       (needs root)\n");
    } else {
        std::printf("a colleague's save of a 20 MB client:        %8.2f ms\n", save);
    }
    if (answer < 0) {
        std::printf("the owner's look at its cut save, and はい:  (needs root)\n");
    } else {
        std::printf("the owner's look at a 20 MB client's cut save: %6.2f ms\n", look);
        std::printf("the owner's はい to it, key to the next box:   %6.2f ms\n", answer);
    }
    return 0;
}

// Office mode at the size of a large accounting office: the client list
// with 10,000 companies, the check of a client file before it is switched
// in, and the switch itself between two companies of 10 periods each.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "TestAppFolder.h"
#include "company/ClientFiles.h"
#include "company/Office.h"
#include "company/PeriodOps.h"
#include "company/screens/Frm_JGSitei.h"
#include "database/CompanyFileCheck.h"
#include "database/Openers.h"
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
    std::printf("client list window with 10,000 companies:   %8.2f ms\n", list);
    std::printf("kana filter over 10,000 companies:          %8.2f ms\n", filtered);
    std::printf("check of a 10-period client file:            %8.2f ms\n", check);
    std::printf("switch between two 10-period companies:      %8.2f ms\n", sw);
    return 0;
}

// Cost of one operation's connection to the working file: open, read one
// period's statement lines, close. Compare with setting the built-in
// password, paid once per process, and with a derivation at run time, which
// only a password other than the built-in one still pays.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "TestAppFolder.h"
#include "database/Database.h"
#include "database/Openers.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QElapsedTimer t;
    t.start();
    db::setPassword(QString::fromLatin1(db::kDbPassword));
    const double setPasswordMs = t.nsecsElapsed() / 1e6;
    t.restart();
    db::deriveKey(QString::fromLatin1(db::kDbPassword));
    const double deriveMs = t.nsecsElapsed() / 1e6;

    TestAppFolder folder;
    folder.createCompany(1, 1);
    const int rounds = 200;
    double rows = 0;
    t.restart();
    for (int i = 0; i < rounds; ++i) {
        db::Connection c = db::OpenMainDatabase();
        db::RowSet rs(c, QStringLiteral("SELECT * FROM Ks_Zaihyo WHERE 決算期=?;"), {1},
                      QStringLiteral("建設科目CD"));
        rows += rs.size();
    }
    const double perOpenMs = t.nsecsElapsed() / 1e6 / rounds;
    t.restart();
    for (int i = 0; i < rounds; ++i) db::OpenMainDatabase();
    const double openOnlyMs = t.nsecsElapsed() / 1e6 / rounds;
    std::printf("setPassword(built-in password, once per process): %.3f ms\n", setPasswordMs);
    std::printf("key derivation at run time (another password): %.2f ms\n", deriveMs);
    std::printf("open + close: %.3f ms\n", openOnlyMs);
    std::printf("open + read %d statement lines + close: %.3f ms\n", int(rows / rounds), perOpenMs);
    return 0;
}

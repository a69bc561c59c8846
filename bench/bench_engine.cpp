// Cost of the score runs on a company file of ten periods, beside the cost of
// merely opening the file and reading the same rows. The ratio is the figure
// that matters: a run should cost little more than its reads (under 3).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

#include "TestAppFolder.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "database/ScoreReaders.h"
#include "state/GlobalState.h"

namespace {

constexpr int kPeriods = 10;
constexpr int kRounds = 300;

// Ten periods copied from the first, each with statements, an equity basis,
// a W total and a P on every work type, so that every run has work to do.
void buildCompany(TestAppFolder& folder) {
    folder.createCompany(1, 1);
    db::Connection c = db::OpenMainDatabase();
    db::Transaction t(c);
    c.exec(
        QStringLiteral("UPDATE Ks_Zaihyo SET 金額 = 建設科目CD * 1234567.0, "
                       "改善後残高 = 建設科目CD * 2345678.0 WHERE 決算期=1 AND 建設科目CD<>99;"
                       "UPDATE W_Yoso SET 現状=800, 改善後0=850 WHERE 決算期=1 AND 要素CD=200;"
                       "UPDATE Kandaka_Gj SET 評点X1=700, 評点Z=750, 総合評点P=0, "
                       "改0評点X1=720, 改0評点Z=760, 改0総合評点P=0 WHERE 決算期=1;"));
    for (int k = 2; k <= kPeriods; ++k) {
        for (const char* table : {"Ks_Zaihyo", "W_Yoso", "Kandaka_Gj"}) {
            c.exec(QStringLiteral("CREATE TEMP TABLE copy AS SELECT * FROM %1 WHERE 決算期=1;"
                                  "UPDATE copy SET 決算期=%2;"
                                  "INSERT INTO %1 SELECT * FROM copy;"
                                  "DROP TABLE copy;")
                       .arg(QString::fromUtf8(table))
                       .arg(k));
        }
        c.run(QStringLiteral("INSERT INTO Ks_Ki (決算期) VALUES (?);"), {k});
    }
    t.commit();
}

double perRunMs(const std::function<void()>& run) {
    for (int i = 0; i < 10; ++i) run();  // warm the page cache
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRounds; ++i) run();
    return t.nsecsElapsed() / 1e6 / kRounds;
}

// The reads of the runs, without the engine and without the writes.
void readStatements(db::Connection& c, int period, const char* column) {
    db::RowSet rows(c,
                    QStringLiteral("SELECT 建設科目CD, 並び順, %1 FROM Ks_Zaihyo "
                                   "WHERE 決算期=? ORDER BY 建設科目CD;")
                        .arg(QString::fromUtf8(column)),
                    {period}, QStringLiteral("建設科目CD"));
}

void readElement(db::Connection& c, int period, int code, const char* column) {
    c.scalar(QStringLiteral("SELECT %1 FROM W_Yoso WHERE 決算期=? AND 要素CD=?;")
                 .arg(QString::fromUtf8(column)),
             {period, code});
}

void readWorkTypes(db::Connection& c, int period) {
    db::RowSet rows(
        c,
        QStringLiteral("SELECT 工種CD, 改0総合評点P, 改0評点X1, 改0評点Z FROM Kandaka_Gj "
                       "WHERE 決算期=? ORDER BY 工種CD;"),
        {period}, QStringLiteral("工種CD"));
}

void report(const char* name, double runMs, double readMs) {
    std::printf("%-40s %8.3f ms   reads alone %8.3f ms   ratio %5.2f\n", name, runMs, readMs,
                runMs / readMs);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    db::setPassword(QString::fromLatin1(db::kDbPassword));
    TestAppFolder folder;
    buildCompany(folder);
    GLB.GLB_Kessanki = kPeriods;
    GLB.GLB_KiSelect = 1;
    GLB.GLB_GenjoKaizen = 2;
    const int k = kPeriods;

    const double openMs = perRunMs([] { db::OpenMainDatabase(); });
    std::printf("%d periods, %d rounds; open + close alone %.3f ms\n", kPeriods, kRounds, openMs);

    report("CalcYScore(1)", perRunMs([] { CalcYScore(1); }), perRunMs([k] {
               db::Connection c = db::OpenMainDatabase();
               readStatements(c, k, "金額");
           }));
    report("CalcX2Score(1, 0)", perRunMs([] { CalcX2Score(1, 0); }), perRunMs([k] {
               db::Connection c = db::OpenMainDatabase();
               readElement(c, k, 1, "現状");
               readStatements(c, k, "金額");
           }));
    report("RecalcPAllKoshu (improvement mode)", perRunMs([] { RecalcPAllKoshu(); }), perRunMs([k] {
               db::Connection c = db::OpenMainDatabase();
               readStatements(c, k, "改善後残高");
               readElement(c, k, 1, "改善後0");
               readStatements(c, k, "改善後残高");
               readElement(c, k, 200, "改善後0");
               readWorkTypes(c, k);
           }));
    return 0;
}

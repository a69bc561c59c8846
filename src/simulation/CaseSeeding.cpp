#include "simulation/CaseSeeding.h"

#include <QStringList>

#include "database/CalculationCases.h"

namespace simulation {

namespace {

const cases::CaseColumns& current() { return cases::caseColumns(cases::kCurrentCase); }
const cases::CaseColumns& working() { return cases::caseColumns(cases::kImprovementCase); }

}  // namespace

bool WorkingCaseIsEmpty(db::Connection& c, int period) {
    QStringList held;
    for (const char* column : cases::kWorkTypeCaseColumns) {
        held << cases::caseColumn(working(), column) + QStringLiteral(" IS NOT NULL");
    }
    const bool rows =
        c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Kandaka_Gj WHERE 決算期=? AND (%1));")
                     .arg(held.join(QStringLiteral(" OR "))),
                 {period})
            .toInt() != 0;
    if (rows) return false;
    return c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM W_Yoso WHERE 決算期=? AND %1 IS "
                                   "NOT NULL);")
                        .arg(QString::fromUtf8(working().element)),
                    {period})
               .toInt() == 0;
}

void CopyGenjoToKaizen0(db::Connection& c, int period) {
    QStringList assignments;
    for (const char* column : cases::kWorkTypeCaseColumns) {
        assignments << cases::caseColumn(working(), column) + QLatin1Char('=') +
                           cases::caseColumn(current(), column);
    }
    db::Transaction t(c);
    c.run(QStringLiteral("UPDATE Kandaka_Gj SET %1 WHERE 決算期=?;")
              .arg(assignments.join(QStringLiteral(", "))),
          {period});
    c.run(QStringLiteral("UPDATE W_Yoso SET %1=%2 WHERE 決算期=?;")
              .arg(QString::fromUtf8(working().element), QString::fromUtf8(current().element)),
          {period});
    t.commit();
}

bool SeedWorkingCaseIfEmpty(db::Connection& c, int period) {
    db::Transaction t(c);
    if (!WorkingCaseIsEmpty(c, period)) return false;
    CopyGenjoToKaizen0(c, period);
    t.commit();
    return true;
}

}  // namespace simulation

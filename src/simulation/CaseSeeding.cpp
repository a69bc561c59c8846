#include "simulation/CaseSeeding.h"

#include <QStringList>

#include "database/CalculationCases.h"

namespace simulation {

namespace {

const cases::CaseColumns& current() { return cases::caseColumns(cases::kCurrentCase); }
const cases::CaseColumns& working() { return cases::caseColumns(cases::kImprovementCase); }

void copyWorkTypes(db::Connection& c, int period) {
    QStringList assignments;
    for (const char* column : cases::kWorkTypeCaseColumns) {
        assignments << cases::caseColumn(working(), column) + QLatin1Char('=') +
                           cases::caseColumn(current(), column);
    }
    c.run(QStringLiteral("UPDATE Kandaka_Gj SET %1 WHERE 決算期=?;")
              .arg(assignments.join(QStringLiteral(", "))),
          {period});
}

void copyElements(db::Connection& c, int period) {
    c.run(QStringLiteral("UPDATE W_Yoso SET %1=%2 WHERE 決算期=?;")
              .arg(QString::fromUtf8(working().element), QString::fromUtf8(current().element)),
          {period});
}

}  // namespace

bool WorkTypeCaseIsEmpty(db::Connection& c, int period) {
    return c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Kandaka_Gj WHERE 決算期=? AND "
                                   "%1 IS NOT NULL);")
                        .arg(cases::caseColumn(working(), "総合評点P")),
                    {period})
               .toInt() == 0;
}

bool ElementCaseIsEmpty(db::Connection& c, int period) {
    return c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM W_Yoso WHERE 決算期=? AND %1 IS "
                                   "NOT NULL);")
                        .arg(QString::fromUtf8(working().element)),
                    {period})
               .toInt() == 0;
}

void CopyGenjoToKaizen0(db::Connection& c, int period) {
    db::Transaction t(c);
    copyWorkTypes(c, period);
    copyElements(c, period);
    t.commit();
}

bool SeedWorkingCaseIfEmpty(db::Connection& c, int period) {
    db::Transaction t(c);
    const bool workTypes = WorkTypeCaseIsEmpty(c, period);
    const bool elements = ElementCaseIsEmpty(c, period);
    if (!workTypes && !elements) return false;
    if (workTypes) copyWorkTypes(c, period);
    if (elements) copyElements(c, period);
    t.commit();
    return true;
}

}  // namespace simulation

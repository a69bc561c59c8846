/*
 * Fills the working case of a period from the current state, each of its two sides only if that
 * side is still empty. The seeding asks both tests first and then runs the copies of CaseCopies
 * for the sides found empty, in one transaction.
 */
#include "simulation/CaseSeeding.h"

#include "database/CalculationCases.h"
#include "simulation/CaseCopies.h"

namespace simulation {

namespace {

const cases::CaseColumns& working() { return cases::caseColumns(cases::kImprovementCase); }

}  // namespace

bool WorkTypeCaseIsEmpty(db::Connection& c, int period) {
    return c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Kandaka_Gj WHERE 決算期=? AND "
                                   "%1 IS NOT NULL);")
                        .arg(cases::caseColumn(working(), "総合評点P")),
                    {period})
               .toInt() == 0;
}

bool ElementCaseIsEmpty(db::Connection& c, int period) {
    // The W-item condition leaves out the settings rows, which the work-type seeding writes: they
    // must not make this side look filled.
    return c.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM W_Yoso WHERE 決算期=?%1 AND %2 "
                                   "IS NOT NULL);")
                        .arg(elementRowsCondition(ElementRows::WItems),
                             QString::fromUtf8(working().element)),
                    {period})
               .toInt() == 0;
}

bool SeedWorkingCaseIfEmpty(db::Connection& c, int period) {
    db::Transaction t(c);
    const bool workTypes = WorkTypeCaseIsEmpty(c, period);
    const bool elements = ElementCaseIsEmpty(c, period);
    // Nothing has been written at this point, so the transaction may end without a commit.
    if (!workTypes && !elements) return false;
    if (workTypes) {
        copyWorkTypes(c, period, cases::kCurrentCase, cases::kImprovementCase);
        copyElements(c, period, cases::kCurrentCase, cases::kImprovementCase,
                     ElementRows::WorkTypeSettings);
    }
    if (elements) {
        copyElements(c, period, cases::kCurrentCase, cases::kImprovementCase, ElementRows::WItems);
    }
    t.commit();
    return true;
}

}  // namespace simulation

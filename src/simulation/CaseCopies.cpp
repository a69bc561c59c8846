/*
 * Copies one period's figures between calculation cases in place: each case has its own columns in
 * the same rows of Ks_Zaihyo, Kandaka_Gj and W_Yoso, so a copy is one UPDATE per table. Helpers
 * turn a case code into column names and pair two such lists by position. The copies between whole
 * cases open a transaction, run the steps and commit last, while the single steps rely on the
 * caller's transaction. The queries at the end use the same column lists to tell whether a case
 * holds values.
 */
#include "simulation/CaseCopies.h"

#include <QStringList>
#include <stdexcept>

#include "database/CalculationCases.h"
#include "database/CodeLists.h"
#include "state/GlobalState.h"
#include "statements/StatementTotals.h"
#include "statements/improvement/ImprovementStore.h"

namespace simulation {

namespace {

QString name(const char* column) { return QString::fromUtf8(column); }

// Callers map the slot before they open a transaction, so a slot outside 1 to 3 throws with
// nothing begun.
int slotCase(int slot) {
    if (slot < 1 || slot > 3) throw std::invalid_argument("saved copy outside 1 to 3");
    return cases::savedCopyCase(slot);
}

// The statement columns of a case: debit and credit where it holds
// adjustments, then its amount or balance.
QStringList statementColumns(int caseCode) {
    const cases::Adjustments& a = cases::adjustmentColumns(caseCode);
    QStringList columns;
    // The debit column stands for the pair: where it exists, the credit column is taken to exist
    // too. Both cases of a copy must therefore hold adjustments, or neither, for the lists to
    // match.
    if (a.debit) columns << name(a.debit) << name(a.credit);
    return columns << name(cases::caseColumns(caseCode).statement);
}

// Pairs the lists by position, so `from` needs the same order as `to` and at least its length: {A,
// B} and {X, Y} give "A=X, B=Y".
QString assignments(const QStringList& to, const QStringList& from) {
    QStringList set;
    for (qsizetype i = 0; i < to.size(); ++i) set << to[i] + QLatin1Char('=') + from[i];
    return set.join(QStringLiteral(", "));
}

// Each base name becomes the case's own column, in the order of kWorkTypeCaseColumns. That common
// order is what lets two cases be paired by position.
QStringList workTypeColumns(int caseCode) {
    QStringList columns;
    for (const char* column : cases::kWorkTypeCaseColumns) {
        columns << cases::caseColumn(cases::caseColumns(caseCode), column);
    }
    return columns;
}

void copyStatements(db::Connection& c, int period, int from, int to) {
    c.run(QStringLiteral("UPDATE Ks_Zaihyo SET %1 WHERE 決算期=?;")
              .arg(assignments(statementColumns(to), statementColumns(from))),
          {period});
}

// `rows` is SQL text placed right behind the period condition, so it is empty or begins with " AND
// ". Calls with four arguments go to the public overload, whose last parameter has a default.
void copyElements(db::Connection& c, int period, int from, int to, const QString& rows) {
    c.run(QStringLiteral("UPDATE W_Yoso SET %1=%2 WHERE 決算期=?%3;")
              .arg(cases::elementColumn(to), cases::elementColumn(from), rows),
          {period});
}

}  // namespace

void copyWorkTypes(db::Connection& c, int period, int from, int to) {
    c.run(QStringLiteral("UPDATE Kandaka_Gj SET %1 WHERE 決算期=?;")
              .arg(assignments(workTypeColumns(to), workTypeColumns(from))),
          {period});
}

QString elementRowsCondition(ElementRows rows) {
    const QString settings = QStringLiteral("要素CD BETWEEN %1 AND %2")
                                 .arg(codes::kAverageBasis)
                                 .arg(codes::kAverage3YearTotal);
    // BETWEEN includes both ends and NOT applies to the whole range, so 201, 202 and 203 fall
    // under the settings and other codes under the W items.
    switch (rows) {
        case ElementRows::All:
            break;
        case ElementRows::WorkTypeSettings:
            return QStringLiteral(" AND ") + settings;
        case ElementRows::WItems:
            return QStringLiteral(" AND NOT ") + settings;
    }
    return QString();
}

void copyElements(db::Connection& c, int period, int from, int to, ElementRows rows) {
    copyElements(c, period, from, to, elementRowsCondition(rows));
}

void CopyMaeToGo(db::Connection& c, int period) {
    db::Transaction t(c);
    copyWorkTypes(c, period, cases::kCurrentCase, cases::kImprovementCase);
    copyElements(c, period, cases::kCurrentCase, cases::kImprovementCase);
    t.commit();
}

void CopyGoToMae(db::Connection& c, int period) {
    if (period != GLB.GLB_Kessanki) {
        // The balances are recomputed for GLB_Kessanki only.
        throw std::invalid_argument("CopyGoToMae runs on the current period only");
    }
    const cases::CaseColumns& current = cases::caseColumns(cases::kCurrentCase);
    const cases::CaseColumns& working = cases::caseColumns(cases::kImprovementCase);
    db::Transaction t(c);
    // The balances as the financial improvement shows them, so that a line
    // whose balance was never computed does not lose its amount.
    statements::CalcKaizenZaihyo(c);
    // Has to follow the recomputation, whose balances it reads, and precede the clearing of the
    // adjustments. An amount of 100 that adjustments raised to 120 is stored as 120 here; with
    // them left standing, the next balance would be 140.
    c.run(QStringLiteral("UPDATE Ks_Zaihyo SET %1=%2 WHERE 決算期=?;")
              .arg(name(current.statement), name(working.statement)),
          {period});
    copyWorkTypes(c, period, cases::kImprovementCase, cases::kCurrentCase);
    copyElements(c, period, cases::kImprovementCase, cases::kCurrentCase,
                 QStringLiteral(" AND 要素CD<>%1").arg(codes::kRuleVersion));
    statements::improvement::clearAdjustments(c, period);
    t.commit();
}

void SaveKaizenSlot(db::Connection& c, int period, int slot) {
    const int copy = slotCase(slot);
    db::Transaction t(c);
    copyStatements(c, period, cases::kImprovementCase, copy);
    copyWorkTypes(c, period, cases::kImprovementCase, copy);
    copyElements(c, period, cases::kImprovementCase, copy);
    t.commit();
}

void LoadKaizenSlot(db::Connection& c, int period, int slot) {
    const int copy = slotCase(slot);
    db::Transaction t(c);
    // Null columns are copied like filled ones, so a slot that holds nothing empties the working
    // case. HasKaizenSlot() answers that beforehand.
    copyStatements(c, period, copy, cases::kImprovementCase);
    copyWorkTypes(c, period, copy, cases::kImprovementCase);
    copyElements(c, period, copy, cases::kImprovementCase);
    t.commit();
}

bool CaseHoldsData(db::Connection& c, int period, int caseCode) {
    const auto held = [](const QStringList& columns) {
        return columns.join(QStringLiteral(" IS NOT NULL OR ")) + QStringLiteral(" IS NOT NULL");
    };
    const auto any = [&](const QString& table, const QStringList& columns,
                         const QString& rows = QString()) {
        // The parentheses around %2 keep the OR chain inside the period and row conditions;
        // without them a value in another period would count.
        return c.scalar(
                    QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE 決算期=?%3 AND (%2));")
                        .arg(table, held(columns), rows),
                    {period})
                   .toInt() != 0;
    };
    QStringList settings{QString::number(codes::kEquityBasis),
                         QString::number(codes::kAverageBasis),
                         QString::number(codes::kRuleVersion)};
    // A period's own items also start with those the period it was made
    // from carries into it (years in business, the flags): nobody entered
    // them in this period. A case's copy of them is the user's work.
    if (caseCode == cases::kCurrentCase) {
        for (int code : codes::kElementsCarriedToNewPeriod) settings << QString::number(code);
    }
    // The tables are asked in turn and the first one with a value ends the search.
    return any(QStringLiteral("Kandaka_Gj"), workTypeColumns(caseCode)) ||
           any(QStringLiteral("W_Yoso"), {cases::elementColumn(caseCode)},
               QStringLiteral(" AND 要素CD NOT IN (%1)").arg(settings.join(QLatin1Char(',')))) ||
           any(QStringLiteral("Ks_Zaihyo"), statementColumns(caseCode));
}

bool HasKaizenSlot(db::Connection& c, int period, int slot) {
    return CaseHoldsData(c, period, slotCase(slot));
}

bool WorkingCaseProcessed(db::Connection& c, int period) {
    return !c.scalar(QStringLiteral("SELECT %1 FROM W_Yoso WHERE 決算期=? AND 要素CD=?;")
                         .arg(cases::elementColumn(cases::kImprovementCase)),
                     {period, codes::kW1Score})
                .isNull();
}

}  // namespace simulation

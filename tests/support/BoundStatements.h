#pragma once

// Statement amounts that put every ratio of Y past one of its bounds, from
// the review's worked examples (A 6.05 / Y 1595 and A -4.72 / Y 0), shared
// by the tests of the score readers and of the screens that run Y.

#include <QString>
#include <map>

#include "database/Database.h"

namespace bounds {

using Lines = std::map<int, double>;  // 建設科目CD -> yen

// Every ratio past its better bound. The odd yen below a thousand are cut
// line by line. Retained earnings stand in 289, equity in 319, so a reader
// that takes a corporation's x8 from 319 gets 1.0 instead of 100.
inline const Lines kBetterStatements{
    {179, 10000999.0},     // fixed assets 10,000: x5 1000 %
    {289, 20000000000.0},  // retained earnings 20,000,000: x8 200
    {319, 100000500.0},    // equity 100,000: x6 100 %
    {399, 100000000.0},    // total capital 100,000
    {830, 100000000.0},    // total capital of the period before
    {402, 1000000999.0},   // sales 1,000,000
    {419, 1000000000.0},   // gross profit: x3 1000 %
    {470, 10000000.0},     // interest received: x1 -1 %
    {489, 100000000.0},    // ordinary profit: x4 10 %
    {436, 2000000000.0},   // depreciation
    {833, 2000000000.0},   // ordinary profit of the period before: x7 past 15
};

// Every ratio past its worse bound, for an individual: x8 comes from 319,
// so a reader that takes 289 gets 50 instead of -3.
inline const Lines kWorseStatements{
    {179, 10000000.0},     // fixed assets 10,000
    {229, 2000000000.0},   // current liabilities: x2 24 months
    {289, 5000000000.0},   // 利益剰余金 that an individual does not use
    {319, -1000000000.0},  // equity -1,000,000: x5, x6, x8 below their bounds
    {399, 100000000.0},   {830, 100000000.0}, {402, 1000000000.0},  // sales 1,000,000
    {480, 100000000.0},                                             // interest paid: x1 10 %
    {489, -2000000000.0},                                           // x4 -200 %
    {833, -2000000000.0},                                           // x7 -20
};

// Writes the amounts into a column of the period's statement lines; the
// test stops at a line the period lacks.
inline void setLines(db::Connection& c, int period, const QString& column, const Lines& lines) {
    for (const auto& [code, yen] : lines) {
        const int changed =
            c.run(QStringLiteral("UPDATE Ks_Zaihyo SET %1=? WHERE 決算期=? AND 建設科目CD=?;")
                      .arg(column),
                  {yen, period, code});
        if (changed != 1) qFatal("statement line %d missing in period %d", code, period);
    }
}

}  // namespace bounds

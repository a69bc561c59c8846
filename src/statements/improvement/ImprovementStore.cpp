/*
 * Moves one sheet of Ks_Zaihyo lines between the database and an ImprovementSheet. loadSheet fills
 * the rows, then the carried totals, and lets the sheet work out its subtotals from both.
 * saveSheet goes the other way: row cells first, carried totals next, and the recomputations last,
 * so that they find the new lines. Its writes go through LinesByCode, which turns an account code
 * into rowids. An empty amount is kept apart from 0 in both directions.
 */
#include "statements/improvement/ImprovementStore.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "database/DataVersion.h"
#include "database/ScoreReaders.h"
#include "statements/SheetStore.h"
#include "statements/StatementTotals.h"

namespace statements::improvement {

namespace {

// A flag column that is False (0); Null counts as not set.
bool isFalse(const db::Value& v) { return v.isValid() && !v.isNull() && db::toNumber(v) == 0; }

// Rounds to a whole number, halves away from zero: 1234.5 gives 1235 and -1234.5 gives -1235. Null
// stays empty instead of turning into 0.
Yen amount(const db::Value& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return std::llround(db::toNumber(v));
}

// Tests whether a value is present, not whether it is 0, so an amount of 0 is stored as 0.
db::Value stored(const Yen& v) { return v ? db::Value(double(*v)) : db::Value(); }

// The period's lines by account code. Ks_Zaihyo has no index: a write by
// code would read the whole table for every line, so the save finds the
// lines once and writes by rowid. A line that already holds its values is
// not written: a sheet left unchanged costs no write to the file.
class LinesByCode {
  public:
    LinesByCode(db::Connection& c, int period) {
        db::Statement s =
            c.prepare(QStringLiteral("SELECT 建設科目CD, rowid FROM Ks_Zaihyo WHERE 決算期=? AND "
                                     "建設科目CD IS NOT NULL;"));
        s.bindAll(period);
        while (s.next()) lines_.emplace_back(s.value(0).toInt(), s.value(1).toLongLong());
        // Pairs sort by code first; equal_range in write() depends on this order.
        std::sort(lines_.begin(), lines_.end());
    }
    // Runs `s`, whose last parameter is the rowid, for every line of `code`.
    void write(db::Statement& s, int code, std::initializer_list<db::Value> values) const {
        // Compares codes only, so the 0LL has no effect. With lines (281,5), (281,9) and (489,2),
        // code 281 finds the first two; a code without lines gives an empty range and writes
        // nothing.
        const auto range =
            std::equal_range(lines_.begin(), lines_.end(), std::pair{code, 0LL},
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto it = range.first; it != range.second; ++it) {
            int i = 0;
            for (const db::Value& v : values) s.bind(++i, v);
            s.bind(++i, it->second);
            s.run();
            s.reset();
        }
    }

  private:
    std::vector<std::pair<int, qint64>> lines_;
};

}  // namespace

int countSheetRows(db::Connection& c, int period, int from, int to) {
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Ks_Zaihyo WHERE 決算期=? AND 建設科目CD>=? "
                               "AND 建設科目CD<=? AND 非表示識別=0;"),
                {period, from, to})
        .toInt();
}

void loadSheet(db::Connection& c, int period, int from, int to, ImprovementSheet& sheet) {
    sheet.setRegional(regionalLayout(c, period));
    sheet.setSheet(from);
    sheet.clearRows();
    {
        db::Statement s = c.prepare(QStringLiteral(
            "SELECT 建設科目CD, 建設科目名, 正負識別, 金額, 借方, 貸方, 改善後残高, 貸借正負, "
            "金額編集識別, 集計識別, 内部処理正負 FROM Ks_Zaihyo WHERE 決算期=? AND "
            "建設科目CD>=? AND 建設科目CD<=? AND 非表示識別=0 ORDER BY 建設科目CD;"));
        s.bindAll(period, from, to);
        int row = 0;
        // The row limit is tested first, so no record is fetched that has no row to go to.
        while (row < kSheetRows && s.next()) {
            Row& r = sheet.rows[size_t(row)];
            r.code = s.value(0).toInt();
            r.name = s.isNull(1) ? std::string() : s.value(1).toString().toStdString();
            r.mark = s.isNull(2) ? std::string() : s.value(2).toString().toStdString();
            // The SELECT lists the four amounts in the order of the value columns; the two orders
            // must change together.
            for (int k = 0; k < kValueColumns; ++k) r.cell[size_t(k)] = amount(s.value(3 + k));
            r.debitLine = db::toNumber(s.value(7)) == 1;
            r.locked = isFalse(s.value(8));
            r.excluded = isFalse(s.value(9));
            r.subtract = db::toNumber(s.value(10)) == 1;
            ++row;
        }
        sheet.lineCount = row;
    }
    loadSummaryValues(c, period, sheet.regional(), sheet.design(), sheet.carriedTotals, kAmount);
    sheet.subtotals();
}

void saveSheet(db::Connection& c, int period, const ImprovementSheet& sheet) {
    db::Transaction t(c);
    const LinesByCode lines(c, period);
    {
        // IS NOT treats Null as a comparable value, so a change from Null to 5 or back is seen as
        // a difference; with <> the result would be Null and the line would be skipped.
        db::Statement s = c.prepare(
            QStringLiteral("UPDATE Ks_Zaihyo SET 借方=?1, 貸方=?2, 改善後残高=?3 WHERE rowid=?4 "
                           "AND (借方 IS NOT ?1 OR 貸方 IS NOT ?2 OR 改善後残高 IS NOT ?3);"));
        for (int i = 0; i < sheet.lineCount; ++i) {
            const Row& r = sheet.rows[size_t(i)];
            if (r.code == 0) continue;
            lines.write(s, r.code,
                        {stored(r.cell[kDebit]), stored(r.cell[kCredit]), stored(r.cell[kAfter])});
        }
    }
    const bool corporation = sheet.legalForm() == 1;
    // Starts at the debit column: 金額 is read by loadSheet but not written here. The column name
    // goes in as text because SQL cannot bind a column as a parameter.
    for (int k = kDebit; k < kValueColumns; ++k) {
        db::Statement s =
            c.prepare(QStringLiteral("UPDATE Ks_Zaihyo SET %1=?1 WHERE rowid=?2 AND %1 IS NOT ?1;")
                          .arg(valueColumnName(k)));
        for (const CarriedWrite& w : carriedWrites(sheet.design(), sheet.regional())) {
            const double v = sheet.carried(k, w.value);
            // The individual form keeps what is stored where its total is 0.
            if (!corporation && v == 0) continue;
            lines.write(s, w.line, {v});
        }
    }
    // Runs before the commit on the same connection, so it sees the lines just written.
    CalcKaizenZaihyo(c);
    if (!corporation) CalcYScore(c, 2);
    t.commit();
}

void clearAdjustments(db::Connection& c, int period) {
    db::Transaction t(c);
    c.run(QStringLiteral("UPDATE Ks_Zaihyo SET 借方 = Null, 貸方 = Null, 改善後残高 = Null WHERE "
                         "決算期=?;"),
          {period});
    CalcKaizenZaihyo(c);
    CalcYScore(c, 2);
    t.commit();
}

}  // namespace statements::improvement

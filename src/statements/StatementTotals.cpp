#include "statements/StatementTotals.h"

#include <QString>
#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/CodeLists.h"
#include "database/DataVersion.h"
#include "database/Database.h"
#include "database/Openers.h"
#include "state/GlobalState.h"
#include "statements/AdviceIndicators.h"
#include "statements/ImprovementRule.h"

namespace statements {

namespace {

// ============================================================ the row table

// Which companies a total line is computed for.
enum class When : uint8_t {
    All,
    Corporation,   // GLB_HoKoKbn 1
    Individual,    // any other legal form
    Region01,      // the regional layout (GLB_TiikiCD "01")
    OtherRegions,  // the national layout
    // A corporation's period of the oldest layout (no version line), which
    // closes its balance sheet with 298 and 299.
    OldestLayoutCorporation,
};

enum class Ref : uint8_t { None, ClassSum, Line, Computed };

struct Term {
    Ref ref = Ref::None;
    int8_t sign = 1;
    std::string_view cls{};
    int code = 0;
    constexpr Term operator-() const {
        Term t = *this;
        t.sign = static_cast<int8_t>(-sign);
        return t;
    }
};

// The class sum of the pass.
constexpr Term S(std::string_view cls) { return {Ref::ClassSum, 1, cls, 0}; }
// The line as it stands at this point of the run (0 when missing or empty):
// lines the table reads but does not compute, such as 260 or 400.
constexpr Term L(int code) { return {Ref::Line, 1, {}, code}; }
// The value computed for a total line earlier in the run, stored or not.
constexpr Term T(int code) { return {Ref::Computed, 1, {}, code}; }

struct TotalRow {
    int pass;
    When when;
    int line;
    std::array<Term, 7> terms;
};

// In order: a later row reads what an earlier one computed. Pass 1 fills the
// cost-report lines that are themselves counted lines of another class (702,
// and 534 in region "01"), so that pass 2, on fresh class sums, sees them.
// For an individual the capital is C = 250 + 251 - 273 (期首資本金, 事業主借勘定,
// 事業主貸勘定), and 281 (事業主利益) balances the sheet.
// clang-format off
constexpr std::array<TotalRow, 57> kTotalRows{{
    {1, When::Region01,     534, {S("Kgu")}},
    {1, When::Region01,     579, {S("Kgu")}},
    {1, When::All,          726, {S("SguH")}},
    {1, When::All,          702, {S("SguH"), S("SguT")}},
    {1, When::All,          728, {S("SguH"), S("SguT")}},

    {2, When::All,          129, {S("Rds")}},
    {2, When::All,          149, {S("Yks")}},
    {2, When::All,          159, {S("Mks")}},
    {2, When::All,          178, {S("Tst")}},
    {2, When::All,          179, {S("Yks"), S("Mks"), S("Tst")}},
    {2, When::Corporation,  189, {S("Kns")}},
    {2, When::Corporation,  199, {T(129), T(179), S("Kns")}},
    {2, When::Individual,   199, {T(129), T(179)}},
    {2, When::All,          229, {S("Rdf")}},
    {2, When::All,          248, {S("Ktf")}},
    {2, When::All,          249, {S("Rdf"), S("Ktf")}},
    {2, When::Corporation,  269, {L(260), L(268)}},
    {2, When::Corporation,  281, {T(199), -T(249), -S("Hjk"), -S("Rjk"), -S("Jsg"), -S("Hks"), -S("Skabu")}},
    {2, When::Corporation,  289, {S("Rjk"), T(281)}},
    {2, When::Corporation,  298, {T(289), S("Hjk"), S("Jsg")}},
    {2, When::Corporation,  303, {S("Hks")}},
    {2, When::Corporation,  319, {T(298), S("Hks"), S("Skabu")}},
    {2, When::Corporation,  399, {T(319), T(249)}},
    // The oldest layout's own total of liabilities and equity, which its
    // scores, the carry-over and the indicators read in place of 399: the
    // total the sheet shows, equal to the assets. (Its equity total is 298.)
    {2, When::OldestLayoutCorporation, 299, {T(399)}},
    {2, When::Individual,   281, {T(199), -T(249), -L(250), -L(251), L(273)}},
    {2, When::Individual,   319, {T(281), L(250), L(251), -L(273)}},
    {2, When::Individual,   399, {T(249), L(250), L(251), -L(273), T(281)}},
    // The individual's sheet shows its own totals 純資産合計 and 負債純資産合計.
    {2, When::Individual,   298, {T(281), L(250), L(251), -L(273)}},
    {2, When::Individual,   299, {T(249), T(298)}},
    {2, When::OtherRegions, 539, {S("Kkg")}},
    {2, When::OtherRegions, 403, {S("Kkg")}},
    {2, When::OtherRegions, 417, {S("Kku_u"), -S("Kkg")}},
    {2, When::OtherRegions, 413, {S("KugG"), S("KugT")}},
    {2, When::OtherRegions, 418, {S("Knu_u"), -T(413)}},
    {2, When::OtherRegions, 419, {T(417), T(418)}},
    {2, When::OtherRegions, 402, {L(400), L(401)}},
    {2, When::OtherRegions, 414, {T(403), T(413)}},
    {2, When::Region01,     539, {S("Kkg")}},
    {2, When::Region01,     401, {S("Kkg")}},
    {2, When::Region01,     409, {S("Kku"), -S("Kkg")}},
    {2, When::Region01,     411, {S("KugG"), S("KugT")}},
    {2, When::Region01,     418, {S("Knu"), -T(411)}},
    {2, When::Region01,     419, {T(409), T(418)}},
    {2, When::All,          468, {S("Ipk")}},
    {2, When::All,          469, {T(419), -S("Ipk")}},
    {2, When::All,          479, {S("Egs")}},
    {2, When::All,          488, {S("Egh")}},
    {2, When::All,          489, {T(469), S("Egs"), -S("Egh")}},
    {2, When::Corporation,  499, {S("Tbr")}},
    {2, When::Corporation,  509, {S("Tbs")}},
    {2, When::Corporation,  510, {T(489), S("Tbr"), -S("Tbs")}},
    {2, When::Corporation,  519, {T(510), -S("SesT")}},
    {2, When::Individual,   529, {T(489)}},
    {2, When::All,          703, {S("KugG")}},
    {2, When::All,          705, {S("KugG"), S("KugT")}},
    {2, When::All,          726, {S("SguH")}},
    {2, When::All,          728, {S("SguH"), S("SguT")}},
}};
// clang-format on

constexpr bool appliesTo(When w, bool corporation, bool region01, bool oldest) {
    switch (w) {
        case When::All:
            return true;
        case When::Corporation:
            return corporation;
        case When::Individual:
            return !corporation;
        case When::Region01:
            return region01;
        case When::OtherRegions:
            return !region01;
        case When::OldestLayoutCorporation:
            return corporation && oldest;
    }
    return false;
}

// For every kind of company, a computed value is read only after the row
// that computes it for that company.
constexpr bool tableReadsOnlyEarlierRows() {
    for (int kind = 0; kind < 8; ++kind) {
        const bool corporation = (kind & 1) != 0;
        const bool region01 = (kind & 2) != 0;
        const bool oldest = (kind & 4) != 0;
        for (size_t i = 0; i < kTotalRows.size(); ++i) {
            if (!appliesTo(kTotalRows[i].when, corporation, region01, oldest)) continue;
            for (const Term& t : kTotalRows[i].terms) {
                if (t.ref != Ref::Computed) continue;
                bool found = false;
                for (size_t j = 0; j < i; ++j) {
                    found = found || (kTotalRows[j].line == t.code &&
                                      appliesTo(kTotalRows[j].when, corporation, region01, oldest));
                }
                if (!found) return false;
            }
        }
    }
    return true;
}
static_assert(tableReadsOnlyEarlierRows());

// ============================================================== evaluation

constexpr int kMaxColumns = 3;
using Values = std::array<double, kMaxColumns>;

// A line of the period: where it is stored and its values in the columns of
// the run. Ks_Zaihyo has no index, so writes go by rowid.
struct Line {
    qint64 rowid;
    Values v;
};
using Lines = std::unordered_map<int, Line>;

struct Layout {
    bool corporation;
    int dataVersion;  // the one the period is read by (layoutDataVersion)
    bool region01() const { return codes::isRegionLayout(dataVersion); }
    // The oldest layout, whose readers take total capital from 299.
    bool oldest() const {
        return codes::capitalTotalLine(dataVersion) == codes::kOldLiabilitiesAndEquityLine;
    }
    bool applies(When w) const { return appliesTo(w, corporation, region01(), oldest()); }
};

// The layout the period's data was made for; the installation's only where
// the data does not tell. Totals of the other layout would overwrite
// entered lines (401 is a sales line of the national layout) and leave the
// profit lines empty; without the oldest layout's own closing lines, its
// scores would divide by a total the sheet no longer shows.
Layout layoutOf(db::Connection& c, int period) {
    return {GLB.GLB_HoKoKbn.toInt() == codes::kCorporation, layoutDataVersion(c, period)};
}

// The signed sum of a column: a subtracted line (内部処理正負 1) counts negated.
QString signedSum(const char* column) {
    return QStringLiteral("SUM(CASE WHEN 内部処理正負 = 1 THEN -%1 ELSE %1 END)")
        .arg(QString::fromUtf8(column));
}

// One run of the table over `columns` amount columns at once. `lines` holds
// the period's lines and follows every write. `updateSql` sets the columns
// and takes the rowid last; it leaves a line that already holds the values
// alone, so that a recomputation that changes nothing writes nothing.
class TotalsRun {
  public:
    TotalsRun(db::Connection& c, int period, Layout layout, int columns, QString classSumSql,
              QString updateSql, Lines& lines)
        : c_(c),
          period_(period),
          layout_(layout),
          columns_(columns),
          classSumSql_(std::move(classSumSql)),
          update_(c.prepare(updateSql)),
          lines_(lines) {}

    // False when the period has no counted line and nothing was written.
    bool run() {
        bool ran = false;
        for (int pass = 1; pass <= 2; ++pass) {
            // Read again for pass 2: lines written in pass 1 count in classes.
            if (!loadClassSums()) continue;
            ran = true;
            for (const TotalRow& row : kTotalRows) {
                if (row.pass != pass || !layout_.applies(row.when)) continue;
                Values v{};
                for (int k = 0; k < columns_; ++k) v[k] = evaluate(row, k);
                computed_[row.line] = v;
                store(row.line, v);
            }
        }
        return ran;
    }

  private:
    // False when no line of the period counts: the pass then writes nothing.
    bool loadClassSums() {
        sums_.clear();
        db::Statement s = c_.prepare(classSumSql_);
        s.bindAll(period_);
        bool any = false;
        while (s.next()) {
            any = true;
            Values v{};
            for (int k = 0; k < columns_; ++k) v[k] = db::toNumber(s.value(k + 1));
            sums_[s.value(0).toString().toStdString()] = v;
        }
        return any;
    }

    double evaluate(const TotalRow& row, int k) const {
        double sum = 0;
        for (const Term& t : row.terms) {
            double v = 0;
            switch (t.ref) {
                case Ref::None:
                    continue;
                case Ref::ClassSum:
                    if (auto it = sums_.find(t.cls); it != sums_.end()) v = it->second[k];
                    break;
                case Ref::Line:
                    if (auto it = lines_.find(t.code); it != lines_.end()) v = it->second.v[k];
                    break;
                case Ref::Computed:
                    if (auto it = computed_.find(t.code); it != computed_.end()) v = it->second[k];
                    break;
            }
            sum += t.sign * v;
        }
        return sum;
    }

    void store(int code, const Values& v) {
        auto it = lines_.find(code);
        if (it == lines_.end()) return;  // not in this period's layout
        it->second.v = v;
        int i = 0;
        for (int k = 0; k < columns_; ++k) update_.bind(++i, v[k]);
        update_.bind(++i, it->second.rowid);
        update_.run();
        update_.reset();
    }

    db::Connection& c_;
    int period_;
    Layout layout_;
    int columns_;
    QString classSumSql_;
    db::Statement update_;
    Lines& lines_;
    std::map<std::string, Values, std::less<>> sums_;
    std::unordered_map<int, Values> computed_;
};

const char* totalsColumn(uint8_t column) {
    switch (column) {
        case kZaiColumnKariKingaku:
            return "仮金額";
        case kZaiColumnKingaku:
            return "金額";
        case kZaiColumnKaizen:
            return "改善後残高";
        default:
            throw std::invalid_argument("statement totals: column must be 1, 2 or 3");
    }
}

}  // namespace

void CalcZaihyoTotals(uint8_t column) {
    totalsColumn(column);  // refuse a wrong column before the file is opened
    db::Connection c = db::OpenMainDatabase();
    CalcZaihyoTotals(c, column);
}

void CalcZaihyoTotals(db::Connection& c, uint8_t column) {
    const QString name = QString::fromUtf8(totalsColumn(column));
    GLB.GLB_ZaiCalcMode = column;
    const int period = GLB.GLB_Kessanki;

    db::Transaction tx(c);
    Lines lines;
    {
        db::Statement s =
            c.prepare(QStringLiteral("SELECT 建設科目CD, rowid, %1 FROM Ks_Zaihyo WHERE 決算期=? "
                                     "ORDER BY rowid;")
                          .arg(name));
        s.bindAll(period);
        while (s.next()) {
            if (s.isNull(0)) continue;
            lines.emplace(s.value(0).toInt(),
                          Line{s.value(1).toLongLong(), {db::toNumber(s.value(2)), 0, 0}});
        }
    }
    const QString sums = QStringLiteral(
                             "SELECT 科目分類識別, %1 FROM Ks_Zaihyo WHERE 決算期=? "
                             "AND 集計識別 <> 0 AND IFNULL(非表示識別, 0) = 0 "
                             "GROUP BY 科目分類識別;")
                             .arg(signedSum(totalsColumn(column)));
    const QString update =
        QStringLiteral("UPDATE Ks_Zaihyo SET %1=?1 WHERE rowid=?2 AND %1 IS NOT ?1;").arg(name);
    const Layout layout = layoutOf(c, period);
    const bool ran = TotalsRun(c, period, layout, 1, sums, update, lines).run();
    // The former indicators follow the balances (金額), from the totals just
    // written; a period left as it is leaves them as they are too.
    if (column == kZaiColumnKingaku && ran) {
        LineAmounts amounts;
        for (const auto& [code, line] : lines) amounts.emplace(code, line.v[0]);
        StoreFormerIndicators(
            c, period, DeriveFormerIndicators(amounts, layout.corporation, layout.dataVersion));
    }
    tx.commit();
}

void CalcKaizenZaihyo() {
    db::Connection c = db::OpenMainDatabase();
    CalcKaizenZaihyo(c);
}

void CalcKaizenZaihyo(db::Connection& c) {
    const int period = GLB.GLB_Kessanki;
    db::Transaction tx(c);

    // Line pass: every line's balance from its amount and adjustments.
    Lines lines;  // 借方, 貸方, 改善後残高
    std::vector<std::pair<qint64, double>> balances;
    {
        db::Statement s = c.prepare(
            QStringLiteral("SELECT rowid, 建設科目CD, 金額, 借方, 貸方, 貸借正負, 内部処理正負, "
                           "改善後残高 FROM Ks_Zaihyo WHERE 決算期=? ORDER BY rowid;"));
        s.bindAll(period);
        while (s.next()) {
            const qint64 rowid = s.value(0).toLongLong();
            const double debit = db::toNumber(s.value(3));
            const double credit = db::toNumber(s.value(4));
            const double after = AfterImprovementBalance(db::toNumber(s.value(2)), debit, credit,
                                                         db::toNumber(s.value(5)) == 1,
                                                         db::toNumber(s.value(6)) == 1);
            // A line whose stored balance holds is not written again.
            if (s.isNull(7) || db::toNumber(s.value(7)) != after)
                balances.emplace_back(rowid, after);
            if (!s.isNull(1)) {
                lines.emplace(s.value(1).toInt(), Line{rowid, {debit, credit, after}});
            }
        }
    }
    {
        db::Statement update =
            c.prepare(QStringLiteral("UPDATE Ks_Zaihyo SET 改善後残高=? WHERE rowid=?;"));
        for (const auto& [rowid, after] : balances) {
            update.bindAll(after, rowid);
            update.run();
            update.reset();
        }
    }

    const QString sums = QStringLiteral(
                             "SELECT 科目分類識別, %1, %2, %3 FROM Ks_Zaihyo WHERE 決算期=? "
                             "AND 集計識別 <> 0 GROUP BY 科目分類識別;")
                             .arg(signedSum("借方"), signedSum("貸方"), signedSum("改善後残高"));
    const QString update = QStringLiteral(
        "UPDATE Ks_Zaihyo SET 借方=?1, 貸方=?2, 改善後残高=?3 WHERE rowid=?4 AND "
        "(借方 IS NOT ?1 OR 貸方 IS NOT ?2 OR 改善後残高 IS NOT ?3);");
    TotalsRun(c, period, layoutOf(c, period), 3, sums, update, lines).run();
    tx.commit();
}

}  // namespace statements

#include "statements/AdviceIndicators.h"

#include <QString>
#include <cmath>
#include <cstdint>

#include "database/CodeLists.h"
#include "database/Database.h"

namespace statements {

namespace {

// The amounts the former indicators are made of. Each is one or more
// statement lines; which lines depends on the layout (data version) and on
// the legal form, see amountOf().
enum class Amount : uint8_t {
    None,
    Sales,                      // 売上高
    OperatingProfit,            // 営業利益
    OrdinaryProfit,             // 経常利益
    AverageTotalCapital,        // 総資本（2期平均）
    TotalCapital,               // 総資本
    NetIncome,                  // 当期純利益
    Depreciation,               // 減価償却実施額
    AllowanceIncrease,          // 引当金増減額
    DeferredTaxAdjustment,      // 法人税等調整額
    Dividends,                  // 配当金
    NotesReceivable,            // 受取手形
    CompletedWorkReceivable,    // 完成工事未収入金
    AccountsReceivable,         // 売掛金
    WorkInProgress,             // 未成工事支出金
    NotesPayable,               // 支払手形
    CompletedWorkPayable,       // 工事未払金
    AccountsPayable,            // 買掛金
    AdvancesReceived,           // 未成工事受入金
    Equity,                     // 自己資本
    ShortTermLoans,             // 短期借入金
    LongTermLoans,              // 長期借入金
    DiscountedNotes,            // 割引手形
    Bonds,                      // 社債
    InterestPaid,               // 支払利息
    InterestDividendsReceived,  // 受取利息配当金
    FixedAssets,                // 固定資産
    FixedLiabilities,           // 固定負債
    MaterialCost,               // 材料費
    SubcontractCost,            // 外注費
    LabourSubcontractCost,      // 労務外注費
};

struct Term {
    Amount amount = Amount::None;
    int8_t sign = 1;
};
constexpr Term P(Amount a) { return {a, 1}; }
constexpr Term M(Amount a) { return {a, -1}; }

enum class Unit : uint8_t {
    Percent,        // numerator ÷ denominator × 100
    MonthsOfSales,  // numerator ÷ (denominator ÷ 12), the denominator being 売上高
};

struct Formula {
    std::array<Term, 8> numerator;
    std::array<Term, 2> denominator;
    Unit unit;
};

using A = Amount;

// X1 .. X12, XW_Yoso 21 .. 32.
// clang-format off
constexpr std::array<Formula, kFormerIndicatorCount> kFormulas{{
    // X1 売上高営業利益率
    {{P(A::OperatingProfit)}, {P(A::Sales)}, Unit::Percent},
    // X2 総資本経常利益率
    {{P(A::OrdinaryProfit)}, {P(A::AverageTotalCapital)}, Unit::Percent},
    // X3 キャッシュフロー対売上高比率
    {{P(A::NetIncome), P(A::Depreciation), P(A::AllowanceIncrease), P(A::DeferredTaxAdjustment),
      M(A::Dividends)},
     {P(A::Sales)}, Unit::Percent},
    // X4 必要運転資金月商倍率
    {{P(A::NotesReceivable), P(A::CompletedWorkReceivable), P(A::AccountsReceivable),
      P(A::WorkInProgress), M(A::NotesPayable), M(A::CompletedWorkPayable),
      M(A::AccountsPayable), M(A::AdvancesReceived)},
     {P(A::Sales)}, Unit::MonthsOfSales},
    // X5 立替工事高比率
    {{P(A::NotesReceivable), P(A::CompletedWorkReceivable), P(A::AccountsReceivable),
      P(A::WorkInProgress), M(A::AdvancesReceived)},
     {P(A::Sales), P(A::WorkInProgress)}, Unit::Percent},
    // X6 受取勘定月商倍率
    {{P(A::NotesReceivable), P(A::CompletedWorkReceivable), P(A::AccountsReceivable)},
     {P(A::Sales)}, Unit::MonthsOfSales},
    // X7 自己資本比率
    {{P(A::Equity)}, {P(A::TotalCapital)}, Unit::Percent},
    // X8 有利子負債月商倍率
    {{P(A::ShortTermLoans), P(A::LongTermLoans), P(A::DiscountedNotes), P(A::Bonds)},
     {P(A::Sales)}, Unit::MonthsOfSales},
    // X9 純支払利息比率
    {{P(A::InterestPaid), M(A::InterestDividendsReceived)}, {P(A::Sales)}, Unit::Percent},
    // X10 自己資本対固定資産比率
    {{P(A::Equity)}, {P(A::FixedAssets)}, Unit::Percent},
    // X11 長期固定適合比率
    {{P(A::Equity), P(A::FixedLiabilities)}, {P(A::FixedAssets)}, Unit::Percent},
    // X12 付加価値対固定資産比率: 付加価値 = 売上高 − 変動費
    {{P(A::Sales), M(A::MaterialCost), M(A::SubcontractCost), M(A::LabourSubcontractCost)},
     {P(A::FixedAssets)}, Unit::Percent},
}};
// clang-format on

class PeriodLines {
  public:
    PeriodLines(const LineAmounts& lines, bool corporation, int dataVersion)
        : lines_(lines), corporation_(corporation), version_(dataVersion) {}

    double operator()(int code) const {
        const auto it = lines_.find(code);
        return it == lines_.end() ? 0.0 : it->second;
    }

    double amountOf(Amount a) const {
        using namespace codes;
        const PeriodLines& line = *this;
        switch (a) {
            case A::None:
                return 0;
            case A::Sales: {
                double sum = 0;
                for (int code : salesLines(version_)) sum += line(code);
                return sum;
            }
            case A::OperatingProfit:
                return line(kOperatingProfitLine);
            case A::OrdinaryProfit:
                return line(kOrdinaryProfitLine);
            case A::AverageTotalCapital: {
                // The previous period's total as the period keeps it (carried
                // over or typed on the previous-period screen). Without it the
                // period's own total stands alone, as in the Y ratios, rather
                // than being halved by an empty year.
                const double current = amountOf(A::TotalCapital);
                const double previous = line(kPrevCapitalTotalLine);
                return previous == 0 ? current : (current + previous) / 2;
            }
            case A::TotalCapital:
                return line(capitalTotalLine(version_));
            case A::NetIncome:
                // An individual's profit for the year is 事業主利益 (529 = 489).
                return line(corporation_ ? kNetIncomeLine : kIndividualProfitLine);
            case A::Depreciation:
                // As the Y score takes it: expenses, completed-works cost
                // report, side-business cost report and its other line.
                return line(kDepreciationInExpensesLine) +
                       line(costReportDepreciationLine(version_)) +
                       line(kSideBusinessDepreciationLine) +
                       (hasLine729(version_) ? line(kSideBusinessDepreciation2Line) : 0);
            case A::AllowanceIncrease:
                // The allowances whose previous amounts the period keeps: the
                // two allowances for doubtful accounts (the Y cash flow's).
                return line(allowanceLine(version_)) + line(kInvestmentAllowanceLine) -
                       line(kPrevAllowanceCurrentLine) - line(kPrevAllowanceInvestmentsLine);
            case A::DeferredTaxAdjustment:
                // A tax expense that pays out nothing: added back with its sign.
                // Individuals have no such line.
                return corporation_ ? line(kDeferredTaxAdjustmentLine) : 0;
            case A::Dividends:
                // No layout carries the dividend: the appropriation sheet is
                // not kept and 901 is the total change in equity, not the
                // dividend. Counted as 0.
                return 0;
            case A::NotesReceivable:
                return line(kNotesReceivableLine);
            case A::CompletedWorkReceivable:
                return line(kCompletedWorkReceivableLine);
            case A::AccountsReceivable:
                return line(kAccountsReceivableLine);
            case A::WorkInProgress:
                return line(kWorkInProgressLine);
            case A::NotesPayable:
                return line(kNotesPayableLine);
            case A::CompletedWorkPayable:
                return line(kCompletedWorkPayableLine);
            case A::AccountsPayable:
                return line(kAccountsPayableLine);
            case A::AdvancesReceived:
                return line(advancesReceivedLine(version_));
            case A::Equity:
                return line(equityTotalLine(version_));
            case A::ShortTermLoans:
                return line(kShortTermLoansLine);
            case A::LongTermLoans:
                return line(kLongTermLoansLine);
            case A::DiscountedNotes:
                // Discounted notes are off the balance sheet and no layout
                // has a line for them: counted as 0.
                return 0;
            case A::Bonds:
                return line(kBondsLine);
            case A::InterestPaid:
                return line(kInterestPaidLine);
            case A::InterestDividendsReceived:
                return line(kInterestDividendsReceivedLine);
            case A::FixedAssets:
                return line(kFixedAssetsTotalLine);
            case A::FixedLiabilities:
                return line(kFixedLiabilitiesTotalLine);
            case A::MaterialCost:
                return line(kMaterialCostLine);
            case A::SubcontractCost:
                return line(kSubcontractCostLine);
            case A::LabourSubcontractCost:
                return line(kLabourSubcontractLine);
        }
        return 0;
    }

    double sum(const std::array<Term, 8>& terms) const { return sumOf(terms); }
    double sum(const std::array<Term, 2>& terms) const { return sumOf(terms); }

  private:
    template <class Terms>
    double sumOf(const Terms& terms) const {
        double s = 0;
        for (const Term& t : terms) {
            if (t.amount != A::None) s += t.sign * amountOf(t.amount);
        }
        return s;
    }

    const LineAmounts& lines_;
    bool corporation_;
    int version_;
};

std::optional<double> evaluate(const Formula& f, const PeriodLines& lines) {
    const double numerator = lines.sum(f.numerator);
    const double denominator = lines.sum(f.denominator);
    if (denominator == 0) return std::nullopt;
    const double value =
        f.unit == Unit::Percent ? numerator / denominator * 100 : numerator / (denominator / 12);
    return std::round(value * 1000) / 1000;
}

}  // namespace

FormerIndicators DeriveFormerIndicators(const LineAmounts& lines, bool corporation,
                                        int dataVersion) {
    const PeriodLines period(lines, corporation, dataVersion);
    FormerIndicators out{};
    for (std::size_t i = 0; i < kFormulas.size(); ++i) out[i] = evaluate(kFormulas[i], period);
    return out;
}

void StoreFormerIndicators(db::Connection& c, int period, const FormerIndicators& values) {
    static_assert(codes::kFormerIndicatorCodes.to - codes::kFormerIndicatorCodes.from + 1 ==
                  kFormerIndicatorCount);
    const db::RowSet rows(
        c,
        QStringLiteral("SELECT 要素CD FROM XW_Yoso WHERE 決算期=? AND "
                       "要素CD BETWEEN ? AND ?;"),
        {period, codes::kFormerIndicatorCodes.from, codes::kFormerIndicatorCodes.to},
        QStringLiteral("要素CD"));
    db::Statement update = c.prepare(QStringLiteral(
        "UPDATE XW_Yoso SET 現状=?1 WHERE 決算期=?2 AND 要素CD=?3 AND 現状 IS NOT ?1;"));
    db::Statement insert = c.prepare(
        QStringLiteral("INSERT INTO XW_Yoso (決算期, 要素CD, 要素名, 現状) VALUES (?, ?, ?, ?);"));
    for (int i = 0; i < kFormerIndicatorCount; ++i) {
        const std::optional<double>& v = values[static_cast<std::size_t>(i)];
        const db::Value value = v ? db::Value(*v) : db::Value();
        const int code = codes::kFormerIndicatorCodes.from + i;
        if (rows.contains(code)) {
            update.bindList({value, period, code});
            update.run();
            update.reset();
        } else if (v) {
            // A missing row and an empty value read alike; add a row only to
            // hold a figure.
            const std::string_view name = codes::kFormerIndicatorNames[static_cast<std::size_t>(i)];
            insert.bindList({period, code,
                             QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                             value});
            insert.run();
            insert.reset();
        }
    }
}

}  // namespace statements

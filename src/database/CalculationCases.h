#pragma once

// The calculation cases and where each is stored: 1 the current state, 2 the
// working improvement case, 3 to 5 the saved copies. A case has no rows of
// its own; it is a set of columns of the period's rows in Ks_Zaihyo, W_Yoso
// and Kandaka_Gj. Every reader and writer of a case takes its column names
// from here, so that no list of them is spelt twice.

#include <QString>
#include <array>
#include <stdexcept>

namespace cases {

// Columns of one calculation case in the three tables that hold them.
struct CaseColumns {
    const char* statement;  // Ks_Zaihyo amount column
    const char* element;    // W_Yoso value column
    const char* workType;   // prefix of the Kandaka_Gj case columns
};

inline constexpr std::array<CaseColumns, 5> kCases{{
    {"金額", "現状", ""},
    {"改善後残高", "改善後0", "改0"},
    {"改善後残高1", "改善後1", "改1"},
    {"改善後残高2", "改善後2", "改2"},
    {"改善後残高3", "改善後3", "改3"},
}};

inline constexpr int kCurrentCase = 1;
inline constexpr int kImprovementCase = 2;

inline const CaseColumns& caseColumns(int caseCode) {
    if (caseCode < 1 || caseCode > static_cast<int>(kCases.size())) {
        throw std::invalid_argument("calculation case outside 1 to 5");
    }
    return kCases[static_cast<std::size_t>(caseCode - 1)];
}

// The 21 Kandaka_Gj columns every case has, written after the case's prefix
// (改0完工高基準, 改2技術者6). 技術者6 (監理技術者補佐) came later and stands
// last in the file, but it belongs to the case like every other count.
inline constexpr std::array<const char*, 21> kWorkTypeCaseColumns{{
    "完工高前々期",     "完工高前期",     "完工高前平均",   "完工高基準",       "完工高平均",
    "評点X1",           "技術者1",        "技術者2",        "技術者3",          "技術者4",
    "技術者5",          "技術者6",        "評点Z1",         "元請完工高前々期", "元請完工高前期",
    "元請完工高前平均", "元請完工高基準", "元請完工高平均", "評点Z2",           "評点Z",
    "総合評点P",
}};

// A case column's name: the prefix of the case, then the column.
inline QString caseColumn(const CaseColumns& cc, const char* column) {
    return QString::fromUtf8(cc.workType) + QString::fromUtf8(column);
}

inline QString elementColumn(int caseCode) {
    return QString::fromUtf8(caseColumns(caseCode).element);
}

inline QString workTypePrefix(int caseCode) {
    return QString::fromUtf8(caseColumns(caseCode).workType);
}

// The debit and credit adjustments a case keeps beside its balance in
// Ks_Zaihyo. The current state has none: its lines are the amounts as
// entered.
struct Adjustments {
    const char* debit;
    const char* credit;
};

inline constexpr std::array<Adjustments, 5> kAdjustments{{
    {nullptr, nullptr},
    {"借方", "貸方"},
    {"借方1", "貸方1"},
    {"借方2", "貸方2"},
    {"借方3", "貸方3"},
}};

inline const Adjustments& adjustmentColumns(int caseCode) {
    caseColumns(caseCode);  // the same range check
    return kAdjustments[static_cast<std::size_t>(caseCode - 1)];
}

// The saved copy n (1 to 3) as a calculation case (3 to 5).
inline constexpr int savedCopyCase(int slot) { return kImprovementCase + slot; }

}  // namespace cases

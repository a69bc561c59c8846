#pragma once

// The subtotal layouts of the statement sheets, held as data: per legal form,
// first account code of the sheet, region and data version, an ordered list
// of steps. Every step computes one value as a signed sum of terms (a row
// range, a single cell, a summary value), may keep it as a summary value and
// may write it into one or two grid rows. The steps work on one value column
// at a time, so the same layout serves the entry sheets (金額) and the
// improvement grids (金額, 借方, 貸方, 改善後残高).
//
// Plain C++: no Qt, no data file.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace statements {

// Grid rows of every sheet screen.
inline constexpr int kSheetRows = 31;

// A step that keeps its value in no summary value.
inline constexpr int kNoValue = -1;

struct Term {
    enum Kind : uint8_t { Range, Cell, Value };
    Kind kind = Value;
    int8_t sign = 1;
    int16_t a = 0;  // first row, the cell's row, or the summary value
    int16_t b = 0;  // last row of a range
    // What a range adds up in the statement templates: a class ("Rds") or
    // single lines ("260+268", "-290"). The layouts and the templates are
    // written apart, and this is the contract between them.
    const char* lines = nullptr;
};

// Sum over rows a to b of one value column, with the rows' flags.
constexpr Term R(int a, int b, const char* lines) {
    return Term{Term::Range, 1, static_cast<int16_t>(a), static_cast<int16_t>(b), lines};
}
// The number in one cell, without the row's flags; empty counts 0.
constexpr Term C(int row) { return Term{Term::Cell, 1, static_cast<int16_t>(row), 0, nullptr}; }
// A summary value.
constexpr Term V(int value) {
    return Term{Term::Value, 1, static_cast<int16_t>(value), 0, nullptr};
}
constexpr Term operator-(Term t) {
    t.sign = static_cast<int8_t>(-t.sign);
    return t;
}

// A signed sum of terms, added from left to right.
struct Expr {
    static constexpr int kMaxTerms = 8;
    std::array<Term, kMaxTerms> terms{};
    int count = 0;

    constexpr Expr() = default;
    constexpr Expr(std::initializer_list<Term> list) {
        for (const Term& t : list) terms[count++] = t;
    }
    constexpr bool empty() const { return count == 0; }
    constexpr std::span<const Term> view() const { return {terms.data(), size_t(count)}; }
};

// A grid row a step writes, with the statement line that stands there.
struct Target {
    int row = -1;
    int line = 0;
};

struct Step {
    int value = kNoValue;
    Expr expr;
    Target to{};
    Target also{};
};

enum class Region : uint8_t { Any, Standard, Regional };

// Data versions a variant is for; {0, 0} stands for every other version.
using Versions = std::array<int, 2>;
constexpr bool versionMatches(const Versions& v, int dataVersion) {
    if (v[0] == 0 && v[1] == 0) return true;
    return dataVersion != 0 && (v[0] == dataVersion || v[1] == dataVersion);
}

struct Layout {
    int legalForm;
    int firstCode;
    Region region;
    Versions versions;
    std::span<const Step> steps;
};

// Three rows of the tangible-asset sheet: the middle one is derived from the
// other two and locked.
struct Triplet {
    int first;
    int middle;
    int last;
};

struct TripletSet {
    int legalForm;
    Versions versions;
    std::span<const Triplet> triplets;
};

// Every layout, the specific variants of a sheet before its general one.
std::span<const Layout> sheetLayouts();
std::span<const TripletSet> tripletSets();

// The layout of a sheet, or nullptr when the sheet has no subtotals.
const Layout* findLayout(int legalForm, int firstCode, bool regional, int dataVersion);
// The asset triplets of a sheet (only the tangible-asset sheet has any).
std::span<const Triplet> findTriplets(int legalForm, int firstCode, int dataVersion);

inline constexpr int kTangibleAssetsSheet = 130;

}  // namespace statements

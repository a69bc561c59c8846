#pragma once

// The point tables the W check windows print beside their formula: fixed
// texts, in the order the windows show them. Each table is the engine's
// band table in words (test_w_check_tables holds every row against the
// engine), so the cell a window marks is the one the engine used.

#include <QString>
#include <QStringList>
#include <array>
#include <span>
#include <vector>

namespace checks::wtables {

// A row of text and points.
struct PointRow {
    const char* text;
    int points;
};

// A row chosen by an input code (flag or code of W_Yoso).
struct CodeRow {
    const char* text;
    int code;
    int points;
};

// A row of an amount band: lower bound ("…以上", empty for the lowest
// band) and upper bound ("…未満", empty for the top band).
struct BandRow {
    const char* lower;
    const char* upper;
    int points;
};

// --- W2 営業年数: 35年以上 60 down to 6年 2, then 5年以下 0 ------------------
inline constexpr std::array<PointRow, 31> kYears{{
    {"35年以上", 60}, {"34年", 58}, {"33年", 56}, {"32年", 54}, {"31年", 52}, {"30年", 50},
    {"29年", 48},     {"28年", 46}, {"27年", 44}, {"26年", 42}, {"25年", 40}, {"24年", 38},
    {"23年", 36},     {"22年", 34}, {"21年", 32}, {"20年", 30}, {"19年", 28}, {"18年", 26},
    {"17年", 24},     {"16年", 22}, {"15年", 20}, {"14年", 18}, {"13年", 16}, {"12年", 14},
    {"11年", 12},     {"10年", 10}, {"9年", 8},   {"8年", 6},   {"7年", 4},   {"6年", 2},
    {"5年以下", 0},
}};
// Rows in the left column pair (35年以上 to 20年); the rest stand on the right.
inline constexpr int kYearsLeftRows = 16;

// --- W3 防災協定 (flag of W_Yoso 121) -----------------------------------------
inline constexpr std::array<CodeRow, 2> kBousai{{
    {"防災協定の締結　有", 1, 20},
    {"防災協定の締結　無", 0, 0},
}};

// --- W4 法令遵守の状況 (code of W_Yoso 131) -----------------------------------
inline constexpr std::array<CodeRow, 3> kHorei{{
    {"無", 0, 0},
    {"指示を受けた場合", 1, -15},
    {"営業の全部もしくは一部の停止を命ぜられた場合", 2, -30},
}};

// --- W6 平均研究開発費 (thousand yen, shown in 億円 and 万円) -------------------
inline constexpr std::array<BandRow, 26> kKenkyu{{
    {"100億円以上", "", 25},           {"75億円以上", "100億円未満", 24},
    {"50億円以上", "75億円未満", 23},  {"30億円以上", "50億円未満", 22},
    {"20億円以上", "30億円未満", 21},  {"19億円以上", "20億円未満", 20},
    {"18億円以上", "19億円未満", 19},  {"17億円以上", "18億円未満", 18},
    {"16億円以上", "17億円未満", 17},  {"15億円以上", "16億円未満", 16},
    {"14億円以上", "15億円未満", 15},  {"13億円以上", "14億円未満", 14},
    {"12億円以上", "13億円未満", 13},  {"11億円以上", "12億円未満", 12},
    {"10億円以上", "11億円未満", 11},  {"9億円以上", "10億円未満", 10},
    {"8億円以上", "9億円未満", 9},     {"7億円以上", "8億円未満", 8},
    {"6億円以上", "7億円未満", 7},     {"5億円以上", "6億円未満", 6},
    {"4億円以上", "5億円未満", 5},     {"3億円以上", "4億円未満", 4},
    {"2億円以上", "3億円未満", 3},     {"1億円以上", "2億円未満", 2},
    {"5,000万円以上", "1億円未満", 1}, {"", "5,000万円未満", 0},
}};
inline constexpr int kKenkyuLeftRows = 13;

// --- W5 【別表１】 監査の受審状況 (code of W_Yoso 141) -----------------------------
inline constexpr std::array<CodeRow, 4> kKansa{{
    {"無", 0, 0},
    {"経理処理の適正を確認した旨の書類の提出", 1, 2},
    {"会計参与の設置", 2, 10},
    {"会計監査人の設置", 3, 20},
}};

// --- W5 【別表２】 公認会計士等数値 by 年間平均完成工事高 ----------------------------
// Columns by points, left to right.
inline constexpr std::array<int, 6> kW5ColumnPoints{10, 8, 6, 4, 2, 0};

struct W5GridTextRow {
    BandRow amount;  // 年間平均完成工事高 (points unused)
    std::array<const char*, 6> cells;
};

// Top row first: the largest companies.
inline constexpr std::array<W5GridTextRow, 6> kW5Grid{{
    {{"600億円以上", "", 0},
     {"13.6以上", "10.8以上 13.6未満", "7.2以上 10.8未満", "5.2以上 7.2未満", "2.8以上 5.2未満",
      "2.8未満"}},
    {{"150億円以上", "600億円未満", 0},
     {"8.8以上", "6.8以上 8.8未満", "4.8以上 6.8未満", "2.8以上 4.8未満", "1.6以上 2.8未満",
      "1.6未満"}},
    {{"40億円以上", "150億円未満", 0},
     {"4.4以上", "3.2以上 4.4未満", "2.4以上 3.2未満", "1.2以上 2.4未満", "0.8以上 1.2未満",
      "0.8未満"}},
    {{"10億円以上", "40億円未満", 0},
     {"2.4以上", "1.6以上 2.4未満", "1.2以上 1.6未満", "0.8以上 1.2未満", "0.4以上 0.8未満",
      "0.4未満"}},
    {{"1億円以上", "10億円未満", 0},
     {"1.2以上", "0.8以上 1.2未満", "0.4以上 0.8未満", "－", "－", "0"}},
    {{"", "1億円未満", 0}, {"0.4以上", "－", "－", "－", "－", "0"}},
}};

// The point texts of a table's rows, as its points labels show them.
template <class Row, std::size_t N>
QStringList pointTexts(const std::array<Row, N>& rows) {
    QStringList texts;
    for (const Row& r : rows) texts << QString::number(r.points);
    return texts;
}

// The cell a window marks: the first caption equal to the decimal text of
// `points`, or -1 when none is.
int markedIndex(const QStringList& captions, int points);

// A row of a point table shown in two column pairs (words, points): the
// texts of its cells, the pair it stands in (0 left, 1 right) and its line
// in that pair. Rows keep the table's order, so row i is cell i of the
// points cells a window marks.
struct PairedRow {
    QString text;
    QString points;
    int pair;
    int line;
};

// The rows of `rows` in two column pairs, the first `leftRows` on the left.
std::vector<PairedRow> pairedRows(std::span<const PointRow> rows, int leftRows);
// The W2 years table as both W2 windows show it: 35年以上 to 20年 on the
// left, 19年 to 5年以下 on the right.
std::vector<PairedRow> yearsRows();

}  // namespace checks::wtables

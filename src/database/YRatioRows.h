#pragma once

// The eight ratio rows of Y and the fourteen amounts behind them, as every
// screen and report that shows a Y run captions them. Texts are UTF-8 (`qText`).

#include <QString>
#include <array>
#include <string_view>

#include "database/Utf8Text.h"

namespace db {

struct YRatioRow {
    std::string_view label;   // "X1"
    std::string_view name;    // "純支払利息比率"
    std::string_view upper;   // 上限値: the rate is 100 here (for x1, x2 the smaller number)
    std::string_view lower;   // 下限値: the rate is 0 here
    std::string_view weight;  // weight of the ratio in A as the reports print it
};

inline constexpr int kYRatioCount = 8;
inline constexpr int kYInputCount = 14;

inline constexpr std::array<YRatioRow, kYRatioCount> kYRatioRows{{
    {"X1", "純支払利息比率", "-0.3", "5.1", "29.9％"},
    {"X2", "負債回転期間", "0.9", "18.0", "11.4％"},
    {"X3", "総資本売上総利益率", "63.6", "6.5", "21.4％"},
    {"X4", "売上高経常利益率", "5.1", "-8.5", "5.7％"},
    {"X5", "自己資本対固定資産比率", "350.0", "-76.5", "6.8％"},
    {"X6", "自己資本比率", "68.5", "-68.6", "14.6％"},
    {"X7", "営業キャッシュフロー", "15.0", "-10.0", "5.7％"},
    {"X8", "利益剰余金", "100.0", "-3.0", "4.4％"},
}};

// Captions of the fourteen amounts on the Y screens, index as in the run's
// inputs (0 固定資産 .. 13 営業キャッシュフロー of the period before).
inline constexpr std::array<std::string_view, kYInputCount> kYInputCaptions{
    "固定資産",
    "流動負債",
    "固定負債",
    "利益剰余金",
    "自己資本",
    "総資本　（当期）",
    "総資本　（前期）",
    "売上高",
    "売上総利益",
    "受取利息配当金",
    "支払利息",
    "経常（事業主）利益",
    "営業ｷｬｯｼｭﾌﾛｰ（当期）",
    "営業ｷｬｯｼｭﾌﾛｰ（前期）",
};

}  // namespace db

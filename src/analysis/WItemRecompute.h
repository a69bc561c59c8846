#pragma once

// The W items of the current-state X2/W screens, recomputed from the values
// the screen holds. Plain C++ over the engine: no Qt, no data file, no
// shared state. The screens bind cells to these values and results only.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

#include "engine/Rounding.h"
#include "engine/WScore.h"

namespace analysis {

// The item values of a screen by 要素CD (W_Yoso); a code without a value
// counts as 0.
using WItemValues = std::map<int, std::int64_t>;

std::int64_t itemValue(const WItemValues& values, int code);

// The formula family a rule version is scored by: 1 the 2008 rules, 2 the
// 2011 rules, 4 the rules from 2015 on (any later value too), anything else
// the 2012 rules, as the command panel picks the screen.
int wItemRules(int ruleVersion);

// 若年技術者 of the 2015 rules. Ratios in whole percent, Int(100 × 若年数 /
// 全数) in whole numbers (29 of 100 is 29). The continuing staff earn a point
// from 15 %, the newly hired from 1 %. Without staff (全数 0) both ratios and
// both points are 0.
struct YoungStaff {
    std::int64_t continuingRatio = 0;
    int continuingPoints = 0;
    std::int64_t newRatio = 0;
    int newPoints = 0;
    int points() const { return continuingPoints + newPoints; }
};

YoungStaff computeYoungStaff(std::int64_t allStaff, std::int64_t continuing,
                             std::int64_t newlyHired);

// The social-insurance part of W1 from the welfare flags of `values` under
// the rule version's formula (101-105 or 101-106); a missing flag counts 0.
engine::W1Result socialInsurance(const WItemValues& values, int ruleVersion);

struct WItemScores {
    int rules = 1;                     // wItemRules() of the rule version
    engine::W1Result socialInsurance;  // the welfare flags counted and scored
    // Rules from 2015 only; zero otherwise.
    YoungStaff young;
    engine::W10Result w10;
    int wlb = 0;
    int ccus = 0;  // 就業履歴
    int w1 = 0;    // W1: social insurance, plus the four items above from 2015
    engine::W2Result w2;
    int w3 = 0;
    int w4 = 0;
    engine::W5Result w5;
    engine::W6Result w6;
    int w7 = 0;  // 2011 rules and later
    int w8 = 0;
    std::optional<engine::WTotal2008> total2008;
    std::optional<engine::WTotal8Items> total8Items;
    int w = 0;

    // The point a screen stores under `code` (100 W1, 110 .. 150 W2 to W6,
    // 200 W, 213 W7, 216 W8, 223/224 and 226/227 the young-staff ratios and
    // points, 233 W10, 240 WLB, 241 就業履歴); empty for an item code.
    std::optional<std::int64_t> storedPoint(int code) const;
};

// Every point, W1 and W from the item values:
//  - 2008: W1 over 101-105 (101, 102 at 0 not joined; 103-105 at 1 joined,
//    30 per insurance not joined), W2 from the years, W = 10 × the six items,
//    at least 0;
//  - 2011: the same W1, W2 less 60 under 民事再生/会社更生 (211), W7 from 212,
//    W8 from 214 and 215, W the eight items weighed by the period end;
//  - 2012: W1 over 101-106 (101-103 at 0, 104-106 at 1, 40 per insurance);
//  - from 2015: W1 also takes the young-staff points (221, 222, 225), W10
//    (228-232), WLB (235-237) and 就業履歴 (238), and W8 エコアクション21 (239).
// A code 2 (適用外) counts as neither joined nor not joined. The average
// completed amount (thousand yen) is W5's band.
WItemScores recomputeWItems(const WItemValues& values, int ruleVersion,
                            engine::Amount averageCompleted,
                            const std::optional<std::chrono::year_month_day>& periodEnd);

}  // namespace analysis

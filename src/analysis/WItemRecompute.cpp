/*
 * Turns a map of item values into every W point, with the rule version choosing the formulas.
 * recomputeWItems() reduces the version to one of four families, scores the single items, adds the
 * 2015 items to W1 where they apply, and totals last because the total needs the finished W1. Each
 * pass starts from a fresh WItemScores, so a part the family does not have stays 0. storedPoint()
 * then gives the results back by code, which is how a save tells points from entered items.
 */
#include "analysis/WItemRecompute.h"

#include <algorithm>
#include <array>
#include <limits>

#include "database/CodeLists.h"

namespace analysis {

namespace {

// Item values are counts, codes and amounts the cells let through; the
// engine's item routines take ints.
int asInt(std::int64_t v) {
    // Saturates instead of wrapping, so 3,000,000,000 becomes 2,147,483,647 and does not turn
    // negative.
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

// Looks up with find() so that reading a missing code does not add an entry to the map.
std::int64_t itemValue(const WItemValues& values, int code) {
    const auto it = values.find(code);
    return it == values.end() ? 0 : it->second;
}

int wItemRules(int ruleVersion) {
    // The 2008 and 2011 versions match exactly, while the last family is open upwards: version 7
    // is scored by the 2015 rules and version 0 by the 2012 rules.
    if (ruleVersion == codes::kRule2008 || ruleVersion == codes::kRule2011) return ruleVersion;
    return ruleVersion >= codes::kRule2015 ? codes::kRule2015 : codes::kRule2012;
}

YoungStaff computeYoungStaff(std::int64_t allStaff, std::int64_t continuing,
                             std::int64_t newlyHired) {
    YoungStaff r;
    // Has to come before the ratios, which divide by allStaff.
    if (allStaff <= 0) return r;
    // Whole numbers throughout: 29 of 100 is 29 %, not the 28 a binary
    // fraction would give.
    const auto ratio = [allStaff](std::int64_t young) {
        // Multiplies before dividing, since 29 / 100 alone would already be 0. The division cuts
        // off the remainder: 29 of 200 gives 14 and misses the 15 % point, 30 of 200 gives 15 and
        // earns it. One new hire among 101 staff gives 0 and no point.
        return young <= 0 ? std::int64_t{0} : (100 * young) / allStaff;
    };
    r.continuingRatio = ratio(continuing);
    r.continuingPoints = r.continuingRatio >= 15 ? 1 : 0;
    r.newRatio = ratio(newlyHired);
    r.newPoints = r.newRatio >= 1 ? 1 : 0;
    return r;
}

// An empty result means the code is not a point, whereas a point of 0 is still a result. The codes
// of the 2015 items therefore answer 0 under older rules, and a caller that saves them writes that
// 0.
std::optional<std::int64_t> WItemScores::storedPoint(int code) const {
    switch (code) {
        case codes::kW1Score:
            return w1;
        case codes::kW2Score:
            return w2.points;
        case codes::kW3Score:
            return w3;
        case codes::kW4Score:
            return w4;
        case codes::kW5Score:
            return w5.points;
        case codes::kW6Score:
            return w6.points;
        case codes::kWTotal:
            return w;
        case codes::kW7Score:
            return w7;
        case codes::kW8Score:
            return w8;
        case codes::kYoungContinuingRatio:
            return young.continuingRatio;
        case codes::kYoungContinuingPoints:
            return young.continuingPoints;
        case codes::kYoungNewRatio:
            return young.newRatio;
        case codes::kYoungNewPoints:
            return young.newPoints;
        case codes::kSkillImprovementPoints:
            return w10.points;
        case codes::kWlbPoints:
            return wlb;
        case codes::kWorkHistoryPoints:
            return ccus;
        default:
            return std::nullopt;
    }
}

engine::W1Result socialInsurance(const WItemValues& values, int ruleVersion) {
    const int rules = wItemRules(ruleVersion);
    const int lastFlag =
        rules >= codes::kRule2012 ? codes::kWelfareLast2012 : codes::kWelfareLast2011;
    // Sized for the longer range. Code 101 goes to index 0, and the span passed on covers five
    // flags up to 105 or six up to 106, so the engine never sees the unused sixth place as a flag.
    std::array<int, 6> flags{};
    for (int code = codes::kWelfareFirst; code <= lastFlag; ++code)
        flags[static_cast<std::size_t>(code - codes::kWelfareFirst)] =
            asInt(itemValue(values, code));
    return engine::computeW1(
        rules,
        std::span<const int>(flags.data(), std::size_t(lastFlag - codes::kWelfareFirst + 1)));
}

WItemScores recomputeWItems(const WItemValues& values, int ruleVersion,
                            engine::Amount averageCompleted,
                            const std::optional<std::chrono::year_month_day>& periodEnd) {
    // For values the engine takes as int. Staff counts and research costs below bypass it and keep
    // their 64 bits, so large amounts are not cut to the int range.
    const auto v = [&values](int code) { return asInt(itemValue(values, code)); };
    WItemScores r;
    r.rules = wItemRules(ruleVersion);
    const bool rules2008 = r.rules == codes::kRule2008;
    const bool rules2015 = r.rules == codes::kRule2015;

    r.socialInsurance = socialInsurance(values, ruleVersion);
    r.w1 = r.socialInsurance.points;

    // The items of the 2015 rules count only where the rules have them; a
    // 2012 period neither enters nor stores them.
    if (rules2015) {
        r.young = computeYoungStaff(itemValue(values, codes::kAllTechnicalStaff),
                                    itemValue(values, codes::kYoungContinuing),
                                    itemValue(values, codes::kYoungNew));
        r.w10 = engine::CalcW10Score(v(codes::kCpdUnits), v(codes::kCpdTechnicians),
                                     v(codes::kLevelUpWorkers), v(codes::kSkilledWorkers),
                                     v(codes::kDeductedWorkers));
        r.wlb = engine::CalcWlbPoints(v(codes::kWomenAdvancement), v(codes::kNextGeneration),
                                      v(codes::kYouthYell));
        r.ccus = engine::CalcCcusPoints(v(codes::kWorkHistory));
        // Adds to the insurance points already in w1. socialInsurance.points keeps the insurance
        // part alone, so the two differ from 2015 on.
        r.w1 += r.young.points() + r.w10.points + r.wlb + r.ccus;
    }

    if (rules2008) {
        // These rules have no deduction under code 211, so W2 is the years' points alone. W7 and
        // W8 are not scored and stay 0.
        r.w2.yearsPoints = engine::CalcW2Score(v(codes::kYearsInBusiness));
        r.w2.points = r.w2.yearsPoints;
    } else {
        r.w2 = engine::CalcW2Score2011(v(codes::kYearsInBusiness), v(codes::kCivilRehabilitation));
        r.w7 = engine::CalcW7Score(v(codes::kConstructionMachines));
        // Before 2015 the eco item is passed as 0, so a value the screen still holds under 239
        // earns nothing.
        r.w8 = engine::CalcW8Score(rules2015 ? v(codes::kEcoAction) : 0, v(codes::kIso9001),
                                   v(codes::kIso14001));
    }
    r.w3 = engine::CalcBousaiPoints(v(codes::kDisasterAgreement));
    r.w4 = engine::CalcHoreiPoints(v(codes::kLawCompliance));
    // The audit code feeds both W5 and W6, so changing it can move two points.
    const int audit = v(codes::kAudit);
    r.w5 = engine::CalcW5Score(audit, averageCompleted, v(codes::kAccountantsGrade1),
                               v(codes::kAccountantsGrade2));
    r.w6 = engine::CalcW6Level(audit, itemValue(values, codes::kResearchCostPrev),
                               itemValue(values, codes::kResearchCostCurrent));

    // Exactly one of total2008 and total8Items is filled, which tells a reader which breakdown
    // belongs to w. The period end matters only to the eight-item total.
    if (rules2008) {
        r.total2008 =
            engine::CalcWScore2008({r.w1, r.w2.points, r.w3, r.w4, r.w5.points, r.w6.points});
        r.w = r.total2008->w;
    } else {
        r.total8Items = engine::computeWScore8Items(
            {r.w1, r.w2.points, r.w3, r.w4, r.w5.points, r.w6.points, r.w7, r.w8}, periodEnd);
        r.w = r.total8Items->w;
    }
    return r;
}

}  // namespace analysis

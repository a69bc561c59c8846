/*
 * Turns the flags, codes, counts and amounts of the W items into points, and sums item points into
 * a W total. The functions keep no shared state: the caller collects the item points and passes
 * them as an array to one of the two totals. The six-item total is raised to its floor, while the
 * eight-item total is scaled by a factor that depends on the period end. Codes without a rule of
 * their own earn no points instead of raising an error.
 */
#include "engine/WScore.h"

#include <algorithm>

#include "engine/RuleVersion.h"

namespace engine {

int CalcW1Score2008(int joined, int notJoined) { return 15 * joined - 30 * notJoined; }

int CalcW1Score2012(int joined, int notJoined) { return 15 * joined - 40 * notJoined; }

W1Result computeW1(int ruleVersion, std::span<const int> flags) {
    const bool rules2012 = usesW1Rules2012(ruleVersion);
    const std::size_t insurances = rules2012 ? 3 : 2;
    // The insurances come first and the three systems after them; flags beyond this count are
    // ignored. Under rule 3 the flags 1, 0, 2, 1, 1, 0 give notJoined 1 and joined 2, so 30 − 40 =
    // −10 points.
    const std::size_t count = insurances + 3;
    W1Result r;
    for (std::size_t i = 0; i < count; ++i) {
        int flag = i < flags.size() ? flags[i] : 0;
        if (flag < 0 || flag > 2) flag = 0;
        // Position decides what a flag does: an insurance can only cost points and a system can
        // only earn them. A missing insurance flag therefore costs points, while a missing system
        // flag merely earns none.
        if (i < insurances) {
            if (flag == 0) ++r.notJoined;
        } else if (flag == 1) {
            ++r.joined;
        }
    }
    r.points =
        rules2012 ? CalcW1Score2012(r.joined, r.notJoined) : CalcW1Score2008(r.joined, r.notJoined);
    return r;
}

int CalcW2Score(int years) {
    // A negative number of years is a wrong entry, not a long history: it
    // earns nothing rather than the points of 35 years.
    if (years <= 5) return 0;
    if (years <= 34) return 2 * (years - 5);
    return 60;
}

W2Result CalcW2Score2011(int years, int rehabilitationFlag) {
    W2Result r;
    r.yearsPoints = CalcW2Score(years);
    r.deduction = rehabilitationFlag == 1 ? 60 : 0;
    // This can go below zero, since nothing bounds it here: 10 years with the flag set give 10 −
    // 60 = −50.
    r.points = r.yearsPoints - r.deduction;
    return r;
}

int CalcBousaiPoints(int agreementFlag) { return agreementFlag == 1 ? 20 : 0; }

int CalcHoreiPoints(int complianceCode) {
    switch (complianceCode) {
        case 1:
            return -15;
        case 2:
            return -30;
        default:
            return 0;
    }
}

W5Result CalcW5Score(int auditCode, Amount totalAverageCompleted, int count142, int count143) {
    W5Result r;
    // The small addend keeps 0.4 × n from falling a hair below its decimal
    // value before the cut to three decimals.
    r.value = static_cast<float>(Int((0.4 * count143 + count142) * 1000 + 0.09) / 1000);

    switch (auditCode) {
        case 1:
            r.kansaPoints = 2;
            break;
        case 2:
            r.kansaPoints = 10;
            break;
        case 3:
            r.kansaPoints = 20;
            break;
        default:
            r.kansaPoints = 0;
            break;
    }

    // The last row, with the highest thresholds, is preset, and a negative average keeps it.
    r.gridRow = static_cast<int>(kW5AccountantGrid.size()) - 1;
    if (totalAverageCompleted >= 0) {
        // Searching from the highest row down makes the first match the right one, which needs the
        // rows in ascending order of their lower limit. Row 0 starts at 0, so an average of 0 or
        // more finds a row.
        for (std::size_t i = kW5AccountantGrid.size(); i-- > 0;) {
            if (totalAverageCompleted >= kW5AccountantGrid[i].from) {
                r.gridRow = static_cast<int>(i);
                break;
            }
        }
    }
    const auto& thresholds = kW5AccountantGrid[static_cast<std::size_t>(r.gridRow)].thresholds;
    for (std::size_t k = 0; k < thresholds.size(); ++k) {
        // Both sides are single precision, so a value on a threshold meets it; a double 0.4 would
        // fall just short of 0.4f. Thresholds descend, so the first one met pays the most: 1.8 on
        // the row from 1000000 passes 2.4, meets 1.6 and gives 8 points.
        if (r.value >= thresholds[k]) {
            r.kaikeiPoints = kW5GridPoints[k];
            break;
        }
    }
    r.points = r.kansaPoints + r.kaikeiPoints;
    return r;
}

W6Result CalcW6Level(int auditCode, Amount costPrevious, Amount cost) {
    W6Result r;
    r.averageCost = floorDiv(costPrevious + cost, 2);
    // The average is stored before this exit, so the result shows it even when the audit code
    // earns no points.
    if (auditCode != 3) return r;
    const Amount v = r.averageCost;
    if (v < 50000) {
        r.points = 0;
    } else if (v < 2000000) {
        // 50000 to 99999 gives 1 point, 100000 gives 2 and 1999999 gives 20, which leads on to the
        // fixed steps.
        r.points = static_cast<int>(v / 100000) + 1;
    } else if (v < 3000000) {
        r.points = 21;
    } else if (v < 5000000) {
        r.points = 22;
    } else if (v < 7500000) {
        r.points = 23;
    } else if (v < 10000000) {
        r.points = 24;
    } else {
        r.points = 25;
    }
    return r;
}

int CalcW7Score(int machines) {
    if (machines <= 0) return 0;
    // One machine gives 5 points and seven give 11; after that each point takes two more machines,
    // up to 15.
    if (machines <= 7) return 4 + machines;
    if (machines <= 9) return 12;
    if (machines <= 11) return 13;
    if (machines <= 13) return 14;
    return 15;
}

int CalcW8Score(int ecoAction, int iso9001, int iso14001) {
    if (iso14001 == 1) return iso9001 == 1 ? 10 : 5;
    // From here on iso14001 is 0; any value other than 0 or 1 earns nothing, whatever the other
    // two flags say.
    if (iso14001 != 0) return 0;
    if (iso9001 == 1 && ecoAction == 1) return 8;
    if (iso9001 == 1 && ecoAction == 0) return 5;
    if (iso9001 == 0 && ecoAction == 1) return 3;
    return 0;
}

int CalcWlbPoints(int joseiCode, int jisedaiCode, int youthYellFlag) {
    int josei = 0;
    switch (joseiCode) {
        case 1:
            josei = 5;
            break;
        case 2:
            josei = 4;
            break;
        case 3:
            josei = 3;
            break;
        case 4:
            josei = 2;
            break;
        default:
            break;
    }
    int jisedai = 0;
    if (jisedaiCode == 1) {
        jisedai = 5;
    } else if (jisedaiCode == 2 || jisedaiCode == 3) {
        jisedai = 3;
    }
    const int youth = youthYellFlag == 1 ? 4 : 0;
    // The three do not add up: codes worth 3, 5 and 4 points give 5.
    return std::max({josei, jisedai, youth});
}

int CalcCcusPoints(int rirekiCode) {
    if (rirekiCode == 1) return 15;
    if (rirekiCode == 2) return 10;
    return 0;
}

int CalcCpdPoints(int cpdUnits, int technicians, int /*skilledWorkers*/) {
    if (technicians <= 0 || cpdUnits <= 0) return 0;
    // Int(units / technicians / 3) taken exactly.
    const Amount points = static_cast<Amount>(cpdUnits) / (3 * static_cast<Amount>(technicians));
    return static_cast<int>(std::min<Amount>(points, 10));
}

int CalcSkillUpPoints(int /*technicians*/, int levelUp, int skilledWorkers, int deducted) {
    const Amount base = static_cast<Amount>(skilledWorkers) - deducted;
    if (base <= 0 || levelUp <= 0) return 0;
    // One point per full 0.015 of levelUp / base: Int(levelUp / base / 0.015)
    // = Int(200 × levelUp / (3 × base)), exactly.
    const Amount points = 200 * static_cast<Amount>(levelUp) / (3 * base);
    // With 3 level-up workers, 40 skilled workers and none deducted, 600 / 120 gives 5 points.
    return static_cast<int>(std::min<Amount>(points, 10));
}

W10Result CalcW10Score(int cpdUnits, int technicians, int levelUp, int skilledWorkers,
                       int deducted) {
    W10Result r;
    const Amount t = std::max(technicians, 0);
    const Amount s = std::max(skilledWorkers, 0);
    r.cpdPoints = CalcCpdPoints(cpdUnits, technicians, skilledWorkers);
    // Without the check on s, a negative deducted count could yield skill-up points where there
    // are no skilled workers.
    r.skillUpPoints = s > 0 ? CalcSkillUpPoints(technicians, levelUp, skilledWorkers, deducted) : 0;
    // Avoids dividing by a head count of zero.
    if (t + s == 0) return r;
    const Amount weighted = t * r.cpdPoints + s * r.skillUpPoints;
    r.points = static_cast<int>(std::min<Amount>(weighted / (t + s), 10));
    return r;
}

WTotal2008 CalcWScore2008(const std::array<int, 6>& items) {
    WTotal2008 r;
    for (int item : items) r.itemSum += item;
    r.s = 10 * r.itemSum;
    // Only w is raised to the floor; s keeps the negative value.
    r.w = r.s < r.floor ? r.floor : r.s;
    return r;
}

std::optional<std::chrono::year_month_day> periodEndFromCompanyRecord(std::optional<int> reiwaYear,
                                                                      std::optional<int> month,
                                                                      std::optional<int> day) {
    using namespace std::chrono;
    if (!reiwaYear || !month || !day) return std::nullopt;
    // Keeps 2018 plus the value inside the range that std::chrono::year can hold.
    if (*reiwaYear < -30000 || *reiwaYear > 30000) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    const year_month_day date{year{2018 + *reiwaYear},
                              std::chrono::month{static_cast<unsigned>(*month)},
                              std::chrono::day{static_cast<unsigned>(*day)}};
    // Catches days the month lacks, such as 29 February of 2023.
    if (!date.ok()) return std::nullopt;
    return date;
}

int wFactorNumerator(const std::optional<std::chrono::year_month_day>& periodEnd) {
    using namespace std::chrono;
    constexpr year_month_day kFactorChange{year{2023}, August, day{14}};
    return periodEnd && *periodEnd >= kFactorChange ? 175 : 190;
}

WTotal8Items computeWScore8Items(const std::array<int, 8>& items,
                                 const std::optional<std::chrono::year_month_day>& periodEnd) {
    WTotal8Items r;
    for (int item : items) r.itemSum += item;
    r.s = 10 * r.itemSum;
    // An item sum of 50 at 175 gives 500 × 175 / 200 = 437, and a sum of −50 gives −437.
    r.factorNumerator = wFactorNumerator(periodEnd);
    // Whole-number division cuts toward zero, which is Fix.
    r.w = r.s * r.factorNumerator / 200;
    return r;
}

}  // namespace engine

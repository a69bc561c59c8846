#pragma once

// The W items (その他の審査項目) and the W totals.
//
// Each item takes its inputs as the W screens keep them (flags, codes and
// counts, amounts in thousand yen) and returns its points; the items whose
// check windows show intermediate values return them in a result struct.

#include <array>
#include <chrono>
#include <limits>
#include <optional>
#include <span>

#include "engine/Rounding.h"

namespace engine {

// --- W1 労働福祉の状況 ---------------------------------------------------

// 15 points per system joined (建退共, 退職一時金もしくは企業年金, 法定外労災),
// less 30 (2008 and 2011 rules) or 40 (from the 2012 rules) per social
// insurance not joined.
int CalcW1Score2008(int joined, int notJoined);
int CalcW1Score2012(int joined, int notJoined);

struct W1Result {
    int joined = 0;     // systems with flag 1
    int notJoined = 0;  // insurances with flag 0
    int points = 0;
};

// Counts the stored flags (0 無, 1 有, 2 適用外) and scores them. Rules 1 and 2
// have five flags (雇用保険, 健保及び厚生年金, then the three systems), rules 3
// and 4 six (雇用保険, 健康保険, 厚生年金, then the three systems); missing
// flags count as 0. A flag outside 0 to 2 counts as 0 (無); 適用外 counts in
// neither number.
W1Result computeW1(int ruleVersion, std::span<const int> flags);

// --- W2 営業年数 ---------------------------------------------------------

// 0 to 5 years give 0, 6 to 34 give 2 × (years − 5), 35 and more give 60.
// A negative number of years gives 0.
int CalcW2Score(int years);

struct W2Result {
    int yearsPoints = 0;  // CalcW2Score of the years
    int deduction = 0;    // 60 under civil rehabilitation or reorganisation
    int points = 0;       // yearsPoints − deduction
};

// From the 2011 rules: the years points less 60 when the rehabilitation flag
// (民事再生法又は会社更生法の適用) is 1.
W2Result CalcW2Score2011(int years, int rehabilitationFlag);

// --- W3, W4 --------------------------------------------------------------

int CalcBousaiPoints(int agreementFlag);  // 防災協定: 20 for flag 1
int CalcHoreiPoints(int complianceCode);  // 法令遵守: −15 指示, −30 営業停止

// --- W5 監査の受審状況 and 公認会計士等数 ----------------------------------

// Accountant points by the total average completed amount (rows) and the
// accountant value (thresholds for 10, 8, 6, 4 and 2 points; kNoW5Threshold
// marks a column that the row does not have).
inline constexpr float kNoW5Threshold = std::numeric_limits<float>::infinity();

struct W5GridRow {
    Amount from;  // lowest total average completed amount of the row
    std::array<float, 5> thresholds;
};

inline constexpr std::array<int, 5> kW5GridPoints{10, 8, 6, 4, 2};

inline constexpr std::array<W5GridRow, 6> kW5AccountantGrid{{
    {0, {0.4f, kNoW5Threshold, kNoW5Threshold, kNoW5Threshold, kNoW5Threshold}},
    {100000, {1.2f, 0.8f, 0.4f, kNoW5Threshold, kNoW5Threshold}},
    {1000000, {2.4f, 1.6f, 1.2f, 0.8f, 0.4f}},
    {4000000, {4.4f, 3.2f, 2.4f, 1.2f, 0.8f}},
    {15000000, {8.8f, 6.8f, 4.8f, 2.8f, 1.6f}},
    {60000000, {13.6f, 10.8f, 7.2f, 5.2f, 2.8f}},
}};

struct W5Result {
    float value = 0;       // 公認会計士等数値, three decimals
    int kansaPoints = 0;   // 監査受審状況の点数: 0, 2, 10 or 20
    int kaikeiPoints = 0;  // 公認会計士等数の点数: 0, 2, 4, 6, 8 or 10
    int gridRow = 0;       // row of kW5AccountantGrid used
    int points = 0;        // kansaPoints + kaikeiPoints
};

// auditCode: 0 無, 1 経理処理の適正を確認した旨の書類の提出, 2 会計参与の設置,
// 3 会計監査人の設置. count142: 公認会計士等数 (一級建設業経理事務士等の数);
// count143: 二級登録経理試験合格者数. A negative total average is scored on
// the top row.
W5Result CalcW5Score(int auditCode, Amount totalAverageCompleted, int count142, int count143);

// --- W6 研究開発費 --------------------------------------------------------

struct W6Result {
    Amount averageCost = 0;  // Int((cost before + cost) / 2)
    int points = 0;          // 0 to 25
};

// Points only with audit code 3 (会計監査人の設置); a negative average gives 0.
W6Result CalcW6Level(int auditCode, Amount costPrevious, Amount cost);

// --- W7, W8, work-life balance, 就業履歴 ----------------------------------

int CalcW7Score(int machines);                                         // 0 to 15
int CalcW8Score(int ecoAction, int iso9001, int iso14001);             // 0, 3, 5, 8, 10
int CalcWlbPoints(int joseiCode, int jisedaiCode, int youthYellFlag);  // the best of three
int CalcCcusPoints(int rirekiCode);                                    // 15, 10 or 0

// --- W10 知識及び技術者・技能者の向上 ---------------------------------------

// Int(CPD units / technicians / 3), at most 10; 0 without technicians.
int CalcCpdPoints(int cpdUnits, int technicians, int skilledWorkers);
// One point per 0.015 of level-up workers / (skilled workers − workers to
// deduct), at most 10; 0 when that difference is 0 or the ratio negative.
int CalcSkillUpPoints(int technicians, int levelUp, int skilledWorkers, int deducted);

struct W10Result {
    int cpdPoints = 0;      // 0 when there are no CPD units
    int skillUpPoints = 0;  // 0 when there are no level-up workers
    int points = 0;         // the two weighted by head count, cut down, 0 to 10
};

// The weighted sum technicians / (technicians + skilled) × CPD points +
// skilled / (technicians + skilled) × skill-up points is taken exactly, in
// whole numbers, so that a score that is whole on paper is not lost to a
// binary fraction (1 technician and 9 skilled workers at 7 points each give 7).
// Negative counts count as 0.
W10Result CalcW10Score(int cpdUnits, int technicians, int levelUp, int skilledWorkers,
                       int deducted);

// --- W totals ------------------------------------------------------------

struct WTotal2008 {
    int itemSum = 0;  // W1 + W2 + W3 + W4 + W5 + W6
    int s = 0;        // 10 × itemSum
    int floor = 0;
    int w = 0;  // s, at least 0
};

WTotal2008 CalcWScore2008(const std::array<int, 6>& items);

// The period-end date of the company record: the year of the Reiwa era
// (calendar year 2018 + value), month and day. Empty when a part is empty or
// the three do not form a date.
std::optional<std::chrono::year_month_day> periodEndFromCompanyRecord(std::optional<int> reiwaYear,
                                                                      std::optional<int> month,
                                                                      std::optional<int> day);

// Numerator of the W factor over 200: 175 for a period end on 2023-08-14 or
// later, 190 before it and when there is no valid period end.
int wFactorNumerator(const std::optional<std::chrono::year_month_day>& periodEnd);

struct WTotal8Items {
    int itemSum = 0;          // the eight item points
    int s = 0;                // 10 × itemSum
    int factorNumerator = 0;  // 175 or 190
    int w = 0;                // Fix(s × factor / 200); no lower bound
};

// W total of the 2011 rules and later. From the 2012 rules the first item
// carries the social-insurance points together with the young-technician,
// W10, work-life-balance and 就業履歴 points; only the sum matters.
WTotal8Items computeWScore8Items(const std::array<int, 8>& items,
                                 const std::optional<std::chrono::year_month_day>& periodEnd);

}  // namespace engine

#pragma once

// What the X2 and W check windows explain: a fresh X2 run of the current
// state with its intermediate amounts as display texts, and the W items of
// the current period as the X2/W screen saved them to W_Yoso, with W1 and the
// years points of W2 recomputed from their inputs.
//
// Three steps, kept apart so that the arithmetic and the texts can be tested
// on plain values:
//   ReadX2WInputs      the X2 run and the W_Yoso values of GLB_Kessanki;
//   BuildX2WCheckData  the check data (pure);
//   StoreX2WCheckData  copies them into the shared check state (GLB_...).
// GetX2WCheckData does all three on its own connection; every X2 and W
// check window calls it while it loads and then reads the value it returns.
//
// Every value is rebuilt on each call: a value the period's rule version
// does not know is 0, never what an earlier period left behind.

#include <QString>
#include <array>
#include <map>

#include "database/CodeLists.h"
#include "database/Database.h"
#include "engine/WScore.h"
#include "engine/X2Score.h"

namespace checks {

struct X2WInputs {
    // The X2 run of the current state (case 1, the equity basis of W_Yoso 1).
    engine::X2Result x2;
    int ruleVersion = 1;  // GLB_RuleVersion
    // False when the period has no W_Yoso row: every W value is then 0.
    bool hasWRows = false;
    // The value of each W_Yoso row in the column of the analysis mode: 現状
    // in mode 1, 改善後 in mode 2 (a column the file does not have), nothing
    // in any other mode. A Null value, a missing row and a missing column
    // read as 0, so only the rows that hold a number are listed.
    std::map<int, double> values;
};

struct X2WCheckData {
    int ruleVersion = 1;
    bool hasWRows = false;

    // --- X2 (thousand yen) -------------------------------------------------
    engine::X2Result x2;
    // [0] previous equity, [1] current equity, [2] the X21 base (floored at 0)
    std::array<QString, 3> x21Texts;
    QString x21ScoreText;
    // [0] previous, [1] current profit before interest, tax and depreciation,
    // [2] the X22 base (floored at 0)
    std::array<QString, 3> x22Texts;
    QString x22ScoreText;
    QString x2ScoreText;  // plain digits, no separators
    // Operating profit and depreciation: [0] previous period, [1] current.
    std::array<QString, 2> eigyoRiekiTexts;
    std::array<engine::Amount, 2> genkaShokyaku{};  // sums of the four lines
    std::array<QString, 2> genkaShokyakuTexts;
    // The equity basis the run used (1 the period alone, 2 two-year average;
    // any other stored value is kept as it stands).
    int equityBasis = 1;

    // --- W1 労働福祉の状況 ---------------------------------------------------
    // W_Yoso 101 .. 105 (and 106 from rule version 3); a flag outside 0 to 2
    // shows and counts as 0. w1FlagCount: 5 under rules 1 and 2, else 6.
    std::array<int, 6> w1Flags{};
    int w1FlagCount = 5;
    int w1JoinCount = 0;     // Y1: systems with flag 1
    int w1NotJoinCount = 0;  // Y2: insurances with flag 0
    int w1Score = 0;         // recomputed from Y1 and Y2
    int w1StoredScore = 0;   // W_Yoso 100

    // --- W2 営業年数 ----------------------------------------------------------
    int eigyoNensu = 0;     // W_Yoso 111; above 200 taken as 0
    int w2Score = 0;        // CalcW2Score(eigyoNensu): the years points before any deduction
    int w2StoredScore = 0;  // W_Yoso 110, after the deduction of the later rules
    int saiseiFlag = 0;  // W_Yoso 211 民事再生法又は会社更生法 (rule versions 2 to 4)

    // --- W3, W4 --------------------------------------------------------------
    int bousaiFlag = 0;  // W_Yoso 121; above 1 taken as 0
    int w3Score = 0;     // W_Yoso 120
    int houreiCode = 0;  // W_Yoso 131; above 2 taken as 0
    int w4Score = 0;     // W_Yoso 130

    // --- W5 経理に関する状況 ---------------------------------------------------
    int avgBasis = 0;                              // W_Yoso 201 as stored (0 when empty)
    int avgTotalCode = codes::kAverage2YearTotal;  // 202 (basis 2, empty or 0) or 203
    engine::Amount avgKandakaTotal = 0;            // W_Yoso 202 or 203, thousand yen
    QString avgKandakaTotalText;                   // through FormatComma
    int kansaCode = 0;                             // W_Yoso 141: 0 無 .. 3 会計監査人
    std::array<int, 2> keiriCounts{};              // W_Yoso 142, 143
    int w5Score = 0;                               // W_Yoso 140
    // CalcW5Score of the audit code, the average total and the two counts:
    // the audit points, the accountant points and the accountant value the
    // W5 window places under its formula. The X2/W screen scores the same
    // saved values, so these are the parts of the points it stored.
    engine::W5Result w5;

    // --- W6 研究開発費 --------------------------------------------------------
    std::array<engine::Amount, 2> kenkyuHi{};  // [0] W_Yoso 151 previous, [1] 152 current
    engine::Amount kenkyuHiAverage = 0;        // Int((previous + current) / 2)
    std::array<QString, 3> kenkyuHiTexts;      // previous, current, average (FormatComma)
    int w6Score = 0;                           // W_Yoso 150

    // --- W7, W8 (rule versions 2 to 4; else 0) -------------------------------
    int kikaiCount = 0;             // W_Yoso 212
    int w7Score = 0;                // W_Yoso 213
    std::array<int, 2> isoFlags{};  // [0] W_Yoso 214 ISO9001, [1] 215 ISO14001
    int w8Score = 0;                // W_Yoso 216

    // --- W9 若年技術職員 (rule version 4; else 0) -------------------------------
    std::array<int, 2> jyakunenKeizoku{};  // [0] W_Yoso 222 young (continuing), [1] 221 all staff
    int jyakunenKeizokuRitu = 0;           // W_Yoso 223, percent
    int jyakunenKeizokuTen = 0;            // W_Yoso 224
    std::array<int, 2> jyakunenShinki{};   // [0] W_Yoso 225 new young staff, [1] 221 all staff
    int jyakunenShinkiRitu = 0;            // W_Yoso 226, percent
    int jyakunenShinkiTen = 0;             // W_Yoso 227
    int w9Score() const { return jyakunenShinkiTen + jyakunenKeizokuTen; }

    // --- W10 知識・技術・技能の向上 (rule version 4; else 0) ----------------------
    std::array<int, 2> cpdCounts{};   // [0] W_Yoso 228 CPD units, [1] 229 technicians
    std::array<int, 3> ginoCounts{};  // [0] 230 level improvers, [1] 231 skilled, [2] 232 to deduct
    int w10Score = 0;                 // W_Yoso 233

    // --- W total ---------------------------------------------------------------
    int wScore = 0;  // W_Yoso 200, as stored
};

// The X2 run of the current state (CalcX2Score(1, 0): writes the X2 result
// globals as every run does) and the W_Yoso rows of GLB_Kessanki in the
// column of GLB_GenjoKaizen. Database errors reach the caller as db::Error.
X2WInputs ReadX2WInputs(db::Connection& c);

X2WCheckData BuildX2WCheckData(const X2WInputs& in);

// Copies the check data into their GLB_ members (GLB_X21Texts ...
// GLB_WScore). GLB_W2Score receives the years points before the deduction.
// The X2 results and the W5 parts of the engine are not touched here.
void StoreX2WCheckData(const X2WCheckData& d);

// Reads, builds and stores on its own connection to the working file and
// returns the data. Throws db::Error before anything of the check data is
// stored.
X2WCheckData GetX2WCheckData();

}  // namespace checks

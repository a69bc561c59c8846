#pragma once

// Score runs that read the company data file: they map the period's rows
// onto the engine's inputs, run the engine and leave the results in the GLB_
// result variables (database/ScoreGlobals.h). The arithmetic is the engine's.
//
// Calculation cases: 1 the current state (statement column 金額, element
// column 現状, no work-type prefix), 2 the working improvement case
// (改善後残高, 改善後0, 改0), 3 to 5 the saved copies (改善後残高1-3,
// 改善後1-3, 改1-改3).
//
// Y and X2 read the period that GLB_KiSelect names: 1 GLB_Kessanki,
// 2 GLB_Kessanki - 1, anything else period 0, which holds no rows. A period
// without statement rows is scored from zero amounts, never from whatever an
// earlier run left in the work area: that would show another period's
// figures as this one's. The lines whose code depends on the layout (sales,
// the cost-report depreciation, the allowance, advances received) are those
// of the layout the period read was made in (layoutDataVersion), which may
// not be the current period's, nor the installation's.
//
// Each routine comes twice: on an open connection, and on its own connection
// to the working file, opened for the run and closed after it. Database
// errors are not caught here; they reach the caller as db::Error.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "database/Database.h"
#include "engine/X2Score.h"
#include "engine/YScore.h"

// Management-state score Y. With GLB_YKaizenFlag 0, scenario 1 reads 金額
// and any other value 改善後残高, and GLB_YScenario becomes 0. With the flag
// set, the scenario is a calculation case 1 to 5, read from its column and
// kept in GLB_YScenario.
void CalcYScore(db::Connection& c, uint8_t scenario);
void CalcYScore(uint8_t scenario);
// The same run, also handing back the engine's result (the check windows
// explain it step by step); the globals are written as above.
engine::YResult CalcYScoreResult(db::Connection& c, uint8_t scenario);

// Equity and profit score X2 of a calculation case. An equity basis of 0 is
// read from W_Yoso element 1 of the period in the case's column (empty or
// missing: 1, the period alone); any other value is used as given.
void CalcX2Score(db::Connection& c, uint8_t caseCode, uint8_t equityBasis);
void CalcX2Score(uint8_t caseCode, uint8_t equityBasis);
engine::X2Result CalcX2ScoreResult(db::Connection& c, uint8_t caseCode, uint8_t equityBasis);
// The same score of a named period, as a value only: neither GLB_KiSelect
// nor the result variables are read or written, so a report that scores two
// periods leaves the shared state as it found it, also when a run fails.
engine::X2Result ReadX2Score(db::Connection& c, int period, uint8_t caseCode, uint8_t equityBasis);
// X2 of `period` in calculation case 1 to 5 with the equity basis stored for
// the case (the engine's reading), as the reports and the grading screen
// show it; the shared period choice and the result variables are neither
// read nor changed.
engine::X2Result x2Of(db::Connection& c, int period, int caseCode);

// Z1 of a work-type row as the completed-amount screen and the check data of
// its P take it: the stored 評点z1 (Null 0), never recomputed from the staff
// counts, so that the P explained is the P shown.
int16_t StoredZ1(const db::Value& stored);

// W total of the 2011 rules and later from the eight item points W1 to W8.
// The period end of the company record decides the factor (175 / 200 from
// 2023-08-14 on, else 190 / 200) and is kept in GLB_KijunDate. Without a
// company record the last date read stays; a record whose date is incomplete
// or impossible leaves GLB_KijunDate empty, which takes 190 / 200.
int32_t CalcWScore8Items(db::Connection& c, const std::array<int16_t, 8>& items);
int32_t CalcWScore8Items(const std::array<int16_t, 8>& items);
// The period end the W total of the later rules goes by, as CalcWScore8Items
// reads it: the company record's date (empty when incomplete or impossible)
// replaces `periodEnd`; without a company record it is left as it was.
void ReadPeriodEnd(db::Connection& c, std::optional<std::chrono::year_month_day>& periodEnd);

// Rewrites the stored P of every work type 0 to 31 of GLB_Kessanki that
// holds one, from its stored X1 and Z, the W total (element 200) and a fresh
// Y and X2. Analysis mode 1 writes the current-state columns with the current
// state's Y and X2; every other mode writes the working improvement case
// (prefix 改0, W from 改善後0) with that case's own Y and X2, the same figures
// the improvement screens show. An empty P stays empty; rows 32 and 33 are
// not touched. The rows are written in one transaction.
void RecalcPAllKoshu(db::Connection& c);
void RecalcPAllKoshu();
// The same for a named case, 1 or 2, whatever the analysis mode: the
// improvement screens of the working case write case 2 under any mode. The
// caller's transaction, when it holds one, takes the writes.
void RecalcPAllKoshu(db::Connection& c, int caseCode);

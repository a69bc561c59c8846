#pragma once

// The copies between the calculation cases of one period: the current state
// into the working case and back, the working case into one of the three
// saved copies and back. Each copy takes the period's rows of Ks_Zaihyo,
// Kandaka_Gj and W_Yoso as they stand and runs in one transaction on the
// caller's connection: a failure rolls all of it back and reaches the
// caller as db::Error, the data file as it was. No row is added or removed,
// and no other period is touched.

#include "database/Database.h"

namespace simulation {

// Which W_Yoso rows of a period an element copy takes. The averaging basis
// of the completed amounts and the totals of its two averages (201 to 203)
// are settings of the work-type rows, saved by the completed-amount screens
// with those rows: the seeding takes them with the rows, never with the W
// items, so that a case whose W items were seeded first still averages the
// amounts on the basis the current state had when the rows were seeded.
enum class ElementRows { All, WorkTypeSettings, WItems };

// The condition, to follow "WHERE 決算期=?", that keeps only `rows`.
QString elementRowsCondition(ElementRows rows);

// The steps the copies are made of, on the caller's transaction: the 21
// work-type columns of every Kandaka_Gj row of the period from case `from`
// to case `to`, and the element column of the period's W_Yoso rows.
void copyWorkTypes(db::Connection& c, int period, int from, int to);
void copyElements(db::Connection& c, int period, int from, int to,
                  ElementRows rows = ElementRows::All);

// 改善前 ⇒ 改善後: the 21 改0 columns of every Kandaka_Gj row := the current
// state's, 改善後0 := 現状 on every W_Yoso row. The statements keep their
// adjustments and balances: the financial improvement clears them when the
// user asks it to.
void CopyMaeToGo(db::Connection& c, int period);

// 改善後 ⇒ 改善前: every statement line's 金額 := its after-improvement
// balance (total lines included), the current state's 21 Kandaka_Gj
// columns := the working case's, 現状 := 改善後0 on every W_Yoso row but
// the period's rule version (element 210), which is the period's own and
// no value of a case. The adjustments are then cleared, since they are in
// the amounts now: left standing, the next recomputation of the balances
// would count each of them a second time. `period` must be GLB_Kessanki,
// the period the balances are recomputed for.
void CopyGoToMae(db::Connection& c, int period);

// The working case into saved copy `slot` (1 to 3): 借方n, 貸方n,
// 改善後残高n := 借方, 貸方, 改善後残高; the 21 改n columns := the 改0
// ones; 改善後n := 改善後0. Whatever the copy held is overwritten.
void SaveKaizenSlot(db::Connection& c, int period, int slot);

// Saved copy `slot` back into the working case, the reverse of the save.
void LoadKaizenSlot(db::Connection& c, int period, int slot);

// Calculation case `caseCode` (1 to 5) of `period` holds data: any of its
// columns of the period, in Kandaka_Gj, W_Yoso or Ks_Zaihyo, holds a value.
// The settings that say how a case is scored (the equity basis, the years
// of the averages, the rule version) do not count: a period holds them from
// the moment it is made; nor, in a period's current state, the items a new
// period carries over from the one it was made from. A case of W items and
// adjustments without any P counts. The one rule for a saved copy never saved and for a period in
// which nothing was entered.
bool CaseHoldsData(db::Connection& c, int period, int caseCode);

// Saved copy `slot` holds data (CaseHoldsData of its case).
bool HasKaizenSlot(db::Connection& c, int period, int slot);

// The working case counts as processed for the improvement comparison when
// its W1 (W_Yoso element 100 of the period) holds a value: the W and
// completed-amount screens write it. A period without the row is not.
bool WorkingCaseProcessed(db::Connection& c, int period);

}  // namespace simulation

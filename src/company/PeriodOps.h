#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "database/Database.h"

// Fiscal periods of the working company file: renumbering, creation next to
// the newest or the oldest period, choice and deletion.
//
// Every routine that writes runs inside one db::Transaction on the given
// connection (nested when the caller holds one): on any failure nothing of
// it stays in the file and the exception goes to the caller, which reports
// it with company::showFailure(). They read GLB_TiikiCD and GLB_HoKoKbn,
// and creation sets GLB_CpDirection; the current period, data version and
// rule version are left to the windows, which set them once the writes are
// committed.

namespace company {

enum class RenumberOutcome { Renumbered, Declined, Refused };

// Mode of a new period: directly after the newest, directly before the oldest.
inline constexpr int kAfterNewest = 1;
inline constexpr int kBeforeOldest = 2;

// The numbers of Ks_Ki, oldest first.
std::vector<int> periodList(db::Connection& c);

// "第 5期", "第 10期", "第100期": a blank after "第" up to period 99.
QString periodLabel(int period);

// Tables whose rows belong to one period, besides Ks_Ki. Renumbering and
// deletion move or remove a period's rows in all of them, so that none of
// them is left behind under a number that another period may take later.
const std::vector<QString>& periodTables();

// Test hook: called with the number of each creation step as it starts;
// throwing from it simulates a failure at that step.
void setPeriodStepHook(std::function<void(int step)> hook);

}  // namespace company

// Asks "決算期が変更されました。…", refuses a shift that would take the lowest
// period below 0, and otherwise moves every period by newNumber - oldNumber:
// ConfirmRenumberPeriods, then MovePeriods.
company::RenumberOutcome RenumberPeriods(db::Connection& c, int oldNumber, int newNumber);

// The question and the refusal of RenumberPeriods; writes nothing.
// Renumbered: the user agreed and no period would go below 0. A caller that
// has windows to close or rows of its own to write with the move does that
// between this and MovePeriods, since the open windows save through
// connections of their own, which a transaction of `c` that has read would
// lock out.
company::RenumberOutcome ConfirmRenumberPeriods(db::Connection& c, int oldNumber, int newNumber);

// Moves every period by newNumber - oldNumber, the highest first when the
// numbers go up and the lowest first when they go down, so that a period only
// ever moves to a free number.
void MovePeriods(db::Connection& c, int oldNumber, int newNumber);

// Builds period `newPeriod` after the newest (mode 1) or before the oldest
// (mode 2): its Ks_Ki row, the company record's period and shifted years,
// statement lines from the regional template with data version
// `dataVersion` in line 99, and the neighbouring period's work-type rows,
// W elements (rule version 4) and question titles. Throws
// company::DataFileError when the template or the neighbour lacks rows or
// the new period already has some.
void CreateFiscalPeriod(db::Connection& c, int newPeriod, int openingPeriod, int mode,
                        int dataVersion);

// The statement lines of `period` from "dorv_org.dat", worded for GLB_HoKoKbn.
void CreatePeriodKsZaihyo(db::Connection& c, int period, int dataVersion);

// Work-type rows, W elements and question titles of `period` from its
// neighbour (period - GLB_CpDirection).
void CopyPeriodRows(db::Connection& c, int period, int mode);

// What the fiscal periods window registers: CreateFiscalPeriod and the rule
// version the user chose, all or nothing. A period registered under the 2011
// rules is given the 2011 element layout (RemapWYosoTo2011), since the 2011
// screens read their items by position.
void RegisterFiscalPeriod(db::Connection& c, int newPeriod, int openingPeriod, int mode,
                          int ruleVersion, int dataVersion);

// Makes `period` the company record's current period; both years move by
// period - openingPeriod.
void SelectFiscalPeriod(db::Connection& c, int period, int openingPeriod);

// Removes every row of `period` from Ks_Ki and the period tables.
void DeleteFiscalPeriod(db::Connection& c, int period);

// W elements of a period between the 2012 layout (101-106, 103 厚生年金) and
// the 2011 layout (101-105); 999 keeps the 2012 pension item meanwhile.
void RemapWYosoTo2011(db::Connection& c, int period);
void RemapWYosoTo2012(db::Connection& c, int period);

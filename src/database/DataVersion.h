#pragma once

#include <cstdint>
#include <optional>

#include "database/Database.h"

// Statement layout of a period and the in-place upgrades of older files.
// The routines with a Connection argument work on an open file; the
// others open the working file themselves.

// Whether the installation's region GLB_TiikiCD takes the regional layouts
// and totals (region "01").
bool regionalInstallation();

// Data version of `period`: line 99's 並び順 (Null = 0); 51/52 without the
// line; 53 for the old national layout in a region "01" installation.
uint8_t GetDataVersion(db::Connection& c, int period);
uint8_t GetDataVersion(int period);

// True when sys_info has no row `infoNo`.
bool IsPatchPending(db::Connection& c, int infoNo);

// The recorded patches. Each runs in one transaction and is recorded in
// sys_info only when it completed. 161 and 232 are mended in every period
// of the layouts that carry those lines, not only the current one, since
// the record marks the whole file as done.
void PatchSumFlag161(db::Connection& c);
void PatchClass232(db::Connection& c);
void AddEngineer6Columns(db::Connection& c);
// The margins (millimetres) a new company file gives report `reportNo`: its
// Report_Info row in the data-set template. None when the template lacks
// the row or cannot be read.
struct ReportMargins {
    double top = 0;
    double left = 0;
};
std::optional<ReportMargins> TemplateReportMargins(int reportNo);

// sys_info row (Info_No) of the margin move below; the data-set template
// carries it, as it carries the other patches' rows.
inline constexpr int kSysInfoReportMargins = 22;

// Report rows that still hold the margins an earlier template gave them
// (row 34 at 10/10 or 5/10, row 35 at 2/3; top/left, millimetres) put ink
// off the paper or into the printer's unprintable edge: they take the
// margins of today's template, and the file is recorded as mended. Margins
// a user chose are kept. A file without such a row is left unwritten and
// unrecorded, so a file received is taken in byte for byte. The preview
// records it also with nothing to move (Always) before it writes a margin
// the user chose: one of those values chosen later is then never taken for
// an earlier default at the next opening.
enum class MarginMove { WhenMoved, Always };
void MoveEarlierTemplateMargins(db::Connection& c, MarginMove record = MarginMove::WhenMoved);

// Brings the working file up to date for the current period (GLB_Kessanki,
// GLB_DataVer), every patch in one transaction. Running it twice changes
// nothing the second time; a file already up to date is not written.
void UpgradeTables(db::Connection& c);
void UpgradeTables();

#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "database/Database.h"

// Statement layout of a period and the in-place upgrades of older files.
// The routines with a Connection argument work on an open file; the
// others open the working file themselves.

// Whether the installation's region GLB_TiikiCD takes the regional layouts
// and totals (region "01").
bool regionalInstallation();

// The region a period's data was made for, where that decides whether an
// installation may work on the period: its totals, the lines the scores read
// and the sheets follow the layout, and a period of the other region's
// layout is only made current in an installation of that region.
enum class LayoutRegion { Unknown, National, Regional };

// Told by the period's version line (3 and 5 national, 4 and 6 regional);
// for a period without one (the oldest layout) by the company record's
// 地域CD, which the first start wrote. Unknown where neither tells, and for
// the generation before 2008 (versions 0, 1, 2 and 53): a current period of
// it is refused for its age, except the national one that an installation
// of region "01" reads as 53 and works on by the national layout it was made
// in (layoutDataVersion).
LayoutRegion periodLayoutRegion(db::Connection& c, int period);

// The region of the installation (GLB_TiikiCD).
LayoutRegion installationRegion();

// Whether `period` is read by a regional layout (region "01"):
// codes::isRegionLayout of its layoutDataVersion.
bool regionalLayout(db::Connection& c, int period);

// A period laid out for another region than the installation's.
struct RegionMismatch {
    int period = 0;
    LayoutRegion file = LayoutRegion::Unknown;  // the region the period was made for
};
std::optional<RegionMismatch> regionMismatch(db::Connection& c, int period);
// The same for the current period (処理決算期) of a company file: of an
// open one, or of the file at `path`, opened read-only (none when it
// cannot be read: the file checks say why).
std::optional<RegionMismatch> currentRegionMismatch(db::Connection& c);
// Of the file open as `fd` where one is given (the very file a check
// judged; `path` names it), else of the one under `path`.
std::optional<RegionMismatch> currentRegionMismatch(const QString& path, int fd = -1);

// The one text of every box that refuses such data, naming the file
// (`file`, as the user knows it: "データファイル「Dorvane.dat」"), the period,
// the region it was made for and the installation's RegionCode, then
// `refusal` (what is not done, and that nothing was changed), then the
// RegionCode that opens it. `onRestart` says what starting the program again
// with that RegionCode makes possible; left empty where it would not open
// this data either (the file in use stays of the installation's region), and
// the box then says which RegionCode reads such data.
QString regionMismatchText(const QString& file, const RegionMismatch& m, const QString& refusal,
                           const QString& onRestart = QString());

// The pieces of that box, for the boxes that name such data otherwise:
// the region data was made for ("北海道（地域コード 01）", "北海道以外の
// 地域"); the installation's RegionCode and why it does not open the data
// ("設定ファイル「dorvane.ini」の RegionCode は 13（北海道以外）のため");
// and the RegionCode that opens data made for `made`, as the setting to
// make ("RegionCode を 01000（北海道）に").
QString regionMadeText(LayoutRegion made);
QString installedRegionText();
QString regionCodeSetting(LayoutRegion made);

// Data version of `period`: line 99's 並び順 (Null = 0); 51/52 without the
// line; 53 for the old national layout in a region "01" installation.
uint8_t GetDataVersion(db::Connection& c, int period);
uint8_t GetDataVersion(int period);
// The data version of the current period (処理決算期) of the company file at
// `path`, opened read-only; 0 when it cannot be read, which counts as data
// older than 2008 (below codes::kOldestUsableDataVersion). Of the file
// open as `fd` where one is given, as currentRegionMismatch.
uint8_t currentDataVersion(const QString& path, int fd = -1);
// The same of an open company file (a db::Error where it cannot be read).
uint8_t currentDataVersion(db::Connection& c);
// The data version whose layout `period` is read by, one rule for every
// reader of a period's statements (scores, sheets, totals, checks,
// carry-over, improvement), once per period read: an earlier period may have
// been made for another layout than the current one. The layout table of
// CodeLists gives its lines (2, 4, 6 and 52 regional, every other one
// national). A period without a version line is of the oldest layout of the
// region it was made for (51 or 52, periodLayoutRegion); one marked 2 without
// line 552 is the national layout before 2008 (1, read in region "01" as
// 53). The installation's region only where no version tells: a version line
// present but empty, or holding a value no layout is known by (the
// generation before 2008 of that region, 1 or 2), and a period without a
// version line whose company record names no region.
uint8_t layoutDataVersion(db::Connection& c, int period);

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

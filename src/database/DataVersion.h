#pragma once

#include <cstdint>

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

// Brings the working file up to date for the current period (GLB_Kessanki,
// GLB_DataVer). Running it twice changes nothing the second time.
void UpgradeTables(db::Connection& c);
void UpgradeTables();

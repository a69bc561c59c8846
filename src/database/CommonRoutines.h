#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

#include "database/Database.h"
#include "state/GlobalState.h"

// Number text with thousands separators: 1234567 -> "1,234,567",
// -1234.5 -> "-1,234.5"; Null, empty and "" give "". Text is grouped as it
// stands (digits of an input cell).
QString FormatComma(const QVariant& value);

// -1 when the current period's question-and-advice row of `qno` holds a
// question or an advice (an empty text counts as present), else 0.
app::Flag QandA_Exists(db::Connection& c, uint8_t qno);
app::Flag QandA_Exists(uint8_t qno);

// 金額 of one statement line of `period`; a missing line or Null gives 0.
double GetKamokuAmount(db::Connection& c, int period, int code);
// Writes 金額 and 改善後残高 of an existing line; a missing line is left alone.
void SetKamokuAmount(db::Connection& c, int period, int code, double amount);

// The period has its row in Ks_Ki. A writer adds rows only for such a
// period: rows left under a number the file no longer lists would stand in
// the way of that period when it is registered again.
bool PeriodListed(db::Connection& c, int period);

// Hands a web address or a file to the desktop.
void OpenDocument(const QString& target);

// Reachability of the configured public host: "1" reachable, "-1" timed
// out, "-100" any other outcome, "" when no host is configured. "-100",
// and nothing probed, when the settings file cannot be used: `problem`
// then holds the settings box.
QString CheckInternet(QString* problem = nullptr);

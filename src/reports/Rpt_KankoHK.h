#pragma once

#include <optional>

// The overall-score comparison by work type (report 10, A4 landscape,
// modal): two column blocks side by side, before and after improvement or
// the previous and the current period, each with P, the averages, X1, the
// six staff counts and Z per work type and X2, W and Y below.

#include <QString>
#include <array>

#include "database/WorkTypeInputs.h"
#include "print/ReportFrame.h"
#include "reports/ReportKit.h"
#include "reports/ResultSheetData.h"

namespace db {
class Connection;
}

namespace reports {

// Rows 0 to 32: the work-type positions 0 (010) to 31 (290) and 32 printed
// as "その他".
inline constexpr int kKankoHKRows = 33;

// What one column block reads and how it is scored.
struct KankoHKSetting {
    bool previousPeriod = false;  // GLB_Kessanki - 1, else GLB_Kessanki
    const char* prefix = "";      // of the Kandaka_Gj columns
    const char* column = "";      // of W_Yoso
    int x2Case = 1;
    int yCase = 1;
    const char* heading = "";
};
// The two blocks of an analysis mode: 4 the previous and the current
// period, any other mode the current state and the working improvement case.
std::array<KankoHKSetting, 2> kankoHKSettings(int genjoKaizen);

struct KankoHKColumn {
    QString heading;
    std::array<WorkTypeLine, kKankoHKRows> rows;
    int x2 = 0;
    int y = 0;
    int64_t w = 0;
    scores::EffectiveBases bases;  // what the labels of X2 and the averages say
};

struct KankoHKSheet {
    ReportHeader header;
    std::array<KankoHKColumn, 2> columns;
};

KankoHKColumn LoadKankoHKColumn(db::Connection& c, const KankoHKSetting& setting);
KankoHKSheet LoadKankoHKSheet(db::Connection& c, int genjoKaizen);
void DrawKankoHKSheet(const KankoHKSheet& sheet, print::PrintTarget& t);

class Rpt_KankoHK : public print::ReportFrame {
    Q_OBJECT
  public:
    static constexpr print::ReportTraits kTraits{
        .reportNo = 10, .orientation = 2, .writesPaperCodes = true};
    explicit Rpt_KankoHK(QWidget* parent = nullptr);
    const KankoHKSheet& sheet() const { return sheet_; }
    // The analysis mode the opener compares under; without it the table
    // takes GLB_GenjoKaizen.
    void setMode(int genjoKaizen) { mode_ = genjoKaizen; }
    int mode() const;

  protected:
    void LoadReportData() override;
    void DrawReport(print::PrintTarget& target) override;
    void releaseReportData() override;

  private:
    KankoHKSheet sheet_;
    std::optional<int> mode_;
};

}  // namespace reports

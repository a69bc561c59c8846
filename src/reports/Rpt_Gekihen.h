#pragma once

// The transitional-measure comparison sheet (report 14, A4 landscape,
// modal over the comparison screen): P of each work type under the four
// combinations of the averages and the equity basis with the best ones
// marked "◎", and beside it the figures behind the choice.

#include <array>
#include <cstdint>
#include <optional>

#include "analysis/GekihenTable.h"
#include "print/ReportFrame.h"
#include "reports/ReportKit.h"

namespace db {
class Connection;
}

namespace reports {

struct GekihenSheet {
    ReportHeader header;
    // The open comparison screen's P and best marks, copied at open;
    // empty rows when no screen handed a table over.
    std::array<analysis::GekihenRow, analysis::kGekihenRows> rows{};
    int y = 0;                   // current state
    int64_t w = 0;               // W_Yoso 200 as stored
    int64_t total2Years = 0;     // 202
    int64_t total3Years = 0;     // 203
    int64_t equityPrevious = 0;  // the X21 bases: Fix(yen / 1000) of 829
    int64_t equityCurrent = 0;   // of 319
    int64_t equityAverage = 0;   // Int of the half sum
};

// The side figures of GLB_Kessanki and a copy of `table` (may be null).
GekihenSheet LoadGekihenSheet(db::Connection& c, const analysis::GekihenTable* table);
void DrawGekihenSheet(const GekihenSheet& sheet, print::PrintTarget& t);

class Rpt_Gekihen : public print::ReportFrame {
    Q_OBJECT
  public:
    static constexpr print::ReportTraits kTraits{
        .reportNo = 14, .orientation = 2, .leftShiftMm = 5};
    explicit Rpt_Gekihen(QWidget* parent = nullptr);
    const GekihenSheet& sheet() const { return sheet_; }

  protected:
    void LoadReportData() override;
    void DrawReport(print::PrintTarget& target) override;
    void releaseReportData() override;

  private:
    GekihenSheet sheet_;
};

}  // namespace reports

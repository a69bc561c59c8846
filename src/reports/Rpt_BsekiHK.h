#pragma once

#include <QString>
#include <array>
#include <vector>

#include "print/ReportFrame.h"
#include "reports/ReportKit.h"
#include "reports/WorkTypeReport.h"

namespace db {
class Connection;
}

namespace reports {

inline constexpr int kFormerPositions = 32;  // work types 010 .. 290

// One work type of a column as the former-indicator sheet prints it.
struct FormerWorkType {
    int64_t average = 0;  // 完工高平均, thousand yen
    int x1 = 0;
    std::array<int, 3> staffBase{};      // 技術者1基準, 技術者2基準, 技術者他基準
    std::array<int, 3> staffPrevious{};  // 技術者1前期, 技術者2前期, 技術者他前期
    int z = 0;
    int p = 0;  // with the former weights, from the column's X2, Y and W
};

// One column of the sheet: a period's work types and its XW_Yoso figures.
// A missing row or an empty value reads as 0; the code items 129 to 135 as
// a blank text.
struct FormerColumn {
    std::array<FormerWorkType, kFormerPositions> workTypes{};
    std::array<float, 12> indicators{};  // 21..32
    std::array<float, 4> groupPoints{};  // 45..48
    int y = 0;                           // 50
    int64_t equity = 0;                  // 104
    int equityPoints = 0;                // 105
    int64_t staffCount = 0;              // 109
    int staffPoints = 0;                 // 110
    int x2 = 0;                          // 111
    float deaths = 0;                    // from 115 and 119
    float injuries = 0;                  // from 123 and 127
    float safetyPoints = 0;              // 128
    std::array<QString, 7> codeTexts{};  // 129 .. 135
    int64_t unpaidWages = 0;             // 131
    int64_t welfarePoints = 0;           // 136
    int years = 0;                       // 137
    int yearsPoints = 0;                 // 138
    std::array<int, 3> accountants{};    // 139 .. 141
    float accountantPoints = 0;          // 142
    int w = 0;                           // 143
    // Selectors of the marks, always from 現状.
    int equityBasis = 0;  // 101
    int staffBasis = 0;   // 106
    int averaging = 0;    // 150
    int x1Method = 0;     // 201
};

// What the sheet prints, loaded once when it opens.
struct FormerSheet {
    ReportHeader header;
    int mode = 0;  // GLB_GenjoKaizen: 2 before/after improvement, else previous/current
    FormerColumn left;
    FormerColumn right;
    std::array<QString, kFormerPositions> shortNames{};  // 工種略 of the left period
    std::vector<int> listed;  // positions with a 完工高平均 in the left period
};

// P with the former weights: Int(0.35 X1 + 0.1 X2 + 0.2 Y + 0.15 W + 0.2 Z
// + 0.5), taken in twentieths so that a sum of .5 is never lost to binary
// fractions.
int formerP(int x1, int x2, int y, int w, int z);
// Accident values to two decimals, halves up: deaths the mean of the two
// figures, injuries their sum divided by 20.
float formerDeaths(float a, float b);
float formerInjuries(float a, float b);

// Reads both columns for GLB_Kessanki by mode; db::Error reaches the caller.
FormerSheet loadFormerSheet(db::Connection& c, int mode, int period);

// The page for the work type at `position` (-1: none, every figure of the
// work type 0).
void drawFormerSheet(const FormerSheet& sheet, int position, print::PrintTarget& target);

// 分析値比較表 (report 20, A4 portrait): two states of the former review
// figures of one work type side by side, chosen in the list Kosyu_Sti.
class Rpt_BsekiHK : public WorkTypeReportFrame {
    Q_OBJECT
  public:
    static constexpr print::ReportTraits kTraits{.reportNo = 20, .orientation = 1};
    explicit Rpt_BsekiHK(QWidget* parent = nullptr);

    const FormerSheet& sheet() const { return sheet_; }

  protected:
    void LoadReportData() override;
    void DrawReport(print::PrintTarget& target) override;

  private:
    FormerSheet sheet_;
};

}  // namespace reports

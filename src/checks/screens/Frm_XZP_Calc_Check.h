#pragma once

// The check window of one work-type row of the completed-amount and staff
// screens, for four kinds (GLB_CheckKind): "X" the average completed amount
// and X1, "P" the total score, "Z2" the prime-contract points (Zﾛ), "Z" the
// technical power. The row is GLB_KoshuIndex.
//
// Loading, in this order: GLB_YosoColumn by the analysis mode; a fresh Y and
// X2 of the current state into GLB_CheckYScore and GLB_CheckX2Score; the
// work-type names; the check data of the kind's path; for "X" and "Z2" the
// point table's formula texts, whose entry of the row's band is the band
// formula; then the layout of the kind and basis and the texts.

#include <QString>
#include <vector>

#include "checks/XzpCheckData.h"
#include "checks/screens/CheckWindow.h"

namespace checks {

inline constexpr char kXzpCheckName[] = "Frm_XZP_Calc_Check";

// The six element pairs of a work-type row check, two to a row; the Zｲ
// window places its pairs the same way.
std::vector<PairPlace> koshuRowElements();
// The name GLB_KoshuName holds for row `r`; empty outside the 34 rows.
QString koshuRowName(int r);

// The path whose data a kind explains; false for an unknown kind.
bool xzpKindPath(const QString& kind, XzpPath& path);

// Placement and size of a kind under an average basis (2 two-year, any
// other value three-year), with its 解説 keys and point table.
CheckLayout xzpLayout(const QString& kind, int avgBasis);

// The texts of a kind for the pressed row of `d`; `bandFormula` is the
// formula text of the row's band ("X" and "Z2").
CheckTexts xzpTexts(const QString& kind, const XzpCheckData& d, const QString& koshuName,
                    const QString& bandFormula);

// The controls the window has.
CheckDesign xzpDesign();

class Frm_XZP_Calc_Check : public CheckWindow {
    Q_OBJECT
  public:
    explicit Frm_XZP_Calc_Check(QWidget* parent = nullptr);

    // The check data the window shows; valid after loading.
    const XzpCheckData& data() const { return data_; }

  protected:
    CheckView loadView() override;

  private:
    XzpCheckData data_;
};

}  // namespace checks

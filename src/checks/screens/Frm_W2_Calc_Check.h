#pragma once

// The check window of the accounting-status item W5 (経理に関する状況,
// GLB_W2XCheckItem 7), the same for every rule version: the audit code, the
// average completed amount and the two accountant counts, the audit points
// and the accountant points under their sum, and the accountant value
// under its formula. 別表 opens the W5 point table (Frm_W2_Calc_Table); the
// window cannot close while that table is open.
//
// The points and the value are the engine's CalcW5Score of the four inputs
// the window lists, so what stands under the formula always belongs to the
// inputs above it.

#include <QString>

#include "checks/X2WCheckData.h"
#include "checks/screens/CheckWindow.h"
#include "engine/WScore.h"

namespace checks {

inline constexpr char kW5CheckName[] = "Frm_W2_Calc_Check";
inline constexpr int kWItemW5 = 7;

// The accountant value as the window writes it: a decimal number without
// trailing zeros (1.4, 0, 2.8).
QString w5ValueText(float value);

// The texts of item 7; another item gives the fixed lines only.
CheckTexts w5Texts(int item, const X2WCheckData& d);
CheckLayout w5Layout();
CheckDesign w5Design();

class Frm_W2_Calc_Check : public CheckWindow {
    Q_OBJECT
  public:
    explicit Frm_W2_Calc_Check(QWidget* parent = nullptr);

    const X2WCheckData& data() const { return data_; }
    // The W5 computation of the inputs shown; its table marks the same.
    const engine::W5Result& w5() const { return data_.w5; }

  protected:
    CheckView loadView() override;
    void resetSelector() override;

  private:
    X2WCheckData data_;
};

}  // namespace checks

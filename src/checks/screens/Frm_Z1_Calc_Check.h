#pragma once

// The check window of the technical-staff points Z1 (Zｲ) of one work-type
// row (GLB_KoshuIndex): the six staff counts, their products with the class
// weights, the technical-staff value and the Z1 it gives. Screen name
// "Frm_Zイ_Calc_Check". It keeps its designed size and its grey formula area.

#include <QString>

#include "checks/XzpCheckData.h"
#include "checks/screens/CheckWindow.h"

namespace checks {

QString z1CheckName();  // "Frm_Zイ_Calc_Check"

CheckLayout z1Layout();
// The texts for the pressed row of `d` (Z path data).
CheckTexts z1Texts(const XzpCheckData& d, const QString& koshuName);
CheckDesign z1Design();

class Frm_Z1_Calc_Check : public CheckWindow {
    Q_OBJECT
  public:
    explicit Frm_Z1_Calc_Check(QWidget* parent = nullptr);

    const XzpCheckData& data() const { return data_; }

  protected:
    CheckView loadView() override;

  private:
    XzpCheckData data_;
};

}  // namespace checks

#pragma once

#include <QString>
#include <array>

#include "platform/WorkScreen.h"

class QLabel;
class QPushButton;

namespace statements {

// Ｙ点試算: Y from the statements as just saved, read-only. Computed once,
// when the window is created (CalcYScore on 金額 of the period GLB_KiSelect
// names); opening it again after it was unloaded computes afresh. The
// corporation sheet shows it modally, the individual sheet modeless.
class Frm_YSisan : public platform::WorkScreen {
    Q_OBJECT
  public:
    static constexpr int kElements = 14;
    static constexpr int kRatios = 8;

    explicit Frm_YSisan(QWidget* parent = nullptr);

    // Fills the cells from the score results (GLB_CalcWork, GLB_YRatio,
    // GLB_YValueA, GLB_YScore).
    void ShowYTrialValues();

    void Tojiru_Click();

    std::array<QLabel*, kElements> Yoso{};  // "Yoso_0" ... "Yoso_13", thousand yen
    std::array<QLabel*, kRatios> kekka{};   // "kekka1" ... "kekka8"
    QLabel* YTen = nullptr;                 // A
    QLabel* Y = nullptr;                    // Y
    QPushButton* Tojiru = nullptr;

  private:
    void buildLayout();
};

}  // namespace statements

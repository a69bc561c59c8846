#pragma once

#include <QString>
#include <array>

#include "platform/WorkScreen.h"

class QLabel;
class QPushButton;

namespace statements {

// "0.000"-style text of a ratio or value: `decimals` places, halves away
// from zero, taken from the shortest decimal form of the single-precision
// value (what the user sees the engine hold, not its binary tail). Zero
// has no sign.
QString fixedDecimals(float value, int decimals);

// The value A as plain text: at most two decimals, no trailing zeros
// (6.05 -> "6.05", 6.1 -> "6.1", 6 -> "6").
QString valueAText(float value);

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

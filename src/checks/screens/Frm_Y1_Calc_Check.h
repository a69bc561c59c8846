#pragma once

// The Y check window: one of the eight ratios x1 to x8, the value A or Y
// (GLB_CheckItem 0 to 9) written out from the last Y run. It reads the run
// that storeYResult kept (database/ScoreGlobals.h), not the work area: an X2
// run since then has overwritten the work cells 0 to 11.

#include "checks/screens/CheckWindow.h"
#include "engine/YScore.h"

class QFont;

namespace checks {

inline constexpr char kY1CheckName[] = "Frm_Y1_Calc_Check";

// The controls of the window.
CheckDesign yCheckDesign();
// Where they stand for an item (0 to 9) of `run` and which are shown; each
// figure stands under its term of the item's formula lines (`texts`), as
// `formulaFont` draws them.
CheckLayout yCheckLayout(const engine::YResult& run, int item, const CheckTexts& texts,
                         const QFont& formulaFont);

class Frm_Y1_Calc_Check : public CheckWindow {
    Q_OBJECT
  public:
    explicit Frm_Y1_Calc_Check(QWidget* parent = nullptr);

  protected:
    // The item of GLB_CheckItem; an item outside 0 to 9 is a load error.
    CheckView loadView() override;
    // 閉じる puts GLB_CheckItem back to 0.
    void resetSelector() override;
};

}  // namespace checks

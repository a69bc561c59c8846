#pragma once

// The check window of the equity-and-profit score X2, for three items
// (GLB_W2XCheckItem): 0 the equity points X21, 1 the average-profit points
// X22, 2 X2 itself. Items 0 and 1 offer their point table under 別表; the
// band formula of their first line is the table's formula of the band the
// X2 run used.
//
// Loading: the X2 and W check data (a fresh X2 run of the current state);
// for items 0 and 1 the point table's formula texts; then the layout and
// texts of the item.

#include <QString>

#include "checks/X2WCheckData.h"
#include "checks/screens/CheckWindow.h"

namespace checks {

inline constexpr char kX2CheckName[] = "Frm_X2_Calc_Check";

// Placement and size of an item, with its 解説 key and point table; an
// item outside 0 to 2 gives an empty layout.
CheckLayout x2Layout(int item);

// The texts of an item; `bandFormula` is the formula text of the band in
// use (items 0 and 1).
CheckTexts x2Texts(int item, const X2WCheckData& d, const QString& bandFormula);

CheckDesign x2Design();

class Frm_X2_Calc_Check : public CheckWindow {
    Q_OBJECT
  public:
    explicit Frm_X2_Calc_Check(QWidget* parent = nullptr);

    // The check data the window shows; valid after loading.
    const X2WCheckData& data() const { return data_; }

  protected:
    CheckView loadView() override;

  private:
    X2WCheckData data_;
};

}  // namespace checks

#pragma once

#include "analysis/screens/WItemScreen.h"

class QPushButton;

namespace simulation {

// The improvement simulation of X2 and the W items under the 2008 rules:
// the current state (現状) as stored on the left, the working case
// (改善後0) edited and recomputed on the right, with X2 of each case.
// Printing and every unload save the working case and rewrite its P.
class Frm_Syokutakaiz : public analysis::WItemScreen {
    Q_OBJECT
  public:
    explicit Frm_Syokutakaiz(QWidget* parent = nullptr);
    static const analysis::WItemLayout& screenLayout();

    // Saves, then the improvement comparison report of the 2008 items,
    // modal; nothing opens when the save failed.
    void Prt_Click();

    QPushButton* Prt = nullptr;
};

}  // namespace simulation

#pragma once

#include "analysis/screens/WItemScreen.h"

namespace analysis {

// The current-state X2 and W items of a period under the 2012 rules and
// those from 2015 on: W1 over six social-insurance items and, from 2015,
// the young staff, W10, work-life balance and 就業履歴 with it; W2 to W8 and
// the W total weighed by the period end. A 2012 period enters none of the
// items of the later rules.
class Frm_Syokuta_2012 : public WItemScreen {
    Q_OBJECT
  public:
    explicit Frm_Syokuta_2012(QWidget* parent = nullptr);
    static const WItemLayout& screenLayout();
};

}  // namespace analysis

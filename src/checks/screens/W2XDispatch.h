#pragma once

// The row of small buttons Cmd_W2X(0) to Cmd_W2X(13) on the current-state
// X2/W screens: which calculation-check window each one opens on which
// screen, and the opener every such button runs.

#include <QString>
#include <functional>

namespace checks {

// The three X2/W screens of the current-state analysis.
enum class W2XScreen {
    Rule2008,  // the screen of rule version 1
    Rule2011,  // the screen of rule version 2
    Rule2012,  // the screen of rule versions 3 and 4
};

inline constexpr int kW2XItemCount = 14;

// The caption of Cmd_W2X(item) ("X2_1" .. "W10"); empty outside 0 to 13.
QString W2XCaption(int item);

// The window Cmd_W2X(item) opens on `screen` under `ruleVersion`; empty
// where the screen has none (W7 and W8 on the rule-1 screen, W9 and W10
// below the rule-3/4 screen, an item outside 0 to 13). The rule-3/4 screen
// opens Frm_W1_Calc_Check in place of Frm_W1_Calc_Check2012 for items 3, 5,
// 6 and 8 while the rule version is below 3.
QString W2XCheckWindow(int item, W2XScreen screen, int ruleVersion);
// The same under GLB_RuleVersion.
QString W2XCheckWindow(int item, W2XScreen screen);

// What Cmd_W2X(item) does: refused while a check window is open
// (OpenCheckWindow); otherwise `saveWItems` writes the screen's W items to
// W_Yoso so that the window reads what the screen shows, GLB_W2XCheckItem
// becomes `item`, and the window is loaded and shown modeless. True when a
// window is shown. Nothing happens for an item the screen has no window
// for; a failed save or load leaves GLB_W2XCheckItem as it was.
bool OpenW2XCheckWindow(int item, W2XScreen screen, const std::function<void()>& saveWItems = {});

}  // namespace checks

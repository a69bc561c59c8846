#pragma once

// The command-panel toggle of the analysis screens (Cmd_Mnu): while the panel
// is shown the screen stands beside it at Left 3150 with 閉じる enabled; the
// button hides the panel, moves the screen to Left 0 and disables 閉じる, and
// the next press undoes it.

class QPushButton;
class QWidget;

namespace analysis {

inline constexpr int kPanelLeft = 3150;  // twips

// Places `screen` (its outer window) for the panel's state and sets 閉じる
// and the picture of Cmd_Mnu ("Mnu_Opn.bmp" while hidden, else
// "Mnu_Cls.bmp"). The screen's Top is kept.
void applyPanelState(QWidget* screen, QPushButton* tojiru, QPushButton* mnu, bool panelHidden);

// Hides the command panel when shown and shows it when hidden, then places
// the screen. True when the panel is hidden now.
bool toggleCommandPanel(QWidget* screen, QPushButton* tojiru, QPushButton* mnu);

}  // namespace analysis

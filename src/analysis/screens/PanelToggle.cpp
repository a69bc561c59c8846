/*
 * Moves a screen's outer window and updates its two panel-dependent buttons, either for a given
 * panel state or after flipping Frm_Command itself.
 */
#include "analysis/screens/PanelToggle.h"

#include <QPushButton>

#include "platform/Screens.h"
#include "platform/WorkScreen.h"

namespace analysis {

void applyPanelState(QWidget* screen, QPushButton* tojiru, QPushButton* mnu, bool panelHidden) {
    QWidget* outer = platform::screens::outerWindow(screen);
    outer->move(panelHidden ? 0 : platform::tw(kPanelLeft), outer->y());
    if (tojiru) tojiru->setEnabled(!panelHidden);
    // Either button may be null and is then skipped.
    if (mnu) {
        platform::setButtonPicture(
            mnu, platform::appBitmap(panelHidden ? platform::kMnuOpn : platform::kMnuCls));
    }
}

bool toggleCommandPanel(QWidget* screen, QPushButton* tojiru, QPushButton* mnu) {
    // The toggle comes first because its result decides the placement.
    const bool hidden = platform::screens::toggleShown(QStringLiteral("Frm_Command"));
    applyPanelState(screen, tojiru, mnu, hidden);
    return hidden;
}

}  // namespace analysis

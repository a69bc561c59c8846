/*
 * Ties the name of each calculation-check window to a factory, so that a window can be made from
 * its name; registering builds none, and each call of a factory makes a new one.
 */
#include "engine/checks/CheckRegistry.h"

#include <QString>

#include "engine/checks/Frm_Calc_Tbl.h"
#include "engine/checks/Frm_XZP_Calc_Check.h"
#include "engine/checks/Frm_Y1_Calc_Check.h"
#include "engine/checks/Frm_Z1_Calc_Check.h"
#include "platform/Screens.h"

namespace checks {

void registerCheckWindows() {
    namespace screens = platform::screens;
    // One line per window.
    screens::registerFactory(QStringLiteral("Frm_Calc_Tbl"), [] { return new Frm_Calc_Tbl; });
    screens::registerFactory(QStringLiteral("Frm_XZP_Calc_Check"),
                             [] { return new Frm_XZP_Calc_Check; });
    // Here the name comes from z1CheckName(), not from a literal.
    screens::registerFactory(z1CheckName(), [] { return new Frm_Z1_Calc_Check; });
    screens::registerFactory(QStringLiteral("Frm_Y1_Calc_Check"),
                             [] { return new Frm_Y1_Calc_Check; });
}

}  // namespace checks

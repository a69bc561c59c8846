#include "checks/screens/CheckRegistry.h"

#include <QString>

#include "checks/screens/Frm_Calc_Tbl.h"
#include "checks/screens/Frm_W1_Calc_Check.h"
#include "checks/screens/Frm_W2_Calc_Check.h"
#include "checks/screens/Frm_W2_Calc_Table.h"
#include "checks/screens/Frm_X2_Calc_Check.h"
#include "checks/screens/Frm_XZP_Calc_Check.h"
#include "checks/screens/Frm_Y1_Calc_Check.h"
#include "checks/screens/Frm_Z1_Calc_Check.h"
#include "checks/screens/WSingleCheck2011.h"
#include "platform/Screens.h"

namespace checks {

void registerCheckWindows() {
    namespace screens = platform::screens;
    // One line per window.
    screens::registerFactory(QStringLiteral("Frm_Calc_Tbl"), [] { return new Frm_Calc_Tbl; });
    screens::registerFactory(QLatin1String(kXzpCheckName), [] { return new Frm_XZP_Calc_Check; });
    screens::registerFactory(z1CheckName(), [] { return new Frm_Z1_Calc_Check; });
    screens::registerFactory(QStringLiteral("Frm_Y1_Calc_Check"),
                             [] { return new Frm_Y1_Calc_Check; });
    screens::registerFactory(QLatin1String(kX2CheckName), [] { return new Frm_X2_Calc_Check; });
    screens::registerFactory(QLatin1String(kW1CheckName),
                             [] { return new Frm_W1_Calc_Check(false); });
    screens::registerFactory(QLatin1String(kW1CheckName2012),
                             [] { return new Frm_W1_Calc_Check(true); });
    screens::registerFactory(QLatin1String(kW5CheckName), [] { return new Frm_W2_Calc_Check; });
    screens::registerFactory(QLatin1String(kW5TableName), [] { return new Frm_W2_Calc_Table; });
    for (WSingle kind : kWSingleWindows)
        screens::registerFactory(wSingleName(kind), [kind] { return new WSingleCheck2011(kind); });
}

}  // namespace checks

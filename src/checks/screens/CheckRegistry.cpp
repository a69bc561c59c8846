#include "checks/screens/CheckRegistry.h"

#include "checks/screens/Frm_Calc_Tbl.h"
#include "checks/screens/Frm_W1_Calc_Check.h"
#include "checks/screens/Frm_W2_Calc_Check.h"
#include "checks/screens/Frm_W2_Calc_Table.h"
#include "checks/screens/Frm_X2_Calc_Check.h"
#include "checks/screens/Frm_XZP_Calc_Check.h"
#include "checks/screens/Frm_Y1_Calc_Check.h"
#include "checks/screens/Frm_Z1_Calc_Check.h"
#include "checks/screens/WSingleCheck2011.h"

namespace checks {

const std::vector<CheckWindowEntry>& checkWindowTable() {
    // The point tables first, as a user has to close them (a check window
    // refuses 閉じる while its table is open); then every check window,
    // whichever screen opened it. Only the order of the panel's unloads
    // follows from this: they skip that refusal, and the open flags are
    // reset after them all.
    static const std::vector<CheckWindowEntry> table = [] {
        std::vector<CheckWindowEntry> t{
            {QLatin1String(kCalcTblName), [] { return new Frm_Calc_Tbl; }},
            {QLatin1String(kW5TableName), [] { return new Frm_W2_Calc_Table; }},
            {QLatin1String(kY1CheckName), [] { return new Frm_Y1_Calc_Check; }},
            {QLatin1String(kX2CheckName), [] { return new Frm_X2_Calc_Check; }},
            {QLatin1String(kXzpCheckName), [] { return new Frm_XZP_Calc_Check; }},
            {z1CheckName(), [] { return new Frm_Z1_Calc_Check; }},
            {QLatin1String(kW1CheckName), [] { return new Frm_W1_Calc_Check(false); }},
            {QLatin1String(kW1CheckName2012), [] { return new Frm_W1_Calc_Check(true); }},
            {QLatin1String(kW5CheckName), [] { return new Frm_W2_Calc_Check; }},
        };
        for (WSingle kind : kWSingleWindows)
            t.push_back({wSingleName(kind), [kind] { return new WSingleCheck2011(kind); }});
        return t;
    }();
    return table;
}

void registerCheckWindows() {
    for (const CheckWindowEntry& e : checkWindowTable())
        platform::screens::registerFactory(e.name, e.factory);
}

}  // namespace checks

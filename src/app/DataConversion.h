#pragma once

namespace app {

// Turns the current period from the 2012 review rules into the rules from
// 2015 on: the elements 221 to 227 that the period lacks are added and the
// rule version (element 210) becomes 4. Refuses data of the 2008 layout, a
// period on the 2008 or 2011 rules (its W items are not in the 2012
// layout) and a period that already follows the rules from 2015 on, and asks
// before it changes anything. GLB_RuleVersion is left as it is: the screens
// follow the new rules once the period is chosen again.
void ConvertData2012To2015();

}  // namespace app

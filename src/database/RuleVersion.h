#pragma once

#include "database/Database.h"

// Review rules of a period (W_Yoso element 210): 1 the 2008 rules, 2 the
// 2011 rules, 3 the 2012 rules, 4 the rules from 2015 on. A period without
// the row, or with an empty value, follows the 2008 rules.
int GetRuleVersion(db::Connection& c, int period);
int GetRuleVersion(int period);

bool IsRuleVersion2015(db::Connection& c, int period);
bool IsRuleVersion2015(int period);

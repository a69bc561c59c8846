#pragma once

// Rule versions as a period stores them: 1 the 2008 rules, 2 the 2011 rules,
// 3 the 2012 rules, 4 the rules from 2015 on. The engine never reads the
// version itself; callers pick the formula family with these predicates.

#include <optional>

namespace engine {

// A period whose rule-version value is empty is scored under the 2008 rules.
constexpr int ruleVersionOrDefault(std::optional<int> stored) { return stored.value_or(1); }

// X1 and Z2 tables, W2 with the rehabilitation deduction and the W total of
// eight items belong to the 2011 rules and later.
constexpr bool usesRules2011(int ruleVersion) { return ruleVersion >= 2; }

// W1 with three social insurances and 40 points per missing one belongs to
// the 2012 rules and later.
constexpr bool usesW1Rules2012(int ruleVersion) { return ruleVersion >= 3; }

}  // namespace engine

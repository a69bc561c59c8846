#pragma once

#include <QString>
#include <QVariant>
#include <functional>

// Builds a fresh company data set in the working file "Dorvane.dat" from the
// seed "dorv_set.dat" and the statement-line templates of "dorv_org.dat":
// one fiscal period `period`, statement lines worded for a corporation
// (legalForm 1, also the text "1") or an individual, rules from 2015 on,
// data version 5 (6 in region "01").
//
// The new file is built beside the working file under a temporary name and
// renamed into place only when every step succeeded. On failure the
// previous working file is untouched, "データファイルが異常です。" is shown
// and the result is false.
bool CreateCompanyDataSet(const QVariant& legalForm, int period);

namespace company {
// Test hook: called with the number of each step as it starts; throwing
// from it simulates a failure at that step.
void setDataSetStepHook(std::function<void(int step)> hook);
}  // namespace company

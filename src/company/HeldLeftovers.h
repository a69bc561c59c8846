#pragma once

#include <QString>
#include <vector>

#include "platform/Leftovers.h"

// What a start does with the journals of saves cut short that were not put
// back by themselves (see db::HeldLeftover): one who may write a file is
// shown each journal of it, whose run it was and when, and why it was not
// put back, and says whether the file goes back to it or the journal is
// kept aside; anyone else is told which files wait for whose word.
namespace company {

// The journals `held` of the application folder `appPath` and its client
// folder, as their settle left them (removeLeftoverTemporaries).
void askAboutHeldLeftovers(const QString& appPath, const std::vector<db::HeldLeftover>& held);

// When the leftover `held` was last written, as a box says it
// ("2026/12/15 14:03").
QString writtenAt(const db::HeldLeftover& held);

// What a box after an answer says of the leftover `held` written into after
// the copy the answer used was taken, kept as it was found as `changed`
// (db::leaveAsFound); "" where it was not.
QString changedText(const QString& appPath, const db::HeldLeftover& held, const QString& changed);

}  // namespace company

#pragma once

// The calculation-check windows and point tables by screen name, with the
// factory of each. The application registers them once at start, in place
// of the placeholders; the command panel closes the same windows all at
// once (CheckProtocol.h), so a window added here is also closed there.

#include <QString>
#include <vector>

#include "platform/Screens.h"

namespace checks {

struct CheckWindowEntry {
    QString name;
    platform::screens::Factory factory;
};

// Every check window and point table, in the order CloseAllCheckWindows
// unloads them.
const std::vector<CheckWindowEntry>& checkWindowTable();

// Registers the factory of every entry of checkWindowTable().
void registerCheckWindows();

}  // namespace checks

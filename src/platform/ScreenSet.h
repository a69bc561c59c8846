#pragma once

#include <QStringList>

// What the logic may ask of the program's windows without knowing them: the
// window registry itself is in platform/Screens.h.
namespace platform::screens {

// Unloads every loaded window but those named in `keep`, newest first (each
// runs its save step), and stops at the first that stays (false).
bool unloadAll(const QStringList& keep = {});

}  // namespace platform::screens

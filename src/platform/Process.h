#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Starts a program in a window of its own and does not wait for it. A
// command is a program name or path followed by its arguments, split as a
// shell would ("xdg-open 'a b'"). False and a reason in `error` when it
// could not be started.
bool startDetached(const QString& command, QString* error = nullptr);

// Starts the first command of the list that can be started; false when
// none could, with the reasons in `error`, one a line.
bool startFirstAvailable(const QStringList& commands, QString* error = nullptr);

// Test hook: receives each command instead of the system and says whether
// it started.
void setStartHook(std::function<bool(const QString& command)> hook);

}  // namespace platform

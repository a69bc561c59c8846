#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace platform {

// Asks for the mail server's password when the settings leave it empty
// (the user keeps it out of the settings file). No value when the user
// cancels.
std::optional<QString> askMailPassword(QWidget* parent);

}  // namespace platform

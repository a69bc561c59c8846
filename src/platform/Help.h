#pragma once

#include <QString>

class QObject;
class QWidget;

namespace platform {

// The help of a screen is a page of the manual in the application folder:
// topic 750 is "manual/750.htm". Every window carries its topic in the
// property "helpTopic" (WorkScreen::setHelpTopic); F1 and the "？"
// buttons end here. A few "？" buttons name their page instead
// ("chap2_01.htm"), a page of the same folder.
QString helpPage(int topic);
QString helpPage(const QString& name);

// Opens the topic's page in the desktop's browser. A page that is missing,
// or that no program on the desktop opens, is said in a box with its path:
// the user learns where the page was looked for.
void showHelp(int topic);
void showHelpPage(const QString& name);

// The topic of the nearest window, from `w` upwards; 0 when none has one.
int helpTopicOf(const QWidget* w);

// F1 anywhere in the program opens the topic of the window that has the
// focus (of the active window when nothing has it). Installed once on the
// application.
void installHelpKey(QObject* application);

// The "ヘルプ" menu: the topic of the focused window, as F1 would.
void showHelpOfActiveWindow();

}  // namespace platform

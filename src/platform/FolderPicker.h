#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// The system folder picker: folders of the file system only, starting at
// the desktop (the home folder where there is no desktop folder), owned by
// `parent`. Returns the full path of the picked folder, or "" when the user
// cancels.
QString pickFolder(QWidget* parent, const QString& title);

// Test hook: while installed, no picker is shown; the hook receives the
// title and the folder the picker would start at and answers with the
// picked path ("" for a cancel).
using FolderPickerHook = std::function<QString(const QString& title, const QString& start)>;
void setFolderPickerHook(FolderPickerHook hook);

}  // namespace platform

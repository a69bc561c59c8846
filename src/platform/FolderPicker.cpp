/*
 * Works out the start folder first, then passes it either to the installed hook, whose answer is
 * returned unchanged, or to Qt's directory dialog, whose answer is cleaned.
 */
#include "platform/FolderPicker.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace platform {

namespace {

FolderPickerHook g_hook;

QString startFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Qt can name a desktop folder that was never made, so it must exist too.
    if (!desktop.isEmpty() && QDir(desktop).exists()) return desktop;
    return QDir::homePath();
}

}  // namespace

void setFolderPickerHook(FolderPickerHook hook) { g_hook = std::move(hook); }

QString pickFolder(QWidget* parent, const QString& title) {
    const QString start = startFolder();
    if (g_hook) return g_hook(title, start);
    const QString picked = QFileDialog::getExistingDirectory(
        parent, title, start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    return picked.isEmpty() ? QString() : QDir::cleanPath(picked);
}

}  // namespace platform

/*
 * Gives the editing screens their save paths: a save on request can run repeatedly, while the
 * unload save writes once and then stops editing.
 */
#include "analysis/screens/EditingScreen.h"

#include <exception>

#include "company/Failures.h"

namespace analysis {

EditingScreen::EditingScreen(const QString& name, QWidget* parent)
    : platform::WorkScreen(name, parent) {
    setRefusesCloseWhileCheckOpen(true);
}

EditingScreen::~EditingScreen() { stopEditing(); }

void EditingScreen::stopEditing() {
    unloading_ = true;
    if (fields_) fields_->blockSignals(true);
}

void EditingScreen::markSaved() {
    saved_ = true;
    stopEditing();
}

bool EditingScreen::saveNow() {
    // A screen that never loaded reports success without writing, so its unload is not held up.
    if (!loaded_) return true;
    try {
        writeModel();
        return true;
    } catch (const std::exception& e) {
        company::showErrorBox(e, QStringLiteral("データ保存エラー"));
        return false;
    }
}

bool EditingScreen::save() {
    commitPendingEdit();
    return saveNow();
}

// After a failure saved_ stays false, so the next unload tries again.
bool EditingScreen::saveStep() {
    if (saved_) return true;
    if (!save()) return false;
    markSaved();
    return true;
}

void EditingScreen::saveForCheckWindow() {
    commitPendingEdit();
    if (loaded_) writeModel();
}

}  // namespace analysis

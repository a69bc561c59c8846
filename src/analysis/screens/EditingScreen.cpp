#include "analysis/screens/EditingScreen.h"

#include <exception>

#include "checks/screens/CheckProtocol.h"
#include "company/Failures.h"

namespace analysis {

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

void EditingScreen::saveStep() {
    if (saved_) return;
    commitPendingEdit();
    markSaved();
    saveNow();
}

void EditingScreen::closeOwn() {
    if (checks::RefuseCloseWhileCheckOpen()) return;
    if (!save()) return;
    markSaved();
    unloadSelf();
}

void EditingScreen::saveForCheckWindow() {
    commitPendingEdit();
    if (loaded_) writeModel();
}

}  // namespace analysis

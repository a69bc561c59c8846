#pragma once

// A work screen whose cells edit a model of its own, written back to the
// working file whenever the screen goes: the work-type grid halves and the
// X2/W item screens.

#include "platform/EntryFields.h"
#include "platform/WorkScreen.h"

namespace analysis {

class EditingScreen : public platform::WorkScreen {
    Q_OBJECT
  public:
    // Its own 閉じる and its close box refuse while a check window is open.
    explicit EditingScreen(const QString& name, QWidget* parent = nullptr);
    ~EditingScreen() override;

    // The rows came from the data file; a screen that failed to load writes
    // nothing back.
    bool loaded() const { return loaded_; }

    // Applies the focused cell's text as leaving it would; the cell keeps
    // the focus.
    virtual void commitPendingEdit() = 0;

    // Takes the focused cell's text as leaving it would, then saves. False
    // after a failure, which is shown ("エラー:" with the cause); the data
    // file keeps what it had.
    bool save();
    // Every unload saves, whoever unloads the screen; after a failure,
    // which is shown, the screen stays open with its values.
    bool saveStep() override;

  protected:
    // Writes the model back; throws on a failure.
    virtual void writeModel() = 0;
    // Before a check window opens: the pending edit taken and the model
    // written, since the window reads the saved rows. A failure is thrown
    // to the opener, which shows it and opens nothing.
    void saveForCheckWindow();
    // The screen saved and about to go: nothing more is written on unload.
    void markSaved();
    // Cells losing the focus while the window goes apply nothing.
    void stopEditing();

    platform::EntryFields* fields_ = nullptr;
    bool loaded_ = false;
    bool unloading_ = false;

  private:
    bool saveNow();

    bool saved_ = false;  // saved for the unload already
};

}  // namespace analysis

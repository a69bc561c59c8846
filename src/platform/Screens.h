#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/ScreenSet.h"

class QMdiArea;

// The windows of the program by name. Every window exists at most once: it
// is created by its factory the first time it is referred to (`get`),
// placed and shown by `show`, and destroyed by `unload`, which runs the
// save step of a WorkScreen first; a window whose save step fails stays
// loaded and shown. A name without a factory gets a
// placeholder: a plain window with its name and title, until the subsystem
// that builds the screen registers the real factory.
//
// Positions are given as (Top, Left) in twips: for a modeless window inside
// the MDI area of the main window, for a modal window from the top-left
// corner of that area.
namespace platform::screens {

using Factory = std::function<QWidget*()>;

enum class Modality { Modeless, Modal };

// The MDI area of the main window; modeless windows become its children.
void setHost(QMdiArea* area);
QMdiArea* host();

// Registers (or replaces) the factory of a window name.
void registerFactory(const QString& name, Factory factory);
// The stand-in for a window that is not built yet; `title` empty shows
// GLB_GamenTitle as the opener left it.
void registerPlaceholder(const QString& name, const QString& title);
bool hasRealFactory(const QString& name);
// Names of the windows with a real factory, in name order.
QStringList registered();

// The window of `name`, created (loaded) when it is not loaded.
QWidget* get(const QString& name);
template <class T>
T* get(const QString& name) {
    return qobject_cast<T*>(get(name));
}
// The window of `name` when loaded, else nullptr; never creates it.
QWidget* find(const QString& name);
bool isLoaded(const QString& name);
// Names of the loaded windows, in load order.
QStringList loaded();

// Runs the save step and destroys the window; true when it is gone or was
// not loaded. False when the save step failed (it said why): the window
// stays where it was, with what it holds, and the caller stops what it was
// about to do. While the user is held off for work under way
// (platform::HoldUserOff) nothing is unloaded: the unload is carried out
// once that work has ended, and this returns false.
bool unload(const QString& name);
// unloadAll: platform/ScreenSet.h.

// Window properties read when a modeless window first enters the MDI area:
// kMdiFrameless (bool) gives it no frame at all; kMdiFixedBorder (bool) a
// fixed single border with the caption only, without system menu, close,
// minimise or maximise button, at the size the window asks for.
inline constexpr char kMdiFrameless[] = "mdiFrameless";
inline constexpr char kMdiFixedBorder[] = "mdiFixedBorder";

// Places and shows the window, loading it first when needed. A modeless
// window already shown is only moved and brought forward. A modal window
// blocks until it is closed, hidden by the program or unloaded (minimised,
// it still blocks); a modal window that is hidden when it returns is
// unloaded. Width and height (twips, outer size) are set when not negative.
void show(const QString& name, int top, int left, Modality modality, int width = -1,
          int height = -1);

// The frame a window moves and hides with: its MDI sub-window, or the
// window itself.
QWidget* outerWindow(QWidget* w);

// Makes the window the active one in front of the others: its MDI
// sub-window when it has one, else the window itself.
void bringForward(QWidget* w);

// Hides the loaded window `name` when it is shown and shows it when it is
// hidden (the command panel's own button on a work screen). True when the
// window is hidden now; false also when it is not loaded.
bool toggleShown(const QString& name);

// Test hooks. Every load, unload request (also of a window that is not
// loaded) and show is reported; the modal runner replaces the blocking
// loop of a modal show (it receives the prepared, not yet shown window).
struct Event {
    enum Kind { Load, Unload, Show };
    Kind kind = Load;
    QString name;
    bool wasLoaded = false;  // Unload: the window was loaded
    int top = 0;
    int left = 0;
    int width = -1;
    int height = -1;
    Modality modality = Modality::Modeless;
};
void setEventHook(std::function<void(const Event&)> hook);
void setModalRunner(std::function<void(QWidget*)> runner);

}  // namespace platform::screens

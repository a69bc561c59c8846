#include "platform/Busy.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <utility>
#include <vector>

#include "platform/AmountCell.h"

namespace platform {

namespace {
WaitShow g_show = nullptr;
std::atomic<bool> g_closeAsked = false;
// The work of the stopping hold alive can no longer be stopped.
std::atomic<bool> g_closeWaits = false;

// What waits for the hold to end. Handed to the event loop as a deferred
// deletion when the hold ends: Qt carries that out only when control is
// back in the loop that ran the function which held the user off, never in
// a loop that function opens afterwards (a message box), so the actions
// never run under it.
class RunWhenBack : public QObject {
  public:
    explicit RunWhenBack(std::vector<std::function<void()>> actions)
        : actions_(std::move(actions)) {}

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::DeferredDelete) {
            auto actions = std::move(actions_);
            actions_.clear();
            for (const auto& a : actions) a();
            // The closes asked for have been carried out.
            g_closeAsked = false;
        }
        return QObject::event(e);
    }

  private:
    std::vector<std::function<void()>> actions_;
};

// The widget of a native window (the first receiver of every input).
QWidget* widgetOf(QObject* o) {
    if (o->isWidgetType()) return static_cast<QWidget*>(o);
    if (auto* handle = qobject_cast<QWindow*>(o)) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == handle) return top;
    }
    return nullptr;
}

// The stop button a click is released on, if it is one that is on.
QWidget* stopButtonAt(QObject* o, QMouseEvent* e) {
    QWidget* w = widgetOf(o);
    if (!w || e->button() != Qt::LeftButton) return nullptr;
    QWidget* at = w->childAt(e->position().toPoint());
    for (QWidget* b = at ? at : w; b; b = b->parentWidget()) {
        if (b->property(kStopButton).toBool())
            return b->isEnabled() && b->rect().contains(b->mapFrom(w, e->position().toPoint()))
                       ? b
                       : nullptr;
        if (b->isWindow()) break;
    }
    return nullptr;
}

class UserFilter : public QObject {
  public:
    int depth = 0;
    int stopping = 0;  // holds alive whose work a close stops
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> sayWhy;
    // Stop buttons this hold turned on, to be turned off again.
    std::vector<QPointer<QWidget>> turnedOn;

    void sayWhyCloseWaits() {
        if (!sayWhy.empty()) sayWhy.back()();
    }

    // A close of `w` while the user is held off, carried out later. Only a
    // window's close is the user's: a tooltip or a popup closes by itself.
    void askClose(QWidget* w) {
        if (!w) return;
        if (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) {
            g_closeAsked = true;
            if (stopping == 0 || g_closeWaits) sayWhyCloseWaits();
        }
        pending.push_back([w = QPointer<QWidget>(w)] {
            if (w) QMetaObject::invokeMethod(w.data(), "close");
        });
    }

  protected:
    bool eventFilter(QObject* o, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress: {
                // Esc closes a dialog: so it asks for the close here too.
                auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
                    QWidget* w = widgetOf(o);
                    if (w && qobject_cast<QDialog*>(w->window())) askClose(w->window());
                }
                return true;
            }
            case QEvent::MouseButtonRelease:
                if (QWidget* b = stopButtonAt(o, static_cast<QMouseEvent*>(event)))
                    askClose(b->window());
                return true;
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonRelease:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                return true;
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                // Told as refused, already while it hovers: the program the
                // text came from keeps it.
                refuseDrop(static_cast<QDropEvent*>(event));
                return true;
            case QEvent::Close:
                // A window's close reaches the widget itself after its
                // native window: refused there, both stay.
                if (!o->isWidgetType()) return false;
                event->ignore();
                askClose(static_cast<QWidget*>(o));
                return true;
            default:
                return false;
        }
    }
};

UserFilter& filter() {
    static UserFilter f;
    return f;
}
}  // namespace

void showWaitAs(WaitShow show) { g_show = show; }

WaitCursor::WaitCursor() {
    if (g_show) g_show(true);
}

WaitCursor::~WaitCursor() {
    if (g_show) g_show(false);
}

HoldUserOff::HoldUserOff(OnClose onClose) : onClose_(onClose) {
    if (filter().depth++ == 0 && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(&filter());
    if (onClose_ != OnClose::Stop || filter().stopping++ > 0) return;
    // The window's キャンセル stops the transfer as its frame does: it is
    // on, whatever the window's own lock says, while the transfer runs.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->property(kStopButton).toBool() && w->isVisible() && !w->isEnabled()) {
            w->setEnabled(true);
            filter().turnedOn.emplace_back(w);
        }
    }
}

HoldUserOff::~HoldUserOff() {
    if (onClose_ == OnClose::Stop && --filter().stopping == 0) {
        g_closeWaits = false;
        for (const QPointer<QWidget>& w : std::exchange(filter().turnedOn, {}))
            if (w) w->setEnabled(false);
    }
    if (--filter().depth > 0) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(&filter());
    if (filter().pending.empty()) return;
    auto* later = new RunWhenBack(std::exchange(filter().pending, {}));
    later->deleteLater();
}

bool userHeldOff() { return filter().depth > 0; }

bool closeAsked() { return g_closeAsked; }

void closeNoLongerStops() {
    if (g_closeWaits.exchange(true)) return;
    // A close asked before the work could see it: answered from the thread
    // of the windows, unless the hold has ended by then.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [] {
                if (g_closeWaits && g_closeAsked) filter().sayWhyCloseWaits();
            },
            Qt::QueuedConnection);
}

SayWhyCloseWaits::SayWhyCloseWaits(std::function<void()> say) {
    filter().sayWhy.push_back(std::move(say));
}

SayWhyCloseWaits::~SayWhyCloseWaits() { filter().sayWhy.pop_back(); }

void whenUserLetIn(std::function<void()> action) {
    if (filter().depth == 0) {
        action();
        return;
    }
    filter().pending.push_back(std::move(action));
}

}  // namespace platform

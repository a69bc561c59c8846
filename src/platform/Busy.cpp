#include "platform/Busy.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <utility>
#include <vector>

namespace platform {

namespace {
WaitShow g_show = nullptr;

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
        }
        return QObject::event(e);
    }

  private:
    std::vector<std::function<void()>> actions_;
};

class UserFilter : public QObject {
  public:
    int depth = 0;
    std::vector<std::function<void()>> pending;

  protected:
    bool eventFilter(QObject* o, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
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
            case QEvent::Drop:
                return true;
            case QEvent::Close:
                // A window's close reaches the widget itself after its
                // native window: refused there, both stay.
                if (!o->isWidgetType()) return false;
                event->ignore();
                whenUserLetIn([w = QPointer<QObject>(o)] {
                    if (w) QMetaObject::invokeMethod(w.data(), "close");
                });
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

HoldUserOff::HoldUserOff() {
    if (filter().depth++ == 0 && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(&filter());
}

HoldUserOff::~HoldUserOff() {
    if (--filter().depth > 0) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(&filter());
    if (filter().pending.empty()) return;
    auto* later = new RunWhenBack(std::exchange(filter().pending, {}));
    later->deleteLater();
}

bool userHeldOff() { return filter().depth > 0; }

void whenUserLetIn(std::function<void()> action) {
    if (filter().depth == 0) {
        action();
        return;
    }
    filter().pending.push_back(std::move(action));
}

}  // namespace platform

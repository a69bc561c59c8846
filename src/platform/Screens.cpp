#include "platform/Screens.h"

#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <map>
#include <vector>

#include "platform/Busy.h"
#include "platform/MessageBox.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"

namespace platform::screens {

namespace {

// Stands in for a screen that is not built yet: its name and title.
class PlaceholderScreen : public WorkScreen {
  public:
    PlaceholderScreen(const QString& name, const QString& title) : WorkScreen(name) {
        const QString shown = title.isEmpty() ? GLB.GLB_GamenTitle : title;
        setWindowTitle(shown.isEmpty() ? name : shown);
        auto* layout = new QVBoxLayout(this);
        auto* heading = new QLabel(shown, this);
        heading->setObjectName(QStringLiteral("Lbl_Title"));
        QFont f = heading->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 3);
        heading->setFont(f);
        auto* label = new QLabel(name, this);
        label->setObjectName(QStringLiteral("Lbl_Name"));
        layout->addWidget(heading);
        layout->addWidget(label);
        layout->addStretch();
        setClientSizeTwips(8400, 6300);
    }
};

// Ends a modal window's loop when the program hides the window (its close,
// its unload, a hide of its own). Minimising it is no end of it: the window
// system's hide leaves the window loaded and modal, and the program waits
// on in its loop until the window is restored and closed.
class HideWatcher : public QObject {
  public:
    explicit HideWatcher(QEventLoop* loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide && !e->spontaneous()) loop_->quit();
        return false;
    }

  private:
    QEventLoop* loop_;
};

// Windows that are not WorkScreens unload when they are closed.
class CloseWatcher : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Close) {
            QPointer<QWidget> w = qobject_cast<QWidget*>(o);
            QTimer::singleShot(0, [w] {
                if (w && find(w->objectName()) == w) unload(w->objectName());
            });
        }
        return false;
    }
};

struct Registry {
    QPointer<QMdiArea> host;
    std::map<QString, Factory> factories;
    std::map<QString, QString> placeholders;
    std::vector<std::pair<QString, QPointer<QWidget>>> loaded;
    std::function<void(const Event&)> eventHook;
    std::function<void(QWidget*)> modalRunner;
    CloseWatcher closeWatcher;
};

Registry& reg() {
    static Registry r;
    return r;
}

void prune() {
    auto& l = reg().loaded;
    std::erase_if(l, [](const auto& e) { return e.second.isNull(); });
}

void report(const Event& e) {
    if (reg().eventHook) reg().eventHook(e);
}

QMdiSubWindow* subWindowOf(QWidget* w) {
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

void runModal(QWidget* w) {
    QEventLoop loop;
    HideWatcher watcher(&loop);
    QPointer<QWidget> p(w);
    w->installEventFilter(&watcher);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    w->raise();
    w->activateWindow();
    if (p && p->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (p) p->removeEventFilter(&watcher);
}

}  // namespace

void setHost(QMdiArea* area) { reg().host = area; }
QMdiArea* host() { return reg().host.data(); }

void registerFactory(const QString& name, Factory factory) {
    reg().placeholders.erase(name);
    reg().factories[name] = std::move(factory);
}

void registerPlaceholder(const QString& name, const QString& title) {
    reg().factories.erase(name);
    reg().placeholders[name] = title;
}

bool hasRealFactory(const QString& name) { return reg().factories.count(name) > 0; }

QStringList registered() {
    QStringList names;
    for (const auto& f : reg().factories) names << f.first;
    return names;
}

QWidget* find(const QString& name) {
    prune();
    for (const auto& [n, w] : reg().loaded) {
        if (n == name) return w.data();
    }
    return nullptr;
}

bool isLoaded(const QString& name) { return find(name) != nullptr; }

QStringList loaded() {
    prune();
    QStringList names;
    for (const auto& e : reg().loaded) names << e.first;
    return names;
}

QWidget* get(const QString& name) {
    if (QWidget* w = find(name)) return w;
    // Reported before the window's own load step runs, so that a hook sees
    // the hand-over state exactly as the window finds it.
    Event e;
    e.kind = Event::Load;
    e.name = name;
    report(e);
    QWidget* w = nullptr;
    const auto f = reg().factories.find(name);
    if (f != reg().factories.end()) {
        w = f->second();
    } else {
        const auto p = reg().placeholders.find(name);
        w = new PlaceholderScreen(name, p == reg().placeholders.end() ? QString() : p->second);
    }
    if (w->objectName().isEmpty()) w->setObjectName(name);
    if (!qobject_cast<WorkScreen*>(w)) w->installEventFilter(&reg().closeWatcher);
    reg().loaded.emplace_back(name, w);
    return w;
}

bool unload(const QString& name) {
    if (platform::userHeldOff()) {
        // A function of the window may be waiting for its work: the
        // window goes once that has returned.
        platform::whenUserLetIn([name] { unload(name); });
        return false;
    }
    QWidget* w = find(name);
    Event e;
    e.kind = Event::Unload;
    e.name = name;
    e.wasLoaded = w != nullptr;
    report(e);
    if (!w) return true;
    // Out of the list first: whatever the save step opens, the next
    // reference to the name creates the window afresh.
    auto& list = reg().loaded;
    const auto at =
        std::find_if(list.begin(), list.end(), [w](const auto& x) { return x.second == w; });
    const std::ptrdiff_t index = at - list.begin();
    list.erase(at);
    if (auto* screen = qobject_cast<WorkScreen*>(w)) {
        bool saved = false;
        try {
            saved = screen->saveStep();
        } catch (const std::exception& ex) {
            msgBox(QStringLiteral("エラー:%1").arg(QString::fromUtf8(ex.what())), Buttons::Ok,
                   Icon::Critical, name);
        }
        if (!saved) {
            // What the screen holds is not in the data file: it stays, in
            // its place among the loaded windows.
            prune();
            list.emplace(list.begin() + std::min<std::ptrdiff_t>(index, std::ssize(list)), name, w);
            return false;
        }
    }
    QWidget* outer = subWindowOf(w);
    if (!outer) outer = w;
    outer->hide();
    outer->deleteLater();
    return true;
}

bool unloadAll(const QStringList& keep) {
    QStringList names = loaded();
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        if (!keep.contains(*it) && !unload(*it)) return false;
    }
    return true;
}

void show(const QString& name, int top, int left, Modality modality, int width, int height) {
    QWidget* w = get(name);
    Event e;
    e.kind = Event::Show;
    e.name = name;
    e.top = top;
    e.left = left;
    e.width = width;
    e.height = height;
    e.modality = modality;
    report(e);

    QMdiArea* area = host();
    if (modality == Modality::Modeless) {
        if (!area) {
            w->move(tw(left), tw(top));
            if (width >= 0 && height >= 0) w->resize(tw(width), tw(height));
            w->show();
            return;
        }
        QMdiSubWindow* sub = subWindowOf(w);
        const bool fixedBorder = w->property(kMdiFixedBorder).toBool();
        if (!sub) {
            const bool frameless = w->property(kMdiFrameless).toBool();
            w->setWindowModality(Qt::NonModal);
            Qt::WindowFlags flags;
            if (frameless) {
                flags = Qt::FramelessWindowHint;
            } else if (fixedBorder) {
                // Caption only: no system menu, no close, minimise or
                // maximise button; the window's own button closes it.
                flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            }
            sub = area->addSubWindow(w, flags);
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            if (fixedBorder) sub->setSystemMenu(nullptr);
            // A window that deletes itself takes its frame along.
            QObject::connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
            sub->adjustSize();
            if (fixedBorder) sub->setFixedSize(sub->size());
        }
        sub->move(tw(left), tw(top));
        if (width >= 0 && height >= 0) {
            if (fixedBorder) {
                sub->setFixedSize(tw(width), tw(height));
            } else {
                sub->resize(tw(width), tw(height));
            }
        }
        w->show();
        sub->show();
        sub->raise();
        area->setActiveSubWindow(sub);
        return;
    }

    // Modal: a window of its own over the main window.
    if (QMdiSubWindow* sub = subWindowOf(w)) {
        sub->setWidget(nullptr);
        sub->deleteLater();
    }
    QWidget* owner = area ? area->window() : nullptr;
    w->setParent(owner, Qt::Dialog);
    w->setWindowModality(Qt::ApplicationModal);
    const QPoint origin = area ? area->viewport()->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    w->move(origin + QPoint(tw(left), tw(top)));
    if (width >= 0 && height >= 0) w->resize(tw(width), tw(height));
    QPointer<QWidget> p(w);
    if (reg().modalRunner) {
        reg().modalRunner(w);
    } else {
        runModal(w);
    }
    // A modal window that is only hidden when it returns is done with.
    if (p && find(name) == p && !p->isVisible()) unload(name);
}

void setEventHook(std::function<void(const Event&)> hook) { reg().eventHook = std::move(hook); }
void setModalRunner(std::function<void(QWidget*)> runner) { reg().modalRunner = std::move(runner); }

QWidget* outerWindow(QWidget* w) {
    if (QMdiSubWindow* sub = subWindowOf(w)) return sub;
    return w;
}

void bringForward(QWidget* w) {
    if (QMdiSubWindow* sub = subWindowOf(w)) {
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        sub->raise();
        return;
    }
    w->raise();
    w->activateWindow();
}

bool toggleShown(const QString& name) {
    QWidget* w = find(name);
    if (!w) return false;
    const bool hide = w->isVisible();
    if (hide) {
        outerWindow(w)->hide();
    } else {
        w->show();
        outerWindow(w)->show();
    }
    return hide;
}

}  // namespace platform::screens

#include "platform/Help.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"

namespace platform {

namespace {

class HelpKeyFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        // The key reaches the window system's window first, then the
        // focused control, or the window itself when nothing in it has the
        // focus (a "？" button sends it there): that control says whose
        // topic it is.
        auto* w = qobject_cast<QWidget*>(receiver);
        if (!w) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_F1 || k->modifiers() != Qt::NoModifier) return false;
        if (k->isAutoRepeat()) return true;
        const int topic = helpTopicOf(w);
        if (topic != 0) showHelp(topic);
        return true;
    }
};

// The page at `page`, or a box that says why it does not open.
void showPage(const QString& page) {
    if (!QFileInfo::exists(page)) {
        msgBox(QStringLiteral("ヘルプのページがありません。") + QLatin1Char('\r') + page,
               Buttons::Ok, Icon::Information, QStringLiteral("ヘルプ"));
        return;
    }
    // Also when the launcher started and then found no browser: the user
    // would otherwise wait for a page that never comes.
    if (!openDocumentChecked(page)) {
        msgBox(
            QStringLiteral("ヘルプのページを開くプログラムがありません。") + QLatin1Char('\r') +
                page + QLatin1Char('\r') + QLatin1Char('\r') +
                QStringLiteral("HTMLファイルを開くブラウザを設定してから、もう一度お試し下さい。"),
            Buttons::Ok, Icon::Information, QStringLiteral("ヘルプ"));
    }
}

}  // namespace

QString helpPage(int topic) { return helpPage(QStringLiteral("%1.htm").arg(topic)); }

QString helpPage(const QString& name) {
    return GLB.GLB_AppPath + QStringLiteral("/manual/") + name;
}

void showHelp(int topic) { showPage(helpPage(topic)); }

void showHelpPage(const QString& name) { showPage(helpPage(name)); }

int helpTopicOf(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kHelpTopicProperty);
        if (v.isValid() && v.toInt() != 0) return v.toInt();
    }
    return 0;
}

void installHelpKey(QObject* application) {
    application->installEventFilter(new HelpKeyFilter(application));
}

void showHelpOfActiveWindow() {
    const QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    const int topic = helpTopicOf(w);
    if (topic != 0) showHelp(topic);
}

}  // namespace platform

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
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_F1 || k->modifiers() != Qt::NoModifier) return false;
        if (k->isAutoRepeat()) return true;
        showHelpOfActiveWindow();
        return true;
    }
};

}  // namespace

QString helpPage(int topic) {
    return GLB.GLB_AppPath + QStringLiteral("/manual/%1.htm").arg(topic);
}

void showHelp(int topic) {
    const QString page = helpPage(topic);
    if (!QFileInfo::exists(page)) {
        msgBox(QStringLiteral("ヘルプのページがありません。") + QLatin1Char('\r') + page,
               Buttons::Ok, Icon::Information, QStringLiteral("ヘルプ"));
        return;
    }
    openDocument(page);
}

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

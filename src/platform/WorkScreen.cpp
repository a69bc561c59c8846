#include "platform/WorkScreen.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>

#include "app/state/GlobalState.h"
#include "platform/Screens.h"

namespace platform {

WorkScreen::WorkScreen(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
}

void WorkScreen::keyPressEvent(QKeyEvent* event) {
    // Escape reaches the screen when the focused control leaves it alone.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && cancel_ &&
        cancel_->isEnabled() && cancel_->isVisibleTo(this)) {
        cancel_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WorkScreen::setHelpTopic(int topic) { setProperty(kHelpTopicProperty, topic); }

int WorkScreen::helpTopic() const { return property(kHelpTopicProperty).toInt(); }

void WorkScreen::setClientSizeTwips(int width, int height) {
    clientSize_ = QSize(tw(width), tw(height));
    resize(clientSize_);
}

QSize WorkScreen::sizeHint() const {
    return clientSize_.isValid() ? clientSize_ : QWidget::sizeHint();
}

void WorkScreen::setCancelButton(QAbstractButton* button) { cancel_ = button; }

void WorkScreen::unloadSelf() { screens::unload(objectName()); }

void WorkScreen::openQandA() {
    GLB.GLB_QandAOwner = this;
    screens::show(QStringLiteral("Frm_QandA"), 1300, 3300, screens::Modality::Modal);
}

void WorkScreen::closeEvent(QCloseEvent* event) {
    if (screens::find(objectName()) == this) {
        event->ignore();
        screens::unload(objectName());
        return;
    }
    QWidget::closeEvent(event);
}

QString appBitmap(const char* name) {
    return GLB.GLB_AppPath + QLatin1Char('/') + QLatin1String(name);
}

void setButtonPicture(QAbstractButton* button, const QString& path) {
    if (!button) return;
    button->setProperty("picture", path);
    const QPixmap pm(path);
    if (pm.isNull()) {
        button->setIcon(QIcon());
        return;
    }
    button->setIcon(QIcon(pm));
    button->setIconSize(pm.size());
}

void setQandAPicture(QWidget* owner, bool exists) {
    if (!owner) return;
    auto* button = owner->findChild<QAbstractButton*>(QStringLiteral("Cmd_QandA"));
    setButtonPicture(button, appBitmap(exists ? kCmtY : kCmtN));
}

}  // namespace platform

#include "platform/WorkScreen.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPalette>
#include <QPixmap>
#include <iterator>

#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace platform {

namespace {

// The palette role of each window-system colour number, 0 to 24.
struct SystemColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr SystemColour kSystemColours[] = {
    {QPalette::Active, QPalette::Midlight},           // 0 scroll bars
    {QPalette::Active, QPalette::Dark},               // 1 desktop
    {QPalette::Active, QPalette::Highlight},          // 2 active title bar
    {QPalette::Inactive, QPalette::Highlight},        // 3 inactive title bar
    {QPalette::Active, QPalette::Window},             // 4 menu bar
    {QPalette::Active, QPalette::Base},               // 5 window background
    {QPalette::Active, QPalette::Shadow},             // 6 window frame
    {QPalette::Active, QPalette::WindowText},         // 7 menu text
    {QPalette::Active, QPalette::WindowText},         // 8 window text
    {QPalette::Active, QPalette::HighlightedText},    // 9 title bar text
    {QPalette::Active, QPalette::Mid},                // 10 active border
    {QPalette::Active, QPalette::Midlight},           // 11 inactive border
    {QPalette::Active, QPalette::Dark},               // 12 application workspace
    {QPalette::Active, QPalette::Highlight},          // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},    // 14 highlighted text
    {QPalette::Active, QPalette::Button},             // 15 button face
    {QPalette::Active, QPalette::Dark},               // 16 button shadow
    {QPalette::Disabled, QPalette::WindowText},       // 17 grey text
    {QPalette::Active, QPalette::ButtonText},         // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},  // 19 inactive title bar text
    {QPalette::Active, QPalette::Light},              // 20 3-D highlight
    {QPalette::Active, QPalette::Shadow},             // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},           // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},        // 23 tool tip text
    {QPalette::Active, QPalette::ToolTipBase},        // 24 tool tip background
};

}  // namespace

QColor vbColor(unsigned bgr) {
    if ((bgr & 0xFF000000u) == 0x80000000u) {
        const unsigned number = bgr & 0xFFFFFFu;
        const QPalette palette = QGuiApplication::palette();
        if (number < std::size(kSystemColours)) {
            const SystemColour& c = kSystemColours[number];
            return palette.color(c.group, c.role);
        }
        return palette.color(QPalette::Window);
    }
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void paintBack(QWidget* w, unsigned bgr) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, vbColor(bgr));
    w->setPalette(p);
}

void paintBase(QWidget* w, unsigned bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, vbColor(bgr));
    w->setPalette(p);
}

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

bool WorkScreen::unloadSelf() { return screens::unload(objectName()); }

bool WorkScreen::closeByUser() {
    if (refusesWhileCheckOpen_ && refuseCloseWhileCheckOpen()) return false;
    return unloadSelf();
}

namespace {
QWidget* (*openCheckWindowLookup)() = nullptr;
}

void setOpenCheckWindowLookup(QWidget* (*lookup)()) { openCheckWindowLookup = lookup; }

bool refuseCloseWhileCheckOpen() {
    if (GLB.GLB_CalcCheckOpen == app::kFalse) return false;
    beep();
    msgBox(QStringLiteral("開いている計算チェックの画面を閉じてから画面を閉じてください。"),
           Buttons::Ok, Icon::Information, QStringLiteral("クローズエラー"));
    // The user is shown the window to close first, as a refused opening
    // shows it: left behind the screen, it is easily taken for gone.
    if (openCheckWindowLookup) {
        if (QWidget* open = openCheckWindowLookup()) screens::bringForward(open);
    }
    return true;
}

void WorkScreen::openQandA() {
    GLB.GLB_QandAOwner = this;
    screens::show(QStringLiteral("Frm_QandA"), 1300, 3300, screens::Modality::Modal);
}

void WorkScreen::closeEvent(QCloseEvent* event) {
    if (screens::find(objectName()) == this) {
        // The window goes through the unload, or stays.
        event->ignore();
        // While the command panel is hidden the screen's own 閉じる is
        // disabled, and so is its close box: closed then, the screen would
        // leave the panel hidden with nothing left to bring it back.
        const auto* own = findChild<QAbstractButton*>(QStringLiteral("Tojiru"));
        if (own && !own->isEnabled()) return;
        closeByUser();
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

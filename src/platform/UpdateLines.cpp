#include "platform/UpdateLines.h"

#include <QGuiApplication>
#include <QLabel>

#include "platform/MessageBox.h"

namespace platform {

UpdateLines::UpdateLines(QWidget* window, QLabel* status, QLabel* failed,
                         std::initializer_list<QWidget*> buttons)
    : window_(window), status_(status), failed_(failed), buttons_(buttons) {}

void UpdateLines::show(const QString& text) {
    status_->setText(text);
    status_->show();
    failed_->hide();
    window_->repaint();
}

void UpdateLines::hide() { status_->hide(); }

void UpdateLines::connectionFailed() {
    beep();
    status_->hide();
    failed_->show();
}

void UpdateLines::lockButtons(bool locked) {
    for (QWidget* b : buttons_) b->setEnabled(!locked);
}

void UpdateLines::setWaiting(bool waiting) {
    if (waiting) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

}  // namespace platform

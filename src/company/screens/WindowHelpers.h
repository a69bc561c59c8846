#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRect>

#include "platform/Controls.h"
#include "platform/WorkScreen.h"

// Small helpers shared by the company windows.
namespace company {

using platform::tw;
using platform::vbColor;

using platform::twRect;

// A command button placed in twips; Enter never presses it by default.
inline QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                               const QRect& r) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
}

// The "？" button sends F1 to its window, which opens the window's topic.
inline void sendHelpKey(QWidget* window) {
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
}

using platform::WaitCursor;

}  // namespace company

#pragma once

// A user's steps at a window, for the tests of the entry screens: the focus
// put into a control, an amount typed over a cell, a key pressed; and what a
// test reads back: a display's text, a cell's ground, a message box by its
// title.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "platform/MessageBox.h"
#include "platform/WorkScreen.h"

namespace steps {

// Gives the control the focus; the test stops when it does not take it.
inline void focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != w) qFatal("no focus on %s", qPrintable(w->objectName()));
}

// Types over what a cell holds as the user does (Backspace for an empty
// text), then leaves it with `leaveKey`.
inline void enter(QLineEdit* cell, const QString& text, Qt::Key leaveKey = Qt::Key_Return) {
    focus(cell);
    cell->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(cell, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(cell, text);
    }
    QTest::keyClick(cell, leaveKey);
}

// Types into a cell where its cursor stands, then pastes `pasted` with
// Ctrl+V (nothing for an empty text).
inline void typeAndPaste(QLineEdit* cell, const QString& typed, const QString& pasted) {
    QTest::keyClicks(cell, typed);
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    }
}

// Presses `key` in the control `from` of the window; the objectName of the
// control that has the focus afterwards.
inline QString focusAfterKey(QWidget* window, const QString& from, int key, int modifiers) {
    auto* start = window->findChild<QWidget*>(from);
    if (!start) qFatal("no control %s", qPrintable(from));
    focus(start);
    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    return QApplication::focusWidget()->objectName();
}

// The columns of a table of key moves: the control the focus starts in, the
// key and its modifiers, the control the focus should land in. A table may
// put columns of its own before them.
inline void keyMoveColumns() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
}

// One row of such a table at the window: the key pressed in `from` must
// leave the focus on `to`; given the recorder, without a beep as well.
inline void checkKeyMove(QWidget* window, const platform::MessageRecorder* boxes = nullptr) {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    QCOMPARE(focusAfterKey(window, from, key, modifiers), to);
    if (boxes) QCOMPARE(boxes->beeps(), 0);
}

// The text of a display (a label) of the window; the test stops when the
// window has none of that name.
inline QString shown(QWidget* window, const QString& control) {
    auto* l = window->findChild<QLabel*>(control);
    if (!l) qFatal("no display %s", qPrintable(control));
    return l->text();
}

// The ground of a cell (&HBBGGRR).
inline unsigned baseColour(QWidget* w) {
    return platform::toVbColor(w->palette().color(QPalette::Base));
}

// The first box shown with the title; nullptr for none.
inline const platform::MessageRecord* findBox(const platform::MessageRecorder& r,
                                              const QString& title) {
    for (const platform::MessageRecord& b : r.boxes()) {
        if (b.title == title) return &b;
    }
    return nullptr;
}

}  // namespace steps

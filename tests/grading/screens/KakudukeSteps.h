#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

// What the tests of the grading screen do on it and read from it, as the
// user would: a control by name, the text a display or an entry shows, a
// class chosen in the list.
namespace kakudukesteps {

template <class T = QWidget>
T* child(QWidget* w, const QString& name) {
    auto* c = w->findChild<T*>(name);
    if (!c) qFatal("no control %s", qPrintable(name));
    return c;
}

inline QString text(QWidget* w, const QString& name) {
    if (auto* l = w->findChild<QLabel*>(name)) return l->text();
    return child<QLineEdit>(w, name)->text();
}

inline void chooseClass(QWidget* w, int index) {
    auto* box = child<QComboBox>(w, QStringLiteral("Kosyu_Sti"));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

}  // namespace kakudukesteps

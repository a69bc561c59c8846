/*
 * Makes and colours the labels, boxed cells and fonts of the check windows, with places given in
 * twips and turned into pixels by tw. The colour helpers change a copy of the widget's palette and
 * set it back, so its other roles stay as they were. OpenFlag ties a global flag to the window
 * that raised it last, and a release by another window changes nothing.
 */
#include "checks/screens/CheckControls.h"

#include <QLabel>
#include <QPalette>

#include "platform/Fonts.h"
#include "platform/WorkScreen.h"

namespace checks {

using platform::tw;
using platform::vbColor;

void paint(QWidget* w, unsigned back, bool alsoBase) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, vbColor(back));
    if (alsoBase) pal.setColor(QPalette::Base, vbColor(back));
    w->setPalette(pal);
    // Without this a plain child widget does not draw its Window colour and the parent shows
    // through.
    w->setAutoFillBackground(true);
}

void setTextColor(QWidget* w, unsigned color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, vbColor(color));
    pal.setColor(QPalette::Text, vbColor(color));
    w->setPalette(pal);
}

QFont checkFont(int pixels) {
    QFont f(QString::fromUtf8(platform::kPGothic));
    f.setPixelSize(pixels);
    return f;
}

QFont checkFont(int pixels, bool bold) {
    QFont f = checkFont(pixels);
    // Setting false counts too: the regular weight then wins over a bold parent font.
    f.setBold(bold);
    return f;
}

QLabel* fixedLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                   int width, int height, const QFont& font) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    l->setGeometry(tw(left), tw(top), tw(width), tw(height));
    return l;
}

QLabel* fixedLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                   int width, int height, int pixels) {
    return fixedLabel(parent, name, text, left, top, width, height, checkFont(pixels));
}

QLabel* tableCell(QWidget* parent, const QString& name, const QString& text, int left, int top,
                  int width, int height, unsigned back, Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(checkFont(11));
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Box);
    l->setWordWrap(true);
    l->setGeometry(tw(left), tw(top), tw(width), tw(height));
    if (back != 0) paint(l, back);
    return l;
}

// An index outside the list, such as -1, leaves every cell in `normal`.
void markCells(const std::vector<QLabel*>& cells, int marked, unsigned normal) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        paint(cells[i], int(i) == marked ? kUsedColor : normal);
}

void OpenFlag::raise(QWidget* owner) {
    GLB.*flag_ = app::kTrue;
    owner_ = owner;
}

void OpenFlag::release(const QWidget* owner) {
    if (owner_.data() == owner) {
        GLB.*flag_ = app::kFalse;
        owner_ = nullptr;
    }
}

}  // namespace checks

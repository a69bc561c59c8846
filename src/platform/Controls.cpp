#include "platform/Controls.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/WorkScreen.h"

namespace platform {

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setFaceColor(face_);
}

void CommandButton::setFaceColor(unsigned bgr) {
    face_ = bgr;
    QPalette p = palette();
    p.setColor(QPalette::Button, vbColor(bgr));
    setPalette(p);
    update();
}

void CommandButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    if (!opt.icon.isNull()) {
        p.drawControl(QStyle::CE_PushButtonLabel, opt);
        if (caption.isEmpty()) return;
    }
    const QRect r = rect().adjusted(3, 2, -3, -2);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

}  // namespace platform

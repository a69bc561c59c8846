#include "platform/Controls.h"

#include <qdrawutil.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QTranslator>

#include "platform/TextFit.h"
#include "platform/WorkScreen.h"

namespace platform {

namespace {
void showHourglass(bool waiting) {
    if (waiting) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}
}  // namespace

void showWaitAsHourglass() { showWaitAs(showHourglass); }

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

// The face is painted flat in its own colour: the styles shade a button's
// face with a gradient of their own that leaves only a faint tint of it,
// and the screens tell the button in use by that colour alone. The bevel
// keeps the look of a button (raised at rest, sunken while pressed).
void CommandButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const bool sunken = isDown() || isChecked();
    const QBrush face(vbColor(face_));
    QRect r = rect();
    // The default button carries a dark outline, as Enter presses it.
    if (isDefault() && isEnabled()) {
        p.setPen(pal.color(QPalette::Shadow));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    qDrawWinButton(&p, r, pal, sunken, &face);

    const QRect inner = r.adjusted(2, 2, -2, -2);
    const QPoint shift = sunken ? QPoint(1, 1) : QPoint();
    if (!icon().isNull()) {
        const QSize size = iconSize();
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        QRect at(QPoint(), size);
        at.moveCenter(inner.center() + shift);
        icon().paint(&p, at, Qt::AlignCenter, mode);
    }
    if (!text().isEmpty()) {
        p.setPen(
            pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // Broken at the blanks of the caption, as the captions' layout of
        // words expects, not between any two ideographs.
        const QRect at = inner.adjusted(1, 0, -1, 0).translated(shift);
        p.drawText(at, Qt::AlignCenter,
                   wrapCaption(text(), p.fontMetrics(), at.width()).join(QLatin1Char('\n')));
    }
    // A dotted focus rectangle drawn here rather than by the style: the
    // styles show focus only after keyboard use, and some tint the face with
    // it, while the screens move the focus themselves (a sub-panel to its
    // first item) and the face colour has to stay as given.
    if (hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::ButtonText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(inner.adjusted(1, 1, -2, -2).translated(shift));
    }
}

void speakJapaneseInQtDialogs() {
    static QTranslator* loaded = nullptr;
    if (loaded) return;
    auto* t = new QTranslator(QCoreApplication::instance());
    // "qt" is the catalogue that pulls in qtbase and the other modules.
    if (t->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"),
                QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(t)) {
        loaded = t;
        return;
    }
    delete t;
}

}  // namespace platform

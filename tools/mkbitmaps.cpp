// Draws the pictures of the screens' buttons into a folder:
//   Mnu_Opn.bmp  panel toggle while the command panel is hidden (opens it)
//   Mnu_Cls.bmp  panel toggle while the panel is shown (closes it)
//   Cmt_Y.bmp    question-and-advice button: the screen has a question or an answer
//   Cmt_N.bmp    question-and-advice button: it has neither
// Usage: mkbitmaps <folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(0xE0, 0xE0, 0xE0));  // the button face
    return img;
}

// A three-bar menu sign with an arrow: to the right (open) or left (close).
QImage menuToggle(bool open) {
    QImage img = canvas(24, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x00, 0x80));
    for (int y : {5, 10, 15}) p.drawRect(QRectF(3, y, 10, 3));
    QPainterPath arrow;
    if (open) {
        arrow.moveTo(15, 5);
        arrow.lineTo(22, 11.5);
        arrow.lineTo(15, 18);
    } else {
        arrow.moveTo(22, 5);
        arrow.lineTo(15, 11.5);
        arrow.lineTo(22, 18);
    }
    arrow.closeSubpath();
    p.setBrush(QColor(0x00, 0x80, 0x00));
    p.drawPath(arrow);
    return img;
}

// A speech balloon: filled yellow with lines of text when there is a
// question or an answer, an empty outline when there is none.
QImage comment(bool present) {
    QImage img = canvas(32, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath balloon;
    balloon.addRoundedRect(QRectF(2.5, 2.5, 27, 14), 4, 4);
    QPainterPath tail;
    tail.moveTo(8, 16);
    tail.lineTo(6, 22);
    tail.lineTo(14, 16);
    tail.closeSubpath();
    balloon = balloon.united(tail);
    p.setPen(QPen(present ? QColor(0x80, 0x40, 0x00) : QColor(0x60, 0x60, 0x60), 1.2));
    p.setBrush(present ? QColor(0xFF, 0xE0, 0x40) : QColor(0xF8, 0xF8, 0xF8));
    p.drawPath(balloon);
    if (present) {
        p.setPen(QPen(QColor(0x80, 0x40, 0x00), 1.5));
        p.drawLine(QPointF(7, 7), QPointF(25, 7));
        p.drawLine(QPointF(7, 11.5), QPointF(20, 11.5));
    }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkbitmaps <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) return 1;
    const struct {
        const char* name;
        QImage image;
    } files[] = {{"Mnu_Opn.bmp", menuToggle(true)},
                 {"Mnu_Cls.bmp", menuToggle(false)},
                 {"Cmt_Y.bmp", comment(true)},
                 {"Cmt_N.bmp", comment(false)}};
    for (const auto& f : files) {
        if (!f.image.save(dir.filePath(QLatin1String(f.name)), "BMP")) {
            std::fprintf(stderr, "mkbitmaps: cannot write %s\n", f.name);
            return 1;
        }
    }
    return 0;
}

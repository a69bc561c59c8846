#include "print/PrintTarget.h"

#include <QPaintDevice>
#include <cmath>

#include "platform/WorkScreen.h"
#include "state/GlobalState.h"

namespace print {

namespace {

// Half-width characters of the fixed test metric.
bool isHalfWidth(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x0100 || (u >= 0xFF61 && u <= 0xFF9F);
}

// Sum of the single-character advances: the text is output character by
// character in the spread and measured that way for centring and right
// alignment, so kerning between characters must not exist.
int advanceSum(const QFontMetrics& m, const QString& text) {
    int w = 0;
    for (const QChar c : text) w += m.horizontalAdvance(c);
    return w;
}

Qt::PenStyle qtStyle(int drawStyle) {
    switch (drawStyle) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        case 5:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;  // 0 solid, 6 inside solid
    }
}

QPen makePen(const PrintOp& op, const QColor& color, double penUnit) {
    // Width 0 draws the thinnest line the device has.
    QPen pen(color, op.penWidth * penUnit, qtStyle(op.penStyle), Qt::RoundCap, Qt::RoundJoin);
    if (op.penWidth <= 0) pen.setWidth(0);
    return pen;
}

}  // namespace

QColor vbColor(quint32 bgr) { return platform::vbColor(bgr); }

PrintState PrintState::fromGlobals() {
    PrintState s;
    s.offsetX = static_cast<float>(GLB.GLB_PrtOffsetX);
    s.offsetY = static_cast<float>(GLB.GLB_PrtOffsetY);
    s.toPrinter = GLB.GLB_PrtToPrinter != app::kFalse;
    return s;
}

// ------------------------------------------------------------ PrintTarget

QFont PrintTarget::makeFont(const QString& name, float points, int stretch, GlyphFit fit) {
    QFont f(name);
    if (fit == GlyphFit::Design) f.setHintingPreference(QFont::PreferNoHinting);
    if (stretch != 100) f.setStretch(stretch);
    // A zero size would be refused; the smallest size draws nothing
    // visible, as intended.
    f.setPointSizeF(points > 0 ? points : 0.01);
    f.setKerning(false);
    return f;
}

void PrintTarget::setFont(const QString& name, float points, int stretch) {
    fontName_ = name;
    fontSize_ = points;
    stretch_ = stretch;
}

void PrintTarget::text(float x, float y, const QString& s) {
    PrintOp op;
    op.kind = PrintOp::Kind::Text;
    op.p1 = QPointF(x, y);
    op.text = s;
    op.fontName = fontName_;
    op.fontSize = fontSize_;
    op.stretch = stretch_;
    op.width = textWidth(s);
    output(op);
}

void PrintTarget::setPen(int width, int style) {
    penWidth_ = width;
    penStyle_ = style;
}

PrintOp PrintTarget::shape(PrintOp::Kind kind, QPointF a, QPointF b, const QColor& color) const {
    PrintOp op;
    op.kind = kind;
    op.p1 = a;
    op.p2 = b;
    op.penWidth = penWidth_;
    op.penStyle = penStyle_;
    op.color = color;
    return op;
}

void PrintTarget::line(QPointF a, QPointF b, const QColor& color) {
    output(shape(PrintOp::Kind::Line, a, b, color));
}

void PrintTarget::box(QPointF a, QPointF b) { output(shape(PrintOp::Kind::Box, a, b, QColor())); }

void PrintTarget::boxFill(QPointF a, QPointF b, const QColor& color) {
    output(shape(PrintOp::Kind::BoxFill, a, b, color));
}

void PrintTarget::circle(QPointF centre, float radius, const QColor& color) {
    PrintOp op = shape(PrintOp::Kind::Circle, centre, centre, color);
    op.radius = radius;
    output(op);
}

QRectF inkBox(const PrintOp& op) {
    switch (op.kind) {
        case PrintOp::Kind::Text:
            return QRectF(op.p1, QSizeF(op.width, op.fontSize * kTwipsPerInch / 72.0));
        case PrintOp::Kind::Circle:
            return QRectF(op.p1.x() - op.radius, op.p1.y() - op.radius, 2 * op.radius,
                          2 * op.radius);
        default:
            return QRectF(op.p1, op.p2).normalized();
    }
}

QRectF inkBounds(const std::vector<PrintOp>& ops) {
    // By the edges: a straight line is a rectangle without area, which
    // QRectF::united() would pass over.
    std::optional<QRectF> all;
    for (const PrintOp& op : ops) {
        if (op.kind == PrintOp::Kind::Text && op.text.trimmed().isEmpty()) continue;
        const QRectF r = inkBox(op);
        if (!all) {
            all = r;
            continue;
        }
        all->setCoords(std::min(all->left(), r.left()), std::min(all->top(), r.top()),
                       std::max(all->right(), r.right()), std::max(all->bottom(), r.bottom()));
    }
    return all.value_or(QRectF());
}

// -------------------------------------------------------- RecordingTarget

RecordingTarget::RecordingTarget(const PrintState& state, QPaintDevice* measureOn, GlyphFit fit)
    : PrintTarget(state), device_(measureOn), fit_(fit) {}

float RecordingTarget::textWidth(const QString& text) {
    if (!device_) {
        float halves = 0;
        for (const QChar c : text) halves += isHalfWidth(c) ? 1.0f : 2.0f;
        return halves * fontSize() * 10.0f * static_cast<float>(fontStretch()) / 100.0f;
    }
    if (!metrics_ || metricsFont_ != fontName() || metricsSize_ != fontSize() ||
        metricsStretch_ != fontStretch()) {
        metrics_.emplace(makeFont(fontName(), fontSize(), fontStretch(), fit_), device_);
        metricsFont_ = fontName();
        metricsSize_ = fontSize();
        metricsStretch_ = fontStretch();
    }
    return static_cast<float>(advanceSum(*metrics_, text) * kTwipsPerInch / device_->logicalDpiX());
}

std::vector<PrintOp> RecordingTarget::textOps(const QString& s) const {
    std::vector<PrintOp> found;
    for (const PrintOp& op : ops_) {
        if (op.kind == PrintOp::Kind::Text && op.text == s) found.push_back(op);
    }
    return found;
}

// ---------------------------------------------------------- PreviewTarget

// The screen the preview is drawn for: 96 dpi, so that a point of font
// size is what it is on the screen, and text is measured the same way.
static QImage* previewDevice() {
    static QImage probe = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = static_cast<int>(std::lround(kTwipsPerInch / kTwipsPerPixel / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &probe;
}

PreviewTarget::PreviewTarget(const PrintState& state, double widthTwips, double heightTwips,
                             const QColor& background, double zoom)
    : RecordingTarget(state, previewDevice(), GlyphFit::Design), zoom_(zoom) {
    const auto pixels = [zoom](double twips) {
        return std::max(0, static_cast<int>(std::lround(zoom * twips / kTwipsPerPixel)));
    };
    image_ = QImage(pixels(widthTwips), pixels(heightTwips), QImage::Format_RGB32);
    image_.setDotsPerMeterX(previewDevice()->dotsPerMeterX());
    image_.setDotsPerMeterY(previewDevice()->dotsPerMeterY());
    image_.fill(background);
    if (image_.isNull()) return;
    painter_ = std::make_unique<QPainter>(&image_);
    // The page of zoom 1, scaled: the texts keep the glyph advances they
    // were measured and placed with, so no text ends elsewhere than its
    // place scaled.
    painter_->scale(zoom, zoom);
}

PreviewTarget::~PreviewTarget() = default;

void PreviewTarget::output(const PrintOp& op) {
    RecordingTarget::output(op);
    // A pen width counts device pixels at every zoom, as on the screen.
    if (painter_) {
        paintOp(*painter_, op, kTwipsPerInch / kTwipsPerPixel, 1.0 / zoom_, GlyphFit::Design);
    }
}

QImage PreviewTarget::image() {
    if (painter_) painter_->end();
    painter_.reset();
    return image_;
}

// ------------------------------------------------------------- painting

void paintOps(QPainter& painter, const std::vector<PrintOp>& ops, double dpi, double penUnit) {
    for (const PrintOp& op : ops) paintOp(painter, op, dpi, penUnit);
}

void paintOp(QPainter& painter, const PrintOp& op, double dpi, double penUnit, GlyphFit fit) {
    const double k = dpi / kTwipsPerInch;
    const QPointF a(op.p1.x() * k, op.p1.y() * k);
    const QPointF b(op.p2.x() * k, op.p2.y() * k);
    const QColor fore = op.color.isValid() ? op.color : QColor(Qt::black);
    switch (op.kind) {
        case PrintOp::Kind::Text: {
            const QFont f = PrintTarget::makeFont(op.fontName, op.fontSize, op.stretch, fit);
            painter.setFont(f);
            painter.setPen(QPen(Qt::black));
            // The layouts place a text by the top of its cell; Qt places it
            // by the baseline.
            const QFontMetricsF m(f, painter.device());
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.drawText(QPointF(a.x(), a.y() + m.ascent()), op.text);
            break;
        }
        case PrintOp::Kind::Line:
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(makePen(op, fore, penUnit));
            painter.drawLine(a, b);
            break;
        case PrintOp::Kind::Box:
        case PrintOp::Kind::BoxFill: {
            painter.setRenderHint(QPainter::Antialiasing, false);
            QRectF r = QRectF(a, b).normalized();
            QPen pen = makePen(op, fore, penUnit);
            if (op.penStyle == 6) {
                // Inside solid: the outline stays within the rectangle.
                const double half = pen.widthF() / 2;
                r.adjust(half, half, -half, -half);
            }
            painter.setPen(pen);
            painter.setBrush(op.kind == PrintOp::Kind::BoxFill ? QBrush(fore)
                                                               : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case PrintOp::Kind::Circle:
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(makePen(op, fore, penUnit));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(a, op.radius * k, op.radius * k);
            break;
    }
}

}  // namespace print

#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/WorkScreen.h"

class QPaintDevice;

namespace print {

// Report layouts are written in millimetres; a target is measured in twips.
// The factor is the fixed 56.7, not 1440 / 25.4, so that every position
// lands on the same twip as in the printed forms the layouts were made for.
inline constexpr double kTwipsPerMm = 56.7;
inline constexpr double kTwipsPerInch = 1440.0;
// Screen geometry and the preview page: 15 twips per pixel (96 dpi).
inline constexpr double kTwipsPerPixel = 15.0;
// On paper one unit of pen width is 0.1 mm, whatever the printer's
// resolution: a width-1 rule stays visible on any printer and in a PDF, and
// the thicker rules of a form keep their proportions.
inline constexpr double kPenUnitMm = 0.1;

// Colour written &HBBGGRR (red in the low byte); &H800000nn is the window
// system's colour nn, resolved as on the screens (platform::vbColor): the
// preview and the printer show the same colour as the window.
QColor vbColor(quint32 bgr);
inline constexpr quint32 kWhite = 0xFFFFFF;
// Caption text (&H80000009), white in the standard scheme.
inline constexpr quint32 kCaptionTextColor = platform::kSysCaptionText;
// The application workspace (the background of the preview window, the
// colour of the indicator bars).
inline constexpr quint32 kAppWorkspaceColor = platform::kSysAppWorkspace;

// The print state a drawing runs under: the margins, and whether the
// drawing goes to the printer (which keeps the pen widths unhalved). Single
// precision as the layouts compute it. The zoom is no part of it: a page is
// always laid out as it is printed, and the preview scales the picture of
// that page (PreviewTarget), margins and all.
struct PrintState {
    float offsetX = 0.0f;  // mm
    float offsetY = 0.0f;  // mm
    bool toPrinter = false;

    // GLB_PrtOffsetX, GLB_PrtOffsetY and GLB_PrtToPrinter as they stand;
    // the frame takes it once per drawing.
    static PrintState fromGlobals();
};

// How a text's glyphs are shaped: fitted to the device's pixels (the
// printer, at its own resolution), or by their design alone (the preview:
// its picture is the page scaled by the zoom, and glyphs fitted to the
// pixels of one size would sit a pixel apart at another).
enum class GlyphFit : uint8_t { Device, Design };

// One drawing call as it reached the target, in target twips.
struct PrintOp {
    enum class Kind : uint8_t { Text, Line, Box, BoxFill, Circle };
    Kind kind = Kind::Text;
    QPointF p1;  // text: top-left of its cell; circle: centre
    QPointF p2;  // second point of a line or box
    float radius = 0;
    QString text;
    QString fontName;    // design name ("ＭＳ Ｐ明朝")
    float fontSize = 0;  // points
    int stretch = 100;   // percent of the glyphs' normal width (QFont::stretch)
    float width = 0;     // text: its width as the target measured it (twips)
    int penWidth = 1;    // device pixels after the preview halving (DrawWidth)
    int penStyle = 0;    // 0 solid .. 6 inside solid (DrawStyle)
    QColor color;        // invalid: the target's foreground colour
};

// The drawing surface of a report, measured in twips from the top-left
// corner of the page. It keeps the current font and pen the way a window
// system's drawing surface does: a text call sets the font, a line or box
// sets the pen, and a circle draws with whatever pen was left.
class PrintTarget {
  public:
    explicit PrintTarget(const PrintState& state) : state_(state) {}
    virtual ~PrintTarget() = default;
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    const PrintState& state() const { return state_; }

    // `stretch` narrows the glyphs (percent of their normal width).
    void setFont(const QString& name, float points, int stretch = 100);
    // Width of a text in the current font, in twips of this target.
    virtual float textWidth(const QString& text) = 0;
    // The text with the top-left corner of its cell at (x, y).
    void text(float x, float y, const QString& s);

    void setPen(int width, int style);
    void line(QPointF a, QPointF b, const QColor& color = QColor());
    void box(QPointF a, QPointF b);
    void boxFill(QPointF a, QPointF b, const QColor& color);
    void circle(QPointF centre, float radius, const QColor& color);

    const QString& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }
    int fontStretch() const { return stretch_; }
    int penWidth() const { return penWidth_; }
    int penStyle() const { return penStyle_; }

    // The calls drawn so far on this page, where the target keeps them
    // (every target of a preview or a printer does); null otherwise.
    virtual const std::vector<PrintOp>* drawnSoFar() const { return nullptr; }

    // The QFont for a design font name at a size in points.
    static QFont makeFont(const QString& name, float points, int stretch = 100,
                          GlyphFit fit = GlyphFit::Device);

  protected:
    virtual void output(const PrintOp& op) = 0;

  private:
    PrintOp shape(PrintOp::Kind kind, QPointF a, QPointF b, const QColor& color) const;

    PrintState state_;
    QString fontName_;
    float fontSize_ = 0;
    int stretch_ = 100;
    int penWidth_ = 1;
    int penStyle_ = 0;
};

// Where a call puts ink on the page, in the target's twips: a text's cell
// as wide as it was measured and one font size high, a line's or a box's
// rectangle, a circle's square.
QRectF inkBox(const PrintOp& op);
// The union of the calls' ink; empty for no call.
QRectF inkBounds(const std::vector<PrintOp>& ops);

// Keeps every call, for tests and for output that must not start before the
// whole page is drawn. Text is measured either with the real font metrics
// of a device or, without a device, with a fixed test metric: a half-width
// character (Latin, digits, half-width kana) is half the font size wide, any
// other character the full font size (20 twips per point), so tests can
// state expected positions in round numbers independent of installed fonts;
// narrowed glyphs are narrower by their stretch.
class RecordingTarget : public PrintTarget {
  public:
    explicit RecordingTarget(const PrintState& state, QPaintDevice* measureOn = nullptr,
                             GlyphFit fit = GlyphFit::Device);

    float textWidth(const QString& text) override;
    const std::vector<PrintOp>& ops() const { return ops_; }
    const std::vector<PrintOp>* drawnSoFar() const override { return &ops_; }
    void clear() { ops_.clear(); }

    // The recorded texts equal to `s`, in drawing order.
    std::vector<PrintOp> textOps(const QString& s) const;

  protected:
    void output(const PrintOp& op) override { ops_.push_back(op); }

  private:
    std::vector<PrintOp> ops_;
    QPaintDevice* device_;
    GlyphFit fit_;
    std::optional<QFontMetrics> metrics_;
    QString metricsFont_;
    float metricsSize_ = -1;
    int metricsStretch_ = 100;
};

// The page of the preview: an image of the page at a zoom, 15 twips per
// pixel at zoom 1, drawn as the calls come. The calls are laid out and kept
// as on the printed page (zoom 1), so a test can read what a preview showed;
// the image is their drawing scaled by the zoom, so that every edge of ink
// lies at the zoom times its place at zoom 1, whatever the size of its
// text. Pen widths stay device pixels, as on the screen.
class PreviewTarget : public RecordingTarget {
  public:
    // widthTwips, heightTwips: the page at zoom 1.
    PreviewTarget(const PrintState& state, double widthTwips, double heightTwips,
                  const QColor& background, double zoom = 1.0);
    ~PreviewTarget() override;

    double zoom() const { return zoom_; }

    // The page as drawn so far; ends the drawing.
    QImage image();

  protected:
    void output(const PrintOp& op) override;

  private:
    double zoom_;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
};

// A page for the printer: the calls are kept, measured with the printer's
// own font metrics, and reach the printer only when the whole page has been
// drawn (see Printer::printPage), so a drawing that fails half-way never
// sends a half-drawn page.
class PrinterTarget : public RecordingTarget {
  public:
    PrinterTarget(const PrintState& state, QPaintDevice* printer)
        : RecordingTarget(state, printer) {}
};

// Paints recorded calls on a painter whose device has `dpi` dots per inch;
// one unit of pen width is `penUnit` device pixels.
void paintOps(QPainter& painter, const std::vector<PrintOp>& ops, double dpi, double penUnit);
void paintOp(QPainter& painter, const PrintOp& op, double dpi, double penUnit,
             GlyphFit fit = GlyphFit::Device);

}  // namespace print

#pragma once

// What the Y screens share as windows: the read-only value cells, captions,
// the rate bars and the filling of one Y run into a set of cells. The values
// come from analysis::YRun; nothing here reads an engine result.

#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "analysis/YRun.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class Connection;
}
namespace platform {
class WorkScreen;
}

namespace analysis::yscreen {

// Colours (&HBBGGRR).
inline constexpr unsigned kValueBack = 0xFFFFF0;   // display cells of the analysis screens
inline constexpr unsigned kValueText = 0x800000;   // their text
inline constexpr unsigned kHeaderBack = 0xFFFFC0;  // header rows
inline constexpr unsigned kBandBack = 0xC0FFC0;    // section bands
inline constexpr unsigned kHelpBack = 0x80FFFF;    // "？"

// Twips per rate point of a bar: a rate of 100 is 2880 twips wide.
inline constexpr double kBarTwipsPerRate = 28.8;
int barWidthTwips(float rate);

QRect twips(int left, int top, int width, int height);

// A read-only, right-aligned value cell.
QLineEdit* valueCell(QWidget* parent, const QString& name, const QRect& r,
                     unsigned back = kValueBack);
QLabel* label(QWidget* parent, const QString& name, const QString& caption, const QRect& r,
              std::optional<unsigned> back = std::nullopt,
              std::optional<unsigned> fore = std::nullopt);
// A bar whose left edge stays at `left`; setBar changes its width only.
QFrame* bar(QWidget* parent, const QString& name, int left, int top, int height, unsigned fill);
void setBar(QFrame* bar, float rate);
// The scale over the bars, Lbl_Scale_0 .. Lbl_Scale_5 ("0" .. "100") on the
// header row at `top`: "0" starts at the axis and "100" ends at the bar's
// full length, so neither reaches into the header captions either side;
// 20 to 80 stand centred over their grid lines.
void scaleMarks(QWidget* parent, int axisLeft, const std::array<int, 4>& gridLines, int top);
// The "？" button: its background and F1 to its window.
QPushButton* helpButton(QWidget* window, const QRect& r);

// The cells one run fills; a missing cell is skipped.
struct YRunCells {
    std::array<QLineEdit*, 14> inputs{};
    std::array<QLineEdit*, 8> ratios{};
    std::array<QLineEdit*, 8> rates{};
    std::array<QFrame*, 8> bars{};
    QLineEdit* a = nullptr;
    QLineEdit* y = nullptr;

    static YRunCells of(const std::array<QLineEdit*, 14>& inputs,
                        const std::array<QLineEdit*, 8>& ratios,
                        const std::array<QLineEdit*, 8>& rates, const std::array<QFrame*, 8>& bars,
                        QLineEdit* a, QLineEdit* y) {
        return YRunCells{inputs, ratios, rates, bars, a, y};
    }
};

// Inputs with thousands separators, ratios "0.000", rates "0.0", bars by
// rate, A as its shortest text, Y "#,#" (0 an empty cell).
void showYRun(const YRun& run, const YRunCells& cells);

// The open step of the Y screens: `read` runs on the company file under the
// wait cursor, and with `withQandA` the Q&A button's picture follows
// GLB_QNo. A failure is shown (company::showFailure) and the screen unloads
// itself once the event loop runs again: false, and the caller shows
// nothing.
bool readForScreen(platform::WorkScreen* screen, const std::function<void(db::Connection&)>& read,
                   bool withQandA = true);

}  // namespace analysis::yscreen

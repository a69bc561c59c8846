#pragma once

// One rule for every figure and fixed caption of the screens: the designed
// geometry stays and the text fits it. A text that does not fit the box as
// designed first gets the frame's inner margins (the padding a text box or
// a framed label keeps between its frame and its text), then the largest
// font step below the design font at which it fits, never below
// kSmallestPointSize; at that size, the least narrowing of the glyphs
// (QFont::stretch, in steps of kStretchStep down to kNarrowestStretch)
// that holds it. A number is never elided or wrapped; a caption may
// wrap within its height; a name cell is fitted as a number is and, when
// even that does not hold its text, shows the start of it.
//
// The rule is applied as the widget paints, to the text it paints, so a
// short number keeps the design font and a long one only shrinks as far as
// it has to; whoever sets the text needs to do nothing.

#include <QString>
#include <QStringList>

class QFontMetrics;
class QLabel;
class QLineEdit;
class QWidget;

namespace platform {

inline constexpr double kSmallestPointSize = 7.0;
inline constexpr double kPointStep = 0.5;
inline constexpr int kStretchStep = 5;        // percent
inline constexpr int kNarrowestStretch = 75;  // percent

// A number cell or number display (a text box or a label): one line, right
// as the screen aligns it, fitted as the rule says.
void fitNumber(QLineEdit* box);
void fitNumber(QLabel* label);

// A fixed caption: the margins, then wrapping within the label's height
// (where the text has room for a second line, and only at its word ends:
// see wrapCaption), then the font steps.
void fitCaption(QLabel* label);

// The lines of a caption (a label's or a command button's) within `width`
// pixels. The captions carry blanks (half- or full-width) where their words
// part, and a line breaks only there; the blanks at a break are dropped,
// those that open the text stay. A word longer than a line is broken, after
// a punctuation mark or before an opening bracket where one falls in the
// later half of the line, else where the line is full, never before a mark
// that may not open a line; `wordsWhole` then turns false. Line breaks in
// the text stay.
QStringList wrapCaption(const QString& text, const QFontMetrics& fm, int width,
                        bool* wordsWhole = nullptr);

// A heading or a title: fitted as a figure is, on the lines its text gives
// (one, unless it holds line breaks), never wrapped by the rule, so that a
// word is never split across lines.
void fitHeading(QLabel* label);

// A text cell (a statement line name): fitted as a number cell is, so that
// a long name ("うち関係会社株式・関係会社出資金") is shown whole; a name
// longer than the narrowest font holds shows, while it is not being
// edited, the start of its text, not the end a text box scrolls to.
void showStart(QLineEdit* box);

// What the rule made of a widget; None for a widget it does not look after.
enum class FitKind { None, Number, Caption, Heading, Start };
FitKind fitKind(const QWidget* w);

// The width in pixels that the text of a text box or a label may take at
// its present font and margins and still be shown whole: a text box's
// contents without its text margins, its two-pixel padding and the pixel
// of its cursor; a label's contents without its margin and indent.
int textRoom(const QWidget* w);

// Whether `text` would be shown whole by the widget at its present font,
// margins and wrapping: one line within textRoom(), or, for a label that
// wraps or a text of several lines, every line within textRoom() and all
// of them within the label's height.
bool textFits(const QWidget* w, const QString& text);

// Applies the rule now to the widget's present text (painting does it
// anyway); for a widget the rule does not look after, nothing.
void fitNow(QWidget* w);

}  // namespace platform

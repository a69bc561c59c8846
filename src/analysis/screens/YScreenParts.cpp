/*
 * Builds the read-only cells, labels, rate bars and scale of a Y screen and later fills them from
 * a finished run. The builders place each widget as a child of the given parent, which then owns
 * it, and colour it through one shared palette helper. Filling is a separate step that can be
 * repeated: it changes only text and bar widths, so the widgets must exist first, though null
 * pointers are skipped. Bars and scale take their length from the same conversion, which keeps
 * them aligned. Database reading is wrapped apart, and its result tells the caller whether to go
 * on.
 */
#include "analysis/screens/YScreenParts.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "analysis/NumberText.h"
#include "company/Failures.h"
#include "company/screens/WindowHelpers.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/TextFit.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"

namespace analysis::yscreen {

namespace {

// Base, Window and Button are all set because line edits, labels and buttons take their background
// from different palette roles; the two text roles are set for the same reason. An absent colour
// leaves the inherited one.
void paint(QWidget* w, std::optional<unsigned> back, std::optional<unsigned> fore) {
    QPalette p = w->palette();
    if (back) {
        p.setColor(QPalette::Base, platform::vbColor(*back));
        p.setColor(QPalette::Window, platform::vbColor(*back));
        p.setColor(QPalette::Button, platform::vbColor(*back));
    }
    if (fore) {
        p.setColor(QPalette::Text, platform::vbColor(*fore));
        p.setColor(QPalette::WindowText, platform::vbColor(*fore));
    }
    w->setPalette(p);
}

// Equal text is not set again, which spares the box a needless change signal and cursor move.
void setText(QLineEdit* box, const QString& text) {
    if (box && box->text() != text) box->setText(text);
}

}  // namespace

// Rounds to the nearest twip and stops at 0 for negative rates, but has no upper limit: 62.5 gives
// 1800, 120 gives 3456.
int barWidthTwips(float rate) {
    const double w = std::lround(static_cast<double>(rate) * kBarTwipsPerRate);
    return w < 0 ? 0 : static_cast<int>(w);
}

QRect twips(int left, int top, int width, int height) {
    return company::twRect(left, top, width, height);
}

QLineEdit* valueCell(QWidget* parent, const QString& name, const QRect& r, unsigned back) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(r);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paint(box, back, kValueText);
    platform::fitNumber(box);
    return box;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, const QRect& r,
              std::optional<unsigned> back, std::optional<unsigned> fore) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(r);
    // A label does not fill its own background by default, so without this the palette colour
    // would not show.
    if (back) l->setAutoFillBackground(true);
    paint(l, back, fore);
    platform::fitCaption(l);
    return l;
}

QFrame* bar(QWidget* parent, const QString& name, int left, int top, int height, unsigned fill) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    paint(f, fill, std::nullopt);
    // The bar starts with no width and gets its length from the first setBar.
    f->setGeometry(platform::tw(left), platform::tw(top), 0, platform::tw(height));
    return f;
}

void setBar(QFrame* bar, float rate) {
    if (!bar) return;
    const int width = platform::tw(barWidthTwips(rate));
    bar->resize(width, bar->height());
    // A rate of zero or below, or one too small for a single pixel, hides the bar.
    bar->setVisible(width > 0);
}

void scaleMarks(QWidget* parent, int axisLeft, const std::array<int, 4>& gridLines, int top) {
    constexpr int kWidth = 300;
    constexpr int kHeight = 255;
    const int fullLength = barWidthTwips(100);
    for (int k = 0; k <= 5; ++k) {
        int left = 0;
        Qt::Alignment align = Qt::AlignVCenter;
        if (k == 0) {
            left = axisLeft;
            align |= Qt::AlignLeft;
        } else if (k == 5) {
            left = axisLeft + fullLength - kWidth;
            align |= Qt::AlignRight;
        } else {
            left = gridLines[static_cast<std::size_t>(k - 1)] - kWidth / 2;
            align |= Qt::AlignHCenter;
        }
        QLabel* mark = label(parent, QStringLiteral("Lbl_Scale_%1").arg(k), QString::number(20 * k),
                             twips(left, top, kWidth, kHeight), kHeaderBack);
        mark->setAlignment(align);
    }
}

QPushButton* helpButton(QWidget* window, const QRect& r) {
    QPushButton* b = company::makeButton(window, "Cmd_help", QStringLiteral("？"), r);
    b->setAutoFillBackground(true);
    paint(b, kHelpBack, std::nullopt);
    QObject::connect(b, &QPushButton::clicked, window, [window] { company::sendHelpKey(window); });
    return b;
}

void showYRun(const YRun& run, const YRunCells& cells) {
    for (std::size_t i = 0; i < cells.inputs.size(); ++i) {
        setText(cells.inputs[i], db::commaText(run.inputs[i]));
    }
    // Ratios, rates and bars share one index, so entry k of each must belong to the same ratio.
    // The bar takes the unrounded rate, not the one-decimal text.
    for (std::size_t k = 0; k < cells.ratios.size(); ++k) {
        setText(cells.ratios[k], fixedText(run.ratios[k], 3));
        setText(cells.rates[k], fixedText(run.rates[k], 1));
        setBar(cells.bars[k], run.rates[k]);
    }
    setText(cells.a, singleText(run.a));
    setText(cells.y, commaOrBlank(run.y));
}

bool readForScreen(platform::WorkScreen* screen, const std::function<void(db::Connection&)>& read,
                   bool withQandA) {
    platform::WaitCursor wait;
    bool qanda = false;
    try {
        db::Connection c = db::OpenMainDatabase();
        read(c);
        if (withQandA) qanda = QandA_Exists(c, GLB.GLB_QNo) != app::kFalse;
    } catch (const std::exception& e) {
        company::showFailure(e);
        // The unload is queued because the caller is still running on this screen; with the screen
        // as context, the call is dropped if the screen is destroyed first.
        QTimer::singleShot(0, screen, [screen] { screen->unloadSelf(); });
        return false;
    }
    if (withQandA) platform::setQandAPicture(screen, qanda);
    return true;
}

}  // namespace analysis::yscreen

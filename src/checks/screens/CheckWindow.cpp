/*
 * Builds a window that shows how a score is calculated, driven by three pieces of data: a design
 * that names the widgets, a layout that places them and the texts that fill them. The constructor
 * creates the widgets hidden; load then calls loadContent, which gets the view from loadView,
 * arranges it, writes the texts and raises the open flag all check windows share. The button, the
 * shortcut and the window system all close through Tojiru_Click, which can refuse. The flag is
 * released in saveStep or the destructor, and only by the window that owns it.
 */
#include "checks/screens/CheckWindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "checks/screens/CheckControls.h"
#include "checks/screens/CheckProtocol.h"
#include "company/Failures.h"
#include "platform/Fonts.h"
#include "platform/Screens.h"
#include "platform/TextFit.h"
#include "platform/WorkScreen.h"
#include "state/GlobalState.h"

namespace checks {

using platform::tw;
using platform::vbColor;

namespace {

// The check window whose load set GLB_CalcCheckOpen.
OpenFlag& openFlag() {
    static OpenFlag flag(&app::GlobalState::GLB_CalcCheckOpen);
    return flag;
}

QLabel* makeLabel(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(checkFont(12, false));
    l->hide();
    return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setGeometry(0, 0, tw(915), tw(375));
    return b;
}

// Lists may be shorter than the widgets they fill: a missing entry gives an empty text, which
// clears what stood there.
QString at(const QStringList& list, qsizetype i) {
    return i >= 0 && i < list.size() ? list[i] : QString();
}

}  // namespace

// Elements run down the columns when g.rows is set, otherwise across the rows. With rows 3,
// element 4 lands in row 1 of column 1 (4 % 3 and 4 / 3); with rows 0 and two columns, element 5
// lands in row 2 of column 1.
std::vector<PairPlace> gridPairs(const ElementGrid& g, int count) {
    std::vector<PairPlace> pairs;
    const int columns = int(std::min(g.nameLefts.size(), g.valueLefts.size()));
    if (columns == 0) return pairs;
    for (int k = 0; k < count; ++k) {
        const int row = g.rows > 0 ? k % g.rows : k / columns;
        const int col = g.rows > 0 ? k / g.rows : k % columns;
        // Reached only when filling downwards: the remaining elements have no column left and get
        // no pair.
        if (col >= columns) break;
        const int top = g.firstTop + row * g.step;
        pairs.push_back({at(g.nameLefts[col], top, g.nameWidth, g.height),
                         at(g.valueLefts[col], top, g.valueWidth, g.height)});
    }
    return pairs;
}

QStringList arrayNames(const QString& prefix, int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) names << QStringLiteral("%1_%2").arg(prefix).arg(i);
    return names;
}

void showLoadError(const std::exception& e) {
    company::showErrorBox(e, QStringLiteral("ドルヴァン"));
}

// --- CheckChild ---------------------------------------------------------

CheckChild::CheckChild(const QString& name, QWidget* parent) : platform::WorkScreen(name, parent) {
    setWindowTitle(QStringLiteral(" "));
    setProperty(platform::screens::kMdiFixedBorder, true);
    Tojiru = makeButton(this, "Tojiru", QStringLiteral("閉じる"));
    connect(Tojiru, &QPushButton::clicked, this, [this] { Tojiru_Click(); });
    // The close shortcut asks the window to close, as the window system
    // does: both end in Tojiru_Click.
    auto* shortcut = new QShortcut(QKeySequence::Close, this);
    // Limits the shortcut to the window that holds the focus, so it does not close another one
    // open beside it.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { close(); });
}

// A std::exception ends here: the user sees the error, and false tells loadFresh to unload the
// window.
bool CheckChild::load() {
    try {
        loadContent();
        return true;
    } catch (const std::exception& e) {
        showLoadError(e);
        return false;
    }
}

void CheckChild::closeEvent(QCloseEvent* event) {
    if (platform::screens::find(objectName()) == this) {
        // Only 閉じる closes; it decides (and unloads when it may).
        event->ignore();
        Tojiru_Click();
        return;
    }
    // Reached when the screen registry does not give this window for its name; the close then goes
    // through without Tojiru_Click.
    QWidget::closeEvent(event);
}

// --- CheckWindow --------------------------------------------------------

CheckWindow::CheckWindow(CheckDesign design, QWidget* parent)
    : CheckChild(design.name, parent), design_(std::move(design)) {
    paintCheck(this, kCheckBackColor);
    Cmd_Tbl = makeButton(this, "Cmd_Tbl", QStringLiteral("別表"));
    Cmd_Kaisetu = makeButton(this, "Cmd_Kaisetu", QStringLiteral("解説"));
    Cmd_Tbl->hide();
    Cmd_Kaisetu->hide();
    Tojiru->hide();
    connect(Cmd_Tbl, &QPushButton::clicked, this, [this] { Cmd_Tbl_Click(); });
    connect(Cmd_Kaisetu, &QPushButton::clicked, this, [this] { Cmd_Kaisetu_Click(); });

    for (const QString& n : design_.subtitleNames) {
        QLabel* l = makeLabel(this, n);
        l->setFont(checkFont(14, true));
        subtitles.push_back(l);
    }
    heading = makeLabel(this, design_.headingName);
    heading->setText(design_.headingText);
    heading->setAlignment(Qt::AlignCenter);
    paintCheck(heading, 0xC0FFC0);
    setTextColor(heading, 0x800000);
    for (const QString& n : design_.elementNameNames) {
        QLabel* l = makeLabel(this, n);
        paintCheck(l, kNameColor);
        elementNames.push_back(l);
    }
    for (const QString& n : design_.elementValueNames) {
        auto* e = new QLineEdit(this);
        e->setObjectName(n);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFont(checkFont(12, false));
        e->setFocusPolicy(Qt::ClickFocus);
        paintCheck(e, 0xFFFFF0);
        setTextColor(e, 0x800000);
        e->hide();
        platform::fitNumber(e);
        elementValues.push_back(e);
    }
    unit = makeLabel(this, design_.unitName);
    unit->setText(design_.unitText);

    // The containers are nested: Picture1 in the window, Frame1 in Picture1, Frame2 and Frame3
    // both in Frame1. A hidden outer one hides all it holds, and places are relative to the direct
    // parent.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();
    Frame1 = new QGroupBox(Picture1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(checkFont(13, true));
    paintCheck(Frame1, kFormulaColor);
    Frame1->hide();
    Frame2 = new QFrame(Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    paintCheck(Frame2, kFormulaColor);
    Frame2->hide();
    Frame3 = new QFrame(Frame1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    paintCheck(Frame3, kFormulaColor);
    Frame3->hide();

    for (const QString& n : design_.formulaNames) formulaLines.push_back(makeLabel(this, n));
    for (const QString& n : design_.numberNames) {
        QLabel* l = makeLabel(this, n);
        l->setFont(checkFont(12, true));
        setTextColor(l, kNumberTextColor);
        numbers.push_back(l);
    }
    for (const QString& n : design_.noteNames) notes.push_back(makeLabel(this, n));
    if (!design_.precisionName.isEmpty()) precision = makeLabel(this, design_.precisionName);
}

// Has to happen here, while the QPointer in the flag still refers to this window. The QWidget
// part, destroyed later, clears that pointer, and the flag could then no longer be matched to its
// owner.
CheckWindow::~CheckWindow() { releaseOpenFlag(); }

QWidget* openCheckWindow() { return openFlag().owner(); }

// Places a box centred on a term of a formula line, at least minWidth wide; `occurrence` counts
// from 0. With lineLeft 120, 20 pixels of text before a term 10 pixels wide and minWidth 450, the
// term starts at 420 and is 150 wide, so the box starts at 420 + (150 - 450) / 2 = 270 and both
// centres lie at 495. A term wider than minWidth gets a box of its own width.
Place under(const QFontMetrics& fm, int lineLeft, int top, const QString& line, const QString& term,
            int occurrence, In in, int minWidth, int height) {
    qsizetype pos = -1;
    for (int k = 0; k <= occurrence; ++k) pos = line.indexOf(term, pos + 1);
    if (pos < 0) return at(in, lineLeft, top, minWidth, height);
    constexpr int twipsPerPixel = 15;  // as platform::tw divides
    const int start = fm.horizontalAdvance(line.left(pos)) * twipsPerPixel;
    const int width = fm.horizontalAdvance(term) * twipsPerPixel;
    const int shown = std::max(width, minWidth);
    // A wide box under a term near the left would start before 0; it is held at the edge instead.
    const int left = std::max(0, lineLeft + start + (width - shown) / 2);
    return at(in, left, top, shown, height);
}

void CheckWindow::releaseOpenFlag() { openFlag().release(this); }

bool CheckWindow::saveStep() {
    // However the window goes (its 閉じる, the panel, a company switch), no
    // check window is open afterwards.
    releaseOpenFlag();
    return true;
}

void CheckWindow::loadContent() {
    // loadView may throw. It runs before this method changes a global or a widget, so a failure
    // there leaves the open flag unraised.
    CheckView view = loadView();
    if (view.layout.tableType != 0)
        GLB.GLB_CalcTblType = static_cast<int16_t>(view.layout.tableType);
    view_ = std::move(view);
    ArrangeCheckForm(view_.layout);
    paintCheck(Picture1, view_.layout.areaColor);
    ShowCheckTexts(view_.texts);
    // Raised last, so that the flag and its owner stand for a window whose content is complete.
    openFlag().raise(this);
    platform::setOpenCheckWindowLookup(&openCheckWindow);
}

QWidget* CheckWindow::container(In in) {
    switch (in) {
        case In::Window:
            return this;
        case In::Area:
            return Picture1;
        case In::Frame:
            return Frame1;
        case In::Block1:
            return Frame2;
        case In::Block2:
            return Frame3;
    }
    return this;
}

void CheckWindow::place(QWidget* w, const Place& p) {
    if (!w) return;
    if (!p.shown) {
        w->hide();
        return;
    }
    QWidget* parent = container(p.in);
    // setParent hides the widget and moves it to the origin of the new parent, so the geometry and
    // the show have to follow it.
    if (w->parentWidget() != parent) w->setParent(parent);
    // A negative width or height asks for the size hint, which follows the font and the text held
    // at this moment.
    const QSize hint = w->sizeHint();
    w->setGeometry(tw(p.left), tw(p.top), p.width >= 0 ? tw(p.width) : hint.width(),
                   p.height >= 0 ? tw(p.height) : hint.height());
    w->show();
}

void CheckWindow::ArrangeCheckForm(const CheckLayout& l) {
    // During a load `l` is view_.layout itself and this changes nothing; any other layout is kept
    // here because ShowCheckTexts reads its numberOffset and kaisetuKey its page keys.
    view_.layout = l;
    setClientSizeTwips(l.width, l.height);
    setFixedSize(tw(l.width), tw(l.height));

    // Containers first, so that what stands in them follows.
    place(Picture1, l.area);
    place(Frame1, l.frame);
    Frame2->setFrameShape(l.block1Border ? QFrame::Box : QFrame::NoFrame);
    Frame3->setFrameShape(l.block2Border ? QFrame::Box : QFrame::NoFrame);
    place(Frame2, l.block1);
    place(Frame3, l.block2);

    place(Tojiru, l.tojiru);
    place(Cmd_Tbl, l.tbl);
    place(Cmd_Kaisetu, l.kaisetu);
    // Widgets beyond the layout's list take a default Place; places beyond the widgets are
    // ignored.
    for (std::size_t i = 0; i < subtitles.size(); ++i)
        place(subtitles[i], i < l.subtitles.size() ? l.subtitles[i] : Place{});
    place(heading, l.heading);
    for (std::size_t k = 0; k < elementNames.size() || k < elementValues.size(); ++k) {
        const PairPlace pair = k < l.elements.size() ? l.elements[k] : PairPlace{};
        if (k < elementNames.size()) place(elementNames[k], pair.name);
        if (k < elementValues.size()) place(elementValues[k], pair.value);
    }
    place(unit, l.unit);

    // Formula lines, numbers and notes that are shown are yellow.
    auto placeYellow = [this](QLabel* label, const Place& p) {
        place(label, p);
        if (p.shown) paintCheck(label, kFormulaColor);
    };
    for (std::size_t i = 0; i < formulaLines.size(); ++i)
        placeYellow(formulaLines[i], i < l.formulaLines.size() ? l.formulaLines[i] : Place{});
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The offset shifts which label takes the first place: with numberOffset 1, numbers[1]
        // takes slot 0, while numbers[0] has slot -1 and thus a default Place. ShowCheckTexts
        // shifts the texts by the same amount, so place and text stay together.
        const long slot = long(i) - l.numberOffset;
        placeYellow(numbers[i], slot >= 0 && std::size_t(slot) < l.numbers.size()
                                    ? l.numbers[std::size_t(slot)]
                                    : Place{});
    }
    for (std::size_t i = 0; i < notes.size(); ++i)
        placeYellow(notes[i], i < l.notes.size() ? l.notes[i] : Place{});
    if (precision) place(precision, l.precision);
}

void CheckWindow::ShowCheckTexts(const CheckTexts& t) {
    view_.texts = t;
    for (std::size_t i = 0; i < subtitles.size(); ++i) subtitles[i]->setText(at(t.subtitles, i));
    for (std::size_t i = 0; i < elementNames.size(); ++i)
        elementNames[i]->setText(at(t.elementNames, i));
    for (std::size_t i = 0; i < elementValues.size(); ++i)
        elementValues[i]->setText(at(t.elementValues, i));
    Frame1->setTitle(t.resultLine);
    for (std::size_t i = 0; i < formulaLines.size(); ++i)
        formulaLines[i]->setText(at(t.formulaLines, i));
    const int offset = view_.layout.numberOffset;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i]->setText(at(t.numbers, qsizetype(i) - offset));
    for (std::size_t i = 0; i < notes.size(); ++i) notes[i]->setText(at(t.notes, i));
    if (precision) precision->setText(t.precisionNote);
}

bool CheckWindow::Tojiru_Click() {
    bool tableOpen = false;
    switch (design_.guard) {
        case TableGuard::None:
            break;
        case TableGuard::CalcTable:
            tableOpen = GLB.GLB_CalcTblOpen != app::kFalse;
            break;
        case TableGuard::W5Table:
            tableOpen = GLB.GLB_W5TableOpen != app::kFalse;
            break;
    }
    if (RefuseCloseWhileTableOpen(tableOpen)) return false;
    // Comes after the refusal is ruled out, because a window that stays open still needs its
    // selector.
    resetSelector();
    GLB.GLB_CalcCheckOpen = app::kFalse;
    // The window may be gone after this, so nothing below touches its members.
    unloadSelf();
    return true;
}

void CheckWindow::Cmd_Tbl_Click() { ShowPointTable(design_.tableWindow); }

QString CheckWindow::kaisetuKey() const {
    const CheckLayout& l = view_.layout;
    // From rule version 2 the later key applies, but only where the layout has one: version 2 with
    // an empty later key still gives kaisetuKey.
    if (GLB.GLB_RuleVersion >= 2 && !l.kaisetuKeyLater.isEmpty()) return l.kaisetuKeyLater;
    return l.kaisetuKey;
}

// Qualified because inside the class the name Cmd_Kaisetu means the button.
void CheckWindow::Cmd_Kaisetu_Click() { checks::Cmd_Kaisetu(kaisetuKey(), this); }

}  // namespace checks

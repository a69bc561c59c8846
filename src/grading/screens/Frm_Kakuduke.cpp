/*
 * Runs the grade simulation window: for one body, class and case it works out which grade row the
 * company's points reach and paints that row. Form_Activate loads the body's settings, classes and
 * saved inputs; picking a class or case, or pressing Enter in an entry, leads to RecalcKakuduke,
 * which reads the grade table and company values, scores them and fills the visible panel. An
 * entry's text, the value taken from it and the snapshot last scored are separate states, and the
 * take methods move text into values. Saving and printing therefore take typed text first. GLB
 * carries the body number and the print flag between windows.
 */
#include "grading/screens/Frm_Kakuduke.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "database/Database.h"
#include "database/NumberText.h"
#include "database/Openers.h"
#include "platform/AmountCell.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/WorkScreen.h"
#include "reports/Rpt_Kakudu.h"
#include "state/GlobalState.h"

namespace grading {

namespace {

using platform::tw;
using platform::vbColor;

constexpr unsigned kWindowColour = 0xC79C38;
constexpr unsigned kBlockColour = 0xE0E0E0;
// A grade row has this colour when built and gets it back in clearPanel; kRowReached marks the one
// row a score lands on. A new run must reset the old row before showResult paints, or two grades
// would look reached.
constexpr unsigned kRowPlain = 0xFFF0E6;
constexpr unsigned kRowReached = 0x00FFFF;
constexpr unsigned kFocusColour = 0xC0FFFF;
constexpr unsigned kWhite = 0xFFFFFF;

using platform::paintBack;
using platform::paintBase;
using platform::twRect;

// This overload takes a QString name because the grade rows build theirs at run time, for example
// "Kyu3" plus "_0". The parent owns the label, so callers may drop the returned pointer when they
// need no later access.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& r,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setAlignment(align);
    return l;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& r,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    return label(parent, QString::fromLatin1(name), text, r, align);
}

// A caption that its blanks break into two lines, in a smaller face.
void twoLines(QLabel* l) {
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSizeF(7.5);
    l->setFont(f);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& r) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter could then
    // press it. Enter belongs to the entries here.
    b->setAutoDefault(false);
    return b;
}

platform::AmountCell* entry(QWidget* parent, const QString& name, const QRect& r,
                            int maxLength = platform::AmountCell::kMaxLength) {
    auto* c = new platform::AmountCell(parent, true, maxLength);
    c->setObjectName(name);
    c->setGeometry(r);
    c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The same white is painted again on FocusOut, so a cell that loses the focus looks as it did
    // when built.
    paintBase(c, kWhite);
    return c;
}

// The entry sits in the run of blanks of its hint: from the end of the
// hint's first `words` characters over the next `blanks` ones.
void placeInBlanks(QLabel* hint, QWidget* cell, int words, int blanks) {
    const QFontMetrics fm(hint->font());
    const QString text = hint->text();
    const int from = fm.horizontalAdvance(text.left(words));
    const int to = fm.horizontalAdvance(text.left(words + blanks));
    // The cell's left edge and width are replaced while its top and height stay. For 最高点数 the call
    // passes 4 and 7, so the cell spans characters 5 to 11 of the hint, 2 pixels in from either
    // end and at least tw(500) wide. Hint and cell must share a parent, since the hint's x is used
    // as it is, and editing the hint's blanks means changing the two counts.
    cell->setGeometry(hint->x() + from + 2, cell->y(), std::max(to - from - 4, tw(500)),
                      cell->height());
}

QPlainTextEdit* commentBox(QWidget* parent, const char* name, const QRect& r) {
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(r);
    t->setReadOnly(true);
    return t;
}

// The comments come with CR LF line ends; the box shows them as lines and
// hands them back as they came.
QString fromCrLf(const QString& s) {
    QString t = s;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}
QString toCrLf(const QString& s) {
    QString t = s;
    // QPlainTextEdit hands its lines back with a bare LF, so each LF becomes CR LF here. A text
    // whose line ends were all CR LF makes the round trip unchanged.
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

QString plainDigits(const QString& text) {
    const std::optional<qint64> v = entryValue(text);
    // Text that entryValue cannot read comes back as typed, so that the user can go on correcting
    // it rather than lose it.
    return v ? QString::number(*v) : text;
}

QString comma(qint64 v) { return db::commaText(v); }
// An absent bound gives an empty text in both helpers; they differ in the formatter used for a
// present one. RecalcKakuduke uses boundComma for the lower bound of the last grade.
QString bound(const std::optional<qint64>& v) { return v ? db::commaOrBlank(*v) : QString(); }
QString boundComma(const std::optional<qint64>& v) { return v ? db::commaText(*v) : QString(); }

}  // namespace

Frm_Kakuduke::Frm_Kakuduke(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm_Kakuduke"));
    setWindowTitle(QStringLiteral("格付シミュレーション  "));
    setProperty(platform::kHelpTopicProperty, 600);
    setFixedSize(tw(9435), tw(9855));
    paintBack(this, kWindowColour);
    buildLayout();

    // Load: 改善前, the entries and panels hidden, no body.
    loading_ = true;
    // setChecked does not emit clicked, so the case handler does not run here; case_ is set by
    // hand below to match this button.
    Opt[0]->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Lbl_Max, Max_Ten, Lbl_Fuyo, Fuyo_Ten, Shi_Sti,
                                                      Kdk_Sti, Kdk_kuSti}) {
        w->hide();
    }
    for (GradeRow& r : pt1_.rows) r.row->hide();
    pt1_.xwy->hide();
    for (GradeRow& r : pt3_.rows) r.row->hide();
    pt3_.xwy->hide();
    // Both panels are built on the same rectangle, so one of them has to be hidden. The other
    // stays as an empty frame until a body is loaded.
    pt3_.panel->hide();
    loading_ = false;
    // Cases count from 1 while the buttons count from 0: Opt[0] is case 1 and Opt[1] is case 2.
    case_ = 1;
}

// Makes a full-width strip owned by the window. Whatever is put in it is placed relative to the
// strip's own corner, not the window's.
QFrame* Frm_Kakuduke::block(const char* name, int top, int height) {
    auto* f = new QFrame(this);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(twRect(90, top, 9240, height));
    paintBack(f, kBlockColour);
    return f;
}

// Creates the widgets once; later code only fills, shows, hides or moves them. The constructor
// hides the optional ones right afterwards, so the pointers it lists must all be set here.
void Frm_Kakuduke::buildLayout() {
    // The row of buttons.
    connect(button(this, "Tojiru", QStringLiteral("閉じる"), twRect(90, 75, 1000, 375)),
            &QPushButton::clicked, this, &Frm_Kakuduke::Tojiru_Click);
    connect(button(this, "Cmd_Hattyu", QStringLiteral("発注機関指定"), twRect(1140, 75, 1500, 375)),
            &QPushButton::clicked, this, &Frm_Kakuduke::Cmd_Hattyu_Click);
    connect(button(this, "Cmd_Kekka", QStringLiteral("結果印刷"), twRect(2690, 75, 1200, 375)),
            &QPushButton::clicked, this, &Frm_Kakuduke::Cmd_Kekka_Click);
    QPushButton* help = button(this, "Cmd_help", QStringLiteral("？"), twRect(3940, 75, 435, 375));
    connect(help, &QPushButton::clicked, this, [] { platform::showHelp(600); });
    connect(
        button(this, "Cmd_kakuinfo", QStringLiteral("格付情報更新"), twRect(4425, 75, 1700, 375)),
        &QPushButton::clicked, this, &Frm_Kakuduke::Cmd_kakuinfo_Click);
    connect(
        button(this, "Cmd_Hp", QStringLiteral("ﾎｰﾑﾍﾟｰｼﾞ格付情報閲覧"), twRect(6175, 75, 3150, 375)),
        &QPushButton::clicked, this, &Frm_Kakuduke::Cmd_Hp_Click);

    // The top strip: body, class, case.
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Picture1"));
    strip->setGeometry(twRect(90, 525, 9240, 420));
    paintBack(strip, kBlockColour);
    label(strip, "Label4", QStringLiteral("発注機関"), twRect(60, 60, 800, 300));
    KikanMei = label(strip, "KikanMei", QString(), twRect(880, 45, 2700, 330));
    KikanMei->setFrameShape(QFrame::Panel);
    KikanMei->setFrameShadow(QFrame::Sunken);
    paintBack(KikanMei, kWhite);
    label(strip, "Label7", QStringLiteral("工事種類"), twRect(3700, 60, 800, 300));
    Kosyu_Sti = new QComboBox(strip);
    Kosyu_Sti->setObjectName(QStringLiteral("Kosyu_Sti"));
    Kosyu_Sti->setGeometry(twRect(4520, 45, 2500, 330));
    // activated comes from the user's choice and not from addItem or setCurrentIndex, so filling
    // the list during a load starts no calculation. Choosing the same class again does calculate
    // again.
    connect(Kosyu_Sti, &QComboBox::activated, this, [this](int index) {
        // The list is filled from body_.classes in order, so the index serves both. The check
        // keeps an index without a class from reading past the vector.
        if (index < 0 || index >= int(body_.classes.size())) return;
        classCode_ = body_.classes[size_t(index)].code;
        RecalcKakuduke(classCode_);
    });
    auto* cases = new QButtonGroup(this);
    const QString caseCaptions[] = {QStringLiteral("改善前"), QStringLiteral("改善後")};
    for (int i = 0; i < 2; ++i) {
        Opt[i] = new QRadioButton(caseCaptions[i], strip);
        Opt[i]->setObjectName(QStringLiteral("Opt_%1").arg(i));
        Opt[i]->setGeometry(twRect(7200 + 1000 * i, 60, 950, 300));
        cases->addButton(Opt[i], i);
        connect(Opt[i], &QRadioButton::clicked, this, [this, i] {
            // The case is kept even when no class is chosen yet; recompute then does nothing, and
            // the first class picked is scored with it.
            case_ = i + 1;
            recompute();
        });
    }

    QLabel* hint =
        label(this, "Label46", QStringLiteral("発注機関を指定し、工事種類を選択してください。"),
              twRect(150, 1005, 9000, 285));
    QPalette hp = hint->palette();
    hp.setColor(QPalette::WindowText, vbColor(0x00FFFF));
    hint->setPalette(hp);

    // Objective points: 最高点数 or one of the split-amount panels, then the
    // comment.
    QFrame* objective = block("Picture2", 1320, 1900);
    label(objective, "Label10", QStringLiteral("客観的要素"), twRect(60, 30, 900, 300));
    Lbl_Max = label(objective, "Lbl_Max",
                    QStringLiteral("最高点数　　　　 　　入力して[Enter]キーを押してください。"),
                    twRect(1600, 30, 6000, 330));
    // The entry is created after its hint and so lies above it in the stacking order. Made the
    // other way round, the hint would cover the entry.
    Max_Ten = entry(objective, QStringLiteral("Max_Ten"), twRect(2500, 30, 1000, 330));
    placeInBlanks(Lbl_Max, Max_Ten, 4, 7);
    // This panel, Kdk_kuSti and the 最高点数 hint occupy the same strip. showPanels has at most one of
    // the three on for each display code it knows, and a new code has to keep to that.
    Kdk_Sti = new QFrame(objective);
    Kdk_Sti->setObjectName(QStringLiteral("Kdk_Sti"));
    Kdk_Sti->setGeometry(twRect(1000, 0, 8200, 400));
    label(Kdk_Sti, "Label15", QStringLiteral("完工高"), twRect(0, 45, 540, 300));
    label(Kdk_Sti, "Label24", QStringLiteral("下水道"), twRect(550, 45, 540, 300));
    // Entry 0 is the part taken out of the 土木 amount, with the rest shown in Sp_Doboku. Entry 1 is
    // the part taken out of the とび・土工 amount, with the rest shown in Sp_Tobiken.
    Sp_Kandaka[0] = entry(Kdk_Sti, QStringLiteral("Sp_Kandaka_0"), twRect(1100, 30, 960, 330));
    label(Kdk_Sti, "Label28", QStringLiteral("土木"), twRect(2070, 45, 370, 300));
    Sp_Doboku = label(Kdk_Sti, "Sp_Doboku", QString(), twRect(2450, 30, 1450, 330),
                      Qt::AlignRight | Qt::AlignVCenter);
    twoLines(label(Kdk_Sti, "Label25", QStringLiteral("とび・土工       (土木)"),
                   twRect(3920, 0, 820, 400)));
    Sp_Kandaka[1] = entry(Kdk_Sti, QStringLiteral("Sp_Kandaka_1"), twRect(4750, 30, 960, 330));
    twoLines(label(Kdk_Sti, "Label26", QStringLiteral("とび・土工     (建築)"),
                   twRect(5720, 0, 820, 400)));
    Sp_Tobiken = label(Kdk_Sti, "Sp_Tobiken", QString(), twRect(6550, 30, 1500, 330),
                       Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {Sp_Doboku, Sp_Tobiken}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    Kdk_kuSti = new QFrame(objective);
    Kdk_kuSti->setObjectName(QStringLiteral("Kdk_kuSti"));
    Kdk_kuSti->setGeometry(twRect(1000, 0, 8200, 400));
    label(Kdk_kuSti, "Label34", QStringLiteral("完工高（給排水関連）"), twRect(0, 45, 1900, 300));
    label(Kdk_kuSti, "Label33", QStringLiteral("空調工事分"), twRect(1950, 45, 1000, 300));
    Ku_Kandaka = entry(Kdk_kuSti, QStringLiteral("Ku_Kandaka"), twRect(2950, 30, 1200, 330));
    label(Kdk_kuSti, "Label29", QStringLiteral("管"), twRect(4250, 45, 250, 300));
    // A label and not an entry, because the figure is derived: the 管 amount less what stands in
    // kuchou_.
    Kan_Kandaka = label(Kdk_kuSti, "Kan_Kandaka", QString(), twRect(4560, 30, 1560, 330),
                        Qt::AlignRight | Qt::AlignVCenter);
    Kan_Kandaka->setFrameShape(QFrame::Panel);
    Kan_Kandaka->setFrameShadow(QFrame::Sunken);
    Kyak_Txt = commentBox(objective, "Kyak_Txt", twRect(60, 420, 9120, 1420));

    // Subjective points: 付与点数 or the 市内/市外 choice, then the comment.
    QFrame* subjective = block("Picture3", 3285, 1900);
    label(subjective, "Label11", QStringLiteral("主観的要素"), twRect(60, 30, 1500, 300));
    Lbl_Fuyo = label(subjective, "Lbl_Fuyo",
                     QStringLiteral("付与点数        　　 入力して[Enter]キーを押してください。"),
                     twRect(1600, 30, 6000, 330));
    // 付与点数 is an Integer: a minus and five digits.
    Fuyo_Ten = entry(subjective, QStringLiteral("Fuyo_Ten"), twRect(2500, 30, 1000, 330), 6);
    placeInBlanks(Lbl_Fuyo, Fuyo_Ten, 4, 11);
    // Shares its strip with the 付与点数 entry; no display code in showPanels turns both on.
    Shi_Sti = new QFrame(subjective);
    Shi_Sti->setObjectName(QStringLiteral("Shi_Sti"));
    Shi_Sti->setGeometry(twRect(1500, 0, 4000, 400));
    label(Shi_Sti, "Label14", QStringLiteral("市内・市外指定"), twRect(0, 45, 1400, 300));
    auto* area = new QFrame(Shi_Sti);
    area->setObjectName(QStringLiteral("Frame1"));
    area->setGeometry(twRect(1450, 0, 2000, 400));
    auto* areas = new QButtonGroup(this);
    const QString areaCaptions[] = {QStringLiteral("市内"), QStringLiteral("市外")};
    for (int i = 0; i < 2; ++i) {
        shi[i] = new QRadioButton(areaCaptions[i], area);
        shi[i]->setObjectName(QStringLiteral("shi_%1").arg(i));
        shi[i]->setGeometry(twRect(60 + 950 * i, 45, 900, 300));
        areas->addButton(shi[i], i);
        connect(shi[i], &QRadioButton::clicked, this, [this, i] {
            // The value runs against the button index: button 0, 市内, stores 1 and button 1, 市外,
            // stores 0. LoadHatuKikan reads it back the same way.
            inputs_.area = i == 0 ? 1 : 0;
            recompute();
        });
    }
    Syu_Txt = commentBox(subjective, "Syu_Txt", twRect(60, 420, 9120, 1420));

    QFrame* other = block("Picture5", 5280, 1560);
    label(other, "Label12", QStringLiteral("その他コメント"), twRect(60, 30, 1500, 300));
    Ta_Txt = commentBox(other, "Ta_Txt", twRect(60, 360, 9120, 1140));

    buildGradePanel(pt1_, false);
    buildGradePanel(pt3_, true);

    for (platform::AmountCell* c : {Max_Ten, Fuyo_Ten, Sp_Kandaka[0], Sp_Kandaka[1], Ku_Kandaka}) {
        // The filter gives the five entries their focus colours, comma formatting and Enter
        // handling. An entry left out of this list would get none of these.
        c->installEventFilter(this);
    }
}

// Builds one of the two result panels from the same code. With amounts the names carry a "3" and
// there are five result columns; without them there are four, and GradeRow::amount is not
// assigned, which is why clearPanel and reportData test it for null.
void Frm_Kakuduke::buildGradePanel(GradePanel& g, bool withAmounts) {
    const QString sfx = withAmounts ? QStringLiteral("3") : QString();
    g.panel = new QFrame(this);
    g.panel->setObjectName(withAmounts ? QStringLiteral("Kdk_PT3") : QStringLiteral("Kdk_PT1"));
    g.panel->setGeometry(twRect(90, 6915, 9225, 2880));
    paintBack(g.panel, kBlockColour);
    QWidget* p = g.panel;
    // Headings: the panel's name, then the two heading lines.
    label(p, withAmounts ? "Label23" : "Label73", QStringLiteral("格付基準・シミュレーション結果"),
          twRect(60, 0, 4000, 270));
    label(p, withAmounts ? "Label22" : "Label3", QStringLiteral("格付等級"),
          twRect(0, 300, 1100, 510), Qt::AlignCenter);
    label(p, withAmounts ? "Label21" : "Label1", QStringLiteral("格付基準"),
          twRect(1100, 300, 2350, 510), Qt::AlignCenter);
    label(p, withAmounts ? "Label20" : "Label2",
          withAmounts ? QStringLiteral("貴社格付シミュレーション結果")
                      : QStringLiteral("格付シミュレーション結果"),
          twRect(3450, 300, 5750, 255), Qt::AlignCenter);
    // Result columns: left and width per cell.
    struct Col {
        const char* heading;
        const char* name;
        int left;
        int width;
    };
    // clang-format off
    const std::vector<Col> cols =
        withAmounts ? std::vector<Col>{{"Label19", "PTen3", 3450, 750},
                                       {"Label13", "Kandaka", 4200, 1700},
                                       {"Label18", "X1Ten3", 5900, 1000},
                                       {"Label17", "ZTen3", 6900, 1000},
                                       {"Label16", "KKTen3", 7900, 1250}}
                    : std::vector<Col>{{"Label5", "PTen", 3450, 1400},
                                       {"Label6", "X1Ten", 4850, 1400},
                                       {"Label8", "ZTen", 6250, 1400},
                                       {"Label9", "KKTen", 7650, 1500}};
    // clang-format on
    const QString headings[] = {QStringLiteral("経審(P)"), QStringLiteral("完工高(千円)"),
                                QStringLiteral("完工高(X1)"), QStringLiteral("技術者(Z)"),
                                QStringLiteral("格付点数")};
    for (size_t c = 0; c < cols.size(); ++c) {
        // Without amounts the second heading is skipped: columns 0, 1, 2, 3 take headings 0, 2, 3,
        // 4. The cells below use the same mapping, so a change to one must be made in the other.
        const QString text = withAmounts ? headings[c] : headings[c == 0 ? 0 : c + 1];
        label(p, cols[c].heading, text, twRect(cols[c].left, 555, cols[c].width, 255),
              Qt::AlignCenter);
    }
    for (int i = 0; i < kGrades; ++i) {
        GradeRow& r = g.rows[i];
        const QString n = QStringLiteral("_%1").arg(i);
        r.row = new QFrame(p);
        r.row->setObjectName(QStringLiteral("Kaku") + sfx + n);
        // Rows are 300 apart but 315 high, so neighbours overlap by 15 and their box lines fall
        // together. Row 2, for example, starts at 840 + 600 = 1440.
        r.row->setGeometry(twRect(0, 840 + 300 * i, 9225, 315));
        r.row->setFrameShape(QFrame::Box);
        paintBack(r.row, kRowPlain);
        QWidget* row = r.row;
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        r.name = label(row, QStringLiteral("Kyu") + sfx + n, QString(), twRect(0, 15, 1100, 285),
                       Qt::AlignCenter);
        r.lower = label(row, QStringLiteral("KjJ") + sfx + n, QString(), twRect(1100, 15, 800, 285),
                        right);
        r.lowerWord = label(row, QStringLiteral("Lbl_J") + sfx + n, QStringLiteral("以上"),
                            twRect(1920, 15, 420, 285));
        r.upper = label(row, QStringLiteral("KjK") + sfx + n, QString(), twRect(2350, 15, 700, 285),
                        right);
        r.upperWord = label(row, QStringLiteral("Lbl_K") + sfx + n, QStringLiteral("以下"),
                            twRect(3070, 15, 380, 285));
        QLabel** cells[] = {&r.p, &r.amount, &r.x1, &r.z, &r.score};
        const int slot[] = {0, 1, 2, 3, 4};
        for (size_t c = 0; c < cols.size(); ++c) {
            // Same skip as for the headings: without amounts, column 1 fills r.x1 and not
            // r.amount.
            QLabel** target = withAmounts ? cells[slot[c]] : cells[c == 0 ? 0 : c + 1];
            *target = label(row, QString::fromLatin1(cols[c].name) + n, QString(),
                            twRect(cols[c].left, 15, cols[c].width - 60, 285), right);
        }
    }
    g.xwy = new QFrame(p);
    g.xwy->setObjectName(QStringLiteral("XWYten") + sfx);
    // Starts on the first row's place only provisionally; RecalcKakuduke moves it below the last
    // grade in use.
    g.xwy->setGeometry(twRect(3450, 840, 5775, 315));
    g.xwy->setFrameShape(QFrame::Box);
    paintBack(g.xwy, kWhite);
    label(g.xwy, QStringLiteral("Label_X2") + sfx, QStringLiteral("X2："),
          twRect(60, 15, 500, 285));
    g.x2 = label(g.xwy, QStringLiteral("X2Ten") + sfx, QString(), twRect(560, 15, 1000, 285),
                 Qt::AlignRight | Qt::AlignVCenter);
    label(g.xwy, QStringLiteral("Label_Y") + sfx, QStringLiteral("Y："),
          twRect(1800, 15, 400, 285));
    g.y = label(g.xwy, QStringLiteral("YTen") + sfx, QString(), twRect(2200, 15, 1000, 285),
                Qt::AlignRight | Qt::AlignVCenter);
    label(g.xwy, QStringLiteral("Label_W") + sfx, QStringLiteral("W："),
          twRect(3450, 15, 400, 285));
    g.w = label(g.xwy, QStringLiteral("WTen") + sfx, QString(), twRect(3850, 15, 1000, 285),
                Qt::AlignRight | Qt::AlignVCenter);
}

// ------------------------------------------------------------- activation

void Frm_Kakuduke::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Show events can come again, for example when a minimised window is restored. Loading on
    // those would drop the chosen class and its result, so just the first one activates.
    if (!firstShown_) {
        firstShown_ = true;
        Form_Activate();
    }
}

void Frm_Kakuduke::Form_Activate() {
    // Returning from the result page finds the flag set and skips the load, so class and result
    // stay on screen. Returning from another child loads the body again, which empties the class
    // choice. The flag is then cleared and so covers a single return.
    if (!GLB.GLB_PrtToPrinter && GLB.GLB_HatuCd != 0) {
        LoadHatuKikan();
        // LoadHatuKikan reports failure through bodyLoaded_ alone; the name is blanked then, so
        // that no body seems to be chosen.
        KikanMei->setText(bodyLoaded_ ? GLB.GLB_HatuName : QString());
        classCode_ = 0;
    }
    GLB.GLB_PrtToPrinter = app::kFalse;
}

void Frm_Kakuduke::keyPressEvent(QKeyEvent* e) {
    // The window has no cancel button: Esc closes nothing, Enter presses
    // nothing.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Accepting the event and returning keeps it from QDialog, whose own handling would reject
        // the dialog on Esc. Enter typed in an entry does not get this far, since eventFilter
        // consumes it.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Frm_Kakuduke::unreadable() {
    platform::beep();
    platform::msgBox(QString::fromUtf8(kUnreadableMessage), platform::Buttons::Ok,
                     platform::Icon::Exclamation, QString::fromUtf8(kUnreadableTitle));
}

// ------------------------------------------------------------- body load

bool Frm_Kakuduke::amountPanelShown() const {
    // For a scored method the method itself decides; for others the body's amountPanel setting
    // does, and 1 means the panel without amounts. showResult writes to pt1_ or pt3_ by the kind
    // of result without asking here, so a scored method must give the kind that fits the panel
    // chosen.
    const BodySettings& s = body_.settings;
    if (isScoredMethod(s.method)) return usesAmountPanel(s.method);
    return s.amountPanel != 1;
}

void Frm_Kakuduke::clearPanel(GradePanel& g) {
    for (GradeRow& r : g.rows) {
        r.row->hide();
        paintBack(r.row, kRowPlain);
        // r.amount is null in the panel without amounts, hence the test below. The 以上 and 以下
        // labels are left out because their text is fixed.
        for (QLabel* l : {r.name, r.lower, r.upper, r.p, r.amount, r.x1, r.z, r.score}) {
            if (l) l->clear();
        }
    }
    g.xwy->hide();
}

// Brings the screen back to having no body, for a load that failed. The body's name is not touched
// here; Form_Activate blanks it when it sees bodyLoaded_ false.
void Frm_Kakuduke::clearBodyState() {
    bodyLoaded_ = false;
    body_ = {};
    table_ = {};
    classCode_ = 0;
    result_ = {};
    Kosyu_Sti->clear();
    Kyak_Txt->clear();
    Syu_Txt->clear();
    Ta_Txt->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Lbl_Max, Max_Ten, Lbl_Fuyo, Fuyo_Ten, Shi_Sti,
                                                      Kdk_Sti, Kdk_kuSti}) {
        w->hide();
    }
    // The flags go off together with the widgets; the take methods go by the flags, so the two
    // must agree.
    maxShown_ = fuyoShown_ = splitShown_ = kuShown_ = false;
    clearPanel(pt1_);
    clearPanel(pt3_);
}

void Frm_Kakuduke::LoadHatuKikan() {
    const qint64 n = GLB.GLB_HatuCd;
    Kosyu_Sti->clear();
    // File and database are read into locals first, and the members change only after both reads
    // succeed. A failure in either therefore cannot leave the new body mixed with the old one's
    // inputs.
    LoadedBody loaded;
    try {
        loaded = readBody(n);
    } catch (const GradingFileError&) {
        // The state is cleared before the message appears, so the window behind the box shows no
        // stale body.
        clearBodyState();
        unreadable();
        return;
    }
    std::optional<HatuInputs> saved;
    CaseScores current;
    try {
        db::Connection c = db::OpenMainDatabase();
        // Saved inputs are looked up just for bodies that save; for the rest, saved stays empty.
        if (loaded.settings.saves) saved = loadHatuInputs(c, n);
        // These values serve the remainders shown before a class is picked. RecalcKakuduke
        // replaces scores_ with those of the selected case.
        readPositions(c, GLB.GLB_Kessanki, 1, current);
    } catch (const db::Error& e) {
        clearBodyState();
        platform::showErrorBox(e.message(), e.code, QStringLiteral("格付シミュレーション"));
        return;
    }
    body_ = std::move(loaded);
    bodyLoaded_ = true;
    table_ = {};
    result_ = {};
    const BodySettings& s = body_.settings;
    Kyak_Txt->setPlainText(fromCrLf(s.objectiveComment));
    Syu_Txt->setPlainText(fromCrLf(s.subjectiveComment));
    Ta_Txt->setPlainText(fromCrLf(s.otherComment));
    for (const GradingClass& k : body_.classes) Kosyu_Sti->addItem(k.name);
    // Adding the first item to an empty combo box makes it current. Setting -1 undoes that, so the
    // user has to choose, and recompute and printing can tell that no class is chosen.
    Kosyu_Sti->setCurrentIndex(-1);

    if (s.saves) {
        // A body that saves but has no stored inputs yet starts from a default HatuInputs and not
        // from the previous body's values.
        const HatuInputs kept = saved.value_or(HatuInputs{});
        inputs_ = kept;
    }
    // Must come before the switch below, which works out remainders from scores_.
    scores_ = current;

    for (QLineEdit* e :
         std::initializer_list<QLineEdit*>{Sp_Kandaka[0], Sp_Kandaka[1], Max_Ten, Fuyo_Ten}) {
        e->clear();
    }
    Sp_Doboku->clear();
    Sp_Tobiken->clear();
    // The saved 付与点数 goes back into its entry wherever the entry is shown,
    // so that what is scored is what was saved.
    const bool fuyoEntry = s.display == 2 || s.display == 102 || s.display == 411;
    if (s.saves && fuyoEntry) Fuyo_Ten->setText(QString::number(inputs_.fuyo));
    // The method decides which entries are filled, while the separate display code decides which
    // are seen.
    switch (s.method) {
        case 101:
            Sp_Kandaka[0]->setText(comma(inputs_.gesuido));
            Sp_Kandaka[1]->setText(comma(inputs_.tobiDoboku));
            showSplitParts();
            (inputs_.area == 1 ? shi[0] : shi[1])->setChecked(true);
            break;
        case 102:
            Max_Ten->setText(QString::number(inputs_.maxTen));
            break;
        case 411:
            // kuchou_ is not part of inputs_, which is all that SaveHatuInputs stores; it is
            // refilled from the window's own value. With a 管 amount of 50,000 and 12,000 entered,
            // the label beside it shows 38,000.
            Ku_Kandaka->setText(comma(kuchou_));
            Kan_Kandaka->setText(comma(scores_.amount[kPosKan] - kuchou_));
            break;
        default:
            break;
    }
    showPanels(s.display);

    GradePanel& shown = shownPanel();
    GradePanel& hidden = amountPanelShown() ? pt1_ : pt3_;
    shown.panel->show();
    hidden.panel->hide();
    // The rows stay hidden until a class is picked, because their bounds come from that class's
    // grade table.
    clearPanel(shown);
}

// Turns the display code into visible entries. Code 102, for example, shows 最高点数 and 付与点数, while
// 411 shows 付与点数 and the 空調 split. The flags are stored as well because a widget's isVisible also
// depends on its window being on screen, and the take methods need to know what the body asks for.
void Frm_Kakuduke::showPanels(int display) {
    struct Shown {
        int display;
        bool max, fuyo, split, ku;
    };
    static constexpr Shown kPanels[] = {
        {1, false, false, false, false},  {2, false, true, false, false},
        {101, false, false, true, false}, {102, true, true, false, false},
        {411, false, true, false, true},
    };
    for (const Shown& p : kPanels) {
        if (p.display != display) continue;
        maxShown_ = p.max;
        fuyoShown_ = p.fuyo;
        splitShown_ = p.split;
        kuShown_ = p.ku;
        Lbl_Max->setVisible(p.max);
        Max_Ten->setVisible(p.max);
        Lbl_Fuyo->setVisible(p.fuyo);
        Fuyo_Ten->setVisible(p.fuyo);
        Shi_Sti->setVisible(p.split);
        Kdk_Sti->setVisible(p.split);
        Kdk_kuSti->setVisible(p.ku);
        return;
    }
    // Any other display code leaves the panels as they were.
}

void Frm_Kakuduke::showSplitParts() {
    // The remainder is the whole amount less the part entered: 80,000 with 30,000 for 下水道 leaves
    // 50,000. Call this after any change to scores_ or to either part, as nothing else refreshes
    // the two labels.
    Sp_Doboku->setText(comma(scores_.amount[kPosDoboku] - inputs_.gesuido));
    Sp_Tobiken->setText(comma(scores_.amount[kPosTobi] - inputs_.tobiDoboku));
}

// ------------------------------------------------------------- recompute

void Frm_Kakuduke::recompute() {
    // The handlers call this freely; without a loaded body and a chosen class it does nothing.
    // RecalcKakuduke itself does not check the combo box.
    if (bodyLoaded_ && GLB.GLB_HatuCd != 0 && Kosyu_Sti->currentIndex() >= 0) {
        RecalcKakuduke(classCode_);
    }
}

// Reads the grade table and the company's values anew on every run, so nothing is cached between
// classes or cases. The order is bounds, company values, snapshot, score, and an error in a read
// ends the run with result_ empty.
void Frm_Kakuduke::RecalcKakuduke(int classCode) {
    table_.gradeCount = 0;
    if (loading_ || !bodyLoaded_) return;
    result_ = {};
    try {
        table_ = readGradeTable(GLB.GLB_HatuCd, classCode);
    } catch (const GradingFileError&) {
        table_ = {};
        clearPanel(shownPanel());
        unreadable();
        return;
    }
    // From here on the class is the one the table reports, and later recomputes ask for that code.
    classCode_ = table_.classCode;

    GradePanel& g = shownPanel();
    const bool withAmounts = amountPanelShown();
    clearPanel(g);
    // i counts grades from 1, while rows and bounds are indexed from 0, hence the i - 1
    // throughout.
    for (int i = 1; i <= table_.gradeCount; ++i) {
        GradeRow& r = g.rows[i - 1];
        r.row->show();
        r.name->setText(table_.names[i - 1].value_or(QString()));
        r.lowerWord->show();
        r.upperWord->show();
        r.lower->show();
        r.upper->show();
        // The top grade has no 以下 word; its upper figure appears only in the panel with amounts.
        // With four grades, 1 takes this branch, 4 the next one and 2 and 3 the last. A table with
        // a single grade is treated as the top.
        if (i == 1) {
            r.upperWord->hide();
            if (withAmounts) {
                r.upper->setText(bound(table_.upper[0]));
            } else {
                r.upper->hide();
            }
            r.lower->setText(bound(table_.lower[0]));
        } else if (i == table_.gradeCount) {
            r.upper->setText(bound(table_.upper[i - 1]));
            r.lower->setText(boundComma(table_.lower[i - 1]));
        } else {
            r.upper->setText(bound(table_.upper[i - 1]));
            r.lower->setText(bound(table_.lower[i - 1]));
        }
    }
    g.xwy->show();
    // Puts the X2/Y/W strip right under the last grade: with four grades at 4 * 300 + 840 = 2040,
    // where a fifth row would start. Its x is kept.
    g.xwy->move(g.xwy->x(), tw(table_.gradeCount * 300 + 840));

    try {
        scores_ = loadCaseScores(GLB.GLB_Kessanki, case_);
    } catch (const db::Error& e) {
        // The company's values of the last run are not those of the file
        // any more: nothing is left on screen that was not read this time.
        for (QLabel* l : {g.x2, g.w, g.y}) l->clear();
        platform::showErrorBox(e.message(), e.code, QStringLiteral("格付シミュレーション"));
        return;
    }
    g.x2->setText(db::commaOrBlank(scores_.x2));
    g.w->setText(db::commaOrBlank(scores_.w));
    g.y->setText(db::commaOrBlank(scores_.y));
    // The amounts may differ between the cases, so the remainders are redrawn from the values just
    // read.
    if (body_.settings.method == 101) showSplitParts();

    // scoredFuyo may change inputs_.fuyo and the box. As an argument it runs before scoreInput
    // copies inputs_, and the snapshot below also has to come after it.
    const ScoreInput in = scoreInput(scoredFuyo(), Max_Ten->text());
    // The snapshot records what this score rests on. takeTypedEntries compares against it before
    // printing, and takeTypedMax restores the 最高点数 text from it.
    scoredInputs_ = inputs_;
    scoredKuchou_ = kuchou_;
    scoredMaxText_ = in.maxText;
    result_ = CalcKakudukeScore(in);
    showResult();
}

// Gathers the input without changing any member, so takeTypedMax can score a typed value on trial
// while result_ and the screen stay as they are.
ScoreInput Frm_Kakuduke::scoreInput(int fuyo, const QString& maxText) const {
    ScoreInput in;
    in.method = body_.settings.method;
    in.table = table_;
    in.scores = scores_;
    in.fuyo = fuyo;
    in.maxText = maxText;
    in.stored = inputs_;
    in.kuchou = kuchou_;
    return in;
}

void Frm_Kakuduke::showRefusal(const ScoreResult& refused) {
    platform::beep();
    platform::msgBox(refused.message, platform::Buttons::Ok, platform::Icon::Information,
                     refused.title);
}

void Frm_Kakuduke::showResult() {
    switch (result_.kind) {
        case ScoreResult::Kind::None:
            return;
        case ScoreResult::Kind::Refused:
            showRefusal(result_);
            return;
        case ScoreResult::Kind::Shown: {
            // grade is the index of the row reached, and position picks the company's values in
            // scores_. RecalcKakuduke has already reset the rows to plain, so just this one is
            // marked.
            GradeRow& r = pt1_.rows[result_.grade];
            paintBack(r.row, kRowReached);
            r.p->setText(comma(scores_.p[result_.position]));
            r.x1->setText(comma(scores_.x1[result_.position]));
            r.z->setText(comma(scores_.z[result_.position]));
            r.score->setText(comma(result_.score));
            return;
        }
        case ScoreResult::Kind::Recomputed: {
            GradeRow& r = pt3_.rows[result_.grade];
            paintBack(r.row, kRowReached);
            // This kind carries its own points and amount, worked out with the score, so they are
            // shown in place of the figures in scores_.
            r.p->setText(comma(result_.pr));
            r.x1->setText(comma(result_.x1r));
            r.z->setText(comma(result_.zmax));
            r.score->setText(comma(result_.score));
            r.amount->setText(comma(result_.amount));
            return;
        }
    }
}

// ------------------------------------------------------------- entries

std::optional<int> Frm_Kakuduke::fuyoOfText() const {
    const std::optional<qint64> v = entryValue(Fuyo_Ten->text());
    // Unreadable and out-of-range texts both give no value. The range test comes before the cast,
    // so a large qint64 is refused and not cut down to an int.
    if (!v || *v > kFuyoLimit || *v < -kFuyoLimit) return std::nullopt;
    return static_cast<int>(*v);
}

int Frm_Kakuduke::scoredFuyo() {
    // A hidden entry is read but not rewritten, and inputs_ stays as it is; the last taken value
    // serves when the text gives none.
    if (!fuyoShown_) return fuyoOfText().value_or(inputs_.fuyo);
    // The box shows the value the score uses, and the result page prints
    // the box: a text that Enter would refuse gives way to the value last
    // taken, and a text that reads is taken, as a save would take it.
    if (const std::optional<int> v = fuyoOfText()) {
        inputs_.fuyo = *v;
    } else {
        Fuyo_Ten->setText(QString::number(inputs_.fuyo));
    }
    return inputs_.fuyo;
}

bool Frm_Kakuduke::takeFuyo() {
    const std::optional<int> v = fuyoOfText();
    if (!v) {
        // Refused: the box goes back to the value the score stands on.
        platform::beep();
        Fuyo_Ten->setText(QString::number(inputs_.fuyo));
        // False tells enterPressed to stop, so a refused entry is not scored and the focus stays
        // in it.
        return false;
    }
    inputs_.fuyo = *v;
    return true;
}

bool Frm_Kakuduke::takeMax() {
    const std::optional<qint64> v = entryValue(Max_Ten->text());
    if (!v) {
        // Unlike 付与点数, the refused text stays in the box for the user to correct.
        platform::beep();
        return false;
    }
    inputs_.maxTen = *v;
    return true;
}

void Frm_Kakuduke::takeTypedMax() {
    const QString typed = Max_Ten->text();
    // Values are compared, not texts, so comma formatting alone is no change. Two texts that both
    // give no value also count as equal and pass without a beep.
    if (entryValue(typed) == entryValue(scoredMaxText_)) return;
    if (entryValue(typed)) {
        // Scored and refused, the value would stand in the box with no
        // score beside it, and the page would print it so: it gets the
        // message Enter would give, and the box goes back to the text the
        // score stands on.
        const ScoreResult trial = CalcKakudukeScore(scoreInput(scoredFuyo(), typed));
        // Anything but a refusal is taken. inputs_.maxTen or the text then differs from the
        // snapshot, which makes takeTypedEntries score it properly.
        if (trial.kind != ScoreResult::Kind::Refused) {
            takeMax();
            return;
        }
        showRefusal(trial);
    } else {
        platform::beep();
    }
    Max_Ten->setText(scoredMaxText_);
}

void Frm_Kakuduke::takeSplit(int index) {
    platform::AmountCell* cell = Sp_Kandaka[index];
    // An empty entry leaves the part as last taken and does not set it to zero; the same goes for
    // text that cannot be read. No beep is given, as this also runs whenever the focus leaves.
    if (cell->text().isEmpty()) return;
    const std::optional<qint64> v = entryValue(cell->text());
    if (!v) return;
    (index == 0 ? inputs_.gesuido : inputs_.tobiDoboku) = *v;
}

void Frm_Kakuduke::takeKuchou() {
    // Same rule as takeSplit: empty or unreadable text keeps the last value.
    if (Ku_Kandaka->text().isEmpty()) return;
    const std::optional<qint64> v = entryValue(Ku_Kandaka->text());
    if (v) kuchou_ = *v;
}

void Frm_Kakuduke::takeEntriesForSave() {
    // The text is tested before it is taken, so saving does not beep or put a box back; where the
    // text is unusable, the last taken value is stored. kuchou_ is not taken here because it is
    // not stored.
    if (fuyoShown_ && fuyoOfText()) takeFuyo();
    if (maxShown_ && entryValue(Max_Ten->text())) takeMax();
    if (splitShown_) {
        takeSplit(0);
        takeSplit(1);
    }
}

void Frm_Kakuduke::takeTypedEntries() {
    // The page prints the entries beside the score: what was typed and not
    // yet entered is taken as Enter takes it, refused and put back or
    // scored, so that the two never disagree.
    if (fuyoShown_ && fuyoOfText() != inputs_.fuyo) takeFuyo();
    // Runs after 付与点数 has been settled, because the trial score uses that value too.
    if (maxShown_) takeTypedMax();
    if (splitShown_) {
        takeSplit(0);
        takeSplit(1);
        showSplitParts();
    }
    if (kuShown_) {
        takeKuchou();
        Kan_Kandaka->setText(comma(scores_.amount[kPosKan] - kuchou_));
    }
    // With nothing changed since the last score, the run is skipped; it would read file and
    // database again and could repeat a message the user has already seen.
    if (inputs_ == scoredInputs_ && kuchou_ == scoredKuchou_ &&
        entryValue(Max_Ten->text()) == entryValue(scoredMaxText_)) {
        return;
    }
    recompute();
}

void Frm_Kakuduke::enterPressed(QLineEdit* cell, int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // For this one body Enter and the Up and Down keys move between 付与点数 and 最高点数. For other
    // bodies the focus stays, and the arrows do nothing in these two entries.
    const bool ring = body_.settings.code == kBody1228 && GLB.GLB_HatuCd == kBody1228;
    if (cell == Fuyo_Ten) {
        if (enter) {
            // A refused value returns before the recompute and the focus change, so the user stays
            // in the entry.
            if (!takeFuyo()) return;
            recompute();
        }
        if (ring && (enter || key == Qt::Key_Up || key == Qt::Key_Down)) {
            Max_Ten->setFocus(Qt::OtherFocusReason);
        }
    } else if (cell == Max_Ten) {
        if (enter) {
            if (!takeMax()) return;
            recompute();
        }
        if (ring && (enter || key == Qt::Key_Up || key == Qt::Key_Down)) {
            Fuyo_Ten->setFocus(Qt::OtherFocusReason);
        }
    } else if (!enter) {
        // Past this point only Enter counts; the arrow keys do nothing in the amount entries.
        return;
    } else if (cell == Sp_Kandaka[0] || cell == Sp_Kandaka[1]) {
        const int i = cell == Sp_Kandaka[0] ? 0 : 1;
        takeSplit(i);
        recompute();
        // The focus goes to the other part, 0 to 1 and 1 to 0. Leaving the cell raises FocusOut,
        // which puts the commas back into its text.
        Sp_Kandaka[1 - i]->setFocus(Qt::OtherFocusReason);
    } else if (cell == Ku_Kandaka) {
        takeKuchou();
        recompute();
        Fuyo_Ten->setFocus(Qt::OtherFocusReason);
    }
}

bool Frm_Kakuduke::eventFilter(QObject* watched, QEvent* e) {
    // The cast gives null for anything that is not an AmountCell, and such events go to the base
    // class.
    auto* cell = qobject_cast<platform::AmountCell*>(watched);
    if (!cell) return QDialog::eventFilter(watched, e);
    switch (e->type()) {
        case QEvent::FocusIn:
            paintBase(cell, kFocusColour);
            // Commas are taken out for editing and put back when the focus leaves. 付与点数 is left
            // alone because this code writes it without commas.
            if (cell != Fuyo_Ten && !cell->text().isEmpty())
                cell->setText(plainDigits(cell->text()));
            break;
        case QEvent::FocusOut:
            paintBase(cell, kWhite);
            // An empty entry stays empty and does not turn into a zero.
            if (cell->text().isEmpty()) break;
            if (cell == Max_Ten) {
                // Leaving 最高点数 only formats it; the value is taken on Enter, or before saving or
                // printing.
                if (const auto v = entryValue(cell->text())) cell->setText(comma(*v));
            } else if (cell == Sp_Kandaka[0] || cell == Sp_Kandaka[1]) {
                // The part is taken before the labels are redrawn, since showSplitParts works from
                // inputs_ and not from the text. No score is run here, so the result stays that of
                // the last Enter until takeTypedEntries notices the difference.
                takeSplit(cell == Sp_Kandaka[0] ? 0 : 1);
                if (const auto v = entryValue(cell->text())) cell->setText(comma(*v));
                showSplitParts();
            } else if (cell == Ku_Kandaka) {
                takeKuchou();
                if (const auto v = entryValue(cell->text())) cell->setText(comma(*v));
                Kan_Kandaka->setText(comma(scores_.amount[kPosKan] - kuchou_));
            }
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up ||
                key == Qt::Key_Down) {
                enterPressed(cell, key);
                // True stops the event here, so neither the cell nor the dialog sees these four
                // keys.
                return true;
            }
            break;
        }
        default:
            break;
    }
    // Focus events come through here as well, so the cell still does its own handling of them.
    return QDialog::eventFilter(watched, e);
}

// ------------------------------------------------------------- buttons

bool Frm_Kakuduke::SaveHatuInputs() {
    // True means the caller may go on, which includes having nothing to save. False comes only
    // from a database error, and both callers then stay on this screen with the entries in place.
    if (GLB.GLB_HatuCd == 0 || !bodyLoaded_ || !body_.settings.saves) return true;
    takeEntriesForSave();
    try {
        db::Connection c = db::OpenMainDatabase();
        // The inputs are stored under the code of the body that was loaded, not under GLB's
        // number, which other windows share.
        storeHatuInputs(c, body_.settings.code, inputs_);
    } catch (const db::Error& e) {
        platform::showErrorBox(e.message(), e.code, QStringLiteral("データ保存エラー"));
        return false;
    }
    return true;
}

void Frm_Kakuduke::showModalChild(const QString& name, int top, int left) {
    // The modal call runs its own event loop, during which this window could be destroyed. The
    // guarded pointer then becomes null and the activation is skipped.
    QPointer<Frm_Kakuduke> self(this);
    platform::screens::show(name, top, left, platform::screens::Modality::Modal);
    // Back from the child the screen is the active window again.
    if (self) Form_Activate();
}

void Frm_Kakuduke::Cmd_Hattyu_Click() {
    // The inputs are saved first because returning from the child loads a body again and replaces
    // inputs_ with what is stored.
    if (!SaveHatuInputs()) return;
    if (!gradingFileReadable()) {
        unreadable();
        return;
    }
    showModalChild(QStringLiteral("Frm_HatyuSitei"), 2400, 1800);
}

void Frm_Kakuduke::Cmd_Kekka_Click() {
    if (GLB.GLB_HatuCd == 0 || !bodyLoaded_ || Kosyu_Sti->currentIndex() < 0) {
        platform::beep();
        platform::msgBox(QStringLiteral("発注機関又は工事種類が未指定です。印刷できません。"),
                         platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("印刷実行不可エラー"));
        return;
    }
    // Must run before reportData, which copies the texts from the screen; it can put entries back
    // or score anew.
    takeTypedEntries();
    // Set before the child is shown, so that Form_Activate leaves class and result alone on the
    // way back.
    GLB.GLB_PrtToPrinter = app::kTrue;
    // reportData takes its method from this global, so it has to be set before that call.
    GLB.GLB_KakuMethod = static_cast<int16_t>(body_.settings.method);
    const QString name = QStringLiteral("Rpt_Kakudu");
    if (auto* report = platform::screens::get<reports::Rpt_Kakudu>(name))
        report->setData(reportData());
    showModalChild(name, 0, 0);
}

void Frm_Kakuduke::Cmd_Hp_Click() { showModalChild(QStringLiteral("Frm_KakuHpOpen"), 2400, 2000); }

void Frm_Kakuduke::Cmd_kakuinfo_Click() {
    // On return Form_Activate loads the body again, so settings and classes come from the grading
    // file as it stands after the update.
    showModalChild(QStringLiteral("Frm_KakuInfoUP"), 2400, 2000);
}

void Frm_Kakuduke::Tojiru_Click() {
    // A failed save keeps the window open, so the entries are not lost with it.
    if (!SaveHatuInputs()) return;
    hide();
}

// ------------------------------------------------------------- the page

GradingReportData Frm_Kakuduke::reportData() const {
    // The page is filled from the widgets and not from result_ or inputs_, so it prints what the
    // screen shows. That is why Cmd_Kekka_Click settles the entries first.
    GradingReportData d;
    d.method = GLB.GLB_KakuMethod;
    d.before = Opt[0]->isChecked();
    d.after = Opt[1]->isChecked();
    d.bodyName = KikanMei->text();
    d.className = Kosyu_Sti->currentText();
    d.sewer = Sp_Kandaka[0]->text();
    d.civilRest = Sp_Doboku->text();
    d.tobiCivil = Sp_Kandaka[1]->text();
    d.tobiBuilding = Sp_Tobiken->text();
    d.maxScore = Max_Ten->text();
    d.granted = Fuyo_Ten->text();
    d.inside = shi[0]->isChecked();
    d.outside = shi[1]->isChecked();
    // The boxes hold LF line ends; the page gets CR LF, as the comments had when they were read.
    d.objective = toCrLf(Kyak_Txt->toPlainText());
    d.subjective = toCrLf(Syu_Txt->toPlainText());
    d.other = toCrLf(Ta_Txt->toPlainText());
    auto copy = [](const GradePanel& g, GradePanelText& out) {
        for (int i = 0; i < kGrades; ++i) {
            const GradeRow& r = g.rows[i];
            GradeRowText& t = out.rows[i];
            // isHidden tells whether this row itself was hidden. isVisible would also be false
            // whenever the panel or window around it is not showing.
            t.visible = !r.row->isHidden();
            t.name = r.name->text();
            // A hidden bound is passed on as empty text, so text left in the label cannot reach
            // the page.
            t.lower = r.lower->isHidden() ? QString() : r.lower->text();
            t.upper = r.upper->isHidden() ? QString() : r.upper->text();
            t.lowerWordVisible = !r.lowerWord->isHidden();
            t.upperWordVisible = !r.upperWord->isHidden();
            t.lowerWord = r.lowerWord->text();
            t.upperWord = r.upperWord->text();
            t.p = r.p->text();
            // The panel without amounts has no such label, so its rows hand over an empty text.
            t.amount = r.amount ? r.amount->text() : QString();
            t.x1 = r.x1->text();
            t.z = r.z->text();
            t.score = r.score->text();
        }
        out.x2 = g.x2->text();
        out.w = g.w->text();
        out.y = g.y->text();
    };
    // Both panels are copied, whichever one is showing; panelA is the one without amounts and
    // panelB the one with them.
    copy(pt1_, d.panelA);
    copy(pt3_, d.panelB);
    return d;
}

}  // namespace grading

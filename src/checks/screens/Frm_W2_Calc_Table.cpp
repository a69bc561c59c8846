/*
 * Shows the two point tables behind the W5 score and highlights the audit row and the accountant
 * column that gave the points. The constructor builds the cells from wtables; loadContent then
 * takes the W5 result from Frm_W2_Calc_Check, so that window must be open first. Loading also
 * raises GLB_W5TableOpen through a shared OpenFlag, which holds the check window open until
 * saveStep, the destructor or the close button clears it.
 */
#include "checks/screens/Frm_W2_Calc_Table.h"

#include <QLabel>
#include <QPushButton>
#include <stdexcept>

#include "checks/WCheckTables.h"
#include "checks/screens/CheckControls.h"
#include "checks/screens/Frm_W2_Calc_Check.h"
#include "platform/Fonts.h"
#include "platform/Screens.h"
#include "state/GlobalState.h"

namespace checks {

using platform::tw;
using platform::vbColor;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr int kClientWidth = 11430;
constexpr int kClientHeight = 5370;
// Colours are written blue, green, red from the high byte down, as vbColor takes them: 0x808000
// has no red and is teal, 0x00FFFF has no blue and is yellow.
constexpr unsigned kPanelColor = 0x808000;  // teal
constexpr unsigned kTitleColor = 0x00FFFF;  // yellow
constexpr unsigned kCellColor = 0xFFFFFF;

// The table whose load set GLB_W5TableOpen.
OpenFlag& openFlag() {
    // One flag object serves all instances of this window, which is why raise and release are told
    // which table is calling.
    static OpenFlag flag(&app::GlobalState::GLB_W5TableOpen);
    return flag;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top,
              int width, int height, int pixels = 11) {
    QLabel* l = fixedLabel(parent, name, text, left, top, width, height, pixels);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QLabel* title(QWidget* parent, const QString& name, const QString& text, int top, int width) {
    QLabel* l = label(parent, name, text, 0, top, width, 240, 13);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, vbColor(kTitleColor));
    l->setPalette(pal);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// 【別表１】 geometry (twips, inside its panel).
constexpr int kP1Left = 330, kP1Top = 450, kP1Width = 5160;
constexpr int kAuditTextWidth = 3900, kAuditPointWidth = 900;
constexpr int kP1RowHeight = 225;

// 【別表２】 geometry.
constexpr int kP2Left = 330, kP2Top = 1920, kP2Width = 10770;
// Together these fill the panel: 60 + 1650 + 6 * 1500 + 60 = 10770, the value of kP2Width.
constexpr int kAmountWidth = 1650, kColumnWidth = 1500;
constexpr int kHead1Height = 240, kHead2Height = 420, kGridRowHeight = 390;
constexpr int kMargin = 60;

}  // namespace

// Finds the cells by the points awarded, not by the audit code or amounts, so the marks agree with
// the points the check window shows.
W5TableMarks w5TableMarks(const engine::W5Result& w5) {
    W5TableMarks m;
    m.auditRow = wtables::markedIndex(wtables::pointTexts(wtables::kKansa), w5.kansaPoints);
    QStringList columns;
    for (int p : wtables::kW5ColumnPoints) columns << QString::number(p);
    m.column = wtables::markedIndex(columns, w5.kaikeiPoints);
    return m;
}

Frm_W2_Calc_Table::Frm_W2_Calc_Table(QWidget* parent)
    : CheckChild(QString::fromLatin1(kW5TableName), parent) {
    paint(this, kCheckBackColor);
    Tojiru->setGeometry(tw(45), tw(30), tw(915), tw(375));

    // 【別表１】
    const int p1Height = kMargin + kP1RowHeight * 5 + 60 + 240 + kMargin;
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(tw(kP1Left), tw(kP1Top), tw(kP1Width), tw(p1Height));
    paint(Picture1, kPanelColor);
    tableCell(Picture1, QStringLiteral("lbl_UmuHead"), u("監査の受審状況"), kMargin, kMargin,
              kAuditTextWidth, kP1RowHeight, kHeadColor);
    tableCell(Picture1, QStringLiteral("lbl_UmuTenHead"), u("点数"), kMargin + kAuditTextWidth,
              kMargin, kAuditPointWidth, kP1RowHeight, kHeadColor);
    // Row 0 is the head, so entry i sits on row i + 1. The panel height and the title position
    // count five rows, the head and four entries; a longer kKansa needs both raised.
    for (std::size_t i = 0; i < wtables::kKansa.size(); ++i) {
        const int y = kMargin + kP1RowHeight * (int(i) + 1);
        lbl_Umu_Dai.push_back(tableCell(Picture1, QStringLiteral("lbl_Umu_Dai_%1").arg(i),
                                        u(wtables::kKansa[i].text), kMargin, y, kAuditTextWidth,
                                        kP1RowHeight, kCellColor));
        lbl_Umu_Ten.push_back(tableCell(Picture1, QStringLiteral("lbl_Umu_Ten_%1").arg(i),
                                        QString::number(wtables::kKansa[i].points),
                                        kMargin + kAuditTextWidth, y, kAuditPointWidth,
                                        kP1RowHeight, kCellColor));
    }
    title(Picture1, QStringLiteral("lbl_Title1"), u("【別表１】"), kMargin + kP1RowHeight * 5 + 60,
          kP1Width);

    // The legend, to the right of 【別表１】.
    auto* swatch = new QLabel(this);
    swatch->setObjectName(QStringLiteral("Label28"));
    swatch->setFrameShape(QFrame::Box);
    swatch->setGeometry(tw(kP1Left + kP1Width + 300), tw(kP1Top + 300), tw(375), tw(255));
    paint(swatch, kUsedColor);
    label(this, QStringLiteral("Label30"), u("：使用される値を表します。"),
          kP1Left + kP1Width + 735, kP1Top + 300, 3000, 255, 12)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // 【別表２】: the column heads run the height of their column, behind
    // the cells, so that marking a head marks the whole column.
    const int gridTop = kMargin + kHead1Height + kHead2Height;
    const int gridHeight = kGridRowHeight * int(wtables::kW5Grid.size());
    const int p2Height = gridTop + gridHeight + 60 + 240 + kMargin;
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(tw(kP2Left), tw(kP2Top), tw(kP2Width), tw(p2Height));
    paint(Picture2, kPanelColor);
    const int columnsLeft = kMargin + kAmountWidth;
    tableCell(Picture2, QStringLiteral("lbl_KoumokuHead"), u("項目"), kMargin, kMargin,
              kAmountWidth, kHead1Height, kHeadColor);
    tableCell(Picture2, QStringLiteral("lbl_SuchiHead"), u("公認会計士等数値"), columnsLeft,
              kMargin, kColumnWidth * 6, kHead1Height, kHeadColor);
    const int head2Top = kMargin + kHead1Height;
    tableCell(Picture2, QStringLiteral("lbl_KandakaHead"), u("年間平均\n完成工事高"), kMargin,
              head2Top, kAmountWidth - 450, kHead2Height, kHeadColor);
    tableCell(Picture2, QStringLiteral("lbl_TensuHead"), u("点数"), kMargin + kAmountWidth - 450,
              head2Top, 450, kHead2Height, kHeadColor);
    for (std::size_t c = 0; c < wtables::kW5ColumnPoints.size(); ++c) {
        const int x = columnsLeft + kColumnWidth * int(c);
        // Stands behind the whole column, 420 + gridHeight high. The points label and the grid
        // cells are created after it, and Qt stacks later siblings on top; creating the head last
        // would cover them.
        QLabel* head = tableCell(Picture2, QStringLiteral("lbl_Ten_%1").arg(c), QString(), x,
                                 head2Top, kColumnWidth, kHead2Height + gridHeight, kCellColor);
        lbl_Ten.push_back(head);
        lbl_TenSu.push_back(label(Picture2, QStringLiteral("lbl_TenSu_%1").arg(c),
                                  QString::number(wtables::kW5ColumnPoints[c]), x, head2Top,
                                  kColumnWidth, kHead2Height, 12));
    }
    for (std::size_t r = 0; r < wtables::kW5Grid.size(); ++r) {
        const wtables::W5GridTextRow& row = wtables::kW5Grid[r];
        const int y = gridTop + kGridRowHeight * int(r);
        // An open-ended band has an empty lower or upper text and so gets one line instead of two.
        // The test reads the first character, so both pointers must be non-null.
        QStringList band;
        if (*row.amount.lower) band << u(row.amount.lower);
        if (*row.amount.upper) band << u(row.amount.upper);
        lbl_Kandaka.push_back(tableCell(Picture2, QStringLiteral("lbl_Kandaka_%1").arg(r),
                                        band.join(QLatin1Char('\n')), kMargin, y, kAmountWidth,
                                        kGridRowHeight, kCellColor));
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            // The 6 must equal the number of cells per row to keep the names unique; row 2, column
            // 3 is lbl_HyouTen_15. The cells get 0 instead of kCellColor, since the marking is
            // painted on the head behind them.
            lbl_HyouTen.push_back(tableCell(
                Picture2, QStringLiteral("lbl_HyouTen_%1").arg(r * 6 + c), u(row.cells[c]),
                columnsLeft + kColumnWidth * int(c), y, kColumnWidth, kGridRowHeight, 0));
        }
    }
    title(Picture2, QStringLiteral("lbl_Title2"), u("【別表２】"), gridTop + gridHeight + 60,
          kP2Width);
}

Frm_W2_Calc_Table::~Frm_W2_Calc_Table() { releaseOpenFlag(); }

// Called from saveStep and again from the destructor, so it has to cope with a table that has
// already let go of the flag.
void Frm_W2_Calc_Table::releaseOpenFlag() { openFlag().release(this); }

bool Frm_W2_Calc_Table::saveStep() {
    // However the table goes, it no longer holds the W5 window open.
    releaseOpenFlag();
    return true;
}

void Frm_W2_Calc_Table::loadContent() {
    // The cast gives null when the window is missing or of another class. Failing before raise
    // leaves the flag untouched, so a load that throws does not hold the W5 window open.
    auto* check = qobject_cast<Frm_W2_Calc_Check*>(
        platform::screens::find(QString::fromLatin1(kW5CheckName)));
    if (!check) throw std::runtime_error("経理に関する状況の計算チェック画面が開かれていません。");
    openFlag().raise(this);
    setClientSizeTwips(kClientWidth, kClientHeight);
    setFixedSize(tw(kClientWidth), tw(kClientHeight));
    mark(w5TableMarks(check->w5()));
}

void Frm_W2_Calc_Table::mark(const W5TableMarks& m) {
    marks_ = m;
    markCells(lbl_Umu_Dai, m.auditRow, kCellColor);
    markCells(lbl_Umu_Ten, m.auditRow, kCellColor);
    // The audit result is one row of two cells, but the accountant result is a column, so painting
    // its head is enough.
    markCells(lbl_Ten, m.column, kCellColor);
}

bool Frm_W2_Calc_Table::Tojiru_Click() {
    // Cleared before the unload starts, so the W5 window is no longer held by the flag while this
    // one is going away.
    GLB.GLB_W5TableOpen = app::kFalse;
    unloadSelf();
    return true;
}

}  // namespace checks

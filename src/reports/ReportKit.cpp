/*
 * Shared building blocks for the printed reports: number texts, the heading, layouts held as data,
 * work-type captions and the wording of item codes, besides helpers for preview windows and the
 * work-type selector. A page usually starts with drawForm, which puts down the frame, the heading
 * and the fixed texts; value rows and captions are drawn by separate calls on the same print
 * target. Positions are in millimetres and font sizes in points. Most drawing helpers take a dx
 * that shifts their output sideways, so one layout can serve several places on a page.
 */
#include "reports/ReportKit.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <array>
#include <cmath>

#include "analysis/NumberText.h"
#include "analysis/YRun.h"
#include "database/CodeLists.h"
#include "database/CommonRoutines.h"
#include "database/Database.h"
#include "database/ScoreReaders.h"
#include "engine/Rounding.h"
#include "platform/Screens.h"
#include "platform/WorkScreen.h"
#include "print/Prt_ModSet.h"
#include "print/ReportFrame.h"

namespace reports {

// ------------------------------------------------------------------ fonts

const QString& fontName(Font font) {
    // Font::G leaves the switch and shares the final return, which also gives a value outside the
    // enumeration a valid font name.
    switch (font) {
        case Font::PM:
            return print::ReportFrame::FontPMincho;
        case Font::M:
            return print::ReportFrame::FontMincho;
        case Font::PG:
            return print::ReportFrame::FontPGothic;
        case Font::G:
            break;
    }
    return print::ReportFrame::FontGothic;
}

// ---------------------------------------------------------- stored numbers

int64_t wholeNumber(const QVariant& stored) {
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    const double d = std::nearbyint(db::toNumber(stored));
    // Written as a negated comparison so that NaN, which fails every comparison, enters this
    // branch and gives 0. The bound of 9.2e18 lies just inside the int64_t range, so the cast at
    // the end cannot overflow.
    if (!(d > -9.2e18)) return d < 0 ? INT64_MIN : 0;  // also NaN
    if (d > 9.2e18) return INT64_MAX;
    return static_cast<int64_t>(d);
}

// ------------------------------------------------------------ number texts

QString ratioText(float value) { return analysis::fixedText(value, 3); }

QString groupedRatioText(float value) { return analysis::fixedText(value, 3, true); }

// ----------------------------------------------------------------- heading

void drawHeader(const ReportHeader& header, const HeaderLayout& layout, print::PrintTarget& t) {
    // The office name keeps to the right part of the heading, clear of the
    // title; the company line ends before the print date on its row.
    constexpr float kOfficeRoom = 60;
    if (header.officeMode) {
        drawFitted(header.jimusyoMei, Align::R, layout.officeX, layout.officeY, Font::PM,
                   layout.officeSize, kOfficeRoom, t);
    }
    // The date limits the company line only when it stands to its right and less than 5 mm above
    // or below it.
    const bool dateBeside =
        std::abs(layout.dateY - layout.companyY) < 5 && layout.dateX > layout.companyX;
    // Points to millimetres, at 72 points to the inch: 10 pt is about 3.53 mm.
    const float height = float(layout.companySize) * 25.4f / 72.0f;
    // The smaller limit wins: the gap up to the date less 2 mm, or what Prt_RoomAfter reports less
    // 1 mm. Without a date beside the line, 1000 is wider than the sheet and leaves the decision
    // to Prt_RoomAfter.
    const float room = std::min(dateBeside ? layout.dateX - layout.companyX - 2 : 1000.0f,
                                Prt_RoomAfter(t, layout.companyX, layout.companyY, height) - 1);
    drawFitted(header.companyLine(), Align::L, layout.companyX, layout.companyY, Font::PM,
               layout.companySize, room, t);
    Prt_Text(header.dateLine(), t, layout.dateX, layout.dateY, fontName(Font::PM), layout.dateSize);
}

// --------------------------------------------------------- layouts as data

void drawRules(std::span<const Rule> rules, print::PrintTarget& t, float dx) {
    for (const Rule& r : rules) Prt_Line(t, r.x1 + dx, r.y1, r.x2 + dx, r.y2, r.width, r.style);
}

void drawBoxes(std::span<const Rule> boxes, print::PrintTarget& t, float dx) {
    for (const Rule& b : boxes) Prt_Box(t, b.x1 + dx, b.y1, b.x2 + dx, b.y2, b.width, b.style);
}

void drawHLines(std::span<const float> ys, float x1, float x2, print::PrintTarget& t,
                uint8_t width) {
    for (float y : ys) Prt_Line(t, x1, y, x2, y, width, 0);
}

// x2 matters for two alignments only: as an optional right limit for L and as the far end of the
// spread for S. R and C place the text by x alone.
void drawText(const QString& text, Align align, float x, float x2, float y, Font font, uint8_t size,
              print::PrintTarget& t) {
    if (text.isEmpty()) return;
    const QString& name = fontName(font);
    switch (align) {
        case Align::L:
            // A right end given: the text keeps before it.
            if (x2 > x) {
                Prt_TextFitted(text, t, print::TextAlign::Left, x, y, name, size, x2 - x);
            } else {
                Prt_Text(text, t, x, y, name, size);
            }
            break;
        case Align::R:
            Prt_FigureRight(text, t, x, y, name, size);
            break;
        case Align::C:
            Prt_TextCenter(text, t, x, y, name, size);
            break;
        case Align::S:
            Prt_TextSpread(text, t, x, x2, y, name, size);
            break;
    }
}

// S has no counterpart here and falls to Left, so drawFitted sets a text marked for spreading from
// its left end.
static print::TextAlign printAlign(Align align) {
    return align == Align::R   ? print::TextAlign::Right
           : align == Align::C ? print::TextAlign::Center
                               : print::TextAlign::Left;
}

float drawFitted(const QString& text, Align align, float x, float y, Font font, uint8_t size,
                 float roomMm, print::PrintTarget& t) {
    if (text.isEmpty()) return 0;
    return Prt_TextFitted(text, t, printAlign(align), x, y, fontName(font), size, roomMm);
}

void drawFigure(const QString& text, Align align, float x, float y, Font font, uint8_t size,
                print::PrintTarget& t) {
    Prt_Figure(text, t, printAlign(align), x, y, fontName(font), size);
}

void drawTexts(std::span<const TextItem> texts, print::PrintTarget& t, float dx) {
    for (const TextItem& i : texts) {
        // Both ends move by dx, so the test x2 > x and the width x2 - x in drawText come out the
        // same as without a shift.
        drawText(QString::fromUtf8(i.text), i.align, i.x + dx, i.x2 + dx, i.y, i.font, i.size, t);
    }
}

void drawRowLines(const RowGrid& g, print::PrintTarget& t) {
    // Starts at 1 and stops before g.rows, so only the lines between rows are drawn: 3 rows give 2
    // lines. The top and bottom edges have to come from the boxes or rules of the form.
    for (int r = 1; r < g.rows; ++r) {
        const float y = g.top + g.pitch * static_cast<float>(r);
        // The line above a sub-type row starts at indentX instead of x1, leaving the strip to its
        // left open to the row above. The short vertical line then closes the indent over the
        // height of that row.
        const bool sub = codes::isSubType(r);
        Prt_Line(t, sub ? g.indentX : g.x1, y, g.x2, y, 1, 0);
        if (sub) Prt_Line(t, g.indentX, y, g.indentX, y + g.pitch, 1, 0);
    }
}

// The boxes and lines are already on the target when drawHeader asks Prt_RoomAfter for the room of
// the company line.
void drawForm(const PageForm& form, const ReportHeader& header, print::PrintTarget& t) {
    drawBoxes(form.boxes, t);
    drawRules(form.rules, t);
    drawRowLines(form.rows, t);
    drawHeader(header, form.header, t);
    drawTexts(form.texts, t);
}

void drawValueRow(std::span<const float> rightEdges, std::span<const QString> texts, float y,
                  Font font, uint8_t size, print::PrintTarget& t, float dx) {
    // The shorter list decides, so surplus edges or texts are ignored and neither span is read
    // past its end.
    const size_t n = std::min(rightEdges.size(), texts.size());
    for (size_t i = 0; i < n; ++i) {
        drawFigure(texts[i], Align::R, rightEdges[i] + dx, y, font, size, t);
    }
}

// ------------------------------------------------------- work-type captions

namespace {

// The names as the printed forms spell them (full-width middle dots).
constexpr std::array<WorkTypeCaption, kCaptionCount> kCaptions{{
    {"010", "土木一式", Font::PM, false},    {"011", "ﾌﾟﾚｽﾄﾚｽﾄｺﾝｸﾘｰﾄ", Font::PM, true},
    {"020", "建築一式", Font::PM, false},    {"030", "大工", Font::M, false},
    {"040", "左官", Font::M, false},         {"050", "とび・土工・ｺﾝｸﾘｰﾄ", Font::M, false},
    {"051", "法面処理", Font::M, true},      {"060", "石", Font::M, false},
    {"070", "屋根", Font::M, false},         {"080", "電気", Font::M, false},
    {"090", "管", Font::M, false},           {"100", "ﾀｲﾙ・れんが・ﾌﾞﾛｯｸ", Font::M, false},
    {"110", "鋼構造物", Font::M, false},     {"111", "鋼橋上部", Font::M, true},
    {"120", "鉄筋", Font::M, false},         {"130", "ほ装", Font::PM, false},
    {"140", "しゅんせつ", Font::PM, false},  {"150", "板金", Font::PM, false},
    {"160", "ガラス", Font::PM, false},      {"170", "塗装", Font::PM, false},
    {"180", "防水", Font::M, false},         {"190", "内装仕上", Font::M, false},
    {"200", "機械器具設置", Font::M, false}, {"210", "熱絶縁", Font::M, false},
    {"220", "電気通信", Font::M, false},     {"230", "造園", Font::M, false},
    {"240", "さく井", Font::M, false},       {"250", "建具", Font::M, false},
    {"260", "水道施設", Font::M, false},     {"270", "消防施設", Font::M, false},
    {"280", "清掃施設", Font::M, false},     {"290", "解体", Font::M, false},
    {"", "その他", Font::PM, false},
}};

}  // namespace

// at() throws std::out_of_range for a bad row; a negative one becomes a huge size_t in the cast
// and is caught the same way.
const WorkTypeCaption& workTypeCaption(int row) { return kCaptions.at(static_cast<size_t>(row)); }

std::span<const int, kCaptionCount> captionRowsInOrder() {
    // Built on the first call and kept for the life of the program, so the returned span stays
    // valid for the caller.
    static const std::array<int, kCaptionCount> rows = [] {
        std::array<int, kCaptionCount> r{};
        for (int i = 0; i < kCaptionCount; ++i) r[size_t(i)] = i;
        return r;
    }();
    return rows;
}

void drawCaptions(const CaptionLayout& layout, std::span<const int> rows, print::PrintTarget& t,
                  std::span<const CaptionOverride> overrides, float dx) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const WorkTypeCaption& c = workTypeCaption(rows[i]);
        // The height follows the position i in the list, not the row of the caption table. With
        // rows {5, 7}, caption 7 stands one pitch below top.
        const float y = layout.top + layout.pitch * static_cast<float>(i);
        float codeY = y, nameY = y;
        float x1 = c.subType ? layout.subNameX1 : layout.nameX1;
        float x2 = layout.nameX2;
        for (const CaptionOverride& o : overrides) {
            // o.row is also a position in the list: with rows {5, 7}, an override for caption 7
            // carries row 1. Fields left unset keep the layout's value, and if several overrides
            // name the same position, the last one to set a field wins.
            if (o.row != static_cast<int>(i)) continue;
            if (o.nameX1) x1 = *o.nameX1;
            if (o.nameX2) x2 = *o.nameX2;
            if (o.codeY) codeY = *o.codeY;
            if (o.nameY) nameY = *o.nameY;
        }
        if (*c.code) {
            Prt_Text(QString::fromUtf8(c.code), t,
                     (c.subType ? layout.subCodeX : layout.codeX) + dx, codeY,
                     fontName(layout.codeFont), layout.size);
        }
        // A font set in the layout replaces the caption's own sheetFont for all names of that
        // call.
        Prt_TextSpread(QString::fromUtf8(c.name), t, x1 + dx, x2 + dx, nameY,
                       fontName(layout.nameFont.value_or(c.sheetFont)), layout.size);
    }
}

// -------------------------------------------------------------- W item texts

PlacedText codeTextA(int value, float x, float notApplicableX) {
    // Any value besides 0 and 1, negative ones included, counts as not applicable and takes its
    // own x for the longer text.
    if (value == 0) return {QStringLiteral("無"), x};
    if (value == 1) return {QStringLiteral("有"), x};
    return {QStringLiteral("適用なし"), notApplicableX};
}

PlacedText codeTextB(int value, float x) {
    if (value == 0) return {QStringLiteral("無"), x};
    if (value == 1) return {QStringLiteral("有"), x};
    return {QString(), x};
}

// The two texts are never both 有: 0 marks neither, 1 marks the second and any other value marks
// the first.
LawComplianceTexts lawComplianceTexts(int value) {
    if (value == 0) return {QStringLiteral("無"), QStringLiteral("無")};
    if (value == 1) return {QStringLiteral("無"), QStringLiteral("有")};
    return {QStringLiteral("有"), QStringLiteral("無")};
}

// noneX applies to 0 alone; the other texts have fixed positions, so a layout that moves this
// column must change them here as well.
PlacedText auditText(int value, float noneX) {
    switch (value) {
        case 0:
            return {QStringLiteral("無"), noneX};
        case 1:
            return {QStringLiteral("書類提出"), 246};
        case 2:
            return {QStringLiteral("会計参与"), 246};
        default:
            return {QStringLiteral("監査人"), 249};
    }
}

QString isoText(int value) { return value != 0 ? QStringLiteral("有") : QStringLiteral("無"); }

// Rounds towards minus infinity, unlike the / operator: 5 and -8 sum to -3 and give -2, not -1.
// The sum a + b has to fit in int64_t.
int64_t halfSumFloor(int64_t a, int64_t b) { return engine::floorDiv(a + b, 2); }

int64_t researchAverage(int64_t previous, int64_t current) {
    return halfSumFloor(previous, current);
}

QString equityBasisMark(int effectiveBasis) {
    return effectiveBasis == 1 ? QStringLiteral("(基準)") : QStringLiteral("(平均)");
}

// ----------------------------------------------- scores of a period and case

analysis::YRun yOf(db::Connection& c, analysis::YPeriod period, int caseCode) {
    // Only case 1 reads the entered column; any other case code reads the improved one.
    return analysis::loadYRun(
        c, period, caseCode == 1 ? analysis::YColumn::Entered : analysis::YColumn::Improved);
}

// ------------------------------------------------------ modeless previews

void unloadWhenClosed(QDialog* preview) {
    // The preview is also the context object of the connection, so Qt drops the handler when the
    // dialog is destroyed and the captured pointer is not used after that.
    QObject::connect(preview, &QDialog::finished, preview, [preview] {
        // The window goes with the next turn of the event loop.
        const QString name = preview->objectName();
        // The screen is unloaded by name, so the test makes sure the name still stands for this
        // very window and not for another one registered under it since.
        if (platform::screens::find(name) == preview) platform::screens::unload(name);
    });
}

// ------------------------------------------------------ work-type panel

QComboBox* addWorkTypePanel(QWidget* window) {
    // Ownership follows the Qt parents: the window owns the panel, and the panel owns the label
    // and the list. The caller gets the list to fill and connect but must not delete it.
    auto* panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setGeometry(platform::tw(4950), 0, platform::tw(2190), platform::tw(405));
    auto* caption = new QLabel(QStringLiteral("工事種類指定"), panel);
    caption->setObjectName(QStringLiteral("Label70"));
    caption->setGeometry(0, platform::tw(60), platform::tw(1245), platform::tw(255));
    auto* list = new QComboBox(panel);
    list->setObjectName(QStringLiteral("Kosyu_Sti"));
    // Wide enough for the longest short name of a work type (ﾌﾟﾚｽﾄﾚｽﾄｺﾝｸﾘｰﾄ)
    // with the box's frame and arrow, never narrower than designed.
    int longest = 0;
    const QFontMetrics fm(list->font());
    for (const codes::WorkType& w : codes::kWorkTypes) {
        // The length is passed explicitly, so the short name need not end in a null character.
        longest = std::max(longest, fm.horizontalAdvance(QString::fromUtf8(
                                        w.shortName.data(), qsizetype(w.shortName.size()))));
    }
    QStyleOptionComboBox opt;
    opt.initFrom(list);
    // The style adds its frame and arrow to the measured text, so the result differs between
    // styles and fonts; 900 twips is the lower limit.
    const int width = std::max(
        platform::tw(900),
        list->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(longest, fm.height()), list)
            .width());
    list->setGeometry(platform::tw(1215), platform::tw(15), width, platform::tw(360));
    // The panel grows with the list: at the minimum, 1215 + 900 + 75 gives the 2190 twips set
    // above, and a wider list keeps the same 75 twips of margin on its right.
    panel->resize(platform::tw(1215) + width + platform::tw(75), panel->height());
    QPalette p = list->palette();
    // Base and Button get the same colour because styles differ in which of the two they use to
    // paint a combo box.
    p.setColor(QPalette::Base, print::vbColor(0xF8EEC9));
    p.setColor(QPalette::Button, print::vbColor(0xF8EEC9));
    list->setPalette(p);
    return list;
}

}  // namespace reports

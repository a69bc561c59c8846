#pragma once

// What the report pages of the result and analysis reports share: the
// heading taken at load, layouts written as tables of rules and texts with
// one drawing routine each, the work-type captions, the texts of the W item
// codes, number texts, and the scores of a named period and case as values.
//
// A report copies everything it prints into a plain value when it loads and
// draws only from that value; nothing here reads an engine result global.

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "analysis/YRun.h"
#include "database/NumberText.h"
#include "engine/X2Score.h"
#include "print/PrintTarget.h"
#include "print/ReportHeader.h"

class QComboBox;
class QDialog;
class QWidget;

namespace db {
class Connection;
}

namespace reports {

// ------------------------------------------------------------------ fonts

// The fonts of the printed forms: PM "ＭＳ Ｐ明朝", M "ＭＳ 明朝",
// PG "ＭＳ Ｐゴシック", G "ＭＳ ゴシック".
enum class Font : uint8_t { PM, M, PG, G };
const QString& fontName(Font font);

// ---------------------------------------------------------- stored numbers

// A stored number as a whole number: halves to the even neighbour, as a
// whole-number field has always taken them; wide enough for any amount
// (Null reads 0).
int64_t wholeNumber(const QVariant& stored);

// ------------------------------------------------------------ number texts

// Whole numbers with thousands separators and a leading "-"; 0 gives "0".
using db::commaText;
// A ratio with three decimals ("0.000"), halves away from zero.
QString ratioText(float value);
// The same with thousands separators ("#,#0.000": 350 gives "350.000",
// 1234.5 "1,234.500").
QString groupedRatioText(float value);

// ----------------------------------------------------------------- heading

// The heading every report prints (print/ReportHeader.h).
using print::ReportHeader;

// Where a report puts its heading. The office name is right-aligned at its
// x; the company and date lines are left-aligned.
struct HeaderLayout {
    float officeX = 0, officeY = 0;
    uint8_t officeSize = 9;
    float companyX = 0, companyY = 0;
    uint8_t companySize = 11;
    float dateX = 0, dateY = 0;
    uint8_t dateSize = 10;
};
void drawHeader(const ReportHeader& header, const HeaderLayout& layout, print::PrintTarget& t);

// --------------------------------------------------------- layouts as data

// A rule or a box of a form, millimetres; style 0 solid, 2 dotted.
struct Rule {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint8_t width = 1;
    uint8_t style = 0;
};
void drawRules(std::span<const Rule> rules, print::PrintTarget& t, float dx = 0);
void drawBoxes(std::span<const Rule> boxes, print::PrintTarget& t, float dx = 0);
// Lines from x1 to x2 at each y.
void drawHLines(std::span<const float> ys, float x1, float x2, print::PrintTarget& t,
                uint8_t width = 1);

// L left edge at x (and, with x2 beyond x, kept before x2), R right edge at
// x, C centred on x, S characters spread from x to x2.
enum class Align : uint8_t { L, R, C, S };

// A fixed text of a form; the literal is UTF-8.
struct TextItem {
    const char* text = "";
    Align align = Align::L;
    float x = 0;
    float x2 = 0;  // S only
    float y = 0;
    Font font = Font::PM;
    uint8_t size = 8;
};
void drawTexts(std::span<const TextItem> texts, print::PrintTarget& t, float dx = 0);
// One text placed as a TextItem would place it.
void drawText(const QString& text, Align align, float x, float x2, float y, Font font, uint8_t size,
              print::PrintTarget& t);
// A figure placed as drawText places it (L, R or C) that keeps within
// `roomMm`: it shrinks by the printed fit rule (Prt_TextFitted) as far as
// it has to. Returns its width as drawn (mm at zoom 1).
float drawFitted(const QString& text, Align align, float x, float y, Font font, uint8_t size,
                 float roomMm, print::PrintTarget& t);
// A figure placed as drawText places it (L, R or C) in the room its row
// leaves it: up to the ink already drawn beside it (its caption, the
// column's rule, the figure before it), half a millimetre clear.
void drawFigure(const QString& text, Align align, float x, float y, Font font, uint8_t size,
                print::PrintTarget& t);

// Rows at a pitch: the lines between the rows of a work-type table, row r
// (1 to rows - 1) at top + pitch × r from x1 to x2, the lines above the
// sub-type rows 1, 6 and 13 starting at indentX, with a short line at
// indentX down each sub-type row.
struct RowGrid {
    float top = 0;
    float pitch = 0;
    int rows = 0;
    float x1 = 0, x2 = 0;
    float indentX = 0;
};
void drawRowLines(const RowGrid& grid, print::PrintTarget& t);

// The fixed part of a page in the order it is drawn: boxes, rules, the
// lines of a work-type table, the heading, the fixed texts.
struct PageForm {
    std::span<const Rule> boxes;
    std::span<const Rule> rules;
    RowGrid rows;
    HeaderLayout header;
    std::span<const TextItem> texts;
};
void drawForm(const PageForm& form, const ReportHeader& header, print::PrintTarget& t);

// Value columns: texts right-aligned at their right edges on one row.
// An empty text prints nothing.
void drawValueRow(std::span<const float> rightEdges, std::span<const QString> texts, float y,
                  Font font, uint8_t size, print::PrintTarget& t, float dx = 0);

// ------------------------------------------------------- work-type captions

// Caption rows 0 to 31 are the work-type positions 0 to 31 (010 土木一式 to
// 290 解体); row 32 is "その他", printed without a code.
inline constexpr int kCaptionCount = 33;
inline constexpr int kOtherCaption = 32;
struct WorkTypeCaption {
    const char* code;  // "" for その他
    const char* name;
    Font sheetFont;  // the font of the name on the result sheets
    bool subType;    // 1, 6, 13: indented, never totalled
};
const WorkTypeCaption& workTypeCaption(int row);
// The caption rows 0 to 32 in order, for tables that print them as they
// come (take the first n with first(n)).
std::span<const int, kCaptionCount> captionRowsInOrder();

// Where a form prints the captions of its table rows. Codes are printed L
// in codeFont, names S from nameX1 to nameX2 (the sub-types from their own
// x), in each row's sheet font unless nameFont is given.
struct CaptionLayout {
    float codeX = 0, subCodeX = 0;
    float nameX1 = 0, subNameX1 = 0, nameX2 = 0;
    float top = 0, pitch = 0;
    Font codeFont = Font::M;
    std::optional<Font> nameFont;
    uint8_t size = 8;
};
// One row's exceptions to its layout (a caption set a little off the pitch,
// a longer name that runs further right).
struct CaptionOverride {
    int row = -1;
    std::optional<float> nameX1, nameX2, codeY, nameY;
};
// Draws the captions of caption rows `rows` (each a caption row index), the
// table row i of the form at top + pitch × i.
void drawCaptions(const CaptionLayout& layout, std::span<const int> rows, print::PrintTarget& t,
                  std::span<const CaptionOverride> overrides = {}, float dx = 0);

// -------------------------------------------------------------- W item texts

// A text and where it starts; nothing is printed for an empty text.
struct PlacedText {
    QString text;
    float x = 0;
};
// Membership code A (雇用保険, 健康保険): 0 "無", 1 "有" at x; anything else
// "適用なし" at notApplicableX.
PlacedText codeTextA(int value, float x, float notApplicableX);
// Membership code B: 0 "無", 1 "有" at x; anything else nothing.
PlacedText codeTextB(int value, float x);
// Law compliance (131) on its two rows, 営業停止処分 then 指示処分:
// 0 無 無, 1 無 有, anything else 有 無.
struct LawComplianceTexts {
    QString suspension;
    QString instruction;
};
LawComplianceTexts lawComplianceTexts(int value);
// Audit (141): 0 "無" at noneX, 1 "書類提出" and 2 "会計参与" at 246,
// anything else "監査人" at 249.
PlacedText auditText(int value, float noneX);
// ISO registration: "有" when not 0, else "無".
QString isoText(int value);
// Int of the half sum: the next lower whole number, also below zero
// (-7 gives -4).
int64_t halfSumFloor(int64_t a, int64_t b);
// The average research and development cost of the two periods, Int of the
// half sum (the next lower whole number).
int64_t researchAverage(int64_t previous, int64_t current);
// The equity basis mark after "自己資本額": "(基準)" for basis 1, "(平均)"
// otherwise (effective basis, never the stored cell).
QString equityBasisMark(int effectiveBasis);

// ----------------------------------------------- scores of a period and case

// Y of the current or the previous period from the statement column of
// case 1 (金額) or any other case (改善後残高); GLB_KiSelect is 1 afterwards.
analysis::YRun yOf(db::Connection& c, analysis::YPeriod period, int caseCode);

// ------------------------------------------------------ modeless previews

// A preview shown modeless is done with when its 閉じる hides it: it is
// unloaded by its name, so the next opening loads it afresh.
void unloadWhenClosed(QDialog* preview);

// ------------------------------------------------------ work-type panel

// The panel of the previews that show one work type at a time: Picture1
// with the caption Label70 "工事種類指定" and the list Kosyu_Sti, placed
// beside the frame's buttons. Returns the list.
QComboBox* addWorkTypePanel(QWidget* window);

// ------------------------------------------------------ the Y radar chart

// The axis labels of the printed radar chart, ＭＳ 明朝 8 pt around the
// chart centred at (103, 103). The label of x7 is written in half-width
// katakana there, unlike the ratio tables.
inline constexpr std::array<TextItem, 8> kRadarAxisLabels{{
    {"純支払利息比率(X1)", Align::C, 103, 0, 49, Font::M, 8},
    {"負債回転期間(X2)", Align::L, 141, 0, 66, Font::M, 8},
    {"総資本売上総利益率(X3)", Align::L, 153, 0, 101, Font::M, 8},
    {"売上高経常利益率(X4)", Align::L, 143, 0, 137, Font::M, 8},
    {"自己資本対固定資産比率(X5)", Align::C, 103, 0, 154, Font::M, 8},
    {"自己資本比率(X6)", Align::R, 67, 0, 139, Font::M, 8},
    {"営業ｷｬｯｼｭﾌﾛｰ(X7)", Align::R, 54, 0, 101, Font::M, 8},
    {"利益剰余金(X8)", Align::R, 65, 0, 66, Font::M, 8},
}};

}  // namespace reports

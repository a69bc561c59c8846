#pragma once

// The calculation-check windows (計算詳細チェック) share one look and one
// behaviour; what differs between them, and between the kinds or items one
// window explains, is data:
//
//   CheckDesign   which controls a window has (per window, fixed);
//   CheckLayout   where they stand and which are shown (per kind or item);
//   CheckTexts    the display value: the fixed texts of the kind or item
//                 with the values filled in.
//
// A window is a CheckWindow with a design, plus one `loadView()` that reads
// the check data, picks the layout of the kind and has its text builder
// turn the data into CheckTexts. The base creates the controls, arranges
// them (`ArrangeCheckForm`), copies the texts into them (`ShowCheckTexts`),
// keeps GLB_CalcCheckOpen, and runs 閉じる, 別表 and 解説.
//
// Every number a window shows is a field of an engine result or a stored
// value already formatted by the builder; the base never computes.

#include <QString>
#include <QStringList>
#include <exception>
#include <vector>

#include "platform/WorkScreen.h"

class QFontMetrics;

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace checks {

// Colours of the check windows (&HBBGGRR).
inline constexpr unsigned kCheckBackColor = 0xF3B87C;   // window and formula area
inline constexpr unsigned kFormulaColor = 0xC0FFFF;     // formula frame, lines, numbers, notes
inline constexpr unsigned kNameColor = 0xE0E0E0;        // element names
inline constexpr unsigned kNumberTextColor = 0xFF0000;  // figures under the terms

// Where the windows stand: beside the command panel.
inline constexpr int kCheckTop = 0;
inline constexpr int kCheckLeft = 3150;

// The containers a control can stand in. Area is `Picture1`, Frame the
// formula frame `Frame1` inside it, Block1 and Block2 the inner blocks
// `Frame2` and `Frame3` inside the frame.
enum class In { Window, Area, Frame, Block1, Block2 };

// The place of one control, in twips from the top left of its container.
// A default Place is hidden; width or height below 0 keep the design size.
struct Place {
    bool shown = false;
    In in = In::Window;
    int left = 0;
    int top = 0;
    int width = -1;
    int height = -1;
};

constexpr Place at(In in, int left, int top, int width = -1, int height = -1) {
    return Place{true, in, left, top, width, height};
}
constexpr Place at(int left, int top, int width = -1, int height = -1) {
    return at(In::Window, left, top, width, height);
}

// A figure centred under the `occurrence`-th (0 = first) `term` of a
// formula line that stands at `lineLeft` in `in`, measured in the line's
// font: the figure is as wide as the term, at least `minWidth`. A term the
// line lacks puts the figure at the line's left.
Place under(const QFontMetrics& fm, int lineLeft, int top, const QString& line, const QString& term,
            int occurrence = 0, In in = In::Frame, int minWidth = 600, int height = 255);

// One element pair: the grey name and the read-only value box.
struct PairPlace {
    Place name;
    Place value;
};

// Pairs k = 0 .. count - 1 in a grid: pair k in row k % rows of column
// k / rows when `rows` > 0, else row k / columns and column k % columns
// (pairs fill across). Lefts per column; all rows `step` apart.
struct ElementGrid {
    std::vector<int> nameLefts;
    std::vector<int> valueLefts;
    int firstTop = 0;
    int step = 270;
    int nameWidth = 2400;
    int valueWidth = 1400;
    int height = 255;
    int rows = 0;  // 0: fill across the columns
};
std::vector<PairPlace> gridPairs(const ElementGrid& grid, int count);

// Where a number slot's control is: slot k shows in number control
// k + offset (the Y window puts the x7 figures behind the eight others).
struct CheckLayout {
    int width = 0;   // window, twips
    int height = 0;  // window, twips

    Place tojiru = at(45, 30, 915, 375);
    Place tbl;  // 別表; hidden when the kind offers no table
    Place kaisetu = at(1065, 30, 915, 375);

    std::vector<Place> subtitles;     // by subtitle slot
    Place heading;                    // "計算使用要素"
    std::vector<PairPlace> elements;  // the shown pairs, by pair index
    Place unit;                       // "金額単位：千円"; hidden where not shown

    Place area;  // Picture1
    unsigned areaColor = kCheckBackColor;
    Place frame;   // Frame1 (its caption is the result line)
    Place block1;  // Frame2
    bool block1Border = true;
    Place block2;  // Frame3
    bool block2Border = true;

    std::vector<Place> formulaLines;  // by formula slot
    std::vector<Place> numbers;       // by number slot
    int numberOffset = 0;
    std::vector<Place> notes;  // by note slot
    Place precision;           // the precision note

    // 解説 key: rule version 1, and 2 and later (empty: the same key).
    QString kaisetuKey;
    QString kaisetuKeyLater;
    // Point table the 別表 button shows (GLB_CalcTblType), 0 for none.
    int tableType = 0;
};

// The display model: every text the window shows, by slot. A slot a kind
// does not fill is empty text (lists may be shorter than the controls).
struct CheckTexts {
    QStringList subtitles;
    QStringList elementNames;
    QStringList elementValues;
    QString resultLine;
    QStringList formulaLines;
    QStringList numbers;
    QStringList notes;
    QString precisionNote;

    bool operator==(const CheckTexts&) const = default;
};

// Control names `prefix_0` .. `prefix_{count-1}`, as arrays are named.
QStringList arrayNames(const QString& prefix, int count);

// A failed load or save: beep and "エラー:" with the description (and the
// number of a database error), critical icon.
void showLoadError(const std::exception& e);

// The check window that is open now (the one whose load set
// GLB_CalcCheckOpen), or null.
QWidget* openCheckWindow();

// Which open-table flag keeps a window from closing.
enum class TableGuard { None, CalcTable, W5Table };

// The controls of one window: names as the window's Part names them
// (arrays as `name_index`). Counts are the number of names.
struct CheckDesign {
    QString name;               // the screen name, e.g. "Frm_XZP_Calc_Check"
    QStringList subtitleNames;  // {"Lbl_SubTitle_0", "Lbl_SubTitle_1"} or {"Lbl_SubTitle"}
    QString headingName = QStringLiteral("lbl_Youso");
    QString headingText = QStringLiteral("計算使用要素");
    QStringList elementNameNames;   // e.g. arrayNames("lbl_YosoName", 6)
    QStringList elementValueNames;  // e.g. arrayNames("Yoso", 6)
    QString unitName = QStringLiteral("Label1");
    QString unitText = QStringLiteral("金額単位：千円");
    QStringList formulaNames;  // e.g. arrayNames("lbl_San", 2)
    QStringList numberNames;   // e.g. arrayNames("lbl_Num", 7)
    QStringList noteNames;     // e.g. arrayNames("lbl_txt", 3)
    QString precisionName;     // e.g. "Label3"; empty for none
    TableGuard guard = TableGuard::None;
    QString tableWindow = QStringLiteral("Frm_Calc_Tbl");
};

// What loading produces: the layout of the kind and its texts.
struct CheckView {
    CheckLayout layout;
    CheckTexts texts;
};

// Base of the point tables and the check windows: a child window of the
// main window with a fixed single border, the caption " " and no system
// menu, close, minimise or maximise button. Its 閉じる is the only way
// out: the close shortcut and a close request of the window system run the
// same handler, `Tojiru_Click`, with its refusals.
class CheckChild : public platform::WorkScreen {
    Q_OBJECT
  public:
    explicit CheckChild(const QString& name, QWidget* parent = nullptr);

    // Loads the window's content. A failure (database error) is shown as
    // "エラー:" with its description; the window then is not to be shown
    // and the caller unloads it. True when loaded.
    bool load();

    // 閉じる: closes unless refused. True when the window unloaded.
    virtual bool Tojiru_Click() = 0;

    QPushButton* Tojiru = nullptr;

  protected:
    // Reads and builds the content; throws on a database error.
    virtual void loadContent() = 0;
    void closeEvent(QCloseEvent* event) override;
};

class CheckWindow : public CheckChild {
    Q_OBJECT
  public:
    explicit CheckWindow(CheckDesign design, QWidget* parent = nullptr);
    ~CheckWindow() override;

    const CheckDesign& design() const { return design_; }
    const CheckLayout& layout() const { return view_.layout; }
    const CheckTexts& texts() const { return view_.texts; }

    // Places, sizes and shows the controls of the layout.
    void ArrangeCheckForm(const CheckLayout& layout);
    // Copies the display value into the controls, nothing more.
    void ShowCheckTexts(const CheckTexts& texts);

    // Refused ("クローズエラー") while the window's point table is open;
    // otherwise resets the window's own selector, clears GLB_CalcCheckOpen
    // and unloads.
    bool Tojiru_Click() override;
    // Shows the point table of the layout (only raises an open one).
    void Cmd_Tbl_Click();
    // The explanation page of the layout's key (CheckProtocol.h).
    void Cmd_Kaisetu_Click();

    // The key 解説 uses under the current rule version.
    QString kaisetuKey() const;

    QPushButton* Cmd_Tbl = nullptr;
    QPushButton* Cmd_Kaisetu = nullptr;
    QWidget* Picture1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    QFrame* Frame3 = nullptr;
    std::vector<QLabel*> subtitles;
    QLabel* heading = nullptr;
    std::vector<QLabel*> elementNames;
    std::vector<QLineEdit*> elementValues;
    QLabel* unit = nullptr;
    std::vector<QLabel*> formulaLines;
    std::vector<QLabel*> numbers;
    std::vector<QLabel*> notes;
    QLabel* precision = nullptr;

  protected:
    // Reads the check data and builds the view of the kind or item. May set
    // the hand-over of the point table (GLB_CalcTblType) and build its
    // formula texts. Throws on a database error; nothing is shown then.
    virtual CheckView loadView() = 0;
    // Resets the window's own selector on 閉じる (the Y window's
    // GLB_CheckItem); nothing by default.
    virtual void resetSelector() {}

    bool saveStep() override;

  private:
    void loadContent() final;
    QWidget* container(In in);
    void place(QWidget* w, const Place& p);
    void releaseOpenFlag();

    CheckDesign design_;
    CheckView view_;
};

}  // namespace checks

#pragma once

// What both halves of the current-state work-type grid share as windows:
// the cells built from a column table, the focus and leave handling of the
// number cells, the redraw that sets only changed texts, the save points,
// the switch between the halves and the command-panel toggle. Each half is
// a view of one KankoModel; no score is computed here.

#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "analysis/KankoModel.h"
#include "analysis/screens/EditingScreen.h"
#include "platform/EntryFields.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace analysis {

// Colours (&HBBGGRR).
inline constexpr unsigned kKankoLockedColour = 0xF8EEC9;   // locked cells and totals
inline constexpr unsigned kKankoCaptionColour = 0xE0E0E0;  // work-type captions
inline constexpr unsigned kKankoFocusColour = 0xC0FFFF;    // the focused input cell
inline constexpr unsigned kKankoHelpColour = 0x80FFFF;     // "？"

// Geometry of the grid, twips.
inline constexpr int kKankoLineHeight = 240;
inline constexpr int kKankoTotalsTop = 9525;
// The two heading rows over the lines.
inline constexpr int kKankoHeadTop = 810;
inline constexpr int kKankoSubHeadTop = 1170;
inline constexpr int kKankoHeadHeight = 360;
// The work-type captions, the P column and the amount columns' width stand
// alike in both halves.
inline constexpr int kKankoCaptionLeft = 120;
inline constexpr int kKankoCaptionWidth = 1995;
inline constexpr int kKankoPLeft = 2115;
inline constexpr int kKankoAmountWidth = 855;
inline constexpr int kKankoCheckLines = 32;  // lines 0 to 31 have check buttons
// Top of line 0..32: lines 0 to 31 one under the other, "その他" set apart.
int kankoLineTop(int line);

QRect kankoRect(int left, int top, int width, int height);

// The kinds of cell of a column.
enum class KankoCell {
    Amount,  // input, thousand yen, at most ten digits
    Count,   // input, a staff count up to 32767
    Shown,   // locked, a derived value
};

// One control array of the grid: cells `name`_0 .. `name`_(lines-1).
struct KankoColumn {
    const char* name;
    int left;
    int width;
    KankoCell kind;
    int lines = kKankoLines;
};

// The five amount columns of a half (前々期, 前期, 前平均, 基準, 年平均),
// left edges in twips.
struct KankoAmountColumns {
    int zzki, zki, zheikin, kijun, nheikin;
};

// Sets the text of a box or label only when it differs, so that a redraw
// of the whole grid touches only what changed.
void setTextIfChanged(QLineEdit* box, const QString& text);
void setTextIfChanged(QLabel* label, const QString& text);

// Paints the base and window colour (&HBBGGRR) of a box or label.
void paintBackground(QWidget* w, unsigned bgr);
// The "？" button of the grid and item screens: Cmd_help in the help
// colour, F1 to `window` when pressed.
QPushButton* addHelpButton(QWidget* window, const QRect& r);

// FormatComma of an optional amount: "" for an empty value.
QString kankoNumber(std::optional<qint64> v);
// The value of a cell's text, the separators of FormatComma ignored; empty
// for an empty text.
std::optional<qint64> kankoValue(const QString& text);

// Base of Frm_Kanko and Frm_Kanko2. The subclass builds its controls with
// the helpers below, passes its key table to setupEntry() and implements
// applyCell() (a cell's value into the model) and redraw() (the model onto
// the controls, through setTextIfChanged).
class KankoScreen : public EditingScreen {
    Q_OBJECT
  public:
    // `caseCode`: the calculation case the screen's model reads and writes
    // (1 the current state, 2 the working improvement case).
    KankoScreen(const QString& name, KankoModel::Half half, QWidget* parent = nullptr,
                int caseCode = 1);
    ~KankoScreen() override;

    KankoModel& model() { return model_; }
    const KankoModel& model() const { return model_; }
    KankoModel::Half half() const { return half_; }

    // Switches to the other half: this one saves and unloads (and stays
    // when the save fails), the other shows at Top 0 and beside the panel,
    // or at Left 0 with 閉じる disabled while the panel is hidden.
    void switchTo(const QString& other);

    // Cmd_Mnu: hides or shows the command panel and moves the screen.
    void toggleCommandPanel();
    // The screen's place and buttons for the panel's state.
    void applyPanelState(bool panelHidden);

    // A check button: refused while a check window is open; otherwise the
    // half saves, GLB_CheckKind := kind, GLB_KoshuIndex := line, and the
    // window opens modeless.
    void openCheck(const QString& window, const QString& kind, int line);

    // Applies the focused cell's text to the model as leaving it would,
    // then recomputes and redraws; the cell keeps the focus.
    void commitPendingEdit() override;

    QLabel* Title = nullptr;
    QPushButton* Tojiru = nullptr;
    QPushButton* Cmd_help = nullptr;
    QPushButton* Cmd_Mnu = nullptr;
    QPushButton* Cmd_QandA = nullptr;
    // The totals row of the half's five amount columns.
    QLineEdit* Zzki_Kei = nullptr;
    QLineEdit* Zki_Kei = nullptr;
    QLineEdit* Zheikin_Kei = nullptr;
    QLineEdit* Kijun_Kei = nullptr;
    QLineEdit* Nheikin_Kei = nullptr;
    // The half's three amounts per line (前々期, 前期, 基準) and their
    // averages (前平均, 年平均).
    std::vector<QLineEdit*> Zzki, Zki, Zheikin, Kijun, Nheikin;

  protected:
    // Reads the model of GLB_Kessanki; a failure is shown and leaves an
    // empty grid that is never written back.
    void loadModel();
    // What a screen does on the file before its model is read (the entry of
    // the improvement views seeds the working case); throws on a failure.
    virtual void beforeLoad(db::Connection&) {}
    // Reads the screen's model; the default is the calculation case of
    // GLB_Kessanki the screen was made for.
    virtual KankoModel readModel(db::Connection& c);
    // The end of a half's opening, once its controls stand: the title the
    // panel left, then the rows with Y and X2 under the hourglass.
    void finishOpening();
    // The screen's bold title label "Title" with its design caption.
    QLabel* addTitle(const QString& caption, const QRect& twips);

    // Builds a column of cells; input cells join the entry fields when
    // setupEntry() runs.
    std::vector<QLineEdit*> addColumn(const KankoColumn& column);
    // A locked box that is not part of a column (totals, frames).
    QLineEdit* addShownBox(const QString& name, const QRect& twips);

    // The headings 前々期 to 年平均 over the amount columns.
    void addAmountHeadings(const KankoAmountColumns& at);
    // The cells Zzki to Nheikin; the three inputs carry their line and
    // AmountColumn for amountCell(). `locked`: all five only show.
    void addAmountColumns(const KankoAmountColumns& at, bool locked = false);
    // The line and column of one of the three amount inputs; empty for any
    // other box.
    static std::optional<std::pair<int, AmountColumn>> amountCell(QLineEdit* box);
    // The 技術者 class behind each staff column, in screen order (the
    // weights 6, 5, 4, 3, 2, 1).
    static constexpr std::array<int, 6> kStaffClass{0, 1, 5, 2, 3, 4};
    // Marks the cells of staff column `column` (screen order) with their
    // line and 技術者 class for applyStaffCell().
    static void markStaffColumn(const std::vector<QLineEdit*>& cells, int column);
    // A staff cell's value into the model's count of its line and class
    // (the count cells let no more than 32767 through); false for any
    // other box.
    bool applyStaffCell(QLineEdit* box, std::optional<qint64> value);
    // Shows a line's three amounts, and its averages when one of the
    // amounts is entered; true when one is.
    bool showAmounts(int line, const std::array<std::optional<engine::Amount>, 3>& amounts,
                     const engine::KandakaAverage& average);
    // The totals row under the lines: its caption, the empty frames of the
    // P column and of line 32's amounts, and the five total boxes.
    void addTotalsRow(const QString& caption, int pWidth, const KankoAmountColumns& at);
    // Shows the half's column totals in the totals row.
    void showTotals(const KankoTotals& t);
    QLabel* addLabel(const QString& name, const QString& caption, const QRect& twips,
                     std::optional<unsigned> background = std::nullopt);
    // A framed, centred heading in the caption colour, on the lines its
    // caption gives it ("\n" between them), never wrapped.
    QLabel* addHeading(const char* name, const QString& caption, int left, int top, int width,
                       int height);
    // Sets the basis box into the blank of its heading ("…（ 　　 年平均）"),
    // between the "（" and the "年" as the heading's font draws them, so
    // that it covers neither; its top and height stay.
    static void placeInBlank(QWidget* box, QLabel* heading);
    // The labels Koshu_0 .. Koshu_32 with the work-type captions; each half
    // spaces the caption of line 32 ("その他") its own way.
    void addLineCaptions(const QString& otherCaption);

    // A column of check buttons beside lines 0 to 31: `name`_i, captioned
    // `prefix` and the line's three-digit code; a press runs click(i).
    struct CheckColumn {
        const char* name;
        QString prefix;
        int left;
        std::function<void(int line)> click;
    };
    // Builds the columns line by line (so Tab goes across a line first);
    // one vector of buttons per column.
    std::vector<std::vector<QPushButton*>> addCheckButtons(std::span<const CheckColumn> columns,
                                                           int width);
    // The buttons the halves have at the same place: 閉じる, "？", Cmd_Mnu
    // and Cmd_QandA, with their handlers.
    void addCommonButtons(int tojiruLeft, int helpLeft, int mnuLeft, int qandaLeft);

    // Creates the entry fields over the input cells built so far with the
    // key table `order`; the subclass adds other boxes (a code box) to the
    // fields it returns.
    platform::EntryFields* setupEntry(std::span<const platform::NavigationRow> order);
    platform::EntryFields* fields() const { return fields_; }

    // The value of an input cell into the model (no recompute).
    virtual void applyCell(QLineEdit* box, std::optional<qint64> value) = 0;
    // The model onto the controls.
    virtual void redraw() = 0;

    // Entering and leaving a cell. The defaults: a number cell shows its
    // plain number while focused; leaving rewrites it with FormatComma,
    // applies it, recomputes and redraws.
    virtual void enterCell(QLineEdit* box);
    virtual void leaveCell(QLineEdit* box);

    // Applies the pending text of a focused box that is not a number cell
    // (the basis box); the default does nothing.
    virtual void commitOther(QLineEdit* box);

    // The editable basis box (Kanko_Avg): left empty it beeps and takes the
    // focus back; "2" or "3" becomes the model's basis, recomputed and
    // redrawn.
    void leaveBasisBox(QLineEdit* box);
    void commitBasisBox(QLineEdit* box);

    // Whether `box` is one of the grid's number input cells.
    bool isNumberCell(QLineEdit* box) const;

    void writeModel() override;

  private:
    void takeCell(QLineEdit* box, bool keepFocusText);

    KankoModel::Half half_;
    int caseCode_ = 1;
    // The question number in force when the screen opened: its Q&A and its
    // picture, also while it stays loaded beneath a screen with another.
    uint8_t qNo_ = 0;
    KankoModel model_;
    std::vector<std::pair<QLineEdit*, KankoCell>> inputs_;
};

}  // namespace analysis

#pragma once

// The base of the three current-state X2/W screens (Frm_Syokuta,
// Frm_Syokuta_2011, Frm_Syokuta_2012). A screen is data: its input cells
// with their 要素CD, width, key filter and load check, its display cells and
// what they show, its captions, check buttons and key ring, all in twips.
// The base builds the window from that table, binds every cell to the
// WItemModel and runs the protocol the three share: load, recompute and
// redraw on leaving a cell, save on every unload and before a check window.

#include <QString>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "analysis/WItemModel.h"
#include "analysis/screens/EditingScreen.h"
#include "checks/screens/W2XDispatch.h"
#include "platform/EntryFields.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace analysis {

struct Twips {
    int left, top, width, height;
};

// Colours (&HBBGGRR) of the X2/W screens.
inline constexpr unsigned kWItemInputText = 0x800000;
inline constexpr unsigned kWItemShownColour = 0xF8EEC9;
inline constexpr unsigned kWItemSectionColour = 0xC0FFC0;
inline constexpr unsigned kWItemCaptionColour = 0xE0E0E0;
inline constexpr unsigned kWItemPointsText = 0xFF0000;
inline constexpr unsigned kWItemFromElsewhereText = 0x0000FF;
inline constexpr unsigned kWItemHintText = 0x00FFFF;
inline constexpr unsigned kWItemImprovementBack = 0xC79C38;  // analysis mode 2
inline constexpr unsigned kWItemNone = 0xFFFFFFFF;           // no colour of its own

// The key filter of an input cell.
enum class WItemKey {
    Code,    // one of `digits`, which replaces the whole text
    Digits,  // the digits of `digits` as typed, within maxLength
    Count,   // 0-9, a value up to 32767, within maxLength
    Amount,  // 0-9, at most ten digits
};

struct WInputCell {
    const char* name;  // objectName, "Rf1_0" for Rf1(0)
    int code;          // 要素CD; 1 is the equity basis
    WItemWidth width;
    WItemKey key;
    const char* digits;  // Code and Digits cells
    int maxLength;       // 0: none beyond the filter
    bool rule4Only;      // read, entered and saved under rule 4 only
    bool comma;          // shown with FormatComma
    Twips place;
};

// What a display cell shows.
enum class WShown {
    EquityPrevious,     // GLB_CalcWork(1), FormatComma
    Equity,             // GLB_CalcWork(0), FormatComma
    ProfitPrevious,     // GLB_CalcWork(22), FormatComma
    Profit,             // GLB_CalcWork(21), FormatComma
    X21,                // GLB_X21Score, FormatComma
    X22,                // GLB_X22Score, FormatComma
    X2,                 // GLB_X2Score
    Point,              // the point stored under `code`
    SocialInsurance,    // the social-insurance part of W1 (before: of the stored flags)
    YoungPoints,        // the two young-staff points together
    AllStaff,           // 全数 (221) again
    AverageCompleted,   // the average completed amount, FormatComma
    Fixed,              // the design text `fixed`
    EquityBasis,        // the equity basis of the side's X2 run
    StoredItem,         // before: the stored value of `code`, plain
    StoredAmount,       // before: the stored value of `code`, FormatComma
    StoredAverage,      // before: 202 or 203 by 201, FormatComma
    StoredYoungPoints,  // the two young-staff points together, as stored
};

struct WShownCell {
    const char* name;
    WShown source;
    int code;  // Point: the 要素CD the save writes it under
    bool rule4Only;
    Twips place;
    const char* fixed = nullptr;
    // The X2 sources of the left (before) column of a two-column screen.
    bool before = false;
    // A before cell of items a later rule set added: empty unless the
    // before period has a row of this code.
    int beforeNeeds = 0;
    // Shown only when the period of its own column follows the rules from
    // 2015 on (its row 210), whatever the current rule version.
    bool ownRule4 = false;
    // Below the rules from 2015 the cell shows "0" rather than nothing.
    bool zeroBelowRule4 = false;
    // A before cell whose item a period of the 2008 or 2011 rules keeps
    // under another code: that period's code.
    int beforeOldCode = 0;
};

// How a label stands: a caption from its left edge, a column caption or
// group header centred, or a drawn box around other controls (behind them,
// taking no clicks).
enum class WLabelLook { Caption, Centred, Frame };

struct WLabel {
    const char* name;
    const char* caption;
    Twips place;
    unsigned background = kWItemNone;
    unsigned foreground = kWItemNone;
    bool rule4Only = false;
    WLabelLook look = WLabelLook::Caption;
};

// Cmd_W2X(index) with the label left of it; the window comes from the
// dispatch table of the screen's family.
struct WCheckButton {
    int index;
    const char* label;
    Twips place;
    Twips labelPlace;
    bool rule4Only = false;
};

struct WItemLayout {
    const char* screenName;
    checks::W2XScreen family;
    std::span<const WInputCell> inputs;
    std::span<const WShownCell> shown;
    std::span<const WLabel> labels;
    std::span<const WCheckButton> checks;
    // Enter and Down go to the next name, Up to the previous; the ring
    // wraps. Cells that take no input under the period's rules are skipped.
    std::span<const char* const> ring;
    // Where the moves are not a plain ring: Enter/Down and Up of every input
    // cell by name, in place of `ring`. A move into a cell that takes no
    // input under the period's rules goes on along the same key; a move up
    // into such a cell goes instead to the cell whose Enter leads here.
    std::span<const platform::NavigationRow> keys;
    int clientWidth, clientHeight;
    Twips tojiru, help, mnu, title;
    std::optional<Twips> qanda;  // the 2008 and 2011 screens only
    // The window's help topic, which F1 and "？" open; the rule versions'
    // twins share theirs.
    int helpTopic = 0;

    // The two-column screens. The items edited or shown on the right are
    // those of this case in GLB_Kessanki; the left column, when there is
    // one, shows the stored items of `beforeCase` in GLB_Kessanki +
    // `beforeOffset`. A read-only screen takes no input and writes nothing.
    int caseCode = 1;
    bool withBefore = false;
    int beforeCase = 1;
    int beforeOffset = 0;
    bool readOnly = false;
    // False: the right column shows its points and W as stored.
    bool recomputed = true;
    // A cell outside the ring: Enter and Down lead from it to the ring's
    // first cell, Up to its last; no cell leads to it.
    const char* ringEntry = nullptr;
    // The text colour of the display cells (none: the system's).
    unsigned shownForeground = kWItemNone;
    // Under analysis mode 2 the window takes the improvement look.
    bool improvementLook = false;
    // Run on the open file before anything is read (the seeding of the
    // working case).
    void (*prepare)(db::Connection&) = nullptr;
    // The statement column the opening's Y run reads: 1 as entered, 2 after
    // improvement.
    uint8_t yScenario = 1;
};

// Builders for the layout tables. Captions stand at the left edge of their
// half, level with their cell; hints stand on the caption just left of it.
constexpr WLabel wSection(const char* name, const char* text, int left, int top,
                          bool rule4Only = false) {
    return {name, text, {left, top, 5550, 255}, kWItemSectionColour, kWItemInputText, rule4Only};
}
constexpr WLabel wCaption(const char* name, const char* text, int halfLeft, Twips cell,
                          unsigned foreground = kWItemNone, bool rule4Only = false) {
    return {name,
            text,
            {halfLeft, cell.top, cell.left - halfLeft, cell.height},
            kWItemCaptionColour,
            foreground,
            rule4Only};
}
constexpr WLabel wHint(const char* name, const char* text, Twips cell, int width,
                       bool rule4Only = false) {
    return {name,
            text,
            {cell.left - width, cell.top, width, cell.height},
            kWItemCaptionColour,
            kWItemNone,
            rule4Only};
}
constexpr WLabel wPoints(const char* name, const char* text, int halfLeft, Twips cell,
                         bool rule4Only = false) {
    return wCaption(name, text, halfLeft, cell, kWItemPointsText, rule4Only);
}
constexpr WCheckButton wCheck(int index, const char* label, int halfLeft, Twips button,
                              bool rule4Only = false) {
    return {index,
            label,
            button,
            {halfLeft, button.top, button.left - halfLeft - 60, button.height},
            rule4Only};
}

// The codes a save writes besides row 1: every item the screen takes and
// every point it shows under its own 要素CD, for the period's rules (the
// items of the 2015 rules only under them), ascending.
std::vector<int> ownedCodes(const WItemLayout& layout, int ruleVersion);

class WItemScreen : public EditingScreen {
    Q_OBJECT
  public:
    WItemScreen(const WItemLayout& layout, QWidget* parent = nullptr);
    ~WItemScreen() override;

    const WItemLayout& layout() const { return layout_; }
    WItemModel& model() { return model_; }

    QLineEdit* cell(const QString& name) const;
    QPushButton* checkButton(int index) const;

    // ownedCodes() of the screen under GLB_RuleVersion.
    std::vector<int> ownedCodes() const;

    // Cmd_W2X(index): refused while a check window is open; else the screen
    // saves and the window of its table opens modeless.
    void Cmd_W2X_Click(int index);
    // Cmd_Mnu: hides or shows the command panel and moves the screen.
    void toggleCommandPanel();
    // Applies the focused cell's text as leaving it would; the cell keeps
    // the focus and its plain number.
    void commitPendingEdit() override;

    QLabel* Lbl_SubTitle = nullptr;
    QPushButton* Tojiru = nullptr;
    QPushButton* Cmd_help = nullptr;
    QPushButton* Cmd_Mnu = nullptr;
    QPushButton* Cmd_QandA = nullptr;  // nullptr on the 2012 screen

  private:
    struct Input {
        QLineEdit* box;
        const WInputCell* cell;
    };
    struct Shown {
        QLineEdit* box;
        const WShownCell* cell;
    };

    void build();
    void open();
    void recompute();
    void redraw();
    void takeCell(QLineEdit* box, bool keepFocus);
    const Input* input(QLineEdit* box) const;
    bool active(bool rule4Only) const;
    // The input cell of that name takes input under the period's rules.
    bool takesInput(const QString& cellName) const;
    // The rows of layout_.keys for the cells that take input.
    std::vector<platform::NavigationRow> keyMoves() const;
    QString inputText(const Input& in) const;
    QString shownText(const WShownCell& cell) const;
    void writeModel() override;

    const WItemLayout& layout_;
    WItemModel model_;
    std::vector<Input> inputs_;
    std::vector<Shown> shown_;
    std::map<int, QPushButton*> checkButtons_;
};

}  // namespace analysis

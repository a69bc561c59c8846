/*
 * Maps a button number and a screen to the name of a check window, and opens that window with the
 * selector set. Both steps read one table, so an item without a window on a screen gives an empty
 * name and its opening is turned down before anything is saved.
 */
#include "checks/screens/W2XDispatch.h"

#include <array>

#include "checks/screens/CheckProtocol.h"
#include "checks/screens/Frm_W1_Calc_Check.h"
#include "checks/screens/Frm_W2_Calc_Check.h"
#include "checks/screens/Frm_X2_Calc_Check.h"
#include "state/GlobalState.h"

namespace checks {

namespace {

struct W2XItem {
    const char* caption;
    // The windows of the rule-1, rule-2 and rule-3/4 screens; nullptr: none.
    std::array<const char*, 3> windows;
};

constexpr const char* kX2 = kX2CheckName;
constexpr const char* kW1 = kW1CheckName;
constexpr const char* kW1_2012 = kW1CheckName2012;
constexpr const char* kW5 = kW5CheckName;

// The position is the item number and the inner index is the W2XScreen value, so neither the rows
// nor the enum can be reordered alone.
constexpr std::array<W2XItem, kW2XItemCount> kItems{{
    {"X2_1", {kX2, kX2, kX2}},
    {"X2_2", {kX2, kX2, kX2}},
    {"X2", {kX2, kX2, kX2}},
    {"W1", {kW1, kW1, kW1_2012}},
    {"W2", {kW1, "Frm_W2_Calc_Check_2011", "Frm_W2_Calc_Check_2011"}},
    {"W3", {kW1, kW1, kW1_2012}},
    {"W4", {kW1, kW1, kW1_2012}},
    {"W5", {kW5, kW5, kW5}},
    {"W6", {kW1, kW1, kW1_2012}},
    {"W", {kW1, "Frm_W_Calc_Check_2011", "Frm_W_Calc_Check_2011"}},
    {"W7", {nullptr, "Frm_W7_Calc_Check_2011", "Frm_W7_Calc_Check_2011"}},
    {"W8", {nullptr, "Frm_W8_Calc_Check_2011", "Frm_W8_Calc_Check_2011"}},
    {"W9", {nullptr, nullptr, "Frm_W9_Calc_Check_2015"}},
    {"W10", {nullptr, nullptr, "Frm_W10_Calc_Check_2021"}},
}};

bool known(int item) { return item >= 0 && item < kW2XItemCount; }

}  // namespace

QString W2XCaption(int item) {
    return known(item) ? QString::fromLatin1(kItems[static_cast<std::size_t>(item)].caption)
                       : QString();
}

QString W2XCheckWindow(int item, W2XScreen screen, int ruleVersion) {
    if (!known(item)) return QString();
    // The test below compares addresses, not text. It works because the table holds copies of the
    // pointer kW1_2012; a literal with the same spelling in a row could miss it. Item 3 on
    // Rule2012 gives kW1 under version 2 and kW1_2012 under version 3.
    const char* window =
        kItems[static_cast<std::size_t>(item)].windows[static_cast<std::size_t>(screen)];
    if (!window) return QString();
    // The rule-3/4 screen showing a period of the earlier rules explains W1,
    // W3, W4 and W6 with the window of those rules.
    if (screen == W2XScreen::Rule2012 && ruleVersion < 3 && window == kW1_2012) window = kW1;
    return QString::fromLatin1(window);
}

QString W2XCheckWindow(int item, W2XScreen screen) {
    return W2XCheckWindow(item, screen, GLB.GLB_RuleVersion);
}

bool OpenW2XCheckWindow(int item, W2XScreen screen, const std::function<void()>& saveWItems) {
    const QString name = W2XCheckWindow(item, screen);
    if (name.isEmpty()) return false;
    // Kept because the callback overwrites the selector before the outcome of the opening is
    // known.
    const int16_t before = GLB.GLB_W2XCheckItem;
    const bool shown = OpenCheckWindow(name, [&] {
        if (saveWItems) saveWItems();
        GLB.GLB_W2XCheckItem = static_cast<int16_t>(item);
    });
    // A refused, failed or unsaved opening leaves the selector as it was.
    if (!shown) GLB.GLB_W2XCheckItem = before;
    return shown;
}

}  // namespace checks

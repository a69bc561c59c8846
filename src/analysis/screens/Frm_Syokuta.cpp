/*
 * Derives the 2008 layout from the one Frm_Syokuta_2011 supplies, so cell places and item numbers
 * are shared and a change made there shows here too. The tables are copied row by row without the
 * entries of the later rules, and the copies then replace those of the 2011 layout. This happens
 * once, on the first call of screenLayout(), whose result the constructor hands to WItemScreen.
 */
#include "analysis/screens/Frm_Syokuta.h"

#include <cstring>
#include <vector>

#include "analysis/screens/Frm_Syokuta_2011.h"

namespace analysis {

namespace {

// The 2008 screen is the 2011 design without the items the 2011 rules
// added (民事再生, construction machines, ISO) and with its own section
// captions; three of its coded cells take their digits as typed.
bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Matching is by exact text, so an item added or renamed on the 2011 screen must be entered here
// too, or it turns up on the 2008 screen.
bool addedIn2011(const char* name) {
    for (const char* n :
         {"Saisei", "Kikai", "Iso_0", "Iso_1", "Kikai_Ten", "Iso_Ten", "Lbl_Sec_W7", "Lbl_Sec_W8",
          "Lbl_Saisei", "Lbl_Hint_Saisei", "Lbl_Kikai", "Lbl_Kikai_Ten", "Lbl_Iso_0",
          "Lbl_Hint_Iso_0", "Lbl_Iso_1", "Lbl_Hint_Iso_1"}) {
        if (same(n, name)) return true;
    }
    return false;
}

struct Caption {
    const char* label;
    const char* caption;
};
// W1 is not listed and so keeps its 2011 caption.
constexpr Caption kCaptions2008[] = {
    {"Lbl_Sec_W2", "営業年数"},       {"Lbl_Sec_W3", "防災協定締結の有無"},
    {"Lbl_Sec_W4", "法令遵守の状況"}, {"Lbl_Sec_W5", "経理に関する状況"},
    {"Lbl_Sec_W6", "研究開発費"},
};

struct Tables {
    std::vector<WInputCell> inputs;
    std::vector<WShownCell> shown;
    std::vector<WLabel> labels;
    std::vector<WCheckButton> checks;
    std::vector<const char*> ring;
};

Tables tables2008(const WItemLayout& l2011) {
    Tables t;
    for (WInputCell c : l2011.inputs) {
        if (addedIn2011(c.name)) continue;
        if (same(c.name, "Bkyotei") || same(c.name, "Horei") || same(c.name, "keiri_kansa"))
            c.key = WItemKey::Digits;
        t.inputs.push_back(c);
    }
    for (const WShownCell& c : l2011.shown) {
        if (!addedIn2011(c.name)) t.shown.push_back(c);
    }
    for (WLabel l : l2011.labels) {
        if (addedIn2011(l.name)) continue;
        for (const Caption& c : kCaptions2008) {
            if (same(c.label, l.name)) l.caption = c.caption;
        }
        t.labels.push_back(l);
    }
    for (const WCheckButton& b : l2011.checks) {
        // Indexes 10 and 11 are the machine and ISO checks; 9, the W check, stays.
        if (b.index < 10) t.checks.push_back(b);
    }
    for (const char* n : l2011.ring) {
        if (!addedIn2011(n)) t.ring.push_back(n);
    }
    return t;
}

}  // namespace

const WItemLayout& Frm_Syokuta::screenLayout() {
    static const WItemLayout& l2011 = Frm_Syokuta_2011::screenLayout();
    // Static because layout goes on referring to these vectors after the call.
    static const Tables t = tables2008(l2011);
    // The window, the top row and the Q&A button stand as on the 2011 screen.
    static const WItemLayout layout = [] {
        WItemLayout l = l2011;
        l.screenName = "Frm_Syokuta";
        l.family = checks::W2XScreen::Rule2008;
        l.inputs = t.inputs;
        l.shown = t.shown;
        l.labels = t.labels;
        l.checks = t.checks;
        l.ring = t.ring;
        return l;
    }();
    return layout;
}

Frm_Syokuta::Frm_Syokuta(QWidget* parent) : WItemScreen(screenLayout(), parent) {}

}  // namespace analysis

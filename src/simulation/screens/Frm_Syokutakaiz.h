#pragma once

#include "analysis/screens/WItemScreen.h"

class QPushButton;

namespace simulation {

// The help topics of the W improvement screens of every rule version, and
// of the previous-period comparisons of the W items.
inline constexpr int kWImprovementHelpTopic = 430;
inline constexpr int kWComparisonHelpTopic = 450;

// The improvement simulation of X2 and the W items under the 2008 rules:
// the current state (現状) as stored on the left, the working case
// (改善後0) edited and recomputed on the right, with X2 of each case.
// Printing and every unload save the working case and rewrite its P.
class Frm_Syokutakaiz : public analysis::WItemScreen {
    Q_OBJECT
  public:
    explicit Frm_Syokutakaiz(QWidget* parent = nullptr);
    static const analysis::WItemLayout& screenLayout();

    // Saves, then the improvement comparison report of the 2008 items,
    // modal; nothing opens when the save failed.
    void Prt_Click();

    QPushButton* Prt = nullptr;

  protected:
    // The twin of a later rule set: its own layout and report.
    Frm_Syokutakaiz(const analysis::WItemLayout& layout, const char* report, QWidget* parent);
    // A twin's layout: this screen's with the twin's name, rules and
    // tables, and no cell entered first.
    static analysis::WItemLayout twinLayout(const char* screenName, checks::W2XScreen family,
                                            std::span<const analysis::WInputCell> inputs,
                                            std::span<const analysis::WShownCell> shown,
                                            std::span<const analysis::WLabel> labels);

  private:
    const char* report_;
};

// The same screen under the 2011 rules: the rehabilitation flag beside the
// years, construction machines (W7), the ISO registrations (W8) and the
// eight-item W; every item cell, the basis included, in one key ring.
class Frm_Syokutakaiz_2011 : public Frm_Syokutakaiz {
    Q_OBJECT
  public:
    explicit Frm_Syokutakaiz_2011(QWidget* parent = nullptr);
    static const analysis::WItemLayout& screenLayout();
};

// The same screen under the 2012 rules and those from 2015 on: both columns
// item by item, ①-⑥ and W2 to W8 in one key ring, the young staff, W10,
// work-life balance and 就業履歴 (rules from 2015 only) reached apart from
// it. Y runs on the improved statements when it opens.
class Frm_Syokutakaiz_2012 : public Frm_Syokutakaiz {
    Q_OBJECT
  public:
    explicit Frm_Syokutakaiz_2012(QWidget* parent = nullptr);
    static const analysis::WItemLayout& screenLayout();
};

// The previous-period comparison of X2 and the W items under the 2008
// rules: the stored current state (現状) of the period before on the left,
// the current period's on the right with its points and W recomputed.
// Nothing typed is taken and nothing is written, the basis included; only
// an empty working case is seeded at opening.
class Frm_SyokutaHKzen : public analysis::WItemScreen {
    Q_OBJECT
  public:
    explicit Frm_SyokutaHKzen(QWidget* parent = nullptr);
    static const analysis::WItemLayout& screenLayout();

    // The comparison report of the rule set, modal; nothing is saved.
    void Prt_Click();

    QPushButton* Prt = nullptr;

  protected:
    Frm_SyokutaHKzen(const analysis::WItemLayout& layout, const char* report, analysis::Twips prt,
                     QWidget* parent);

  private:
    const char* report_;
};

// The same comparison under the 2011 rules, both columns as stored, with
// the panel, help and Q&A buttons of the improvement screen.
class Frm_SyokutaHKzen_2011 : public Frm_SyokutaHKzen {
    Q_OBJECT
  public:
    explicit Frm_SyokutaHKzen_2011(QWidget* parent = nullptr);
    static const analysis::WItemLayout& screenLayout();
};

// The same comparison under the rules from 2012: both columns as stored,
// the young-staff items of each period only when that period follows the
// rules from 2015 on, the W10 and later items by the current rule version,
// and a period before of the 2008 or 2011 rules with its flags in the rows
// of their items. It seeds nothing.
class Frm_SyokutaHKzen_2012 : public Frm_SyokutaHKzen {
    Q_OBJECT
  public:
    explicit Frm_SyokutaHKzen_2012(QWidget* parent = nullptr);
    static const analysis::WItemLayout& screenLayout();
};

}  // namespace simulation

/*
 * Turns the entry picked in the work type list into a position and redraws the page for it. The
 * combo box and positions_ run in parallel, so entry i must always be filled together with
 * positions_[i].
 */
#include "reports/WorkTypeReport.h"

#include <QComboBox>

#include "reports/ReportKit.h"

namespace reports {

WorkTypeReportFrame::WorkTypeReportFrame(const print::ReportTraits& traits, QWidget* parent)
    : print::ReportFrame(traits, parent) {
    Kosyu_Sti = addWorkTypePanel(this);
    connect(Kosyu_Sti, &QComboBox::activated, this, &WorkTypeReportFrame::Kosyu_Sti_Click);
}

void WorkTypeReportFrame::clearWorkTypes() {
    positions_.clear();
    selected_ = -1;
    Kosyu_Sti->clear();
}

// Appends to both lists, so clearWorkTypes must come first; an empty list leaves selected_
// untouched.
void WorkTypeReportFrame::listWorkTypes(const std::vector<std::pair<int, QString>>& listed) {
    const QSignalBlocker quiet(Kosyu_Sti);
    for (const auto& [position, name] : listed) {
        positions_.push_back(position);
        Kosyu_Sti->addItem(name);
    }
    if (!positions_.empty()) {
        Kosyu_Sti->setCurrentIndex(0);
        selected_ = positions_.front();
    }
}

void WorkTypeReportFrame::Kosyu_Sti_Click(int index) {
    // After forgetWorkTypes the box still shows entries while positions_ is empty, so this check
    // drops their clicks.
    if (index < 0 || index >= static_cast<int>(positions_.size())) return;
    selected_ = positions_[static_cast<size_t>(index)];
    redraw();
}

}  // namespace reports

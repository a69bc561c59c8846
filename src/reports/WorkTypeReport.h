#pragma once

// The previews that show one work type at a time: the panel Picture1 with
// the list Kosyu_Sti beside the frame's buttons, the positions its entries
// stand for and the one shown.

#include <QString>
#include <utility>
#include <vector>

#include "print/ReportFrame.h"

class QComboBox;

namespace reports {

class WorkTypeReportFrame : public print::ReportFrame {
    Q_OBJECT
  public:
    // The Kandaka_Gj position shown; -1 when no work type is listed.
    int selected() const { return selected_; }
    // Kosyu_Sti's click: entry `index` of the list; -1 does nothing.
    void Kosyu_Sti_Click(int index);

    QComboBox* Kosyu_Sti = nullptr;

  protected:
    WorkTypeReportFrame(const print::ReportTraits& traits, QWidget* parent);

    // Nothing listed, nothing shown: the state while the data step runs
    // and after it has failed.
    void clearWorkTypes();
    // The work types the list offers, position and name in list order;
    // the first is shown.
    void listWorkTypes(const std::vector<std::pair<int, QString>>& listed);
    // Forgets what the entries stand for (the data they name is let go);
    // the list and the work type shown stay as they are.
    void forgetWorkTypes() { positions_.clear(); }

  private:
    std::vector<int> positions_;
    int selected_ = -1;
};

}  // namespace reports

#pragma once

#include <QDialog>
#include <vector>

#include "grading/BodyList.h"

class QComboBox;
class QFrame;
class QLabel;
class QTreeWidget;

namespace grading {

// The ordering-body picker: the offered bodies of the grading database, all
// of them, those of one prefecture or those whose reading begins with a
// kana; a choice hands the body back in GLB_HatuCd and GLB_HatuName, キャンセル
// (or Esc) sets GLB_PrtToPrinter so that the grading screen keeps what it
// shows. Only a body the list shows can be chosen: every fill makes its
// first row current, and a choice from an empty list is refused.
class Frm_HatyuSitei : public QDialog {
    Q_OBJECT
  public:
    explicit Frm_HatyuSitei(QWidget* parent = nullptr);

    // The list as it stands (code and name per row) and the current row
    // (1-based, 0 for none).
    const std::vector<BodyRow>& bodies() const { return bodies_; }
    int currentRow() const { return current_; }
    // Whether the grading database could be read when the window loaded.
    bool loadFailed() const { return loadFailed_; }

    void ShowHatuList(const BodyFilter& filter);
    void choose();
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void buildLayout();
    void loadPrefectures();
    void disablePrefectures();

    std::vector<BodyRow> bodies_;
    std::vector<QString> prefectureCodes_;
    int current_ = 0;
    bool loadFailed_ = false;
    QFrame* Sitei = nullptr;
    QLabel* Sti_mes = nullptr;
    QComboBox* Tiiki_Sti = nullptr;
    QTreeWidget* ListView = nullptr;
};

}  // namespace grading

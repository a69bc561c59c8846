#pragma once

#include <QDialog>
#include <array>
#include <optional>
#include <vector>

#include "grading/GradingModel.h"
#include "grading/GradingReport.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace platform {
class AmountCell;
}

namespace grading {

// The grading screen: the chosen ordering body's grade table for one class
// of work, the company's Y, X2 and W of the current state (改善前) or of the
// working improvement case (改善後), the inputs of the body's method and the
// grading score with the grade it reaches.
//
// The inputs reach Hatu_dt only through 閉じる and 発注機関指定; closing the
// window any other way saves nothing. The body is (re)loaded when the
// window is activated: on its first show and on the return from the
// picker, the information page or the update window, unless
// GLB_PrtToPrinter was set (the picker's キャンセル, the result report).
class Frm_Kakuduke : public QDialog {
    Q_OBJECT
  public:
    explicit Frm_Kakuduke(QWidget* parent = nullptr);

    // The window became the active window again (also the first time).
    void Form_Activate();

    void LoadHatuKikan();
    void RecalcKakuduke(int classCode);
    // False when the data file refused the inputs (the user was told).
    bool SaveHatuInputs();

    // What the screen shows, as the result page prints it.
    GradingReportData reportData() const;

    // State, for the tests and the benchmark.
    const LoadedBody& body() const { return body_; }
    bool bodyLoaded() const { return bodyLoaded_; }
    int caseCode() const { return case_; }
    const HatuInputs& inputs() const { return inputs_; }
    const CaseScores& scores() const { return scores_; }
    const ScoreResult& result() const { return result_; }
    int chosenClass() const { return classCode_; }
    int gradeCount() const { return table_.gradeCount; }

    // The buttons.
    void Cmd_Hattyu_Click();
    void Cmd_Kekka_Click();
    void Cmd_Hp_Click();
    void Cmd_kakuinfo_Click();
    void Tojiru_Click();

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    struct GradeRow {
        QFrame* row = nullptr;
        QLabel* name = nullptr;
        QLabel* lower = nullptr;
        QLabel* lowerWord = nullptr;
        QLabel* upper = nullptr;
        QLabel* upperWord = nullptr;
        QLabel* p = nullptr;
        QLabel* amount = nullptr;  // the panel with amounts only
        QLabel* x1 = nullptr;
        QLabel* z = nullptr;
        QLabel* score = nullptr;
    };
    struct GradePanel {
        QFrame* panel = nullptr;
        std::array<GradeRow, kGrades> rows;
        QFrame* xwy = nullptr;
        QLabel* x2 = nullptr;
        QLabel* y = nullptr;
        QLabel* w = nullptr;
    };

    void buildLayout();
    void buildGradePanel(GradePanel& g, bool withAmounts);
    QFrame* block(const char* name, int top, int height);

    // The panel a body's grade rows stand in: by the method for the scored
    // methods, by 完工高表示有無 for the others.
    bool amountPanelShown() const;
    GradePanel& shownPanel() { return amountPanelShown() ? pt3_ : pt1_; }
    void clearPanel(GradePanel& g);
    void showPanels(int display);
    // The scoring's input from the screen as it stands, with these two
    // entries.
    ScoreInput scoreInput(int fuyo, const QString& maxText) const;
    void showRefusal(const ScoreResult& refused);
    void showResult();
    void clearBodyState();

    // An entry's Enter: false when the text was refused (beep, text kept).
    std::optional<int> fuyoOfText() const;
    // 付与点数 for a scoring run; the box then shows it.
    int scoredFuyo();
    bool takeFuyo();
    bool takeMax();
    // 最高点数 typed and not entered, before the page: taken as Enter takes
    // it, or refused (the beep, or the score's message) and put back to the
    // text the score stands on.
    void takeTypedMax();
    void takeSplit(int index);
    void takeKuchou();
    void takeEntriesForSave();
    void takeTypedEntries();
    void recompute();
    void enterPressed(QLineEdit* cell, int key);
    void showSplitParts();

    void unreadable();
    void showModalChild(const QString& name, int top, int left);

    bool loading_ = false;
    bool firstShown_ = false;
    bool bodyLoaded_ = false;
    LoadedBody body_;
    GradeTable table_;
    int classCode_ = 0;
    int case_ = 1;
    HatuInputs inputs_;
    qint64 kuchou_ = 0;
    // What the last scoring run stood on, for the page (takeTypedEntries).
    HatuInputs scoredInputs_;
    qint64 scoredKuchou_ = 0;
    QString scoredMaxText_;
    CaseScores scores_;
    ScoreResult result_;
    bool maxShown_ = false;
    bool fuyoShown_ = false;
    bool splitShown_ = false;
    bool kuShown_ = false;

    QLabel* KikanMei = nullptr;
    QComboBox* Kosyu_Sti = nullptr;
    std::array<QRadioButton*, 2> Opt{};
    QPlainTextEdit* Kyak_Txt = nullptr;
    QPlainTextEdit* Syu_Txt = nullptr;
    QPlainTextEdit* Ta_Txt = nullptr;
    QLabel* Lbl_Max = nullptr;
    platform::AmountCell* Max_Ten = nullptr;
    QLabel* Lbl_Fuyo = nullptr;
    platform::AmountCell* Fuyo_Ten = nullptr;
    QFrame* Shi_Sti = nullptr;
    std::array<QRadioButton*, 2> shi{};
    QFrame* Kdk_Sti = nullptr;
    std::array<platform::AmountCell*, 2> Sp_Kandaka{};
    QLabel* Sp_Doboku = nullptr;
    QLabel* Sp_Tobiken = nullptr;
    QFrame* Kdk_kuSti = nullptr;
    platform::AmountCell* Ku_Kandaka = nullptr;
    QLabel* Kan_Kandaka = nullptr;
    GradePanel pt1_;
    GradePanel pt3_;
};

}  // namespace grading

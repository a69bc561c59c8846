#pragma once

#include <QDialog>
#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// 決算期の処理: choose the period to process, register a new period after the
// newest or before the oldest, delete the oldest or the newest. Shown
// modally (exec()).
//
// What it leaves for the caller: after a choice or a registration the
// working file's company record names the new current period and
// GLB_Kessanki, GLB_DataVer and GLB_RuleVersion are set; periodChanged()
// gives the panel its label. exec() returns Accepted when something was
// done (outcome() says what); the caller then runs app::RefreshCompanyState().
class Frm_KsSitei : public QDialog {
    Q_OBJECT
  public:
    enum class Outcome { None, Selected, Created, Deleted };

    explicit Frm_KsSitei(QWidget* parent = nullptr);

    Outcome outcome() const { return outcome_; }
    // The period chosen, created or deleted.
    int period() const { return period_; }

  signals:
    void periodChanged(int period);

  private:
    enum Rule { k2008, k2011, k2012, k2015 };

    void buildLayout();
    void load();
    void chooseMode(int mode);
    void periodClicked(int row);
    void ruleChosen(Rule rule);
    void selectByWindow(Rule rule);
    void execute();
    void selectExisting();
    void registerNew();
    void deletePeriod();
    int highlightedRow() const;
    // The shared rule before the current period changes or a period goes;
    // false when a screen could not save (it said why).
    bool closeWorkScreens();

    std::vector<int> periods_;
    int opening_ = 0;
    int mode_ = 0;
    bool shown2012_ = false;
    bool shown2011_ = false;
    bool setByWindow_ = false;
    Outcome outcome_ = Outcome::None;
    int period_ = 0;

    std::array<QRadioButton*, 3> opt_{};
    std::array<QRadioButton*, 4> rule_{};
    QLabel* lblKi_ = nullptr;
    QLineEdit* ksKi_ = nullptr;
    QLabel* lblKizon_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* ksMes_ = nullptr;
    QPushButton* del_ = nullptr;
    QPushButton* excute_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

#pragma once

#include <QPoint>
#include <QString>
#include <array>

#include "platform/WorkScreen.h"
#include "reports/RadarChart.h"

class QFrame;
class QLabel;
class QPushButton;

namespace db {
class Connection;
}

namespace analysis {

// One edge of a polygon of the chart, named as its line on the screen
// ("Line1_2" joins the vertices of x1 and x2, "Line8_9" x8 back to x1; the
// orange polygon's edges are "GLine…"), ends in twips.
struct RadarEdge {
    QString name;
    QPoint from;
    QPoint to;
};

// What the radar chart screen shows, without widgets: the two series by
// analysis mode and the edges of their polygons.
//
// Series 1 is the base named first in the legend (the current state alone,
// before improvement, own company, previous period), series 2 the state it
// is compared with. A value is the fraction of the axis where the vertex
// lies: the chart value cut to one decimal, over 100.
class YRadarModel {
  public:
    // Fills both series for analysis mode 1 to 4; any other mode loads
    // nothing. The engine runs leave GLB_KiSelect at 1. Database failures
    // are thrown, the series then stay as they were.
    void LoadYRadarSeries(db::Connection& c, int mode);
    // Places both polygons from the series, the hidden one too.
    void DrawYRadar();
    // Both series to 0 (and the polygons onto the centre when redrawn).
    void clear();

    const reports::RadarValues& series1() const { return series1_; }
    const reports::RadarValues& series2() const { return series2_; }
    const std::array<RadarEdge, 8>& lines() const { return lines_; }
    const std::array<RadarEdge, 8>& glines() const { return glines_; }
    // An edge by its name; nullptr for none.
    const RadarEdge* edge(const QString& name) const;

  private:
    reports::RadarValues series1_{};
    reports::RadarValues series2_{};
    std::array<RadarEdge, 8> lines_;
    std::array<RadarEdge, 8> glines_;
};

class RadarPlot;

// The radar chart screen "経営状況（Ｙ）分析チャート": the eight ratios as an
// eight-axis chart, one polygon for the current state or two compared, by
// the analysis mode its opener set. From it open the advice window, the
// chart report of the mode and the question-and-advice dialog.
class Frm_Ychart : public platform::WorkScreen {
    Q_OBJECT
  public:
    explicit Frm_Ychart(QWidget* parent = nullptr);

    const YRadarModel& model() const { return model_; }
    bool series2Shown() const { return series2Shown_; }
    bool legendShown() const { return legendShown_; }

    bool saveStep() override;

    void Tojiru_Click();
    void Prt_Click();
    void Cmd_Advice_Click();
    void Cmd_QandA_Click();

    QPushButton* Tojiru = nullptr;
    QPushButton* Prt = nullptr;
    QFrame* Consul_Mnu = nullptr;
    QPushButton* Cmd_Advice = nullptr;
    QPushButton* Cmd_QandA = nullptr;
    QLabel* Lbl_SubTitle = nullptr;
    QLabel* Ex_Mes = nullptr;
    QLabel* GEx_Mes = nullptr;

  private:
    void buildLayout();
    void Form_Load();

    int mode_ = 0;
    bool series2Shown_ = true;
    bool legendShown_ = true;
    YRadarModel model_;
    RadarPlot* plot_ = nullptr;
};

}  // namespace analysis

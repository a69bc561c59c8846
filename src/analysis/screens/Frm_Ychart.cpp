/*
 * Builds the window of an eight-axis radar chart, fills it from the database and paints it. The
 * analysis mode, read from GLB once at construction, decides which runs are loaded, which captions
 * show and whether a second polygon and the legend appear. Control goes from buildLayout to
 * Form_Load, which has YRadarModel load its series and then turn them into edges; RadarPlot reads
 * those edges back through the screen at each paint and keeps no copy. After the series change,
 * DrawYRadar must run before the plot is updated, or the old polygons are painted again.
 */
#include "analysis/screens/Frm_Ychart.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "analysis/YRun.h"
#include "company/Failures.h"
#include "company/screens/WindowHelpers.h"
#include "database/CommonRoutines.h"
#include "database/Openers.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/Screens.h"
#include "platform/TextFit.h"
#include "state/GlobalState.h"

namespace analysis {

namespace {

using company::twRect;
using reports::kRadarAxes;

// Colours of the screen, &HBBGGRR.
constexpr unsigned kBackground = 0xC79C38;
constexpr unsigned kButtonBand = 0xC0C000;
constexpr unsigned kConsulPanel = 0xC0FFFF;
constexpr unsigned kYellow = 0x00FFFF;
constexpr unsigned kPlotArea = 0xFFFFFF;
constexpr unsigned kPanelFace = 0xE0E0E0;

constexpr int kClientWidth = 10410;
constexpr int kClientHeight = 8925;

// Axis captions (control array Label3), twips; x3 and x7 on two lines.
struct AxisCaption {
    int index;
    const char* caption;
    int left, top, width, height;
    bool centred;
};
constexpr std::array<AxisCaption, 10> kAxisCaptions{{
    {7, "純支払利息比率(X1)", 4080, 1035, 2055, 240, true},
    {9, "負債回転期間(X2)", 7560, 2115, 2100, 240, false},
    {11, "総資本売上", 8685, 4590, 1035, 270, false},
    {0, "総利益率(X3)", 8910, 4815, 1185, 270, false},
    {13, "売上高経常利益率(X4)", 7605, 7260, 2265, 210, false},
    {15, "自己資本対固定資産比率(X5)", 3840, 8385, 3015, 240, false},
    {17, "自己資本比率(X6)", 1080, 7260, 1575, 240, false},
    {19, "営業キャッシュ", 300, 4590, 1275, 240, false},
    {1, "フロー(X7)", 690, 4815, 990, 240, false},
    {21, "利益剰余金(X8)", 1245, 2160, 1335, 240, false},
}};

// A shape of the design, twips.
struct TwRect {
    int left, top, width, height;
};
struct TwLine {
    int x1, y1, x2, y2;
};
constexpr TwRect kShape2{75, 15, 2265, 465};       // behind 閉じる and 印刷
constexpr TwRect kShape1{225, 885, 9915, 7890};    // plot area
constexpr TwRect kShape3{1605, 1305, 7005, 7005};  // outer ring
// With the outer ring these cut the axes at about a quarter, half and three quarters: the radii
// are 877.5, 1747.5, 2625 and 3502.5 twips. The centres differ by a few twips, near (5107, 4807).
constexpr std::array<TwRect, 3> kInnerRings{{
    {2490, 2190, 5250, 5250},  // Shape5
    {3360, 3045, 3495, 3495},  // Shape4
    {4230, 3930, 1755, 1755},  // Shape6
}};
constexpr std::array<TwLine, 4> kAxes{{
    {5100, 1305, 5100, 8295},  // Line15
    {1605, 4800, 8595, 4800},  // Line14
    {2625, 7245, 7545, 2325},  // Line6
    {7575, 7260, 2610, 2310},  // Line1
}};
// Ends 105 twips left of Ex_Mes (7170 - 7065), as kGExLine does of GEx_Mes (8700 - 8595); move a
// sample line and its label together.
constexpr TwLine kExLine{7065, 690, 6645, 690};
constexpr TwLine kGExLine{8595, 675, 8190, 675};

QString edgeName(const char* prefix, int k) {
    return QStringLiteral("%1%2_%3").arg(QLatin1String(prefix)).arg(k + 1).arg(k + 2);
}

// Stores one edge per axis, from vertex k to the next. The remainder closes the polygon: k = 7
// joins v[7] to v[0]. Names are written along with the points, so the edges have none before the
// first call.
void placeEdges(std::array<RadarEdge, 8>& edges, const char* prefix,
                const reports::RadarValues& series) {
    const auto v = reports::screenRadarVertices(series);
    for (int k = 0; k < kRadarAxes; ++k) {
        edges[size_t(k)] = {edgeName(prefix, k), v[size_t(k)], v[size_t((k + 1) % kRadarAxes)]};
    }
}

// Without autoFillBackground a child widget such as Consul_Mnu would ignore the Window colour and
// let its parent show through.
void paintBackground(QWidget* w, unsigned bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, platform::vbColor(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setTextColour(QWidget* w, unsigned bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, platform::vbColor(bgr));
    w->setPalette(p);
}

}  // namespace

// ------------------------------------------------------------ the model

void YRadarModel::LoadYRadarSeries(db::Connection& c, int mode) {
    using reports::screenRadarValues;
    switch (mode) {
        case 1:
            // series2_ is not touched in this mode and keeps its initial zeros; the screen does
            // not draw the second polygon then.
            series1_ = screenRadarValues(loadYRun(c, YPeriod::Current, YColumn::Entered).rates);
            break;
        case 2:
            // After improvement first: the engine's results hold the state
            // before improvement afterwards, as for the Y screens.
            series2_ = screenRadarValues(loadYRun(c, YPeriod::Current, YColumn::Improved).rates);
            series1_ = screenRadarValues(loadYRun(c, YPeriod::Current, YColumn::Entered).rates);
            break;
        case 3: {
            const auto rates = reports::loadOtherCompanyRates(c, GLB.GLB_Kessanki);
            series2_ = screenRadarValues(rates.other);
            series1_ = screenRadarValues(rates.own);
            break;
        }
        case 4:
            series1_ = screenRadarValues(loadYRun(c, YPeriod::Previous, YColumn::Entered).rates);
            series2_ = screenRadarValues(loadYRun(c, YPeriod::Current, YColumn::Entered).rates);
            break;
        default:
            break;
    }
}

void YRadarModel::DrawYRadar() {
    placeEdges(lines_, "Line", series1_);
    placeEdges(glines_, "GLine", series2_);
}

void YRadarModel::clear() {
    series1_ = {};
    series2_ = {};
}

// The pointer leads into the model's own arrays: it is valid as long as the model lives, and the
// next DrawYRadar changes what it points to.
const RadarEdge* YRadarModel::edge(const QString& name) const {
    for (const auto* edges : {&lines_, &glines_}) {
        for (const RadarEdge& e : *edges) {
            if (e.name == name) return &e;
        }
    }
    return nullptr;
}

// ------------------------------------------------------------- the plot

// Paints the shapes and lines of the chart screen under its controls: the
// band behind the buttons, the plot area, the rings, the axes, the two
// polygons and the legend's sample lines.
class RadarPlot : public QWidget {
  public:
    RadarPlot(const Frm_Ychart* screen, QWidget* parent) : QWidget(parent), screen_(screen) {
        setObjectName(QStringLiteral("RadarPlot"));
        // The plot covers the whole client area, so without this it could take clicks meant for
        // the window beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, platform::tw(kClientWidth), platform::tw(kClientHeight));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // 15 twips make one pixel, so the design figures can be used as they are: the plot area's
        // left edge at 225 falls on pixel 15. Pen widths are scaled too, hence the factor 15 in
        // the pen below.
        p.scale(1.0 / 15, 1.0 / 15);  // drawn in twips
        auto pen = [](unsigned bgr, double pixels) {
            QPen pen(platform::vbColor(bgr), pixels * 15);
            // The polygon edges are separate lines; round caps fill the notch that flat ends would
            // leave at a vertex.
            pen.setCapStyle(Qt::RoundCap);
            return pen;
        };
        auto rect = [](const TwRect& r) { return QRectF(r.left, r.top, r.width, r.height); };
        auto line = [&p](const TwLine& l) { p.drawLine(QLineF(l.x1, l.y1, l.x2, l.y2)); };

        p.setPen(pen(0x000000, 1));
        p.setBrush(platform::vbColor(kButtonBand));
        p.drawRect(rect(kShape2));
        p.setBrush(platform::vbColor(kPlotArea));
        p.drawRect(rect(kShape1));
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(platform::kSysWindowText, 1));
        p.drawEllipse(rect(kShape3));
        p.setPen(pen(platform::kSysActiveBorder, 1));
        for (const TwRect& r : kInnerRings) p.drawEllipse(rect(r));
        for (const TwLine& l : kAxes) line(l);

        const YRadarModel& m = screen_->model();
        auto polygon = [&](const std::array<RadarEdge, 8>& edges, unsigned colour) {
            p.setPen(pen(colour, 2));
            for (const RadarEdge& e : edges) p.drawLine(QLineF(e.from, e.to));
        };
        polygon(m.lines(), reports::kSeries1Colour);
        if (screen_->series2Shown()) polygon(m.glines(), reports::kSeries2Colour);
        if (screen_->legendShown()) {
            p.setPen(pen(reports::kSeries1Colour, 4));
            line(kExLine);
            p.setPen(pen(reports::kSeries2Colour, 4));
            line(kGExLine);
        }
    }

  private:
    // Not owned. buildLayout passes the same screen as parent, so the plot does not outlast it.
    const Frm_Ychart* screen_;
};

// ------------------------------------------------------------ the screen

Frm_Ychart::Frm_Ychart(QWidget* parent)
    : platform::WorkScreen(QStringLiteral("Frm_Ychart"), parent), mode_(GLB.GLB_GenjoKaizen) {
    // Form_Load writes into the labels and the plot that buildLayout creates, so the order is
    // fixed. mode_ is already set, and a later change of GLB_GenjoKaizen does not reach this
    // window.
    buildLayout();
    Form_Load();
}

void Frm_Ychart::buildLayout() {
    setWindowTitle(QStringLiteral(" "));
    setClientSizeTwips(kClientWidth, kClientHeight);
    paintBackground(this, kBackground);
    // Created before the other children: Qt stacks later siblings above earlier ones, so the
    // buttons and labels stay visible over the plot.
    plot_ = new RadarPlot(this, this);

    Tojiru =
        company::makeButton(this, "Tojiru", QStringLiteral("閉じる"), twRect(150, 60, 915, 375));
    Prt = company::makeButton(this, "Prt", QStringLiteral("印刷"), twRect(1125, 60, 1125, 375));
    Consul_Mnu = new QFrame(this);
    Consul_Mnu->setObjectName(QStringLiteral("Consul_Mnu"));
    Consul_Mnu->setGeometry(twRect(2400, 15, 1920, 465));
    paintBackground(Consul_Mnu, kConsulPanel);
    // A child of the panel, so its position counts from there: 2400 + 60 puts it 2460 twips from
    // the window's left edge.
    Cmd_Advice = company::makeButton(Consul_Mnu, "Cmd_Advice", QStringLiteral("経営状況アドバイス"),
                                     twRect(60, 30, 1755, 375));
    Cmd_QandA = company::makeButton(this, "Cmd_QandA", QString(), twRect(9555, 75, 570, 555));

    const QString gothic = QString::fromUtf8(platform::kPGothic);
    auto label = [&](const char* name, const QString& text, const QRect& r, double points,
                     unsigned colour) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(r);
        QFont f(gothic);
        f.setPointSizeF(points);
        l->setFont(f);
        setTextColour(l, colour);
        platform::fitCaption(l);
        return l;
    };
    Lbl_SubTitle = label("Lbl_SubTitle", QStringLiteral("経営状況（Ｙ）分析チャート"),
                         twRect(255, 540, 3885, 285), 14.25, kYellow);
    Ex_Mes = label("Ex_Mes", QString(), twRect(7170, 555, 795, 240), 11.25, kYellow);
    GEx_Mes = label("GEx_Mes", QString(), twRect(8700, 585, 795, 240), 11.25, kYellow);
    for (const AxisCaption& a : kAxisCaptions) {
        const QByteArray name = QStringLiteral("Label3_%1").arg(a.index).toLatin1();
        QLabel* l = label(name.constData(), QString::fromUtf8(a.caption),
                          twRect(a.left, a.top, a.width, a.height), 9.75, platform::kSysWindowText);
        // Only the X1 caption is centred: 4080 + 2055 / 2 is about 5107, the middle of the rings.
        // The others keep QLabel's left alignment.
        if (a.centred) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }

    connect(Tojiru, &QPushButton::clicked, this, &Frm_Ychart::Tojiru_Click);
    connect(Prt, &QPushButton::clicked, this, &Frm_Ychart::Prt_Click);
    connect(Cmd_Advice, &QPushButton::clicked, this, &Frm_Ychart::Cmd_Advice_Click);
    connect(Cmd_QandA, &QPushButton::clicked, this, &Frm_Ychart::Cmd_QandA_Click);
    setCancelButton(Tojiru);
}

void Frm_Ychart::Form_Load() {
    Lbl_SubTitle->setText(GLB.GLB_GamenTitle);
    if (mode_ == 1) {
        series2Shown_ = false;
        legendShown_ = false;
    } else {
        static const std::array<std::pair<const char*, const char*>, 3> kCaptions{{
            {"：改善前", "：改善後"},
            {"：自社", "：他社"},
            {"：前期", "：当期"},
        }};
        // Mode 2 takes pair 0, mode 3 pair 1 and mode 4 pair 2. Any other value would index
        // outside the table, so the legend texts then stay empty.
        if (mode_ >= 2 && mode_ <= 4) {
            Ex_Mes->setText(QString::fromUtf8(kCaptions[size_t(mode_ - 2)].first));
            GEx_Mes->setText(QString::fromUtf8(kCaptions[size_t(mode_ - 2)].second));
        }
    }
    Ex_Mes->setVisible(legendShown_);
    GEx_Mes->setVisible(legendShown_);
    Cmd_QandA->setVisible(mode_ != 3 && mode_ != 4);

    bool qanda = false;
    try {
        // The cursor and the connection live only inside the try block, so both are released
        // before the catch shows its message box.
        platform::WaitCursor wait;
        db::Connection c = db::OpenMainDatabase();
        model_.LoadYRadarSeries(c, mode_);
        qanda = QandA_Exists(c, GLB.GLB_QNo) != app::kFalse;
    } catch (const std::exception& e) {
        // No chart is better than one of zeros passing for the company's:
        // the screen says why and closes.
        model_.clear();
        company::showErrorBox(e, QStringLiteral("データ読込エラー"));
        // Form_Load runs inside the constructor, and the screen must not be unloaded before that
        // has finished, so the timer waits for the event loop. The lookup by name makes sure this
        // very window is still the registered one; the context object drops the timer if the
        // window is gone.
        QTimer::singleShot(0, this, [this] {
            if (platform::screens::find(objectName()) == this) unloadSelf();
        });
    }
    model_.DrawYRadar();
    platform::setQandAPicture(this, qanda);
    plot_->update();
}

// There is nothing to store, as the chart only reads. The series are dropped, while the edges keep
// their last places until DrawYRadar runs.
bool Frm_Ychart::saveStep() {
    model_.clear();
    return true;
}

void Frm_Ychart::Tojiru_Click() {
    if (mode_ == 2) GLB.GLB_QNo = 72;  // the improvement Y comparison beneath
    if (mode_ == 1) {
        if (QWidget* panel = platform::screens::find(QStringLiteral("Frm_Command"))) {
            auto* b = panel->findChild<platform::CommandButton*>(QStringLiteral("Cmd_GB_4"));
            if (b) b->setFaceColor(kPanelFace);
        }
    }
    // The advice window is modeless and can still be open when the chart closes, so it is unloaded
    // first.
    platform::screens::unload(QStringLiteral("Frm_Advice"));
    unloadSelf();
}

void Frm_Ychart::Prt_Click() {
    // Each report scores for itself; an open one is only brought forward.
    const QString report =
        mode_ == 1 ? QStringLiteral("Rpt_Ychart") : QStringLiteral("Rpt_YchartHK");
    platform::screens::show(report, 0, 0, platform::screens::Modality::Modeless);
}

void Frm_Ychart::Cmd_Advice_Click() {
    platform::screens::show(QStringLiteral("Frm_Advice"), 1000, 3441,
                            platform::screens::Modality::Modeless);
}

void Frm_Ychart::Cmd_QandA_Click() { openQandA(); }

}  // namespace analysis

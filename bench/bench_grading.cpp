// The grading simulation on the 1,800-body grading database: one fill of
// the picker's list with every offered body and one with a kana, one class
// recomputed on the grading screen (grade table, both files, Y, X2 and the
// score), and one result page drawn on the preview.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <cstdio>

#include "BenchSupport.h"
#include "TestAppFolder.h"
#include "grading/BodyList.h"
#include "grading/screens/Frm_HatyuSitei.h"
#include "grading/screens/Frm_Kakuduke.h"
#include "platform/MessageBox.h"
#include "reports/Rpt_Kakudu.h"
#include "state/GlobalState.h"

int main(int argc, char** argv) {
    bench::headless();
    QApplication qapp(argc, argv);
    bench::prepareRun(DORVANE_TEMPLATE_DIR);
    platform::MessageRecorder boxes;
    TestAppFolder app;
    bench::buildCurrentCompany(app, 3);
    QFile::copy(QStringLiteral(DORVANE_TESTDATA_DIR "/kakuduke_bodies1800.dat"),
                app.file(QStringLiteral("kakuduke.dat")));

    grading::Frm_HatyuSitei picker;
    const double all = bench::medianMs(11, [&] { picker.ShowHatuList({}); });
    const size_t allRows = picker.bodies().size();
    grading::BodyFilter kana;
    kana.kind = grading::BodyFilter::Kind::Kana;
    kana.prefixes = QStringList{QStringLiteral("ｶ"), QStringLiteral("ｶﾞ")};
    const double byKana = bench::medianMs(11, [&] { picker.ShowHatuList(kana); });
    std::printf("picker fill, %zu bodies: %.2f ms\n", allRows, all);
    std::printf("picker fill by kana (%zu bodies): %.2f ms\n", picker.bodies().size(), byKana);

    GLB.GLB_HatuCd = 1101;
    GLB.GLB_HatuName = QStringLiteral("青葉市");
    grading::Frm_Kakuduke screen;
    screen.Form_Activate();
    auto* box = screen.findChild<QComboBox*>(QStringLiteral("Kosyu_Sti"));
    box->setCurrentIndex(0);
    const double recompute = bench::medianMs(11, [&] { screen.RecalcKakuduke(1); });
    std::printf("class recompute: %.2f ms\n", recompute);

    GLB.GLB_KakuMethod = 1;
    const grading::GradingReportData data = screen.reportData();
    const double page = bench::medianMs(11, [&] {
        reports::Rpt_Kakudu report;
        report.setData(data);
        report.openReport();
    });
    std::printf("result page opened and drawn on the preview: %.2f ms\n", page);
    std::printf("messages: %zu\n", boxes.boxes().size());
    return 0;
}

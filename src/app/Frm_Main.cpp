#include "app/Frm_Main.h"

#include <QMdiArea>

#include "app/state/GlobalState.h"

namespace app {

Frm_Main::Frm_Main(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("Frm_Main"));
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    mdi_->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(mdi_);
    setWindowTitle(GLB.GLB_Kanrisya == 11 ? QStringLiteral("ドルヴァンPlus")
                                          : QStringLiteral("ドルヴァン"));
    resize(1280, 900);
}

}  // namespace app

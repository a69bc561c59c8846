#pragma once

#include <QMainWindow>

class QMdiArea;

namespace app {

// The MDI main window; every work screen is a child of its MDI area.
class Frm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Frm_Main(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdi_; }

private:
    QMdiArea* mdi_;
};

}  // namespace app

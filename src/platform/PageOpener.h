#pragma once

#include <QDialog>
#include <QString>
#include <functional>

namespace platform {

// The small windows that tell the user a page of the service's web site is
// about to be opened and open it on request. They differ in their texts,
// their help topic and the address only, so each is one row of data.
struct PageOpenerRow {
    const char* name;      // the window's name in the screens registry
    const char* title;     // Label2, the heading inside the window
    const char* message1;  // Label9
    const char* message2;  // Label10
    int helpTopic;
    // The address, built when the button is pressed (the settings are read
    // at each use).
    std::function<QString()> address;
};

// Caption " ", fixed size 8550 x 3210 twips: the heading, the product
// logo, the message panel, "アクセス実行" (Cmd_Sousin), which hands the address
// to the desktop and leaves the window open, and "キャンセル" (Cmd_Cancel,
// also Esc), which closes it.
class PageOpener : public QDialog {
    Q_OBJECT
  public:
    explicit PageOpener(PageOpenerRow row, QWidget* parent = nullptr);

  private:
    PageOpenerRow row_;
};

}  // namespace platform

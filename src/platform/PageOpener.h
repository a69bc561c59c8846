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
    // at each use); "" with `problem` set when the settings cannot be used.
    std::function<QString(QString* problem)> address;
    // Further lines of the message panel, below Label10 (Label11 …).
    const char* message3 = nullptr;
    const char* message4 = nullptr;
    const char* message5 = nullptr;
    // When set, a "？" button (Cmd_help) opens this page of the manual
    // (showHelpPage) instead of the help key's topic.
    const char* helpPage = nullptr;
};

// Caption " ", fixed size 8550 x 3210 twips (taller by a line for each
// further message): the heading, the product logo, the message panel,
// "アクセス実行" (Cmd_Sousin), which hands the address to the desktop and
// leaves the window open, the optional "？", and "キャンセル" (Cmd_Cancel,
// also Esc), which closes it.
class PageOpener : public QDialog {
    Q_OBJECT
  public:
    explicit PageOpener(PageOpenerRow row, QWidget* parent = nullptr);

  private:
    PageOpenerRow row_;
};

}  // namespace platform

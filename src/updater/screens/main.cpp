// The updater: a program of its own beside the main program, which it
// replaces with a newer edition. It ends with its window.
#include <QApplication>

#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/VersionOption.h"
#include "updater/screens/Frm_Provex.h"

int main(int argc, char** argv) {
    if (platform::answerVersionOption(argc, argv, "provex", DORVANE_VERSION)) return 0;
    QApplication qapp(argc, argv);
    platform::installScreenFonts();
    platform::showWaitAsHourglass();
    platform::speakJapaneseInQtDialogs();
    const std::unique_ptr<updater::Frm_Provex> window =
        updater::ProvexDEF(QCoreApplication::applicationDirPath());
    if (!window) return 1;
    QObject::connect(window.get(), &updater::Frm_Provex::ended, &qapp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return qapp.exec();
}

// How long a long box takes to be on the screen, and how large it is: Qt
// lays out a box's whole text before it draws it, and a box is fitted to
// its screen first (msgBox). Each text is shown with msgBox and closed with
// its button as soon as it is up; the bench prints the median time from
// the call to the box shown, the box's size and how many characters it
// shows. `--screen WxH` sets the screen (1366x768), `--rounds N` how many
// times each box is shown (5).
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "BenchTiming.h"
#include "LongBoxes.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv) {
    int rounds = 5;
    QByteArray screen = "1366x768";
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
        if (qstrcmp(argv[i], "--screen") == 0) screen = argv[i + 1];
    }
    QTemporaryDir dir;
    // The offscreen platform takes its screens from a file.
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    const QList<QByteArray> size = screen.split('x');
    longboxes::writeFile(config,
                         "{\"screens\": [{\"name\": \"bench\", \"x\": 0, \"y\": 0, "
                         "\"width\": " +
                             size.value(0) + ", \"height\": " + size.value(1) +
                             ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96}]}");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication qapp(argc, argv);

    const std::pair<const char*, QString> texts[] = {
        {"ten questions", longboxes::tenQuestions(dir.path())},
        {"a folder 3,671 characters deep", longboxes::deepFolder(dir.path(), 3671)},
        {"a line of a megabyte",
         QStringLiteral("設定ファイルの値を使えません。\r\r2行目：CheckPort=2121") +
             QString(1024 * 1024, QLatin1Char('x')) +
             QStringLiteral("\r\rもう一度実行して下さい。")},
        {"3,000 full-width characters", QStringLiteral("2行目：OfficeName=監査") +
                                            QString(3000, QChar(u'山')) +
                                            QStringLiteral("\rもう一度起動して下さい。")},
        {"twenty thousand lines", QStringLiteral("使われない行があります。\r") +
                                      QStringLiteral("1行目：X=1\r").repeated(20000) +
                                      QStringLiteral("もう一度起動して下さい。")},
    };
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    std::printf("screen %d x %d\n", room.width(), room.height());
    for (const auto& [name, text] : texts) {
        QSize shownSize;
        qsizetype shownChars = 0;
        QElapsedTimer clock;
        std::vector<double> times;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            times.push_back(clock.nsecsElapsed() / 1e6);
            watch.stop();
            shownSize = box->frameGeometry().size();
            shownChars = box->text().size();
            box->buttons().value(0)->click();
        });
        for (int round = 0; round < rounds; ++round) {
            watch.start();
            clock.start();
            platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information,
                             QStringLiteral("設定エラー"));
        }
        std::printf(
            "%-31s %8lld characters: shown in %8.2f ms (median of %d); box %d x %d, "
            "%lld characters\n",
            name, static_cast<long long>(text.size()), bench::median(times), rounds,
            shownSize.width(), shownSize.height(), static_cast<long long>(shownChars));
    }
    return 0;
}

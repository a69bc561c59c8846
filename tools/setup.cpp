// Prepares an application folder for a first start: default installation
// settings, the template files, the working file, the client folder "data"
// and a "kidou.ini" with the normal-end mark. Leaves an existing folder as
// it is. Usage: setup <application folder> <folder of generated templates>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/StartupFiles.h"
#include "platform/FileOps.h"
#include "state/Settings.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: setup <application folder> <template folder>\n");
        return 2;
    }
    QString error;
    if (!app::prepareAppFolder(args.at(1), args.at(2), &error)) {
        std::fprintf(stderr, "setup: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

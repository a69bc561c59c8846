#include <QApplication>

#include "app/Startup.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    return app::runProgram();
}

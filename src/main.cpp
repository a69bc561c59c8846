/*
 * Answers a version request before any application object exists; otherwise runProgram's result
 * becomes the exit code.
 */
#include "app/Application.h"
#include "app/Startup.h"
#include "platform/VersionOption.h"

int main(int argc, char** argv) {
    if (platform::answerVersionOption(argc, argv, "dorvane", DORVANE_VERSION)) return 0;
    app::Application qapp(argc, argv);
    return app::runProgram();
}

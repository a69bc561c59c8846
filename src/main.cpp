#include "app/Application.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
    app::Application qapp(argc, argv);
    return app::runProgram();
}

// A stand-in for a program an update package brings: a real executable of
// this machine that answers --version as the programs do ("dorvane 9.9.9"
// or "provex 9.9.9", by the name it is built with) and does nothing else.
// The tests tell editions apart by bytes appended to it.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts(FAKE_PROGRAM_NAME " 9.9.9");
        return 0;
    }
    return 1;
}

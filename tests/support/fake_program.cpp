// A stand-in for a program an update package brings: a real executable of
// this machine that answers --version as the programs do and does nothing
// else. The tests tell editions apart by bytes appended to it.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("dorvane 9.9.9");
        return 0;
    }
    return 1;
}

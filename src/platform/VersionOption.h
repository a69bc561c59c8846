#pragma once

#include <cstdio>
#include <cstring>

// "--version", the one option of the two programs: the updater runs a new
// program with it before it installs it. It is answered before anything
// else: no display, no window, no data file is touched.
namespace platform {

// True, after printing "<program> <version>", when the arguments are
// exactly "--version".
inline bool answerVersionOption(int argc, char** argv, const char* program, const char* version) {
    if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return false;
    std::printf("%s %s\n", program, version);
    return std::fflush(stdout) == 0;
}

}  // namespace platform

// dorvane-supervise: runs one program that an update brought (a
// self-extracting package, or a new program asked for its version) so that
// nothing it starts outlives it.
//
//   dorvane-supervise [--argv0 NAME] PROGRAM [ARGUMENT...]
//
// With --argv0 the program is started under NAME in place of its path (a
// program asked for its version must say its own name, not echo the one
// it was started under).
//
// Its caller starts it with the death signal SIGHUP (it dies with its
// caller). As a child subreaper it becomes the parent of every process the
// program leaves behind, also one that left the program's session or
// process group (setsid, a double fork), so each one can be found by its
// parent and ended:
//   - when the program has ended: everything left beneath it, at once;
//   - on SIGTERM or SIGINT (the caller's limit ran out): SIGTERM to
//     everything beneath it; what the program does then is waited for;
//   - on SIGHUP (the caller died, or gave up waiting): everything, at once.
// It exits only once nothing is left beneath it: as the program did (its
// exit code, or the signal that ended it), or 128 + the signal that ended
// the run. A program that cannot be started gives 127.
//
// Plain C++ on the system's calls: no library of ours, nothing that could
// start a thread or fail to load.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

namespace {

// The parent of process `pid` from /proc/<pid>/stat; 0 when it is gone.
pid_t parentOf(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[1024];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return 0;
    buf[n] = '\0';
    // The name in parentheses may hold blanks and parentheses itself: the
    // state and the parent follow the last ')'.
    const char* close = std::strrchr(buf, ')');
    if (!close) return 0;
    char state = 0;
    int parent = 0;
    if (std::sscanf(close + 1, " %c %d", &state, &parent) != 2) return 0;
    return pid_t(parent);
}

// Every process beneath this one: its children, theirs, and so on.
std::vector<pid_t> everythingBeneath() {
    std::map<pid_t, std::vector<pid_t>> children;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (pid <= 0 || *end != '\0') continue;
            if (const pid_t parent = parentOf(pid_t(pid))) children[parent].push_back(pid_t(pid));
        }
        ::closedir(proc);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> todo{::getpid()};
    while (!todo.empty()) {
        const pid_t p = todo.back();
        todo.pop_back();
        for (const pid_t c : children[p]) {
            found.push_back(c);
            todo.push_back(c);
        }
    }
    return found;
}

struct Run {
    pid_t program = 0;
    bool ended = false;
    int status = 0;
};

// Reaps every child that has ended (without waiting); false once there is
// no child at all.
bool reap(Run& run) {
    for (;;) {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, WNOHANG);
        if (pid > 0) {
            if (pid == run.program) {
                run.ended = true;
                run.status = status;
            }
            continue;
        }
        if (pid < 0 && errno == EINTR) continue;
        return !(pid < 0 && errno == ECHILD);
    }
}

// Kills everything beneath this process and waits until it is gone. A
// process forked meanwhile belongs to one that is killed: it becomes our
// child when its parent dies and is found on the next round.
void endEverything(Run& run) {
    for (;;) {
        for (const pid_t pid : everythingBeneath()) ::kill(pid, SIGKILL);
        if (!reap(run)) return;
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

[[noreturn]] void exitAs(const Run& run, int signal) {
    if (run.ended && WIFEXITED(run.status)) std::_Exit(WEXITSTATUS(run.status));
    if (run.ended && WIFSIGNALED(run.status)) {
        // Ended by a signal: so is this process, for the caller to see the
        // same; without a core file of its own.
        const int sig = WTERMSIG(run.status);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        ::signal(sig, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, sig);
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
        ::kill(::getpid(), sig);
    }
    std::_Exit(128 + signal);
}

}  // namespace

int main(int argc, char** argv) {
    const char* argv0 = nullptr;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--argv0") == 0) {
        argv0 = argv[2];
        first = 3;
    }
    if (argc <= first) {
        std::fputs("usage: dorvane-supervise [--argv0 NAME] PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const char* program = argv[first];
    if (argv0) argv[first] = const_cast<char*>(argv0);
    // Signals are taken in turn by the loop below, never in a handler.
    sigset_t handled;
    sigemptyset(&handled);
    for (const int sig : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&handled, sig);
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &handled, &before);
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("dorvane-supervise: PR_SET_CHILD_SUBREAPER");
        return 127;
    }

    Run run;
    run.program = ::fork();
    if (run.program < 0) {
        std::perror("dorvane-supervise: fork");
        return 127;
    }
    if (run.program == 0) {
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        // Should this process be killed outright, the program goes with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::execv(program, argv + first);
        std::fprintf(stderr, "dorvane-supervise: %s: %s\n", program, std::strerror(errno));
        std::_Exit(127);
    }

    for (;;) {
        siginfo_t info{};
        const int sig = ::sigwaitinfo(&handled, &info);
        if (sig < 0) continue;
        if (sig == SIGCHLD) {
            reap(run);
            if (run.ended) {
                endEverything(run);
                exitAs(run, 0);
            }
        } else if (sig == SIGTERM || sig == SIGINT) {
            for (const pid_t pid : everythingBeneath()) ::kill(pid, SIGTERM);
        } else {
            endEverything(run);
            exitAs(run, sig);
        }
    }
}

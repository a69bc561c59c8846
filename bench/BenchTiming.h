#pragma once

// How the benchmarks time: medians of repeated runs, headless by default.

#include <QByteArray>
#include <QElapsedTimer>
#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace bench {

inline double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <class F>
double medianMs(int rounds, F&& f) {
    std::vector<double> times;
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(std::move(times));
}

// Benches run without a display unless one is chosen; call before the
// application object exists.
inline void headless() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace bench

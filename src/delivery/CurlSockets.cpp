/*
 * Tracks the sockets a libcurl handle has open, through callbacks libcurl makes on opening and
 * closing, so that another thread can measure or cut them while libcurl blocks. One mutex guards
 * the list in the callbacks, the sums and cutOff alike. endConnection builds on this: a helper
 * thread cuts the sockets off when the clean-up takes too long.
 */
#include "delivery/CurlSockets.h"

#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/sockios.h>
#include <linux/tcp.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <thread>

#include "platform/Busy.h"

namespace delivery {

// libcurl keeps the bare `this` pointer and still calls `closed` during curl_easy_cleanup, so this
// object must outlive the handle.
void CurlSockets::follow(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, &CurlSockets::opened);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &CurlSockets::closed);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
}

int CurlSockets::opened(void* self, curl_socket_t socket, curlsocktype) {
    auto* s = static_cast<CurlSockets*>(self);
    std::lock_guard lock(s->mutex_);
    s->sockets_.push_back(socket);
    return CURL_SOCKOPT_OK;
}

int CurlSockets::closed(void* self, curl_socket_t socket) {
    auto* s = static_cast<CurlSockets*>(self);
    std::lock_guard lock(s->mutex_);
    s->sockets_.erase(std::remove(s->sockets_.begin(), s->sockets_.end(), socket),
                      s->sockets_.end());
    // With a close function set, libcurl leaves the closing to it; without this call each
    // connection would leak its descriptor.
    return ::close(socket);
}

qint64 CurlSockets::sum(bool (*of)(curl_socket_t, qint64*)) const {
    std::lock_guard lock(mutex_);
    if (sockets_.empty()) return -1;
    qint64 total = 0;
    for (const curl_socket_t s : sockets_) {
        qint64 n = 0;
        if (!of(s, &n)) return -1;
        total += n;
    }
    return total;
}

qint64 CurlSockets::acked() const {
#ifdef __linux__
    return sum([](curl_socket_t s, qint64* n) {
        tcp_info info{};
        socklen_t length = sizeof info;
        // An older kernel fills in less of tcp_info and says so in `length`. Without the length
        // test the untouched 0 would pass for "nothing acknowledged".
        if (getsockopt(s, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
            length < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked)
            return false;
        *n = static_cast<qint64>(info.tcpi_bytes_acked);
        return true;
    });
#else
    return -1;
#endif
}

qint64 CurlSockets::queued() const {
#ifdef __linux__
    return sum([](curl_socket_t s, qint64* n) {
        int queued = 0;
        if (ioctl(s, SIOCOUTQ, &queued) != 0) return false;
        *n = queued;
        return true;
    });
#else
    return -1;
#endif
}

void CurlSockets::cutOff() {
    std::lock_guard lock(mutex_);
    for (const curl_socket_t s : sockets_) {
        // Lingering switched on with 0 seconds makes the later close drop unsent data and reset
        // the connection. The shutdown only wakes whoever waits; the descriptor stays open and
        // listed until libcurl closes it.
        const linger atOnce{1, 0};
        setsockopt(s, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
        ::shutdown(s, SHUT_RDWR);
    }
}

void endConnection(CURL* curl, CurlSockets& sockets) {
    if (!curl) return;
    std::mutex mutex;
    std::condition_variable wake;
    bool ended = false;
    // Watches the end from beside it: libcurl's wait cannot be reached from
    // inside, but a socket cut off ends it at once.
    std::thread watch([&] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(kEndSeconds);
        std::unique_lock lock(mutex);
        while (!ended) {
            if (platform::closeAsked() || std::chrono::steady_clock::now() >= limit) {
                // Released before cutting off, so that the thread in the clean-up can set `ended`
                // without waiting for cutOff.
                lock.unlock();
                sockets.cutOff();
                return;
            }
            // A close request does not signal `wake`, so it is polled every 50 ms; the end of the
            // clean-up does signal it.
            wake.wait_for(lock, std::chrono::milliseconds(50));
        }
    });
    curl_easy_cleanup(curl);
    {
        std::lock_guard lock(mutex);
        ended = true;
    }
    wake.notify_all();
    // The thread uses this function's locals by reference, and destroying a thread not yet joined
    // would terminate the program.
    watch.join();
}

}  // namespace delivery

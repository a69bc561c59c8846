#pragma once

#include <curl/curl.h>

#include <QtGlobal>
#include <climits>
#include <mutex>
#include <vector>

namespace delivery {

// The sockets of one libcurl handle, kept as libcurl opens and closes them,
// so that the program can ask what the other end has taken and cut them
// off, from any thread.
class CurlSockets {
  public:
    // Hands `curl` the functions that keep the list (again after every
    // curl_easy_reset).
    void follow(CURL* curl);

    // What the other ends have acknowledged of the bytes sent to them; -1
    // when the system cannot tell.
    qint64 acked() const;
    // The bytes written that the other ends have not acknowledged yet; -1
    // when the system cannot tell.
    qint64 queued() const;

    // Ends every connection at once, without a word to the server: what
    // the other end has not taken goes no further, and whatever libcurl
    // waits for on them ends.
    void cutOff();

  private:
    // The sum over the sockets of what `of` tells of each; -1 when it
    // cannot tell of one, or there is none.
    qint64 sum(bool (*of)(curl_socket_t, qint64*)) const;
    static int opened(void* self, curl_socket_t socket, curlsocktype);
    static int closed(void* self, curl_socket_t socket);

    // Held while a socket is closed, so that cutOff never reaches a number
    // the system has already given to another file.
    mutable std::mutex mutex_;
    std::vector<curl_socket_t> sockets_;
};

// A time limit in seconds as libcurl takes it: it refuses one of more
// than INT_MAX milliseconds (some 24 days) and would keep its own default
// of a few minutes in its place, so a longer one is given as that longest.
inline long curlSeconds(int seconds) { return qMin<long>(seconds, INT_MAX / 1000); }

// How long the end of a connection may take: the server's answer to QUIT
// or LOGOUT changes nothing that was done before it.
inline constexpr int kEndSeconds = 5;

// Ends `curl` (curl_easy_cleanup). libcurl signs off there (QUIT, LOGOUT)
// and waits for the server's answer from a handle of its own, with the
// answer limit of the last step and no progress call, so neither that
// step's watch nor a close would reach it. This waits kEndSeconds at most,
// and not at all once a close is asked (platform::closeAsked): then the
// connections are cut off. A POP3 mailbox left without its QUIT answered
// deletes nothing; what was received stays received.
void endConnection(CURL* curl, CurlSockets& sockets);

}  // namespace delivery

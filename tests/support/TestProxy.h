#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "TestFiles.h"

// tests/support/testproxy between the client and a local server: it cuts
// a connection after some bytes, slows the server down, floods, mutes or
// rewords its answers, and records what the client sends as anyone on the
// line would read it. A test that uses
// it defines DORVANE_TEST_PROXY (CMake: dorvane_use_testproxy).
class Proxy {
  public:
    Proxy(int port, const QStringList& options) {
        record_ = dir_.filePath(QStringLiteral("sent"));
        proc_.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral(DORVANE_TEST_PROXY), QString::number(port),
                                QStringLiteral("--record"), record_} +
                        options);
        // The first line is its port; a busy machine may take a while.
        if (proc_.waitForStarted(120000))
            for (int i = 0; i < 1200 && !proc_.canReadLine(); ++i) proc_.waitForReadyRead(100);
        port_ = proc_.readLine().trimmed().toInt();
    }
    ~Proxy() {
        proc_.kill();
        proc_.waitForFinished(120000);
    }
    int port() const { return port_; }
    QByteArray clientSent() const { return testfiles::bytesOf(record_); }

  private:
    QTemporaryDir dir_;
    QString record_;
    QProcess proc_;
    int port_ = 0;
};

// Ends `proxy`, and with it every connection through it, when the test
// still waits after `ms` (0: never): a transfer that would hang comes back
// then, and hung() says so. A limit against a hang, not a measure of speed.
class HangStopper {
  public:
    HangStopper(std::unique_ptr<Proxy>& proxy, int ms) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this, &proxy] {
            hung_ = true;
            proxy.reset();
        });
        if (ms > 0) timer_.start(ms);
    }
    bool hung() const { return hung_; }

  private:
    QTimer timer_;
    bool hung_ = false;
};

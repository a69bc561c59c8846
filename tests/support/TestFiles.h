#pragma once

// Small helpers for tests that look at files and windows.

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "database/Database.h"

namespace testfiles {

// The bytes of a file; "<missing>" when it cannot be read.
inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    f.write(bytes);
}

#ifdef DORVANE_FAKE_PROGRAM
// A program that runs here and answers --version as `path` names it ("dorvane
// 9.9.9"), told apart from others by the edition appended to it (tests that
// use the fake programs).
inline QByteArray editionOf(const char* path, const QByteArray& edition) {
    QFile f(QString::fromUtf8(path));
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", path);
    return f.readAll() + '\n' + edition + '\n';
}
// The main program ("dorvane 9.9.9") and the updater ("provex 9.9.9").
inline QByteArray fakeProgram(const QByteArray& edition) {
    return editionOf(DORVANE_FAKE_PROGRAM, edition);
}
inline QByteArray fakeUpdater(const QByteArray& edition) {
    return editionOf(DORVANE_FAKE_UPDATER, edition);
}
#endif

// The supervisor beside this test (as the build links it), and a damaged
// copy of it written into `dir` for a test to run in its place: "cut" cut
// to 4096 bytes, "noexec" whole but without its execute bit.
inline QString supervisorBesideTest() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dorvane-supervise");
}
inline QString damagedSupervisor(const QString& dir, const QString& damage) {
    const QString path = dir + QStringLiteral("/dorvane-supervise");
    const QByteArray whole = bytesOf(supervisorBesideTest());
    writeBytes(path, damage == QLatin1String("cut") ? whole.left(4096) : whole);
    QFile::setPermissions(
        path, damage == QLatin1String("noexec")
                  ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                  : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Every file under `dir` (hidden ones too) with its bytes, by relative path.
inline QMap<QString, QByteArray> snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), bytesOf(path));
    }
    return files;
}

// The bytes of every file under `dir` (hidden ones and subfolders too).
inline qint64 folderSize(const QString& dir) {
    qint64 total = 0;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// The most that the files under `dir` held at once while a transfer ran on
// a worker thread: looked at every few milliseconds as the event loop turns,
// and once more when asked. A transfer that writes more than it may is
// seen growing however briefly it held the bytes.
class LargestSize {
  public:
    explicit LargestSize(const QString& dir) : dir_(dir) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(2);
        look();
    }
    qint64 largest() {
        look();
        return largest_;
    }

  private:
    void look() { largest_ = std::max(largest_, folderSize(dir_)); }
    QString dir_;
    QTimer timer_;
    qint64 largest_ = 0;
};

// While one lives, a thread writes now and then into each of the pipes
// `names` may be, so that a step that waits on one (opened by its name) is
// let go: it fails its test rather than holding it. A step that never
// waits is not touched by it.
class PipeRelease {
  public:
    explicit PipeRelease(QStringList names)
        : names_(std::move(names)), thread_([this] { run(); }) {}
    ~PipeRelease() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    PipeRelease(const PipeRelease&) = delete;
    PipeRelease& operator=(const PipeRelease&) = delete;

  private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) {
            for (const QString& name : names_) {
                const int fd =
                    ::open(QFile::encodeName(name).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) continue;
                const QByteArray zeros(4096, '\0');
                (void)!::write(fd, zeros.constData(), size_t(zeros.size()));
                ::close(fd);
            }
        }
    }
    const QStringList names_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

// The company number and name of a company file.
inline void setCompany(const QString& path, int code, const QString& name) {
    db::Connection c = db::Connection::open(path);
    c.run(QStringLiteral("UPDATE jigyo_mas SET 管理No=?, 事業所名=?;"), {code, name});
}

// A control of a window by objectName; the test stops when it is missing.
template <class T>
T* child(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    if (!c) qFatal("no control %s", qPrintable(name));
    return c;
}

}  // namespace testfiles

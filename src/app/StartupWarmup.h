#pragma once

#include <QString>
#include <thread>

namespace app {

// One-time set-ups of the libraries the start needs, begun on other cores
// while the main thread takes the lock, builds the main window and reads the
// working file, so that each is done (or well under way) when the main
// thread first needs it:
// - the font catalogue (the system's font configuration and font list),
//   first needed to measure the command panel's texts;
// - the image readers, first needed for the main window's menu bar icons;
// - the cipher library, first needed to read the working file.
// Each only prepares what the main thread would otherwise prepare itself:
// nothing here decides anything, shows anything or writes a file. The
// destructor waits for both threads.
class StartupWarmup {
  public:
    StartupWarmup();
    ~StartupWarmup();
    StartupWarmup(const StartupWarmup&) = delete;
    StartupWarmup& operator=(const StartupWarmup&) = delete;

    // The image readers and the cipher library, the latter on `cipherFile`
    // (an encrypted file of the application folder that no one writes).
    void startLoaders(const QString& cipherFile);

  private:
    std::thread fonts_;
    std::thread loaders_;
};

}  // namespace app

#include "app/StartupWarmup.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>

#include "database/Database.h"

namespace app {

namespace {

// Asking whether an image of a named format can be read makes the reader
// load every installed format plugin to ask each of them.
void loadImageReaders() {
    QBuffer none;
    none.open(QIODevice::ReadOnly);
    QImageReader probe(&none, "png");
    probe.canRead();
}

}  // namespace

StartupWarmup::StartupWarmup() : fonts_([] { QFontDatabase::families(); }) {}

StartupWarmup::~StartupWarmup() {
    if (fonts_.joinable()) fonts_.join();
    if (loaders_.joinable()) loaders_.join();
}

void StartupWarmup::startLoaders(const QString& cipherFile) {
    if (loaders_.joinable()) return;
    // Only a plain file: a pipe in its place would hold the opener, and the
    // start that waits for it, until someone wrote into it.
    struct stat st;
    const bool plain =
        ::stat(QFile::encodeName(cipherFile).constData(), &st) == 0 && S_ISREG(st.st_mode);
    loaders_ = std::thread([cipherFile, plain] {
        loadImageReaders();
        if (plain) db::warmUpCipher(cipherFile);
    });
}

}  // namespace app

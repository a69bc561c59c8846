#include "app/StartupWarmup.h"

#include <QBuffer>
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
    loaders_ = std::thread([cipherFile] {
        loadImageReaders();
        db::warmUpCipher(cipherFile);
    });
}

}  // namespace app

#pragma once

#include <QString>

#include "company/ClientFiles.h"

namespace app {

// "kidou.ini" belongs to the client-company handling; the shell reads and
// writes it under the same names.
using company::KidouEntry;
using company::kKidouFileName;
using company::kNormalEndCode;
using company::kNormalEndText;
using company::namesClient;
using company::readKidou;
using company::writeKidou;

// Prepares an application folder for a first start: default installation
// settings, the template files, the bitmaps of the screens, the working
// file (a copy of the seed, so the first start creates the company), the
// folder "data" and "kidou.ini" with the normal-end mark. Files that exist
// are left alone.
bool prepareAppFolder(const QString& appPath, const QString& templateDir, QString* error);

}  // namespace app

#include "ChosenPath.h"

#include "fileio/PathText.h"

#include <QFileInfo>

namespace vx::ui {

std::filesystem::path ToPath(const QString& path) {
    // Through UTF-8 into the system's own paths: UTF-16 on Windows, where the local 8-bit
    // encoding cannot hold every name.
    return PathFromUtf8(path.toUtf8().toStdString());
}

std::filesystem::path FileInChosenFolder(const QString& chosen, const char* fixedName) {
    return ToPath(QFileInfo(chosen).absolutePath()) / fixedName;
}

} // namespace vx::ui

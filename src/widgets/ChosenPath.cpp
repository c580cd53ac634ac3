#include "ChosenPath.h"

#include <QFile>
#include <QFileInfo>

namespace vx::ui {

std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::filesystem::path FileInChosenFolder(const QString& chosen, const char* fixedName) {
    return ToPath(QFileInfo(chosen).absolutePath()) / fixedName;
}

} // namespace vx::ui

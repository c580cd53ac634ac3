#include "WindowFont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QSet>
#include <QStringList>

namespace vx::ui {
namespace {

QString InstalledNarrowFamily() {
    // Asked by exact name: a font service that answers every unknown name with its default
    // face must not pass for a narrow one.
    const QStringList installed = QFontDatabase::families();
    for (const QString& family :
         {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")}) {
        if (installed.contains(family))
            return family;
    }
    return {};
}

// Adds the font files of `folder` to the program's fonts; true the first time for a folder.
bool AddFontsOnce(const QString& folder) {
    static QSet<QString> added;
    if (folder.isEmpty() || added.contains(folder))
        return false;
    added.insert(folder);
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                                             QDir::Files | QDir::Readable, QDir::Name))
        QFontDatabase::addApplicationFont(dir.filePath(file));
    return true;
}

} // namespace

QString BundledFontFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
}

QString WindowFontFamily(const QString& bundledFolder) {
    QString family = InstalledNarrowFamily();
    if (family.isEmpty() && AddFontsOnce(bundledFolder))
        family = InstalledNarrowFamily();
    return family;
}

QFont WindowFont(int pixels, bool bold) {
    QFont font;
    const QString family = WindowFontFamily();
    if (family.isEmpty()) {
        font.setStyleHint(QFont::SansSerif);
        font.setStretch(QFont::Condensed);
    } else {
        font.setFamily(family);
    }
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace vx::ui

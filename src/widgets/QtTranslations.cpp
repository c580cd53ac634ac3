/*
 * Loads Qt's German catalogue from the first folder that holds it and installs it. The translator
 * belongs to the application, so it lives as long as the application does.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace vx::ui {

QStringList QtCatalogueFolders() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + QStringLiteral("/translations"), programFolder,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool InstallGermanQtTexts(QCoreApplication& application, const QStringList& folders) {
    auto* translator = new QTranslator(&application);
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_de"), folder) &&
            QCoreApplication::installTranslator(translator))
            return true;
    }
    // No folder held the catalogue, so the unused translator is removed rather than left as the
    // application's child.
    delete translator;
    return false;
}

} // namespace vx::ui

#pragma once
// Qt's own texts in German, like every other text of the program: the buttons and labels of the
// file dialogs, the standard buttons of message boxes, the context menus of text boxes.

#include <QStringList>

class QCoreApplication;

namespace vx::ui {

// Where Qt's German catalogue is looked for, in this order: a "translations" folder beside the
// executable and the executable's own folder (a program copied with its files), then Qt's own
// translations folder (Debian's qt6-translations-l10n).
QStringList QtCatalogueFolders();

// Loads Qt's German catalogue from the first of `folders` that holds it and installs it into
// `application`, which owns it from then on. Returns false when no folder holds it; Qt's texts
// then stay English.
bool InstallGermanQtTexts(QCoreApplication& application,
                          const QStringList& folders = QtCatalogueFolders());

} // namespace vx::ui

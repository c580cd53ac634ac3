// volantrix-view: shows Volantrix logs as track, heights, climb and speed.
#include "fileio/Platform.h"
#include "viewer/LogbookCommand.h"
#include "viewer/ViewerWindow.h"
#include "widgets/ChosenPath.h"
#include "widgets/QtTranslations.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char* argv[]) {
    // A write beyond the file-size limit must fail with an error the user sees, not end us.
    vx::platform::ReportWriteFailuresAsErrors();

    // The logbook's commands run before any window is made, without a display.
    if (vx::view::IsLogbookCommand(argc, argv)) {
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("volantrix-view"));
        return vx::view::RunLogbookCommand(QCoreApplication::arguments(), stdout, stderr);
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("volantrix-view"));
    vx::ui::InstallGermanQtTexts(application);
    vx::view::ViewerWindow window;
    window.show();
    // The arguments' bytes as the system gave them: a name need not be UTF-8.
    window.openLogs(vx::ui::PathArguments(argc, argv));
    return application.exec();
}

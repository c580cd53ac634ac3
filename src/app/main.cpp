#include "Unit1.h"
#include "addresses/Unit2.h"
#include "fileio/Platform.h"
#include "widgets/QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // A write beyond the file-size limit must fail with an error the user sees, not end us.
    vx::platform::ReportWriteFailuresAsErrors();

    QApplication application(argc, argv);
    vx::ui::InstallGermanQtTexts(application);
    TForm1 form1;
    TForm2 form2;
    form1.SetAddressWindow(&form2);
    form1.show();
    return application.exec();
}

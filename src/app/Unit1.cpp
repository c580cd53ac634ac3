/*
 * Builds the main window around a setup editor that works directly on the window's own setup
 * record, and connects each menu action to its handler. Most handlers run their work inside
 * RunCommand. The window geometry, firmware choice and language live in toolSettings_ and are
 * written by SaveSettings on every user resize, on the language or firmware choice and on exit.
 * Every log conversion, whether from the generated menu or a named handler, ends in
 * ConvertLog(format), which asks for a log, runs the format and shows the completion message.
 */
#include "Unit1.h"

#include "DateTimeText.h"
#include "IgcDialog.h"
#include "addresses/Unit2.h"
#include "editor/SetupEditor.h"
#include "logconv/Conversions.h"
#include "logconv/Maker.h"
#include "settings/IgcSettings.h"
#include "setup/SetupFile.h"
#include "setup/Version.h"
#include "ui_TForm1.h"
#include "widgets/ChosenPath.h"
#include "widgets/Command.h"
#include "widgets/Dialogs.h"
#include "widgets/GuideWindow.h"

#include <QAction>
#include <QStringList>

#include <cstring>

namespace {

using vx::ui::CurrentDialogs;
using vx::ui::RunCommand;

// The title at start; bisV407x1Click replaces it with kFirmwareCaption.
const QString kStartCaption = QStringLiteral("VolantrixTool ") + vx::kProgramVersion +
                              QStringLiteral(" für   brelvik Volantrix ");
const QString kFirmwareCaption =
    QStringLiteral("VolantrixTool ") + vx::kProgramVersion + QStringLiteral(" für   Volantrix ");

// Caption and pattern pairs separated by '|'; in the second pair each '?' matches one character,
// so only names of VXL plus five characters are listed.
const QString kLogFilter =
    QStringLiteral("Alle CSV-Dateien (*.CSV)|*.CSV|Volantrix Log-Datei (*.CSV)|VXL?????.CSV|"
                   "Alle Dateien (*.*)|*.*");
const QString kSetupFilter =
    QStringLiteral("Volantrix Setup-Datei (VOLANTRI.HEX)|VOLANTRI.HEX|Alle HEX-Dateien|*.HEX|Alle "
                   "Dateien (*.*)|*.*");

// The lines are joined with carriage returns for the information box.
QString InformationText() {
    return QStringList{QStringLiteral("VolantrixTool für brelvik Variometer Volantrix"),
                       QString::fromUtf8(vx::kProgramVersion),
                       QStringLiteral("Zur Setup-Erstellung und Konvertierung der Logger-Daten"),
                       QStringLiteral("© brelvik"),
                       QStringLiteral("Download unter User Info bei ") + vx::kMakerWebAddress}
        .join(QLatin1Char('\r'));
}

// Linear search by exact name; nullptr when no format carries that menu item name.
const vx::ConversionFormat* FindByMenuItem(const char* menuItemName) {
    for (const vx::ConversionFormat& format : vx::ConversionFormats()) {
        if (std::strcmp(format.menuItemName, menuItemName) == 0)
            return &format;
    }
    return nullptr;
}

} // namespace

// setupUi must come first because the editor is placed into ScrollBox1 and the menu is built into
// DatenKonvertierung1. FormCreate runs last, after every action is connected.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::TForm1>()) {
    ui_->setupUi(this);
    // The editor gets no parent here; setWidget makes the scroll area own it. It keeps a reference
    // to setupRecord_, which is already constructed as a member.
    editor_ = new vx::SetupEditor(setupRecord_);
    ui_->ScrollBox1->setWidget(editor_);
    BuildConversionMenu();

    connect(ui_->Setupladen1, &QAction::triggered, this, &TForm1::Setupladen1Click);
    connect(ui_->Setupspeichern1, &QAction::triggered, this, &TForm1::Setupspeichern1Click);
    connect(ui_->Proframmbeenden1, &QAction::triggered, this, &TForm1::Proframmbeenden1Click);
    connect(ui_->SetupGrundeinstellung1, &QAction::triggered, this,
            &TForm1::SetupGrundeinstellung1Click);
    connect(ui_->bisV407x1, &QAction::triggered, this, &TForm1::bisV407x1Click);
    connect(ui_->MLinkAdressenndern1, &QAction::triggered, this, &TForm1::MLinkAdressenndern1Click);
    connect(ui_->deutsch1, &QAction::triggered, this, &TForm1::deutsch1Click);
    connect(ui_->english1, &QAction::triggered, this, &TForm1::english1Click);
    connect(ui_->Info1, &QAction::triggered, this, &TForm1::Info1Click);
    connect(ui_->IGCAngaben1, &QAction::triggered, this, &TForm1::IGCAngaben1Click);
    connect(ui_->Anleitung1, &QAction::triggered, this, &TForm1::Anleitung1Click);

    FormCreate();
}

TForm1::~TForm1() = default;

// One action per conversion format, named after its menuItemName so that FindByMenuItem and the
// named handlers reach the same format. Each lambda keeps a reference to its list element, so the
// elements of ConversionFormats() must stay in place while the window lives.
void TForm1::BuildConversionMenu() {
    for (const vx::ConversionFormat& format : vx::ConversionFormats()) {
        auto* item = new QAction(QString::fromUtf8(format.caption), this);
        item->setObjectName(QString::fromUtf8(format.menuItemName));
        ui_->DatenKonvertierung1->addAction(item);
        connect(item, &QAction::triggered, this, [this, &format] { ConvertLog(format); });
    }
}

// The geometry is set twice. First the window is placed at the defaults, and its outer geometry as
// placed seeds toolSettings_. Then LoadToolSettings reads the file and the window is placed again
// at the result.
void TForm1::FormCreate() {
    placement_ = new vx::ui::WindowPlacement(this);
    // Every user resize writes the settings file through FormResize.
    placement_->OnUserResize([this] { FormResize(); });
    // The settings' defaults are the window's geometry before the settings file is read.
    const vx::ToolSettings defaults;
    placement_->Place(QRect(defaults.left, defaults.top, defaults.width, defaults.height));
    QRect outer = vx::ui::OuterGeometry(this);
    toolSettings_.left = outer.x();
    toolSettings_.top = outer.y();
    toolSettings_.width = outer.width();
    toolSettings_.height = outer.height();
    vx::LoadToolSettings(toolSettings_);
    placement_->Place(
        QRect(toolSettings_.left, toolSettings_.top, toolSettings_.width, toolSettings_.height));

    // Each start shows the default setup; a setup file is only read on Setupladen1Click.
    vx::LoadDefaultSetup(setupRecord_);
    editor_->ApplySetupToForm();
    setWindowTitle(kStartCaption);
}

void TForm1::SaveSettings() {
    QRect outer = vx::ui::OuterGeometry(this);
    toolSettings_.left = outer.x();
    toolSettings_.top = outer.y();
    toolSettings_.width = outer.width();
    toolSettings_.height = outer.height();
    vx::SaveToolSettings(toolSettings_);
}

void TForm1::FormResize() {
    RunCommand(this, [this] { SaveSettings(); });
}

// The chosen file is remembered even when it turns out invalid, so the dialog offers it again.
void TForm1::Setupladen1Click() {
    RunCommand(this, [this] {
        std::optional<QString> chosen =
            CurrentDialogs().OpenFile(this, kSetupFilter, lastSetupFile_);
        if (!chosen)
            return;
        lastSetupFile_ = *chosen;
        // A result of 0 means the file was not accepted. The record is reset to the defaults
        // before the editor shows it.
        if (vx::ReadSetupFile(vx::ui::ToPath(*chosen), setupRecord_) == 0) {
            CurrentDialogs().Information(this,
                                         QStringLiteral("Keine gültige Volantrix Setup-Datei!"));
            vx::LoadDefaultSetup(setupRecord_);
        }
        editor_->ApplySetupToForm();
    });
}

// Cancelling the dialog writes nothing. Otherwise the choice and kSetupFileName together give
// FileInChosenFolder the target.
void TForm1::Setupspeichern1Click() {
    RunCommand(this, [this] {
        std::optional<QString> chosen =
            CurrentDialogs().SaveFile(this, QString::fromUtf8(vx::kSetupFileName));
        if (chosen)
            vx::WriteSetupFile(vx::ui::FileInChosenFolder(*chosen, vx::kSetupFileName),
                               setupRecord_);
    });
}

// The geometry is saved before close() so the next start reopens at the last position.
void TForm1::Proframmbeenden1Click() {
    RunCommand(this, [this] {
        SaveSettings();
        close();
    });
}

// Not wrapped in RunCommand; the editor's current values are replaced without a question.
void TForm1::SetupGrundeinstellung1Click() {
    vx::LoadDefaultSetup(setupRecord_);
    editor_->ApplySetupToForm();
}

// The order matters. The firmware fields change first and the defaults are reloaded, then
// SaveSettings writes FirmwareVersion 1 to the file before the title and the editor follow the
// choice.
void TForm1::bisV407x1Click() {
    RunCommand(this, [this] {
        toolSettings_.FirmwareVersion = 1;
        toolSettings_.OptionInt = 0;
        vx::LoadDefaultSetup(setupRecord_);
        SaveSettings();
        setWindowTitle(kFirmwareCaption);
        editor_->ApplySetupAfterFirmwareChoice();
    });
}

// Nothing happens before SetAddressWindow has been called. show, raise and activate bring an
// already open window to the front with its values as they were left.
void TForm1::MLinkAdressenndern1Click() {
    if (!addressWindow_)
        return;
    addressWindow_->show();
    addressWindow_->raise();
    addressWindow_->activateWindow();
}

// The language is only stored in the settings file.
void TForm1::deutsch1Click() {
    RunCommand(this, [this] {
        toolSettings_.english = 0;
        SaveSettings();
    });
}

void TForm1::english1Click() {
    RunCommand(this, [this] {
        toolSettings_.english = 1;
        SaveSettings();
    });
}

// Each named handler reaches its format through the menu item name.
void TForm1::nachKML2D1Click() {
    ConvertLog("nachKML2D1");
}
void TForm1::nachKML3D1Click() {
    ConvertLog("nachKML3D1");
}
void TForm1::nachKMLmitbaromHhe1Click() {
    ConvertLog("nachKMLmitbaromHhe1");
}
void TForm1::nachGPX1Click() {
    ConvertLog("nachGMX1");
}
void TForm1::frSkyplotter1Click() {
    ConvertLog("frSkyplotter1");
}
void TForm1::nachIGC1Click() {
    ConvertLog("nachIGC1");
}

// The named handlers do what their menu items do.
void TForm1::ConvertLog(const char* menuItemName) {
    // When no format has that name, nothing runs and no message appears.
    if (const vx::ConversionFormat* format = FindByMenuItem(menuItemName))
        ConvertLog(*format);
}

// lastLog_ is set before the conversion, so a failing log is still offered next time. The firmware
// version passed is the one currently in toolSettings_.
void TForm1::ConvertLog(const vx::ConversionFormat& format) {
    RunCommand(this, [this, &format] {
        std::optional<QString> log = CurrentDialogs().OpenFile(this, kLogFilter, lastLog_);
        if (!log)
            return;
        lastLog_ = *log;
        // The empty braces leave the IGC header texts empty for formats that do not use them.
        vx::ConversionOptions options{toolSettings_.FirmwareVersion, {}};
        if (format.usesIgcHeader)
            vx::LoadIgcSettings(options.igcHeader); // as the dialog last saved them
        const vx::ConversionResult result =
            vx::RunConversion(format, vx::ui::ToPath(*log), options);
        CurrentDialogs().Information(this, ConversionMessage(result));
    });
}

void TForm1::Info1Click() {
    CurrentDialogs().Information(this, InformationText());
}

// The dialog can throw when saving, so it runs inside RunCommand.
void TForm1::IGCAngaben1Click() {
    RunCommand(this, [this] { vx::ui::EditIgcSettings(this); });
}

void TForm1::Anleitung1Click() {
    vx::ui::ShowGuide(this);
}

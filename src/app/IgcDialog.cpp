/*
 * Moves the five IGC header texts between the settings file and the dialog's line edits. setTexts
 * fills the edits from UTF-8 strings, texts() reads them back, and EditIgcSettings loads the file,
 * shows the dialog modally and saves only on acceptance.
 */
#include "IgcDialog.h"

#include "settings/IgcSettings.h"
#include "ui_IgcDialog.h"

#include <QLineEdit>

namespace {

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

std::string Utf8(const QLineEdit* edit) {
    // Leading and trailing spaces are cut, so a name typed with a stray blank is stored without
    // it.
    return edit->text().trimmed().toStdString();
}

} // namespace

IgcDialog::IgcDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::IgcDialog>()) {
    ui_->setupUi(this);
}

IgcDialog::~IgcDialog() = default;

void IgcDialog::setTexts(const vx::IgcHeaderTexts& texts) {
    ui_->Pilot->setText(Text(texts.pilot));
    ui_->Typ->setText(Text(texts.gliderType));
    ui_->Kennzeichen->setText(Text(texts.gliderId));
    ui_->Wettbewerbskennung->setText(Text(texts.competitionId));
    ui_->Klasse->setText(Text(texts.competitionClass));
}

vx::IgcHeaderTexts IgcDialog::texts() const {
    // Aggregate initialisation fills vx::IgcHeaderTexts in its declared member order, so the five
    // edits must be listed in that order.
    return {Utf8(ui_->Pilot), Utf8(ui_->Typ), Utf8(ui_->Kennzeichen), Utf8(ui_->Wettbewerbskennung),
            Utf8(ui_->Klasse)};
}

namespace vx::ui {

void EditIgcSettings(QWidget* parent) {
    IgcHeaderTexts texts;
    LoadIgcSettings(texts);
    IgcDialog dialog(parent);
    dialog.setTexts(texts);
    // On Cancel the settings file is left untouched.
    if (dialog.exec() == QDialog::Accepted)
        SaveIgcSettings(dialog.texts());
}

} // namespace vx::ui

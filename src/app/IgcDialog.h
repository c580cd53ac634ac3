#pragma once
// "IGC-Angaben…": the pilot and the model that every IGC file's header names, kept in the
// settings file's [IGC] section. The main window and the flight viewer both offer it.

#include "logconv/IgcHeader.h"

#include <QDialog>

#include <memory>

namespace Ui {
class IgcDialog;
}

class IgcDialog : public QDialog {
    Q_OBJECT

  public:
    explicit IgcDialog(QWidget* parent = nullptr);
    ~IgcDialog() override;

    void setTexts(const vx::IgcHeaderTexts& texts);
    vx::IgcHeaderTexts texts() const;

  private:
    std::unique_ptr<Ui::IgcDialog> ui_;
};

namespace vx::ui {

// Shows the dialog with the settings file's texts and writes them back when the user confirms
// (throws vx::Failure when the file cannot be written).
void EditIgcSettings(QWidget* parent);

} // namespace vx::ui

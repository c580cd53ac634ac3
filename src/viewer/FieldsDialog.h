#pragma once
// "Felder…": the seventeen fields of the logs, each with its name, unit and factor, and whether
// it is shown as a plot of its own.

#include "ViewerSettings.h"

#include <QDialog>
#include <QList>
#include <QString>

class QTableWidget;

namespace vx::view {

struct FieldChoice {
    QString usualName; // the heading's name or "Feld N", shown where no name is set
    FieldLook look;
    bool shown = false;
};

class FieldsDialog : public QDialog {
    Q_OBJECT

  public:
    enum Column { FieldColumn, NameColumn, UnitColumn, FactorColumn, ShownColumn };

    FieldsDialog(const QList<FieldChoice>& choices, QWidget* parent = nullptr);
    // The choices as the table holds them; a factor that is no number keeps the one before.
    QList<FieldChoice> choices() const;
    QTableWidget* table() const { return table_; }

  private:
    QList<FieldChoice> original_;
    QTableWidget* table_;
};

// The text of a factor as the dialog shows it: German decimal comma, up to 15 digits.
QString FactorText(double factor);

} // namespace vx::view

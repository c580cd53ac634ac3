/*
 * Edits each log field's name, unit, factor and whether it is shown, with one table row per choice
 * in the given order. choices() reads the edited rows back over the choices the dialog was made
 * with.
 */
#include "FieldsDialog.h"

#include "logbook/GermanNumbers.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vx::view {

QString FactorText(double factor) {
    // Up to 15 significant digits with a decimal comma: 0.1 shows as 0,1.
    return logbook::GermanLocale().toString(factor, 'g', 15);
}

FieldsDialog::FieldsDialog(const QList<FieldChoice>& choices, QWidget* parent)
    : QDialog(parent), original_(choices), table_(new QTableWidget(this)) {
    setWindowTitle(QStringLiteral("Felder"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Jedes Feld des Logs kann als eigenes Diagramm erscheinen. Angezeigt wird "
                       "der Wert des Felds mal dem Faktor."),
        this));
    table_->setObjectName(QStringLiteral("fieldsTable"));
    table_->setColumnCount(5);
    table_->setHorizontalHeaderLabels({QStringLiteral("Feld"), QStringLiteral("Name"),
                                       QStringLiteral("Einheit"), QStringLiteral("Faktor"),
                                       QStringLiteral("anzeigen")});
    table_->verticalHeader()->setVisible(false);
    table_->setRowCount(static_cast<int>(choices.size()));
    for (int row = 0; row < choices.size(); ++row) {
        const FieldChoice& choice = choices[row];
        auto* field = new QTableWidgetItem(QStringLiteral("Feld %1").arg(row + 1));
        // Only enabled, so the row label can be neither edited nor selected.
        field->setFlags(Qt::ItemIsEnabled);
        table_->setItem(row, FieldColumn, field);
        auto* name = new QTableWidgetItem(choice.look.name);
        // The tooltip shows the usual name once the field has been renamed.
        name->setToolTip(choice.usualName);
        table_->setItem(row, NameColumn, name);
        table_->setItem(row, UnitColumn, new QTableWidgetItem(choice.look.unit));
        table_->setItem(row, FactorColumn, new QTableWidgetItem(FactorText(choice.look.factor)));
        auto* shown = new QTableWidgetItem(choice.usualName);
        // Checkable but not editable, and labelled with the usual name.
        shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        shown->setCheckState(choice.shown ? Qt::Checked : Qt::Unchecked);
        table_->setItem(row, ShownColumn, shown);
    }
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 560);
}

QList<FieldChoice> FieldsDialog::choices() const {
    // Starts from the original choices so that usualName carries over; the rows match them one for
    // one.
    QList<FieldChoice> result = original_;
    for (int row = 0; row < result.size(); ++row) {
        FieldChoice& choice = result[row];
        // Names and units are trimmed, and an empty one is kept as empty.
        choice.look.name = table_->item(row, NameColumn)->text().trimmed();
        choice.look.unit = table_->item(row, UnitColumn)->text().trimmed();
        bool ok = false;
        const QString factor = table_->item(row, FactorColumn)->text().trimmed();
        // Tries German first ("1,5"), then the C locale ("1.5"). Text that neither locale reads,
        // or an infinite or NaN value, keeps the original factor.
        double value = logbook::GermanLocale().toDouble(factor, &ok);
        if (!ok)
            value = QLocale::c().toDouble(factor, &ok);
        if (ok && std::isfinite(value))
            choice.look.factor = value;
        choice.shown = table_->item(row, ShownColumn)->checkState() == Qt::Checked;
    }
    return result;
}

} // namespace vx::view

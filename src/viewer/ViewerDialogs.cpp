#include "ViewerDialogs.h"

#include "widgets/ChosenPath.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QUrl>

namespace vx::view {

namespace {

// "Description|Pattern|..." as Qt's name filters: "Description (Pattern)".
QStringList NameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // A description that names its pattern already ("... (*.CSV)") keeps its text, and Qt
        // takes the pattern from the last parentheses.
        filters << description + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    }
    return filters;
}

const QString kImageFilters =
    QStringLiteral("PNG-Bild (*.png);;SVG-Grafik (*.svg);;PDF-Dokument (*.pdf)");

class QtViewerDialogs final : public ViewerDialogs {
  public:
    QStringList OpenLogs(QWidget* parent, const QString& filter, const QString& folder) override {
        QFileDialog dialog(parent);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilters(NameFilters(filter));
        dialog.setDirectory(folder);
        dialog.setWindowTitle(QStringLiteral("Log öffnen"));
        if (dialog.exec() != QDialog::Accepted)
            return {};
        // Through the URLs, which keep the bytes of a name that is no UTF-8.
        QStringList paths;
        for (const QUrl& url : dialog.selectedUrls())
            paths << vx::ui::PathTextOfUrl(url);
        return paths;
    }
    std::optional<QString> OpenFolder(QWidget* parent, const QString& folder) override {
        const QString chosen = QFileDialog::getExistingDirectory(
            parent, QStringLiteral("Ordner mit Logs öffnen"), folder);
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen;
    }
    std::optional<QString> SaveImage(QWidget* parent, const QString& path) override {
        QString selected;
        const QString chosen = QFileDialog::getSaveFileName(
            parent, QStringLiteral("Diagramm speichern"), path, kImageFilters, &selected);
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen;
    }
    std::optional<QSize> ImageSize(QWidget* parent, const QSize& size) override {
        QDialog dialog(parent);
        dialog.setWindowTitle(QStringLiteral("Bildgröße"));
        auto* layout = new QFormLayout(&dialog);
        auto* width = new QSpinBox(&dialog);
        auto* height = new QSpinBox(&dialog);
        for (QSpinBox* box : {width, height}) {
            box->setRange(200, 10000);
            box->setSuffix(QStringLiteral(" Pixel"));
        }
        width->setValue(size.width());
        height->setValue(size.height());
        layout->addRow(QStringLiteral("Breite:"), width);
        layout->addRow(QStringLiteral("Höhe:"), height);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        layout->addRow(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return QSize(width->value(), height->value());
    }
    bool ChooseFields(QWidget* parent, QList<FieldChoice>& choices) override {
        FieldsDialog dialog(choices, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        choices = dialog.choices();
        return true;
    }
    bool Print(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

QtViewerDialogs qtDialogs;
ViewerDialogs* current = &qtDialogs;

} // namespace

ViewerDialogs& CurrentViewerDialogs() {
    return *current;
}

void InstallViewerDialogs(ViewerDialogs* dialogs) {
    current = dialogs ? dialogs : &qtDialogs;
}

} // namespace vx::view

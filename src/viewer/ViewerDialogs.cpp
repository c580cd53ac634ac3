#include "ViewerDialogs.h"

#include "widgets/ChosenPath.h"

#include <QFileDialog>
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
    std::optional<QString> SaveImage(QWidget* parent, const QString& path) override {
        const QString chosen = QFileDialog::getSaveFileName(
            parent, QStringLiteral("Diagramm speichern"), path, QStringLiteral("PNG-Bild (*.png)"));
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen;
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

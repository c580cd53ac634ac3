#pragma once
// The viewer's file dialogs behind one seam, so that tests can answer in place of a person:
// several logs at once, a folder of logs, the name and size of a picture to save, and the
// printer. Messages go through the shared vx::ui::Dialogs.

#include "FieldsDialog.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

namespace vx::view {

class ViewerDialogs {
  public:
    virtual ~ViewerDialogs() = default;
    // `filter` as vx::ui::Dialogs takes it; empty when the user cancels.
    virtual QStringList OpenLogs(QWidget* parent, const QString& filter, const QString& folder) = 0;
    // A folder whose logs to open; nothing when the user cancels.
    virtual std::optional<QString> OpenFolder(QWidget* parent, const QString& folder) = 0;
    // Proposes `path` (PNG, SVG or PDF by its extension); the confirmed path, or nothing when
    // the user cancels.
    virtual std::optional<QString> SaveImage(QWidget* parent, const QString& path) = 0;
    // The pixels of a PNG, proposing `size`; nothing when the user cancels.
    virtual std::optional<QSize> ImageSize(QWidget* parent, const QSize& size) = 0;
    // "Felder…": changes `choices` (one per field) and returns true, or false when the user
    // cancels.
    virtual bool ChooseFields(QWidget* parent, QList<FieldChoice>& choices) = 0;
    // The system's print dialog for `printer`; false when the user cancels.
    virtual bool Print(QWidget* parent, QPrinter& printer) = 0;
};

ViewerDialogs& CurrentViewerDialogs();
// Installs `dialogs` (not owned) in place of Qt's; nullptr returns to Qt's.
void InstallViewerDialogs(ViewerDialogs* dialogs);

} // namespace vx::view

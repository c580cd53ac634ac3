#pragma once
// The viewer's file dialogs behind one seam, so that tests can answer in place of a person:
// several logs at once, and the name of a picture to save. Messages go through the shared
// vx::ui::Dialogs.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace vx::view {

class ViewerDialogs {
  public:
    virtual ~ViewerDialogs() = default;
    // `filter` as vx::ui::Dialogs takes it; empty when the user cancels.
    virtual QStringList OpenLogs(QWidget* parent, const QString& filter, const QString& folder) = 0;
    // Proposes `path`; the confirmed path, or nothing when the user cancels.
    virtual std::optional<QString> SaveImage(QWidget* parent, const QString& path) = 0;
};

ViewerDialogs& CurrentViewerDialogs();
// Installs `dialogs` (not owned) in place of Qt's; nullptr returns to Qt's.
void InstallViewerDialogs(ViewerDialogs* dialogs);

} // namespace vx::view

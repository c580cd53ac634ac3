#pragma once
// The one seam through which the windows ask the user for files and show messages, so that
// tests can answer in place of a person. The real program uses Qt's dialogs.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace vx::ui {

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // `filter` in the form "Description|Pattern|Description|Pattern..."; the first pair is
    // preselected. Returns the chosen path, or nothing when the user cancels.
    virtual std::optional<QString> OpenFile(QWidget* parent, const QString& filter,
                                            const QString& previous) = 0;
    // Proposes `fileName`; returns the confirmed path, or nothing when the user cancels.
    virtual std::optional<QString> SaveFile(QWidget* parent, const QString& fileName) = 0;
    // A box titled "Information" with one "OK" button; CR separates the text's lines.
    virtual void Information(QWidget* parent, const QString& text) = 0;
    // The error box that shows a failed command's message.
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // A folder, starting at `start`; nothing when the user cancels.
    virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                                const QString& start) = 0;
    // A question with one button per choice; the index of the one pressed, -1 when the box is
    // closed otherwise.
    virtual int Choose(QWidget* parent, const QString& text, const QStringList& choices) = 0;
    // A yes/no question with a tick box `option`: nothing for "Nein", else whether it is ticked.
    virtual std::optional<bool> ConfirmWithOption(QWidget* parent, const QString& text,
                                                  const QString& option) = 0;
};

// The dialogs in force: Qt's own unless a test has installed others.
Dialogs& CurrentDialogs();
// Installs `dialogs` (not owned) in place of Qt's; nullptr returns to Qt's.
void InstallDialogs(Dialogs* dialogs);

// The text as a message box shows it: each CR becomes a line break.
QString MessageLines(const QString& text);

} // namespace vx::ui

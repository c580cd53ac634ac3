/*
 * ScriptedDialogs answers the file and folder dialogs from a queue of scripted answers and counts
 * each dialog the script had no answer for. TestFolder gives a test a fresh folder and points the
 * settings variables at its config subfolder until it is destroyed. The free helpers read or write
 * a whole file, pick one value out of an INI file, and list what a widget's controls show.
 */
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>

namespace vx::test {

// An empty queue counts as unanswered and returns nothing. A scripted cancel (chosen false) also
// returns nothing but is not counted.
std::optional<QString> ScriptedDialogs::Next() {
    if (answers_.empty()) {
        ++unanswered;
        return std::nullopt;
    }
    Scripted answer = answers_.front();
    answers_.pop_front();
    if (!answer.chosen)
        return std::nullopt;
    return answer.path;
}

std::optional<QString> ScriptedDialogs::OpenFile(QWidget*, const QString& filter,
                                                 const QString& previous) {
    openRequests.push_back({filter, previous});
    return Next();
}

std::optional<QString> ScriptedDialogs::SaveFile(QWidget*, const QString& fileName) {
    savePresets << fileName;
    return Next();
}

TestFolder::TestFolder() {
    QDir(dir_.path()).mkdir(QStringLiteral("config"));
    // The settings folder's variable on POSIX systems and on Windows.
    const QString config = QDir::toNativeSeparators(dir_.filePath(QStringLiteral("config")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("APPDATA", config.toLocal8Bit());
}

TestFolder::~TestFolder() {
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("APPDATA");
}

QString TestFolder::settingsFile() const {
    return dir_.filePath(QStringLiteral("config/VolantrixTool.ini"));
}

QStringList TestFolder::Listing() const {
    QStringList names =
        QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    // The settings folder is dropped, so a test sees only the files it made itself.
    names.removeAll(QStringLiteral("config"));
    names.sort();
    return names;
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Only a "key=" line inside a section of the same name matches, in any case. For example, "[Port]"
// followed by "port=COM3" gives "COM3". The first match wins, and an unreadable file gives
// nothing.
std::optional<QString> IniValue(const QString& iniPath, const QString& key) {
    const QStringList lines = QString::fromUtf8(ReadBytes(iniPath)).split(QLatin1Char('\n'));
    QString section;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            section = line.mid(1, line.size() - 2);
        else if (section.compare(key, Qt::CaseInsensitive) == 0 &&
                 line.startsWith(key + QLatin1Char('='), Qt::CaseInsensitive))
            return line.mid(key.size() + 1);
    }
    return std::nullopt;
}

} // namespace vx::test

#include <QAbstractButton>
#include <QLineEdit>

namespace vx::test {

// Line edits give "name text=…" and checkable buttons give "name on" or "name off"; other widgets
// add nothing. The list is sorted, so the order of the children does not matter.
QStringList ControlStates(const QWidget* root) {
    QStringList states;
    for (const QWidget* child : root->findChildren<QWidget*>()) {
        const QString name = child->objectName();
        if (const auto* edit = qobject_cast<const QLineEdit*>(child))
            states << name + QStringLiteral(" text=") + edit->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(child);
                 button && button->isCheckable())
            states << name + (button->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off"));
    }
    states.sort();
    return states;
}

} // namespace vx::test

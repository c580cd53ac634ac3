// Qt's own texts in German: the file dialogs the program opens through its dialog seam, and
// the context menu of a text box, once the program has loaded Qt's German catalogue.

#include "widgets/Dialogs.h"
#include "widgets/QtTranslations.h"
#include "widgets/ValueMemo.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The texts a file dialog shows on its buttons and beside its fields, read while it is open;
// the dialog is then cancelled. `open` opens it through the program's seam.
QStringList FileDialogTexts(const std::function<void()>& open) {
    QStringList texts;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        for (QAbstractButton* button :
             dialog->findChild<QDialogButtonBox*>()->findChildren<QAbstractButton*>())
            texts << button->text();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible())
                texts << label->text();
        dialog->reject();
    });
    poll.start(10);
    open();
    return texts;
}

QStringList MenuTexts(QWidget* textBox) {
    std::unique_ptr<QMenu> menu(qobject_cast<QLineEdit*>(textBox)->createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

} // namespace

class GermanQtTextsTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs first: until a catalogue is installed Qt speaks English, so the German below is the
    // catalogue's doing. A folder without the catalogue installs nothing.
    void folderWithoutCatalogueLeavesQtEnglish() {
        QTemporaryDir empty;
        QVERIFY(!vx::ui::InstallGermanQtTexts(*qApp, {empty.path()}));
        vx::ui::ValueMemo memo;
        QVERIFY2(MenuTexts(&memo).contains(QStringLiteral("&Copy")),
                 qPrintable(MenuTexts(&memo).join(QLatin1Char('|'))));
    }

    // A program copied together with its files finds the catalogue in a folder beside it.
    void catalogueInAFolderOfItsOwnIsFound() {
        QTemporaryDir folder;
        const QString installed =
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
        QVERIFY2(QFile::copy(installed, folder.filePath(QStringLiteral("qtbase_de.qm"))),
                 qPrintable(installed));
        QTemporaryDir empty;
        QVERIFY(vx::ui::InstallGermanQtTexts(*qApp, {empty.path(), folder.path()}));
        vx::ui::ValueMemo memo;
        QVERIFY2(MenuTexts(&memo).contains(QStringLiteral("&Kopieren")),
                 qPrintable(MenuTexts(&memo).join(QLatin1Char('|'))));
    }

    // The program's own search finds the catalogue that Debian's package installs.
    void programFindsTheInstalledCatalogue() {
        QVERIFY(vx::ui::QtCatalogueFolders().contains(
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QVERIFY(vx::ui::InstallGermanQtTexts(*qApp));
    }

    void fileDialogsSpeakGerman() {
        QVERIFY(vx::ui::InstallGermanQtTexts(*qApp));
        vx::ui::Dialogs& dialogs = vx::ui::CurrentDialogs();
        const QStringList open = FileDialogTexts([&] {
            QVERIFY(!dialogs.OpenFile(nullptr, QStringLiteral("Alle Dateien (*.*)|*.*"), {}));
        });
        for (const char* text :
             {"&Öffnen", "Abbrechen", "Suchen in:", "Datei&name:", "Dateien des Typs:"})
            QVERIFY2(open.contains(QString::fromUtf8(text)),
                     qPrintable(text + QStringLiteral(" not in ") + open.join(QLatin1Char('|'))));
        const QStringList save = FileDialogTexts(
            [&] { QVERIFY(!dialogs.SaveFile(nullptr, QStringLiteral("VOLANTRI.HEX"))); });
        for (const char* text : {"S&peichern", "Abbrechen", "Datei&name:"})
            QVERIFY2(save.contains(QString::fromUtf8(text)),
                     qPrintable(text + QStringLiteral(" not in ") + save.join(QLatin1Char('|'))));
    }

    void textBoxMenuSpeaksGerman() {
        QVERIFY(vx::ui::InstallGermanQtTexts(*qApp));
        QLineEdit box;
        const QStringList texts = MenuTexts(&box);
        for (const char* text : {"&Rückgängig", "&Kopieren", "Alles auswählen"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)),
                     qPrintable(text + QStringLiteral(" not in ") + texts.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(GermanQtTextsTest)
#include "GermanQtTextsTest.moc"

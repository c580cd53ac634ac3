// The guide's window as a reader uses it, on a small guide of the test's own: its pages and
// their list, a link clicked to another page and back and forward, the pictures, the search in
// the page and across pages; where the guide is looked for; and F1 in both programs' windows.

#include "support/ScriptedDialogs.h"

#include "addresses/Unit2.h"
#include "app/Unit1.h"
#include "widgets/GuideWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include <algorithm>
#include <functional>

#ifdef VX_WITH_VIEWER
#include "viewer/ViewerWindow.h"
#endif

using vx::test::ScriptedDialogs;
using vx::test::TestFolder;
using vx::ui::GuideWindow;

namespace {

void Write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A guide of three pages: the contents, a page with a small and a wide picture and the word
// "Thermik" that only it holds, and one more.
void WriteGuide(const QString& folder) {
    Write(folder + QStringLiteral("/index.md"),
          "# Inhalt\n\nWillkommen. Weiter zu [den Bildern](02-bilder.md) oder "
          "[zum Schluss](03-schluss.md).\n");
    Write(folder + QStringLiteral("/02-bilder.md"),
          "# Bilder\n\n![klein](bilder/klein.png)\n\nÜber der Wiese steht Thermik.\n\n"
          "![breit](bilder/breit.png)\n\nZurück zum [Inhalt](index.md).\n");
    Write(folder + QStringLiteral("/03-schluss.md"), "# Schluss\n\nNoch ein Wort: Landung.\n");
    QDir().mkpath(folder + QStringLiteral("/bilder"));
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::red);
    QVERIFY(small.save(folder + QStringLiteral("/bilder/klein.png")));
    QImage wide(3000, 200, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QVERIFY(wide.save(folder + QStringLiteral("/bilder/breit.png")));
}

// The place of the link to `href` in the shown page, in the viewport's coordinates.
QPoint LinkPoint(vx::ui::GuideBrowser* browser, const QString& href) {
    QTextDocument* document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() == href) {
                QTextCursor cursor(document);
                cursor.setPosition(fragment.position() + 1);
                return browser->cursorRect(cursor).center();
            }
        }
    }
    return {-1, -1};
}

// The pictures of the shown page, by name, as the page has them loaded.
QList<QImage> Pictures(vx::ui::GuideBrowser* browser) {
    QList<QImage> pictures;
    QTextDocument* document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QVariant image = document->resource(QTextDocument::ImageResource,
                                                          QUrl(format.toImageFormat().name()));
                pictures << image.value<QImage>();
            }
        }
    }
    return pictures;
}

// A caption as the guide writes it: one blank between words, no mnemonic.
QString Simplified(QString text) {
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// Every path of the menus below `bar`: "Datei > Setup speichern", submenus included.
QStringList MenuPaths(QMenuBar* bar) {
    QStringList paths;
    std::function<void(const QList<QAction*>&, const QString&)> walk =
        [&](const QList<QAction*>& actions, const QString& above) {
            for (QAction* action : actions) {
                if (action->isSeparator())
                    continue;
                const QString here = (above.isEmpty() ? QString() : above + QStringLiteral(" > ")) +
                                     Simplified(action->text());
                paths << here;
                if (action->menu())
                    walk(action->menu()->actions(), here);
            }
        };
    walk(bar->actions(), {});
    return paths;
}

QStringList ListTexts(QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

} // namespace

class GuideWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void pagesLinksPicturesBackAndForward();
    void searchFindsInThePageThenInTheNextPagesAndSaysWhenNothingHolds();
    void guideIsFoundInTheFirstFolderThatHoldsIt();
    void missingGuideIsReported();
    void guideItemTakesF1FromAnyOtherItem();
    void f1OpensTheGuideFromTheMainWindowAndTheAddressWindow();
    void everyMenuPathTheGuideNamesIsInTheProgramsMenus();
#ifdef VX_WITH_VIEWER
    void f1OpensTheGuideFromTheViewer();
#endif
};

void GuideWindowTest::pagesLinksPicturesBackAndForward() {
    QTemporaryDir folder;
    WriteGuide(folder.path());
    GuideWindow window(folder.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.currentPage(), QStringLiteral("index.md"));
    QCOMPARE(ListTexts(window.pageList()),
             (QStringList{QStringLiteral("Inhalt"), QStringLiteral("Bilder"),
                          QStringLiteral("Schluss")}));
    QVERIFY(window.browser()->toPlainText().startsWith(QStringLiteral("Inhalt\nWillkommen.")));
    QVERIFY2(window.windowTitle().endsWith(QStringLiteral("Inhalt")),
             qPrintable(window.windowTitle()));

    // A click on the link opens the other page, as a reader clicks it.
    const QPoint link = LinkPoint(window.browser(), QStringLiteral("02-bilder.md"));
    QVERIFY(link.x() >= 0);
    QTest::mouseClick(window.browser()->viewport(), Qt::LeftButton, {}, link);
    QTRY_COMPARE(window.currentPage(), QStringLiteral("02-bilder.md"));
    QVERIFY(window.browser()->toPlainText().contains(QStringLiteral("Über der Wiese")));
    QCOMPARE(window.pageList()->currentItem()->text(), QStringLiteral("Bilder"));

    // The pictures beside the page: the small one as it is, the wide one fitted to the page.
    const QList<QImage> pictures = Pictures(window.browser());
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures[0].size(), QSize(40, 30));
    QCOMPARE(pictures[0].pixelColor(5, 5), QColor(Qt::red));
    QVERIFY(!pictures[1].isNull());
    QVERIFY2(pictures[1].width() < window.browser()->viewport()->width(),
             qPrintable(QString::number(pictures[1].width())));
    QVERIFY(pictures[1].width() > 200);

    auto* back = window.findChild<QAction*>(QStringLiteral("guideBack"));
    auto* forward = window.findChild<QAction*>(QStringLiteral("guideForward"));
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());
    back->trigger();
    QCOMPARE(window.currentPage(), QStringLiteral("index.md"));
    QVERIFY(window.browser()->toPlainText().startsWith(QStringLiteral("Inhalt")));
    QVERIFY(forward->isEnabled());
    forward->trigger();
    QCOMPARE(window.currentPage(), QStringLiteral("02-bilder.md"));

    // The list opens a page too; "Inhalt" returns to the first.
    QListWidget* list = window.pageList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(2)).center());
    QCOMPARE(window.currentPage(), QStringLiteral("03-schluss.md"));
    window.findChild<QAction*>(QStringLiteral("guideContents"))->trigger();
    QCOMPARE(window.currentPage(), QStringLiteral("index.md"));
}

void GuideWindowTest::searchFindsInThePageThenInTheNextPagesAndSaysWhenNothingHolds() {
    QTemporaryDir folder;
    WriteGuide(folder.path());
    Write(folder.path() + QStringLiteral("/03-schluss.md"),
          "# Schluss\n\nNoch ein Wort: Landung nach der thermik.\n");
    GuideWindow window(folder.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Typed and Enter, as a reader searches: the word is on the second page only, in two cases.
    QTest::keyClicks(window.searchField(), QStringLiteral("Thermik"));
    QCOMPARE(ListTexts(window.pageList()),
             (QStringList{QStringLiteral("Bilder (1)"), QStringLiteral("Schluss (1)")}));
    QTest::keyClick(window.searchField(), Qt::Key_Return);
    QCOMPARE(window.currentPage(), QStringLiteral("02-bilder.md"));
    QCOMPARE(window.browser()->textCursor().selectedText(), QStringLiteral("Thermik"));
    // Next: the page after it, then round to the first page that holds it.
    QTest::keyClick(window.searchField(), Qt::Key_Return);
    QCOMPARE(window.currentPage(), QStringLiteral("03-schluss.md"));
    QCOMPARE(window.browser()->textCursor().selectedText(), QStringLiteral("thermik"));
    QVERIFY(window.findNext(QStringLiteral("thermik")));
    QCOMPARE(window.currentPage(), QStringLiteral("02-bilder.md"));

    // Twice in one page: the second place before any other page.
    QVERIFY(window.findNext(QStringLiteral("e")));
    const QString page = window.currentPage();
    const int first = window.browser()->textCursor().position();
    QVERIFY(window.findNext(QStringLiteral("e")));
    QCOMPARE(window.currentPage(), page);
    QVERIFY(window.browser()->textCursor().position() > first);

    window.searchField()->clear();
    QCOMPARE(window.pageList()->count(), 3);
    QVERIFY(!window.findNext(QStringLiteral("Seitenwind")));
    QCOMPARE(window.statusBar()->findChild<QLabel*>()->text(),
             QStringLiteral("„Seitenwind“ steht nirgends in der Anleitung."));
    QCOMPARE(window.pagesContaining(QStringLiteral("LANDUNG")),
             QStringList{QStringLiteral("03-schluss.md")});
}

void GuideWindowTest::guideIsFoundInTheFirstFolderThatHoldsIt() {
    QTemporaryDir root;
    const QString empty = root.filePath(QStringLiteral("leer"));
    const QString first = root.filePath(QStringLiteral("erste"));
    const QString second = root.filePath(QStringLiteral("zweite"));
    QDir().mkpath(empty);
    WriteGuide(first);
    WriteGuide(second);
    const QString missing = root.filePath(QStringLiteral("fehlt"));
    QCOMPARE(vx::ui::FindGuideFolder({missing, empty, first, second}), first);
    QCOMPARE(vx::ui::FindGuideFolder({missing, empty}), QString());

    // Beside the program first, where the Windows installer puts it; the source tree's guide
    // before the system's, so a build run where it was made shows its own.
    const QStringList candidates = vx::ui::GuideFolderCandidates();
    QCOMPARE(candidates.size(), 4);
    QCOMPARE(candidates[0], QCoreApplication::applicationDirPath() + QStringLiteral("/anleitung"));
    QVERIFY(candidates[1].endsWith(QStringLiteral("share/doc/volantrix-tool/anleitung")));
    QCOMPARE(candidates[3], QStringLiteral("/usr/share/doc/volantrix-tool/anleitung"));
    QVERIFY(QFileInfo::exists(candidates[2] + QStringLiteral("/index.md")));
}

void GuideWindowTest::missingGuideIsReported() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    QWidget owner;
    QTemporaryDir empty;
    vx::ui::ShowGuide(&owner, {empty.path()});
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY(dialogs.errors[0].startsWith(QStringLiteral("Die Anleitung ist nicht da")));
    QVERIFY(!owner.findChild<GuideWindow*>());
}

void GuideWindowTest::guideItemTakesF1FromAnyOtherItem() {
    QMainWindow window;
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("Hilfe"));
    QAction* about = help->addAction(QStringLiteral("Über"));
    about->setShortcut(QKeySequence(Qt::Key_F1));
    QAction* guide = vx::ui::AddGuideItem(help, &window, about);
    QCOMPARE(help->actions(), (QList<QAction*>{guide, about}));
    QCOMPARE(guide->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(about->shortcut().isEmpty());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    QVERIFY(window.findChild<GuideWindow*>());
}

void GuideWindowTest::f1OpensTheGuideFromTheMainWindowAndTheAddressWindow() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm1 form1;
    TForm2 form2;
    form1.SetAddressWindow(&form2);
    form1.show();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    QTest::keyClick(&form1, Qt::Key_F1);
    auto* guide = form1.findChild<GuideWindow*>();
    QVERIFY(guide);
    QVERIFY(guide->isVisible());
    QCOMPARE(guide->currentPage(), QStringLiteral("index.md"));
    QVERIFY(guide->pages().size() > 5);
    guide->close();

    // From the address window too, to the same window.
    form2.show();
    form2.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form2));
    QTest::keyClick(&form2, Qt::Key_F1);
    QVERIFY(guide->isVisible());
    QCOMPARE(form1.findChildren<GuideWindow*>().size(), 1);
    QCOMPARE(dialogs.errors, QStringList());
}

void GuideWindowTest::everyMenuPathTheGuideNamesIsInTheProgramsMenus() {
    TestFolder folder;
    TForm1 form1;
    QStringList menuPaths = MenuPaths(form1.menuBar());
#ifdef VX_WITH_VIEWER
    // The logbook, which the viewer opens in a window of its own, lives in this test's folder.
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    ScriptedDialogs dialogs;
    vx::view::ViewerWindow viewer(folder.file(QStringLiteral("viewer.ini")));
    menuPaths += MenuPaths(viewer.menuBar());
    // The windows the viewer's menu opens, with menus of their own.
    for (QAction* item : viewer.findChildren<QAction*>()) {
        if (item->text() == QStringLiteral("Flugbuch…"))
            item->trigger();
    }
    for (QMainWindow* window : viewer.findChildren<QMainWindow*>())
        menuPaths += MenuPaths(window->menuBar());
    QCOMPARE(dialogs.errors, QStringList());
#endif
    // „Datei“ > „Setup speichern“, also across a line break of the page.
    const QRegularExpression path(QStringLiteral("„[^“]+“(\\s*>\\s*„[^“]+“)+"));
    const QRegularExpression caption(QStringLiteral("„([^“]+)“"));
    const QString guide = vx::ui::FindGuideFolder();
    QVERIFY(!guide.isEmpty());
    int paths = 0;
    QStringList missing;
    for (const QString& page : QDir(guide).entryList({QStringLiteral("*.md")})) {
        QFile file(QDir(guide).filePath(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = path.globalMatch(text); match.hasNext();) {
            QStringList captions;
            const QString found = match.next().captured(0);
            for (auto part = caption.globalMatch(found); part.hasNext();)
                captions << Simplified(part.next().captured(1));
            ++paths;
            const QString wanted = captions.join(QStringLiteral(" > "));
            const bool there =
                std::any_of(menuPaths.begin(), menuPaths.end(), [&](const QString& p) {
                    return p == wanted || p.startsWith(wanted + QStringLiteral(" > "));
                });
            if (!there)
                missing << page + QStringLiteral(": ") + wanted;
        }
    }
    QVERIFY(paths > 20);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

#ifdef VX_WITH_VIEWER
void GuideWindowTest::f1OpensTheGuideFromTheViewer() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    vx::view::ViewerWindow window(folder.file(QStringLiteral("viewer.ini")));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    auto* guide = window.findChild<GuideWindow*>();
    QVERIFY(guide);
    QVERIFY(guide->isVisible());
    QCOMPARE(guide->currentPage(), QStringLiteral("index.md"));
    // "Hilfe" holds it first.
    auto* help = window.findChild<QMenu*>(QStringLiteral("menuHilfe"));
    QVERIFY(help);
    QCOMPARE(help->actions().value(0)->text(), QStringLiteral("Anleitung"));
    QCOMPARE(help->actions().value(0)->shortcut(), QKeySequence(Qt::Key_F1));
    // F1 is the guide's alone ("Über" has none).
    for (QAction* other : window.findChildren<QAction*>()) {
        if (other != help->actions().value(0))
            QVERIFY2(other->shortcut() != QKeySequence(Qt::Key_F1), qPrintable(other->text()));
    }
    QCOMPARE(dialogs.errors, QStringList());
}
#endif

QTEST_MAIN(GuideWindowTest)
#include "GuideWindowTest.moc"

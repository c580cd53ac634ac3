/*
 * Finds the guide's folder, then shows its Markdown pages in a window with a page list, back and
 * forward, and a search. loadPages fills three parallel lists: file names, titles and plain texts,
 * one index per page. These feed the page list, which is filtered with hit counts while the search
 * text changes. Enter or "Weitersuchen" searches the shown page first and then the other pages
 * holding the text. Each change of the browser's source goes through pageShown, which updates the
 * window title and the list's selection.
 */
#include "GuideWindow.h"

#include "Dialogs.h"
#include "widgets/GuidePaths.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>

namespace vx::ui {

namespace {

// A page's text as the reader sees it (no Markdown marks), for the search.
QString PlainText(const QString& markdown) {
    // Parsing the Markdown into a document and reading it back drops the marks, so a search for a
    // word does not miss it because of emphasis or link syntax.
    QTextDocument document;
    document.setMarkdown(markdown);
    return document.toPlainText();
}

// The page's first heading, else its file name.
QString TitleOf(const QString& markdown, const QString& fileName) {
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        // Only a level-one heading counts: a line with "## " fails this test because its second
        // character is not a space. A trailing carriage return is removed by trimmed().
        if (line.startsWith(QLatin1String("# ")))
            return line.mid(2).trimmed();
    }
    return fileName;
}

QString NotFound(const QString& text) {
    return QStringLiteral("„%1“ steht nirgends in der Anleitung.").arg(text);
}

QString ReadText(const QString& path) {
    QFile file(path);
    // An unreadable page gives empty text; it is still listed, titled by its file name, and the
    // search never matches it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QStringList GuideFolderCandidates() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + QStringLiteral("/anleitung"),
            QDir::cleanPath(programFolder + QStringLiteral("/../" VX_GUIDE_INSTALL_DIR)),
            QStringLiteral(VX_GUIDE_SOURCE_DIR), QStringLiteral("/usr/" VX_GUIDE_INSTALL_DIR)};
}

QString FindGuideFolder(const QStringList& candidates) {
    for (const QString& folder : candidates) {
        // A folder counts only when the first page is a regular file in it; the absolute path
        // resolves the "/../" of the second candidate.
        if (QFileInfo(QDir(folder).filePath(QString::fromLatin1(kGuideFirstPage))).isFile())
            return QDir(folder).absolutePath();
    }
    return {};
}

QVariant GuideBrowser::loadResource(int type, const QUrl& name) {
    QVariant resource = QTextBrowser::loadResource(type, name);
    // Only images that arrive as raw bytes are decoded and maybe scaled; every other resource
    // passes through as the base class loaded it.
    if (type != QTextDocument::ImageResource || resource.typeId() != QMetaType::QByteArray)
        return resource;
    QImage image = QImage::fromData(resource.toByteArray());
    // A screenshot wider than the page is shown at the page's width, room left for the
    // scroll bar that a long page gets.
    const int width = viewport()->width() - 2 * int(document()->documentMargin()) -
                      verticalScrollBar()->sizeHint().width() - 8;
    // Example: viewport 800, margin 4 and scroll bar 15 give 800 - 8 - 15 - 8 = 769, so a
    // 1200-pixel screenshot is scaled to 769. At 200 or less, as in a window not yet laid out,
    // images keep their size.
    if (!image.isNull() && width > 200 && image.width() > width)
        return image.scaledToWidth(width, Qt::SmoothTransformation);
    // Bytes that do not decode are handed back unchanged.
    return image.isNull() ? resource : QVariant(image);
}

GuideWindow::GuideWindow(const QString& folder, QWidget* parent)
    : QMainWindow(parent), folder_(folder), browser_(new GuideBrowser), search_(new QLineEdit),
      list_(new QListWidget), status_(new QLabel) {
    setWindowTitle(QStringLiteral("VolantrixTool – Anleitung"));
    browser_->setOpenExternalLinks(true);
    // Relative names of links and pictures in the pages resolve against the guide folder.
    browser_->setSearchPaths({folder_});

    auto* bar = addToolBar(QStringLiteral("Anleitung"));
    bar->setObjectName(QStringLiteral("guideToolBar"));
    bar->setMovable(false);
    auto* back = bar->addAction(QStringLiteral("◀ Zurück"), browser_, &QTextBrowser::backward);
    back->setObjectName(QStringLiteral("guideBack"));
    back->setShortcuts(QKeySequence::Back);
    // Both history buttons start disabled; the browser's availability signals switch them on and
    // off from then on.
    back->setEnabled(false);
    auto* forward = bar->addAction(QStringLiteral("Vor ▶"), browser_, &QTextBrowser::forward);
    forward->setObjectName(QStringLiteral("guideForward"));
    forward->setShortcuts(QKeySequence::Forward);
    forward->setEnabled(false);
    auto* contents = bar->addAction(QStringLiteral("Inhalt"), this,
                                    [this] { showPage(QString::fromLatin1(kGuideFirstPage)); });
    contents->setObjectName(QStringLiteral("guideContents"));
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    bar->addSeparator();
    search_->setObjectName(QStringLiteral("guideSearch"));
    search_->setPlaceholderText(QStringLiteral("In der Anleitung suchen"));
    search_->setClearButtonEnabled(true);
    search_->setMaximumWidth(320);
    bar->addWidget(search_);
    auto* next =
        bar->addAction(QStringLiteral("Weitersuchen"), this, [this] { findNext(search_->text()); });
    next->setObjectName(QStringLiteral("guideFindNext"));
    next->setShortcuts(QKeySequence::FindNext);
    // Added to the window rather than to a bar, so the Find shortcut works while this action
    // appears nowhere.
    auto* focusSearch = new QAction(this);
    focusSearch->setShortcuts(QKeySequence::Find);
    connect(focusSearch, &QAction::triggered, this, [this] {
        search_->setFocus();
        search_->selectAll();
    });
    addAction(focusSearch);
    connect(search_, &QLineEdit::returnPressed, this, [this] { findNext(search_->text()); });
    connect(search_, &QLineEdit::textChanged, this, &GuideWindow::searchEdited);

    list_->setObjectName(QStringLiteral("guidePages"));
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
    // Clicking and activating can both fire for one item; the second call finds the page already
    // shown and only scrolls it to the top.
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
    connect(browser_, &QTextBrowser::sourceChanged, this, &GuideWindow::pageShown);

    auto* splitter = new QSplitter;
    splitter->addWidget(list_);
    splitter->addWidget(browser_);
    // Only the page view takes extra width when the window grows; the list keeps its width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 780});
    setCentralWidget(splitter);
    statusBar()->addWidget(status_, 1);
    resize(1040, 760);

    // The order matters: showing the first page emits sourceChanged, and pageShown can select its
    // row only once the list is filled.
    loadPages();
    listPages({});
    showPage(QString::fromLatin1(kGuideFirstPage));
}

void GuideWindow::loadPages() {
    QDir dir(folder_);
    const QStringList files =
        dir.entryList({QStringLiteral("*.md")}, QDir::Files | QDir::Readable, QDir::Name);
    // The first page leads; the others follow in the order of their names.
    QStringList ordered;
    // entryList already sorts by name; the first page is taken out of that order and put at the
    // front.
    if (files.contains(QString::fromLatin1(kGuideFirstPage)))
        ordered << QString::fromLatin1(kGuideFirstPage);
    for (const QString& file : files) {
        if (file != QString::fromLatin1(kGuideFirstPage))
            ordered << file;
    }
    for (const QString& file : ordered) {
        const QString markdown = ReadText(dir.filePath(file));
        pages_ << file;
        titles_ << TitleOf(markdown, file);
        plainTexts_ << PlainText(markdown);
    }
}

QString GuideWindow::title(const QString& fileName) const {
    const qsizetype i = pages_.indexOf(fileName);
    // A name not among the pages serves as its own title.
    return i < 0 ? fileName : titles_[i];
}

void GuideWindow::listPages(const QString& filter) {
    list_->clear();
    for (qsizetype i = 0; i < pages_.size(); ++i) {
        QString text = titles_[i];
        if (!filter.isEmpty()) {
            // Example: filter "port" found 3 times in a page, in any case, lists it as "Title
            // (3)"; pages without a hit are left out. An empty filter lists every page by bare
            // title.
            const qsizetype hits = plainTexts_[i].count(filter, Qt::CaseInsensitive);
            if (hits == 0)
                continue;
            text += QStringLiteral(" (%1)").arg(hits);
        }
        auto* item = new QListWidgetItem(text, list_);
        item->setData(Qt::UserRole, pages_[i]);
    }
}

void GuideWindow::showPage(const QString& fileName) {
    const QUrl url = QUrl::fromLocalFile(QDir(folder_).filePath(fileName));
    // A page already shown is scrolled to its top rather than set again.
    if (browser_->source() == url)
        browser_->verticalScrollBar()->setValue(0);
    else
        browser_->setSource(url, QTextDocument::MarkdownResource);
}

QString GuideWindow::currentPage() const {
    return QFileInfo(browser_->source().toLocalFile()).fileName();
}

void GuideWindow::pageShown(const QUrl& source) {
    const QString page = QFileInfo(source.toLocalFile()).fileName();
    setWindowTitle(QStringLiteral("VolantrixTool – Anleitung – ") + title(page));
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->data(Qt::UserRole).toString() == page) {
            // The list's signals are blocked while its row is set to follow the shown page. A page
            // filtered out of the list leaves the selection as it was.
            const QSignalBlocker quiet(list_);
            list_->setCurrentRow(row);
        }
    }
}

void GuideWindow::searchEdited(const QString& text) {
    listPages(text.trimmed());
    // A new search text clears any not-found message left from the last one.
    status_->clear();
}

QStringList GuideWindow::pagesContaining(const QString& text) const {
    QStringList found;
    for (qsizetype i = 0; i < pages_.size(); ++i) {
        // An empty text matches no page.
        if (!text.isEmpty() && plainTexts_[i].contains(text, Qt::CaseInsensitive))
            found << pages_[i];
    }
    return found;
}

bool GuideWindow::findNext(const QString& wanted) {
    const QString text = wanted.trimmed();
    if (text.isEmpty())
        return false;
    // The browser searches forward from its cursor, so repeated calls step through the shown
    // page's hits.
    if (browser_->find(text))
        return true;
    const QStringList holding = pagesContaining(text);
    if (holding.isEmpty()) {
        status_->setText(NotFound(text));
        return false;
    }
    // The next page after the shown one that holds it, round to the start (the shown page
    // itself again last, from its top).
    const qsizetype shown = pages_.indexOf(currentPage());
    QString target = holding.first();
    for (const QString& page : holding) {
        if (pages_.indexOf(page) > shown) {
            target = page;
            break;
        }
    }
    if (target != currentPage())
        showPage(target);
    // Searching from the top finds the first hit on the new page, or, when the shown page is the
    // target, begins that page again.
    browser_->moveCursor(QTextCursor::Start);
    const bool found = browser_->find(text);
    // The page holds the text in its plain form, yet the search of the shown document may still
    // miss it; the status line then says so.
    status_->setText(found ? QString() : NotFound(text));
    return found;
}

void ShowGuide(QWidget* owner, const QStringList& candidates) {
    const QString folder = FindGuideFolder(candidates);
    if (folder.isEmpty()) {
        CurrentDialogs().Error(
            owner, QStringLiteral("Die Anleitung ist nicht da: sie gehört in den Ordner "
                                  "„anleitung“ neben dem Programm oder nach "
                                  "/usr/" VX_GUIDE_INSTALL_DIR "."));
        return;
    }
    // One window per owner: it is looked for among the owner's direct children, and it is created
    // as such a child.
    auto* window = owner->findChild<GuideWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new GuideWindow(folder, owner);
        // As a child of the owner it would otherwise be drawn inside it; the Window flag makes it
        // a separate top-level window that still goes away with its owner.
        window->setWindowFlag(Qt::Window);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QAction* AddGuideItem(QMenu* helpMenu, QWidget* owner, QAction* before) {
    // F1 is the guide's: another item of the window that had it gives it up.
    for (QAction* other : owner->findChildren<QAction*>()) {
        // Every action anywhere below the owner that holds F1 gives it up, so the shortcut stays
        // unambiguous.
        if (other->shortcut() == QKeySequence(Qt::Key_F1))
            other->setShortcut({});
    }
    auto* item = new QAction(QStringLiteral("Anleitung"), helpMenu);
    item->setObjectName(QStringLiteral("actionAnleitung"));
    item->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 works from any window of the application, not just the one holding the menu.
    item->setShortcutContext(Qt::ApplicationShortcut);
    helpMenu->insertAction(before, item);
    // With the owner as the connection's context, the connection ends when the owner is destroyed.
    QObject::connect(item, &QAction::triggered, owner, [owner] { ShowGuide(owner); });
    return item;
}

} // namespace vx::ui

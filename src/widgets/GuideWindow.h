#pragma once
// The user's guide, offline: its Markdown pages from a folder shipped with the programs, shown
// in a window of its own with the pages' list, links between the pages, their pictures, a
// search over every page, and back and forward.

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTextBrowser>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QWidget;

namespace vx::ui {

// The guide's first page: the table of contents.
inline constexpr const char* kGuideFirstPage = "index.md";

// Where the guide is looked for, in this order: "anleitung" beside the program (where the
// Windows installer puts it), the documents of the installation the program belongs to
// (../share/doc/volantrix-tool/anleitung from its folder), the source tree's docs/anleitung (a
// build run where it was made), and Debian's /usr/share/doc/volantrix-tool/anleitung.
QStringList GuideFolderCandidates();
// The first of `candidates` that holds the first page; empty when none does.
QString FindGuideFolder(const QStringList& candidates = GuideFolderCandidates());

// Shows the guide's pages, with pictures scaled to the window's width.
class GuideBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
};

class GuideWindow : public QMainWindow {
  public:
    // `folder` holds the pages (*.md) and, beside them, their pictures.
    explicit GuideWindow(const QString& folder, QWidget* parent = nullptr);

    // Shows a page of the folder by its file name ("index.md").
    void showPage(const QString& fileName);
    // The shown page's file name.
    QString currentPage() const;
    // The pages' file names in the order of the list; their titles (the first heading).
    QStringList pages() const { return pages_; }
    QString title(const QString& fileName) const;

    // Selects the next place that holds `text` (any case): in the shown page after the
    // selection, else in the pages after it, round to the start. False when no page holds it.
    bool findNext(const QString& text);
    // The pages whose text holds `text` (any case), in the order of the list.
    QStringList pagesContaining(const QString& text) const;

    GuideBrowser* browser() const { return browser_; }
    QLineEdit* searchField() const { return search_; }
    QListWidget* pageList() const { return list_; }

  private:
    void loadPages();
    void listPages(const QString& filter);
    void searchEdited(const QString& text);
    void pageShown(const QUrl& source);

    QString folder_;
    QStringList pages_;
    QStringList titles_;
    QStringList plainTexts_;
    GuideBrowser* browser_;
    QLineEdit* search_;
    QListWidget* list_;
    QLabel* status_;
};

// Opens the guide found in `candidates` at its first page, in one window per owner, or raises
// that window; says so in an error box when the guide is not there.
void ShowGuide(QWidget* owner, const QStringList& candidates = GuideFolderCandidates());
// Adds "Anleitung" (F1, in every window of the program) to `helpMenu`, before `before` or at
// the end; it opens the guide for `owner`. Another item of `owner` with F1 loses it.
QAction* AddGuideItem(QMenu* helpMenu, QWidget* owner, QAction* before = nullptr);

} // namespace vx::ui

#pragma once
// A window's status line: its text, and beside it a progress bar and an "Abbrechen" button
// that are shown only while long work runs.

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace vx::ui {

class StatusProgress : public QWidget {
    Q_OBJECT
  public:
    // Fills the width of `bar`, the progress and the button at its right end.
    explicit StatusProgress(QStatusBar* bar);

    void setText(const QString& text);
    QString text() const;
    void clear();

    // Shows the bar and the button; a range of 0 to 0 shows work of unknown length.
    void showProgress(int minimum, int maximum);
    void hideProgress();
    void setRange(int minimum, int maximum);
    void setValue(int value);
    // Whether the bar writes its percentage.
    void setPercentVisible(bool visible);

  signals:
    // The user pressed "Abbrechen".
    void cancelled();

  private:
    QLabel* text_;
    QProgressBar* progress_;
    QPushButton* cancel_;
};

} // namespace vx::ui

#pragma once
// "Kachel-Server…": the tile server's URL, shown whole, and the credit its terms ask for. Only
// http and https URLs are taken; the dialog says so and keeps "OK" off for anything else.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vx::view {

class TileServerDialog : public QDialog {
    Q_OBJECT

  public:
    TileServerDialog(const QString& url, const QString& attribution, QWidget* parent = nullptr);

    QString url() const;
    QString attribution() const;

    QLineEdit* urlEdit() const { return url_; }
    QLineEdit* attributionEdit() const { return attribution_; }
    QPushButton* okButton() const { return ok_; }

  private:
    void check();

    QLineEdit* url_;
    QLineEdit* attribution_;
    QLabel* note_;
    QPushButton* ok_;
};

} // namespace vx::view

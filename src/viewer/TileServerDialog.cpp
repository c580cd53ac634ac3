/*
 * Collects a tile server's URL template and its credit in two line edits under a note on which
 * URLs are used, with OK and Cancel below. Every change of the URL text runs check(), which
 * enables OK only while IsTileUrlAllowed accepts the trimmed text. The caller reads url() and
 * attribution() after the dialog is accepted; both return trimmed text.
 */
#include "TileServerDialog.h"

#include "ViewerSettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace vx::view {

namespace {
const QString kNote = QStringLiteral(
    "Adresse der Kacheln mit {z}, {x} und {y}; nur http- und https-Adressen werden verwendet.");
} // namespace

TileServerDialog::TileServerDialog(const QString& url, const QString& attribution, QWidget* parent)
    : QDialog(parent), url_(new QLineEdit(url, this)),
      attribution_(new QLineEdit(attribution, this)), note_(new QLabel(kNote, this)) {
    setWindowTitle(QStringLiteral("Kachel-Server"));
    url_->setObjectName(QStringLiteral("urlEdit"));
    attribution_->setObjectName(QStringLiteral("attributionEdit"));
    note_->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Adresse:"), url_);
    form->addRow(QStringLiteral("Namensnennung:"), attribution_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Kept so that check() can switch OK on and off; the button box owns it.
    ok_ = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(url_, &QLineEdit::textChanged, this, &TileServerDialog::check);

    // Wide enough for the whole URL (and the credit), as far as the screen allows.
    const QFontMetrics metrics(url_->font());
    // Worked example: a URL 500 pixels wide on a screen 1920 wide gives clamp(524, 360, 1760) =
    // 524; with no screen the upper bound is 1000.
    const int text =
        std::max(metrics.horizontalAdvance(url), metrics.horizontalAdvance(attribution));
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - 160 : 1000;
    // std::max keeps the upper bound at 360 or more, so std::clamp never gets a bound below its
    // lower one on a narrow screen.
    url_->setMinimumWidth(std::clamp(text + 24, 360, std::max(360, room)));
    // Run once here so that OK starts in the right state for the URL passed in.
    check();
}

QString TileServerDialog::url() const {
    return url_->text().trimmed();
}

QString TileServerDialog::attribution() const {
    return attribution_->text().trimmed();
}

void TileServerDialog::check() {
    ok_->setEnabled(IsTileUrlAllowed(url()));
}

} // namespace vx::view

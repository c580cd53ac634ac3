/*
 * Fills a status bar with a text label and, beside it, a progress bar and a cancel button that
 * stay hidden until showProgress. The owner drives the bar through the range and value setters,
 * and the button's click comes out as the cancelled signal.
 */
#include "widgets/StatusProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace vx::ui {

StatusProgress::StatusProgress(QStatusBar* bar)
    : QWidget(bar), text_(new QLabel(this)), progress_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Abbrechen"), this)) {
    progress_->setMaximumWidth(220);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_, 1);
    layout->addWidget(progress_);
    layout->addWidget(cancel_);
    // The bar and button stay hidden until work starts.
    hideProgress();
    bar->addWidget(this, 1);
    // Clicking the button only raises the signal; stopping the work is up to whoever listens.
    connect(cancel_, &QPushButton::clicked, this, &StatusProgress::cancelled);
}

void StatusProgress::setText(const QString& text) {
    text_->setText(text);
}

QString StatusProgress::text() const {
    return text_->text();
}

void StatusProgress::clear() {
    text_->clear();
}

void StatusProgress::showProgress(int minimum, int maximum) {
    progress_->setRange(minimum, maximum);
    // The bar starts again from its minimum, even when it is reused for a new task.
    progress_->setValue(minimum);
    progress_->show();
    cancel_->show();
}

void StatusProgress::hideProgress() {
    progress_->hide();
    cancel_->hide();
}

void StatusProgress::setRange(int minimum, int maximum) {
    progress_->setRange(minimum, maximum);
}

void StatusProgress::setValue(int value) {
    progress_->setValue(value);
}

void StatusProgress::setPercentVisible(bool visible) {
    progress_->setTextVisible(visible);
}

} // namespace vx::ui

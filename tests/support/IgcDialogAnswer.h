#pragma once
// Stands in for the person at the "IGC-Angaben…" dialog that a menu item is about to open.

#include "app/IgcDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vx::test {

// Answers the next dialog opened over `window`: notes the five texts it shows in `shown`, lets
// `fill` type, then presses OK (`confirm`) or Abbrechen.
inline void AnswerIgcDialog(QWidget& window, QStringList& shown, bool confirm,
                            const std::function<void(IgcDialog&)>& fill = {}) {
    shown.clear();
    QTimer::singleShot(0, &window, [&window, &shown, confirm, fill] {
        auto* dialog = window.findChild<IgcDialog*>();
        QVERIFY(dialog && dialog->isModal() && dialog->isVisible());
        for (const char* name : {"Pilot", "Typ", "Kennzeichen", "Wettbewerbskennung", "Klasse"})
            shown << dialog->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        if (fill)
            fill(*dialog);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
}

} // namespace vx::test

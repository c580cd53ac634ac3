#pragma once
// Chooses a menu item as a user does, found by its object name: only an enabled one.

#include <QAction>
#include <QObject>
#include <QString>
#include <QTest>

namespace vx::test {

inline void Trigger(QObject& window, const QString& itemName) {
    auto* item = window.findChild<QAction*>(itemName);
    QVERIFY2(item, qPrintable(itemName));
    QVERIFY2(item->isEnabled(), qPrintable(itemName));
    item->trigger();
}

} // namespace vx::test

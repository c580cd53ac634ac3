#pragma once
// Chooses a menu item as a user does, found by its object name.

#include <QAction>
#include <QObject>
#include <QString>
#include <QTest>

namespace vx::test {

inline void Trigger(QObject& window, const QString& itemName) {
    auto* item = window.findChild<QAction*>(itemName);
    QVERIFY2(item, qPrintable(itemName));
    item->trigger();
}

} // namespace vx::test

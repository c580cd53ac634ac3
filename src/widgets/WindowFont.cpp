#include "WindowFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace vx::ui {

QString WindowFontFamily() {
    // Asked by exact name: a font service that answers every unknown name with its default
    // face must not pass for a narrow one.
    const QStringList installed = QFontDatabase::families();
    for (const QString& family :
         {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")}) {
        if (installed.contains(family))
            return family;
    }
    return {};
}

QFont WindowFont(int pixels, bool bold) {
    QFont font;
    const QString family = WindowFontFamily();
    if (family.isEmpty()) {
        font.setStyleHint(QFont::SansSerif);
        font.setStretch(QFont::Condensed);
    } else {
        font.setFamily(family);
    }
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace vx::ui

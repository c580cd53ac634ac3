#pragma once
// The windows' font. Their places were measured for a narrow 11-pixel bitmap face; a narrow
// sans-serif of the same pixel heights keeps every caption within its place, where the common
// sans-serif faces are too wide for the longest ones.

#include <QFont>
#include <QString>

namespace vx::ui {

// The folder of fonts that comes with the program, beside it: "fonts". Windows and macOS have
// no Liberation Sans Narrow of their own; the Windows installer puts it there.
QString BundledFontFolder();

// The face every text of both windows is set in: the first narrow sans-serif installed
// (Liberation Sans Narrow from Debian's fonts-liberation, or its metric twin Arial Narrow).
// When the system has neither, the font files in `bundledFolder` are added to the program's
// fonts (once) and looked at in the same order. Empty when there is none even then, and the
// window font is then a condensed stretch of the system's sans-serif.
QString WindowFontFamily(const QString& bundledFolder = BundledFontFolder());

QFont WindowFont(int pixels, bool bold = false);

} // namespace vx::ui

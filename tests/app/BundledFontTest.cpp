// The windows' narrow face from the fonts folder that comes with the program, on a system that
// lacks it (as Windows and macOS do): the test runs with a font configuration that holds
// DejaVu alone, and a folder holding a copy of Debian's Liberation Sans Narrow.

#include "widgets/WindowFont.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kNarrow = QStringLiteral("Liberation Sans Narrow");
// The longest caption of the setup window's groups.
const QString kCaption = QString::fromUtf8("Setup 6  Empfänger-Unterspannungs-Alarmschwelle");

} // namespace

class BundledFontTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs first: until a folder brings it, the face is nowhere, and the windows fall back to
    // a condensed stretch of the system's sans-serif. A folder without fonts changes nothing.
    void systemWithoutTheFaceHasNone() {
        QVERIFY2(!QFontDatabase::families().contains(kNarrow),
                 "the test's font configuration must not offer the narrow face");
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Arial Narrow")));
        QTemporaryDir empty;
        QFile notAFont(empty.filePath(QStringLiteral("LiberationSansNarrow-LICENSE.txt")));
        QVERIFY(notAFont.open(QIODevice::WriteOnly));
        notAFont.write("GPL 2 with the font exception\n");
        notAFont.close();
        QCOMPARE(vx::ui::WindowFontFamily(empty.path()), QString());
        QCOMPARE(vx::ui::WindowFontFamily(QStringLiteral("/nonexistent/fonts")), QString());
        QCOMPARE(vx::ui::WindowFont(11).stretch(), int(QFont::Condensed));
    }

    // The program looks in the folder "fonts" beside itself.
    void bundledFolderIsBesideTheProgram() {
        QCOMPARE(vx::ui::BundledFontFolder(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    }

    void faceComesFromTheBundledFolder() {
        QTemporaryDir fonts;
        for (const char* face : {"Regular", "Bold"}) {
            const QString file = QStringLiteral("LiberationSansNarrow-%1.ttf").arg(face);
            QVERIFY2(
                QFile::copy(QStringLiteral(VX_NARROW_FONT_DIR "/") + file, fonts.filePath(file)),
                qPrintable(file));
        }
        QCOMPARE(vx::ui::WindowFontFamily(fonts.path()), kNarrow);
        // From now on every window font is the bundled face, the captions narrow.
        const QFont font = vx::ui::WindowFont(11);
        QCOMPARE(QFontInfo(font).family(), kNarrow);
        const QFont bold = vx::ui::WindowFont(11, true);
        QCOMPARE(QFontInfo(bold).family(), kNarrow);
        QVERIFY(QFontInfo(bold).bold());
        QFont sans(QStringLiteral("DejaVu Sans"));
        sans.setPixelSize(11);
        QCOMPARE(QFontInfo(sans).family(), QStringLiteral("DejaVu Sans"));
        const int narrow = QFontMetrics(font).horizontalAdvance(kCaption);
        const int wide = QFontMetrics(sans).horizontalAdvance(kCaption);
        QVERIFY2(
            narrow * 10 < wide * 8,
            qPrintable(QStringLiteral("%1 px against %2 px of DejaVu Sans").arg(narrow).arg(wide)));
    }
};

QTEST_MAIN(BundledFontTest)
#include "BundledFontTest.moc"

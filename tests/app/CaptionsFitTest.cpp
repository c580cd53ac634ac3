// Every caption of both windows readable at its place, in the font the windows use: no caption
// cut by its own control's width, by its group's frame or by the window's edge, none running
// into a neighbouring control, and no frame line drawn through one.

#include "addresses/Unit2.h"
#include "editor/SetupEditor.h"
#include "setup/SetupRecord.h"
#include "widgets/UpDown.h"
#include "widgets/WindowFont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <vector>

namespace {

// A sizeable frame takes up to 8 pixels on either side of a window's outer width.
constexpr int kFrameSide = 8;
// Neighbours closer than this read as one.
constexpr int kGap = 2;

// What a control shows of itself, in the window's coordinates.
struct Ink {
    QWidget* control;
    QString caption;
    QRect text;   // the caption's own rectangle; empty for a value box
    QRect whole;  // everything the control draws that carries meaning
    int room = 0; // the width its place leaves for the caption
    int rows = 0; // and the height
};

QString Name(const Ink& ink) {
    return ink.control->objectName() + QStringLiteral(" \"") + ink.caption + QLatin1Char('"');
}

QRect InWindow(const QWidget* window, const QWidget* parent, const QRect& r) {
    return r.translated(parent->mapTo(window, QPoint(0, 0)));
}

QStyleOptionGroupBox GroupOption(const QGroupBox* group) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return option;
}

QRect GroupPart(const QGroupBox* group, QStyle::SubControl part) {
    QStyleOptionGroupBox option = GroupOption(group);
    return group->style()->subControlRect(QStyle::CC_GroupBox, &option, part, group);
}

// The text rectangle of `caption` laid into `area` the way a control lays it: left-aligned,
// centred vertically unless it hangs from the top.
QRect TextIn(const QFontMetrics& metrics, const QString& caption, const QRect& area, bool top) {
    QRect text(area.left(), area.top(), metrics.horizontalAdvance(caption), metrics.height());
    if (!top)
        text.moveTop(area.top() + (area.height() - metrics.height()) / 2);
    return text;
}

Ink InkOfButton(QWidget* window, QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    QStyle::SubElement indicator = QStyle::SE_PushButtonContents;
    if (qobject_cast<QRadioButton*>(button)) {
        contents = QStyle::SE_RadioButtonContents;
        indicator = QStyle::SE_RadioButtonIndicator;
    } else if (qobject_cast<QCheckBox*>(button)) {
        contents = QStyle::SE_CheckBoxContents;
        indicator = QStyle::SE_CheckBoxIndicator;
    } else {
        option.features = QStyleOptionButton::None;
    }
    const QRect area = button->style()->subElementRect(contents, &option, button);
    const QFontMetrics metrics(button->font());
    Ink ink{button, button->text(), {}, {}, area.width(), area.height()};
    QRect text = TextIn(metrics, ink.caption, area, false);
    QRect whole = text;
    if (qobject_cast<QPushButton*>(button)) {
        // A push button centres its caption and owns its whole place.
        text.moveLeft(area.left() + (area.width() - text.width()) / 2);
        whole = button->rect();
    } else {
        whole |= button->style()->subElementRect(indicator, &option, button);
    }
    ink.text = InWindow(window, button, text);
    ink.whole = InWindow(window, button, whole);
    return ink;
}

Ink InkOfLabel(QWidget* window, QLabel* label) {
    const QRect area = label->contentsRect();
    const bool top = (label->alignment() & Qt::AlignTop) != 0;
    QRect text = TextIn(QFontMetrics(label->font()), label->text(), area, top);
    Ink ink{label, label->text(), InWindow(window, label, text), {}, area.width(), area.height()};
    ink.whole = ink.text;
    return ink;
}

// A control hidden behind another shows nothing of itself.
bool Seen(QWidget* window, QWidget* control) {
    QWidget* at = window->childAt(control->mapTo(window, control->rect().center()));
    return at == control || control->isAncestorOf(at);
}

QStringList Unseen(QWidget* window) {
    QStringList names;
    for (QWidget* control : window->findChildren<QWidget*>())
        if (control->isVisible() && !Seen(window, control) &&
            (qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control) ||
             qobject_cast<QLineEdit*>(control)))
            names << control->objectName();
    return names;
}

std::vector<Ink> InksOf(QWidget* window) {
    std::vector<Ink> inks;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible() || !Seen(window, control))
            continue;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            inks.push_back(InkOfLabel(window, label));
        } else if (auto* button = qobject_cast<QAbstractButton*>(control);
                   button && !button->text().isEmpty()) {
            inks.push_back(InkOfButton(window, button));
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            const QRect label = GroupPart(group, QStyle::SC_GroupBoxLabel);
            const QRect title = TextIn(QFontMetrics(group->font()), group->title(), label, false);
            Ink ink{group, group->title(), InWindow(window, group, title), {}, 0, label.height()};
            ink.whole = ink.text;
            ink.room = group->width() - title.left();
            inks.push_back(ink);
        } else if (qobject_cast<QLineEdit*>(control) || qobject_cast<vx::ui::UpDown*>(control)) {
            inks.push_back({control, QString(), QRect(),
                            InWindow(window, control->parentWidget(), control->geometry())});
        }
    }
    return inks;
}

// The inner edges of every group frame, in window coordinates.
std::vector<std::pair<QGroupBox*, QRect>> FramesOf(QWidget* window) {
    std::vector<std::pair<QGroupBox*, QRect>> frames;
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
        const QRect frame = GroupPart(group, QStyle::SC_GroupBoxFrame);
        frames.emplace_back(group, InWindow(window, group, frame.adjusted(1, 1, -1, -1)));
    }
    return frames;
}

// Every fault a user would see in `window`'s captions, one line each.
QStringList CutCaptions(QWidget* window, int rightEdge) {
    QStringList faults;
    const std::vector<Ink> inks = InksOf(window);
    for (const Ink& ink : inks) {
        if (ink.caption.isEmpty())
            continue;
        if (ink.text.width() > ink.room)
            faults << QStringLiteral("%1 needs %2 pixels, its place gives %3")
                          .arg(Name(ink))
                          .arg(ink.text.width())
                          .arg(ink.room);
        if (ink.text.height() > ink.rows)
            faults << QStringLiteral("%1 needs %2 rows, its place gives %3")
                          .arg(Name(ink))
                          .arg(ink.text.height())
                          .arg(ink.rows);
        if (ink.text.right() >= rightEdge)
            faults << QStringLiteral("%1 reaches the window's edge").arg(Name(ink));
        if (qobject_cast<QGroupBox*>(ink.control))
            continue;
        // The group whose frame holds the caption's start must hold its end too.
        for (const auto& [group, inner] : FramesOf(window)) {
            if (inner.contains(ink.text.topLeft()) && ink.text.right() > inner.right())
                faults << QStringLiteral("%1 runs into the frame of %2")
                              .arg(Name(ink), group->objectName());
        }
    }
    for (const Ink& ink : inks) {
        for (const Ink& other : inks) {
            if (ink.caption.isEmpty() || other.control == ink.control)
                continue;
            if (ink.text.adjusted(-kGap, 0, kGap, 0).intersects(other.whole))
                faults << QStringLiteral("%1 runs into %2").arg(Name(ink), Name(other));
        }
    }
    return faults;
}

// The commonest colour among `pixels` and how often it occurs.
std::pair<QRgb, int> Commonest(const QList<QRgb>& pixels) {
    QHash<QRgb, int> counts;
    for (QRgb pixel : pixels)
        ++counts[pixel];
    std::pair<QRgb, int> commonest{0, 0};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > commonest.second)
            commonest = {it.key(), it.value()};
    return commonest;
}

// Rows of a caption mostly covered by one colour other than the caption's background: a line
// drawn through the text. Glyphs never cover half of a row.
QStringList CrossedCaptions(QWidget* window) {
    QStringList faults;
    const QImage image = window->grab().toImage();
    for (const Ink& ink : InksOf(window)) {
        // A push button's face is shaded row by row; nothing of the window runs across it.
        if (ink.caption.isEmpty() || ink.text.width() < 8 ||
            qobject_cast<QPushButton*>(ink.control))
            continue;
        const QRect text = ink.text.intersected(image.rect());
        QList<QList<QRgb>> rows;
        QList<QRgb> all;
        for (int y = text.top(); y <= text.bottom(); ++y) {
            rows.append(QList<QRgb>());
            for (int x = text.left(); x <= text.right(); ++x)
                rows.back().append(image.pixel(x, y));
            all += rows.back();
        }
        const QRgb background = Commonest(all).first;
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const auto [colour, count] = Commonest(rows[row]);
            if (colour != background && 2 * count >= text.width())
                faults << QStringLiteral("a line crosses %1 at row %2")
                              .arg(Name(ink))
                              .arg(text.top() + row);
        }
    }
    return faults;
}

struct Windows {
    Windows() : editor(record) {
        editor.show();
        addresses.show();
    }
    vx::SetupRecord record;
    vx::SetupEditor editor;
    TForm2 addresses;
};

} // namespace

class CaptionsFitTest : public QObject {
    Q_OBJECT

  private slots:
    // The narrow face is installed with the program's dependencies and is the one in use.
    void windowsUseTheNarrowFace() {
        Windows w;
        QCOMPARE(vx::ui::WindowFontFamily(), QStringLiteral("Liberation Sans Narrow"));
        for (QWidget* window :
             {static_cast<QWidget*>(&w.editor), static_cast<QWidget*>(&w.addresses)})
            for (QWidget* control : window->findChildren<QWidget*>())
                QVERIFY2(QFontInfo(control->font()).family() == vx::ui::WindowFontFamily(),
                         qPrintable(control->objectName()));
    }

    void setupEditorCaptionsFit() {
        Windows w;
        QVERIFY(InksOf(&w.editor).size() > 100);
        // The one control left behind the optional setups' group is measured nowhere.
        QCOMPARE(Unseen(&w.editor), QStringList{QStringLiteral("Label14")});
        const QStringList faults = CutCaptions(&w.editor, w.editor.width());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void addressWindowCaptionsFit() {
        Windows w;
        QVERIFY(InksOf(&w.addresses).size() > 30);
        QCOMPARE(Unseen(&w.addresses), QStringList());
        const QStringList faults = CutCaptions(&w.addresses, 352 - 2 * kFrameSide);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void noFrameLineCrossesACaption() {
        Windows w;
        QStringList faults = CrossedCaptions(&w.editor) + CrossedCaptions(&w.addresses);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The measure itself: in the wide face the windows were first shown in, it finds the cut
    // captions a user saw.
    void wideFaceCutsTheKnownCaptions() {
        Windows w;
        QFont wide(QStringLiteral("DejaVu Sans"));
        for (QWidget* control : w.editor.findChildren<QWidget*>()) {
            wide.setPixelSize(control->font().pixelSize());
            wide.setBold(control->font().bold());
            control->setFont(wide);
        }
        for (QLabel* label : w.editor.findChildren<QLabel*>())
            label->adjustSize();
        const QString faults = CutCaptions(&w.editor, w.editor.width()).join(QLatin1Char('\n'));
        for (const char* expected :
             {"RadioButton29 \"Integral-Variometer-Mode f. Schlepppilot", "RadioButton9 \"Ton",
              "RadioButton35", "RadioButton40", "Label10 \"Alarmschwelle\" runs into Memo6",
              "Label25 \"% Verbrauch, danach bei jeder weiteren 10%-Stufe\" runs into the frame"})
            QVERIFY2(faults.contains(QString::fromUtf8(expected)), expected);
    }

    // And in the toolkit's own group frames, whose line runs lower, it finds the line through
    // the check boxes laid on the top border.
    void plainGroupFramesCrossTheBorderCheckBoxes() {
        Windows w;
        for (QGroupBox* group : w.editor.findChildren<QGroupBox*>())
            group->setStyle(QApplication::style());
        const QString faults = CrossedCaptions(&w.editor).join(QLatin1Char('\n'));
        for (const char* expected : {"CheckBox6 \"alle Kapazitäts-Ansagen rel. in %\"",
                                     "CheckBox5 \"kein Kapazitätsalarm\""})
            QVERIFY2(faults.contains(QString::fromUtf8(expected)), expected);
    }
};

QTEST_MAIN(CaptionsFitTest)
#include "CaptionsFitTest.moc"

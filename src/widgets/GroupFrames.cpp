/*
 * Draws group boxes with an etched line through the middle of their caption, which stands in a gap
 * of the line near its left end. The proxy style handles only the group-box control: it places the
 * caption, paints the frame itself, and leaves the caption and check box to the base style. One
 * shared style instance serves every group box.
 */
#include "GroupFrames.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>

namespace vx::ui {

namespace {

// The caption starts this far from the group's left edge.
constexpr int kCaptionIndent = 8;
// Gap in the line on either side of the caption.
constexpr int kCaptionGap = 2;

class EtchedGroupStyle final : public QProxyStyle {
  public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !group)
            return QProxyStyle::subControlRect(control, option, part, widget);
        switch (part) {
        case SC_GroupBoxFrame:
            return group->rect;
        case SC_GroupBoxLabel:
            // The caption sits on the group's top edge, indented, exactly as wide and as high as
            // its text; DrawFrame derives both the line and its gap from this rectangle.
            return QRect(group->rect.left() + kCaptionIndent, group->rect.top(),
                         group->fontMetrics.horizontalAdvance(group->text),
                         group->fontMetrics.height());
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !group) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        if (group->subControls & SC_GroupBoxFrame)
            DrawFrame(*group, painter, widget);
        // The base style still draws the caption and check box, but with the frame bit cleared it
        // paints no frame of its own over this one.
        QStyleOptionGroupBox rest = *group;
        rest.subControls &= ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }

  private:
    void DrawFrame(const QStyleOptionGroupBox& group, QPainter* painter,
                   const QWidget* widget) const {
        const QRect caption = subControlRect(CC_GroupBox, &group, SC_GroupBoxLabel, widget);
        // Example: a caption 14 pixels high at top 0 has center y 6, so the frame's top line lies
        // at y 6, halfway through the text.
        const QRect frame = group.rect.adjusted(0, caption.center().y(), -1, -1);
        painter->save();
        QRegion region(group.rect);
        if (!group.text.isEmpty())
            region -= caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0);
        painter->setClipRegion(region);
        painter->setPen(group.palette.color(QPalette::Light));
        // A light rectangle one pixel right of and below a dark one gives the etched look.
        painter->drawRect(frame.adjusted(1, 1, 0, 0));
        painter->setPen(group.palette.color(QPalette::Dark));
        painter->drawRect(frame.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

QStyle* EtchedGroupStyleInstance() {
    static QPointer<QStyle> style;
    // The guarded pointer reads null again if the style is deleted, so a new one is made then.
    if (!style) {
        style = new EtchedGroupStyle;
        style->setParent(qApp); // lives as long as the application's own style
    }
    return style;
}

} // namespace

void UseEtchedGroupFrames(QWidget* root) {
    // Only group boxes that exist below root at this call, at any depth, get the style.
    for (QGroupBox* group : root->findChildren<QGroupBox*>())
        group->setStyle(EtchedGroupStyleInstance());
}

} // namespace vx::ui

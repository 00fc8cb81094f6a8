/*
 * Paints the whole group box without calling QGroupBox's own painting, in an order that matters:
 * background, border, a patch that wipes the border behind the caption, then the caption text.
 */
#include "caption_frame.h"

#include <QPainter>

namespace orvanta {

namespace {
constexpr QColor EdgeShadow{160, 160, 160};
constexpr QColor EdgeLight{255, 255, 255};
constexpr int CaptionLeft = 6;
constexpr int CaptionPadding = 2;
} // namespace

CaptionFrame::CaptionFrame(const QString &caption, const QColor &captionColour, QWidget *parent)
    : QGroupBox(caption, parent), m_captionColour(captionColour)
{}

void CaptionFrame::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));

    // An etched border: a shadow line with a light line inside it.
    const QFontMetrics metrics(font());
    // The top line runs through the caption's middle. The 2 taken off leave room for the light
    // line: in a width of 100 the shadow covers columns 0 to 98, the light one 1 to 99.
    const QRect border = rect().adjusted(0, metrics.height() / 2, -2, -2);
    painter.setPen(EdgeShadow);
    painter.drawRect(border);
    painter.setPen(EdgeLight);
    painter.drawRect(border.translated(1, 1));

    if (title().isEmpty()) {
        return;
    }
    const QRect caption(CaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * CaptionPadding,
                        metrics.height());
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(m_captionColour);
    painter.drawText(caption, Qt::AlignCenter, title());
}

} // namespace orvanta

/*
 * Paints the icon around an origin moved to the pixmap's middle and turned 30 degrees
 * counterclockwise, so the parts are given as for an upright satellite. The wing corners lie about
 * 31 pixels from the centre, within the 32 there are to each edge, so no turn cuts them off.
 */
#include "app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace orvanta {

QIcon AppIcon()
{
    constexpr int Size = 64;
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(Size / 2.0, Size / 2.0);
    p.rotate(-30);

    // Solar wings with their cell grid.
    const QColor wing(40, 70, 160);
    p.setPen(QPen(QColor(20, 30, 80), 1.5));
    for (const int side : {-1, 1}) {
        const QRectF panel(side < 0 ? -30.0 : 10.0, -8.0, 20.0, 16.0);
        p.setBrush(wing);
        p.drawRect(panel);
        p.setPen(QPen(QColor(150, 180, 240), 1.0));
        p.drawLine(QPointF(panel.center().x(), panel.top()),
                   QPointF(panel.center().x(), panel.bottom()));
        p.drawLine(QPointF(panel.left(), 0.0), QPointF(panel.right(), 0.0));
        // Back to the outline pen, for the next wing and for the body after the loop.
        p.setPen(QPen(QColor(20, 30, 80), 1.5));
    }

    // Body and the beacon antenna.
    p.setBrush(QColor(230, 180, 60));
    p.drawRect(QRectF(-10.0, -10.0, 20.0, 20.0));
    p.setPen(QPen(QColor(60, 60, 60), 2.0));
    p.drawLine(QPointF(0.0, -10.0), QPointF(0.0, -24.0));
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QPointF(0.0, -26.0), 3.0, 3.0);
    p.end();

    return QIcon(pixmap);
}

} // namespace orvanta

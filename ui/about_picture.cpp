/*
 * Paints two pictures into pixmaps with QPainter at run time. AboutPicture works from back to
 * front, sky, stars, earth and then satellite, since a later layer covers what lies under it, and
 * both helpers draw with the painter it passes them. InfoIcon stands apart and paints a smaller
 * pixmap of its own. Both need a running QGuiApplication, as QPixmap does.
 */
#include "about_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

namespace orvanta {

namespace {

// Fixed star places, so the picture is the same at every opening.
constexpr std::array<QPoint, 24> Stars{{
    {14, 20},  {37, 62},   {58, 11},   {81, 44},  {103, 23}, {126, 70},  {149, 9},   {171, 52},
    {196, 31}, {218, 78},  {241, 15},  {266, 47}, {288, 26}, {22, 101},  {47, 128},  {72, 95},
    {95, 142}, {231, 112}, {254, 136}, {279, 98}, {12, 150}, {289, 160}, {140, 118}, {205, 150},
}};

void DrawEarth(QPainter &p)
{
    // The centre lies far below the picture's 263 rows: the globe's top is at 560 - 380 = 180, so
    // only a cap 83 pixels high shows.
    const QPointF centre(AboutPictureWidth / 2.0, 560.0);
    constexpr qreal Radius = 380.0;

    // Stops are fractions of the 404 pixel radius, so the fade starts at 0.9 * 404 = 363.6, under
    // the globe's rim, and ends 24 pixels outside it. The globe drawn next hides the inner part.
    QRadialGradient glow(centre, Radius + 24.0);
    glow.setColorAt(0.9, QColor(90, 160, 255, 120));
    glow.setColorAt(1.0, QColor(90, 160, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, Radius + 24.0, Radius + 24.0);

    QRadialGradient sea(centre + QPointF(-60.0, -260.0), Radius * 1.2);
    sea.setColorAt(0.0, QColor(70, 140, 220));
    sea.setColorAt(1.0, QColor(10, 40, 110));
    p.setBrush(sea);
    p.drawEllipse(centre, Radius, Radius);

    // Land and clouds, clipped to the globe.
    QPainterPath globe;
    globe.addEllipse(centre, Radius, Radius);
    // The matching restore lifts the clip, or the satellite drawn later would be cut to the globe.
    p.save();
    p.setClipPath(globe);
    p.setBrush(QColor(70, 140, 70));
    p.drawEllipse(QRectF(20.0, 196.0, 110.0, 40.0));
    p.drawEllipse(QRectF(170.0, 208.0, 150.0, 60.0));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QRectF(90.0, 188.0, 70.0, 12.0));
    p.drawEllipse(QRectF(200.0, 200.0, 60.0, 10.0));
    p.restore();
}

void DrawSatellite(QPainter &p)
{
    // The parts below are laid out around the body's centre at (0, 0); the painter moves them into
    // place and tilts them 18 degrees counterclockwise.
    p.save();
    p.translate(150.0, 92.0);
    p.rotate(-18.0);

    const QColor frameColour(30, 30, 50);
    for (const int side : {-1, 1}) {
        const QRectF wing(side < 0 ? -78.0 : 22.0, -11.0, 56.0, 22.0);
        p.setPen(QPen(frameColour, 1.0));
        p.setBrush(QColor(40, 70, 170));
        p.drawRect(wing);
        p.setPen(QPen(QColor(140, 170, 240), 0.8));
        for (int cell = 1; cell < 4; ++cell) {
            // Three lines make four cells: on the left wing, from -78 to -22, they stand at -64,
            // -50 and -36.
            const qreal x = wing.left() + wing.width() * cell / 4.0;
            p.drawLine(QPointF(x, wing.top()), QPointF(x, wing.bottom()));
        }
        p.drawLine(QPointF(wing.left(), 0.0), QPointF(wing.right(), 0.0));
        p.setPen(QPen(frameColour, 2.0));
        p.drawLine(QPointF(side * 14.0, 0.0), QPointF(side * 22.0, 0.0));
    }

    QLinearGradient body(-14.0, -14.0, 14.0, 14.0);
    body.setColorAt(0.0, QColor(250, 210, 90));
    body.setColorAt(1.0, QColor(180, 120, 30));
    p.setPen(QPen(frameColour, 1.0));
    p.setBrush(body);
    p.drawRect(QRectF(-14.0, -14.0, 28.0, 28.0));

    // The beacon antenna and the waves it sends towards the earth.
    p.setPen(QPen(QColor(200, 200, 200), 1.5));
    p.drawLine(QPointF(0.0, 14.0), QPointF(0.0, 34.0));
    p.setPen(QPen(QColor(255, 220, 120, 200), 1.5));
    p.setBrush(Qt::NoBrush);
    for (int wave = 1; wave <= 3; ++wave) {
        const qreal r = 8.0 * wave;
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock: 225
        // to 315 degrees is a quarter circle facing down along the antenna, around its tip at y =
        // 34.
        p.drawArc(QRectF(-r, 34.0 - r, 2 * r, 2 * r), 225 * 16, 90 * 16);
    }
    p.restore();
}

} // namespace

QPixmap AboutPicture()
{
    QPixmap pixmap(AboutPictureWidth, AboutPictureHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0.0, 0.0, 0.0, AboutPictureHeight);
    sky.setColorAt(0.0, QColor(5, 5, 25));
    sky.setColorAt(1.0, QColor(20, 30, 70));
    p.fillRect(pixmap.rect(), sky);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 230));
    for (const QPoint &star : Stars) {
        p.drawEllipse(QPointF(star), 1.0, 1.0);
    }

    DrawEarth(p);
    DrawSatellite(p);
    p.end();
    return pixmap;
}

QIcon InfoIcon()
{
    constexpr int Size = 64;
    QPixmap pixmap(Size, Size);
    // A new pixmap's pixels are undefined; clearing them keeps the corners around the disc
    // transparent.
    pixmap.fill(Qt::transparent);

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 40, 110), 2.0));
    p.setBrush(QColor(50, 100, 200));
    p.drawEllipse(QRectF(3.0, 3.0, Size - 6.0, Size - 6.0));

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(Size / 2.0, 18.0), 5.0, 5.0);
    p.drawRoundedRect(QRectF(Size / 2.0 - 5.0, 28.0, 10.0, 26.0), 2.0, 2.0);
    p.end();

    return QIcon(pixmap);
}

} // namespace orvanta

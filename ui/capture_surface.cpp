/*
 * Turns a widget's rendering into a QImage that stays as taken until the next capture.
 */
#include "capture_surface.h"

#include <QPixmap>

namespace orvanta {

CaptureSurface::CaptureSurface(QWidget *parent) : QWidget(parent) {}

void CaptureSurface::capture(QWidget &source)
{
    m_image = source.grab(QRect(QPoint(0, 0), size())).toImage();
}

} // namespace orvanta

/*
 * Keeps the levels as an image with one pixel per bin and row, and paints it stretched over the
 * widget. setBand must come first: it sizes the image and fixes the bin count that addRow checks
 * each row against. paintEvent draws grid and labels afresh on top, so these do not scroll with
 * the rows.
 */
#include "waterfall_view.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvanta {
namespace {

constexpr int HistoryRows = 300;      // 15 s at 20 rows a second
constexpr double RangeDb = 40.0;      // from the noise floor to full colour
constexpr double FloorQuantile = 0.5; // of a row's levels: the noise, as a signal fills few bins
constexpr double GridHz = 500.0;
const QColor TrackColour(255, 64, 64);
const QColor GridColour(255, 255, 255, 90);

// Dark blue through cyan and yellow to white, by the share of RangeDb.
QRgb LevelColour(double share)
{
    share = std::clamp(share, 0.0, 1.0);
    const auto channel = [share](double from, double to) {
        return static_cast<int>(
            std::lround(255.0 * std::clamp((share - from) / (to - from), 0.0, 1.0)));
    };
    // Blue rises, falls as yellow comes in, and rises again towards white. A share of 0.5 gives
    // red 0, green 255 * 0.75 = 191 and blue 255.
    return qRgb(channel(0.5, 0.8), channel(0.2, 0.6),
                std::max(channel(0.0, 0.3) - channel(0.6, 0.8), channel(0.85, 1.0)));
}

} // namespace

WaterfallView::WaterfallView(QWidget *parent) : QWidget(parent)
{
    // Qt does not erase the background first, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 120);
}

QSize WaterfallView::sizeHint() const
{
    return {560, 240};
}

void WaterfallView::setBand(const audio::WaterfallBand &band)
{
    m_band = band;
    m_image = QImage(static_cast<int>(std::max<std::size_t>(band.binCount, 1)), HistoryRows,
                     QImage::Format_RGB32);
    m_image.fill(LevelColour(0.0));
    m_rows = 0;
    m_trackedHz.clear();
    update();
}

int WaterfallView::columnOf(double hz) const
{
    return static_cast<int>(std::lround((hz - m_band.firstHz) / m_band.binHz));
}

void WaterfallView::addRow(const audio::WaterfallRow &row)
{
    // A longer row would overrun the scan line, and an empty one has no median.
    if (row.levelDb.size() != m_band.binCount || m_band.binCount == 0) {
        return;
    }
    // Down by one row: the newest is the top one.
    const auto rowBytes = static_cast<std::size_t>(m_image.bytesPerLine());
    // Source and destination overlap, hence memmove; the oldest row drops off the bottom.
    std::memmove(m_image.scanLine(1), m_image.constScanLine(0),
                 rowBytes * static_cast<std::size_t>(HistoryRows - 1));
    // A copy, as nth_element reorders it while the levels must stay in bin order. With 4 levels
    // the index is 0.5 * 3 cut to 1, the lower middle one.
    std::vector<float> sorted = row.levelDb;
    const auto middle =
        sorted.begin() +
        static_cast<std::ptrdiff_t>(FloorQuantile * static_cast<double>(sorted.size() - 1));
    std::nth_element(sorted.begin(), middle, sorted.end());
    const double floorDb = *middle;
    auto *pixels = reinterpret_cast<QRgb *>(m_image.scanLine(0));
    for (std::size_t i = 0; i < row.levelDb.size(); ++i) {
        pixels[i] = LevelColour((row.levelDb[i] - floorDb) / RangeDb);
    }
    for (const double hz : row.trackedHz) {
        if (const int column = columnOf(hz); column >= 0 && column < m_image.width()) {
            pixels[column] = TrackColour.rgb();
        }
    }
    m_trackedHz = row.trackedHz;
    ++m_rows;
    update();
}

void WaterfallView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_image);
    if (m_band.binCount == 0) {
        return;
    }
    const double pixelsPerHz = width() / (static_cast<double>(m_band.binCount) * m_band.binHz);
    // Bin i is centred on firstHz + i * binHz, but its column begins at i, hence the half bin: at
    // 10 pixels a bin, firstHz lands on x = 5.
    const auto x = [this, pixelsPerHz](double hz) {
        return static_cast<int>(
            std::lround((hz - m_band.firstHz + 0.5 * m_band.binHz) * pixelsPerHz));
    };
    painter.setPen(GridColour);
    // Starts at the first multiple of GridHz in the band, 500 for one from 300 Hz.
    for (double hz = std::ceil(m_band.firstHz / GridHz) * GridHz;
         hz < m_band.firstHz + static_cast<double>(m_band.binCount) * m_band.binHz; hz += GridHz) {
        painter.drawLine(x(hz), 0, x(hz), height());
        painter.drawText(x(hz) + 2, height() - 4, QStringLiteral("%1").arg(hz, 0, 'f', 0));
    }
    painter.setPen(TrackColour);
    for (const double hz : m_trackedHz) {
        painter.drawText(x(hz) + 3, 12, QStringLiteral("%1 Hz").arg(hz, 0, 'f', 0));
    }
}

} // namespace orvanta

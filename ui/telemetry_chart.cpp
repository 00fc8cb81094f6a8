#include "telemetry_chart.h"

#include "window_style.h"

#include <QBarCategoryAxis>
#include <QCursor>
#include <QLineSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {
constexpr int ManyRows = 30;      // beyond this, labels stand upright to stay readable
constexpr double FlatSpan = 1.0;  // half the value range shown for a constant series
constexpr double Headroom = 0.05; // of the span, above and below the points
} // namespace

TelemetryChart::TelemetryChart(QWidget *parent)
    : QChartView(parent), m_series(new QLineSeries), m_axisX(new QBarCategoryAxis),
      m_axisY(new QValueAxis)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    chart->setLocalizeNumbers(false);

    QPen pen(QColor(0, 90, 170));
    pen.setWidthF(1.5);
    m_series->setPen(pen);
    m_series->setPointsVisible(true);
    m_series->setMarkerSize(5);
    chart->addSeries(m_series);

    const QFont axisFont = SansFont(7);
    m_axisX->setLabelsFont(axisFont);
    m_axisX->setGridLineVisible(false);
    m_axisY->setLabelsFont(axisFont);
    m_axisY->setTickCount(5);
    m_axisY->setLabelFormat(QStringLiteral("%.6g"));
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);

    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    connect(m_series, &QLineSeries::hovered, this, &TelemetryChart::showPointToolTip);
}

void TelemetryChart::setRowCount(int rows)
{
    m_rows.resize(static_cast<std::size_t>(std::max(rows, 0)));
}

void TelemetryChart::setCurrentRow(int row)
{
    m_currentRow = row;
}

void TelemetryChart::setCurrentColumn(int column)
{
    m_currentColumn = column;
}

TelemetryChart::Row *TelemetryChart::currentRow()
{
    if (m_currentRow < 1 || m_currentRow > rowCount()) {
        return nullptr;
    }
    return &m_rows[static_cast<std::size_t>(m_currentRow - 1)];
}

void TelemetryChart::setCurrentData(const QString &number)
{
    if (Row *row = currentRow(); row != nullptr && m_currentColumn == 1) {
        row->data = number;
    }
}

void TelemetryChart::setCurrentRowLabel(const QString &label)
{
    if (Row *row = currentRow()) {
        row->label = label;
    }
}

QString TelemetryChart::data(int row) const
{
    if (row < 1 || row > rowCount()) {
        return {};
    }
    return m_rows[static_cast<std::size_t>(row - 1)].data;
}

QString TelemetryChart::rowLabel(int row) const
{
    if (row < 1 || row > rowCount()) {
        return {};
    }
    return m_rows[static_cast<std::size_t>(row - 1)].label;
}

void TelemetryChart::showRows()
{
    QList<QPointF> points;
    QStringList labels;
    points.reserve(rowCount());
    labels.reserve(rowCount());
    double low = 0.0;
    double high = 0.0;
    for (int i = 0; i < rowCount(); ++i) {
        const Row &row = m_rows[static_cast<std::size_t>(i)];
        const double y = row.data.toDouble(); // 0 for a text that holds no number
        low = i == 0 ? y : std::min(low, y);
        high = i == 0 ? y : std::max(high, y);
        points.append(QPointF(i, y));
        labels.append(row.label);
    }

    if (labels != m_axisX->categories()) {
        m_axisX->setCategories(labels);
        m_axisX->setLabelsAngle(rowCount() > ManyRows ? -90 : 0);
    }
    m_series->replace(points);

    const double span = high - low;
    const double pad = span > 0.0 ? span * Headroom : FlatSpan;
    m_axisY->setRange(low - pad, high + pad);
    m_axisY->applyNiceNumbers();
    emit rowsShown();
}

void TelemetryChart::showPointToolTip(const QPointF &point, bool hovered)
{
    if (!hovered) {
        QToolTip::hideText();
        return;
    }
    const int row = static_cast<int>(std::lround(point.x())) + 1;
    QToolTip::showText(QCursor::pos(), tr("Record %1: %2").arg(rowLabel(row), data(row)), this);
}

} // namespace orvanta

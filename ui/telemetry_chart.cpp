#include "telemetry_chart.h"

#include "window_style.h"

#include <QCategoryAxis>
#include <QCursor>
#include <QLineSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>

namespace orvanta {

namespace {
// Each category is drawn centred on its row, as bars are.
constexpr double HalfRow = 0.5;
constexpr double FlatSpan = 1.0;  // half the value range shown for a constant series
constexpr double Headroom = 0.05; // of the span, above and below the points

// Exact, unlike QPointF's own comparison, which is fuzzy.
bool SamePoints(const QList<QPointF> &a, const QList<QPointF> &b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const QPointF &p, const QPointF &q) { return p.x() == q.x() && p.y() == q.y(); });
}
} // namespace

int RowLabelStep(int rowCount)
{
    constexpr std::array<int, 3> Mantissas{1, 2, 5};
    for (int decade = 1;; decade *= 10) {
        for (const int mantissa : Mantissas) {
            const int step = mantissa * decade;
            if ((rowCount + step - 1) / step <= RowLabelsShown) {
                return step;
            }
        }
    }
}

TelemetryChart::TelemetryChart(QWidget *parent)
    // Built with its chart: setChart() would release the view's default chart
    // without deleting it.
    : QChartView(new QChart, parent), m_series(new QLineSeries), m_axisX(new QCategoryAxis),
      m_axisY(new QValueAxis)
{
    QChart *chart = this->chart();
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
    m_axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_axisY->setLabelsFont(axisFont);
    m_axisY->setTickCount(5);
    m_axisY->setLabelFormat(QStringLiteral("%.6g"));
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);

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
    const int step = RowLabelStep(rowCount());
    double low = 0.0;
    double high = 0.0;
    for (int i = 0; i < rowCount(); ++i) {
        const Row &row = m_rows[static_cast<std::size_t>(i)];
        const double y = row.data.toDouble(); // 0 for a text that holds no number
        low = i == 0 ? y : std::min(low, y);
        high = i == 0 ? y : std::max(high, y);
        points.append(QPointF(i, y));
        if (i == 0 || (i + 1) % step == 0) {
            labels.append(row.label);
        }
    }

    // Any change of a series or an axis lays the whole chart out again, every
    // category label included, which costs far more than the comparisons: a
    // refresh that leaves the rows as they were changes nothing.
    if (labels != m_axisX->categoriesLabels() || m_axisX->max() != rowCount() - HalfRow) {
        for (const QString &label : m_axisX->categoriesLabels()) {
            m_axisX->remove(label);
        }
        for (int i = 0; i < rowCount(); ++i) {
            if (i == 0 || (i + 1) % step == 0) {
                m_axisX->append(m_rows[static_cast<std::size_t>(i)].label, i);
            }
        }
        m_axisX->setRange(-HalfRow, rowCount() - HalfRow);
    }
    if (!SamePoints(points, m_series->points())) {
        m_series->replace(points);
    }

    const double span = high - low;
    const double pad = span > 0.0 ? span * Headroom : FlatSpan;
    // The axis holds the rounded range, so the range asked for is kept to
    // tell whether the points need another.
    const std::pair range(low - pad, high + pad);
    if (range != m_requestedRange) {
        m_requestedRange = range;
        m_axisY->setRange(range.first, range.second);
        m_axisY->applyNiceNumbers();
    }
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

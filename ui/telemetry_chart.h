#pragma once

#include <QChartView>
#include <QString>
#include <utility>
#include <vector>

class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace orvanta {

// Every how many rows a row's label is written under the chart: 1 while
// they fit side by side, then 2, 5, 10, 20, 50 ... so that at most
// RowLabelsShown stand there, the first row's and every step-th.
inline constexpr int RowLabelsShown = 25;
int RowLabelStep(int rowCount);

// The chart of one parameter across the records: a line with point markers
// over the record numbers. It is filled through five small operations (row
// count, current row, current column, data of the current cell, label of the
// current row) and then drawn by showRows(), which replaces the series' points
// in one call, so a refresh at every keystroke stays cheap.
class TelemetryChart : public QChartView
{
    Q_OBJECT
  public:
    explicit TelemetryChart(QWidget *parent = nullptr);

    void setRowCount(int rows);
    void setCurrentRow(int row);       // counted from 1
    void setCurrentColumn(int column); // counted from 1; only column 1 holds data
    // A number as text, with "." as its decimal separator.
    void setCurrentData(const QString &number);
    void setCurrentRowLabel(const QString &label);

    // Draws the rows as they are set now.
    void showRows();

    [[nodiscard]] int rowCount() const { return static_cast<int>(m_rows.size()); }
    // Row counted from 1; an empty text outside the rows.
    [[nodiscard]] QString data(int row) const;
    [[nodiscard]] QString rowLabel(int row) const;
    [[nodiscard]] QLineSeries *series() const { return m_series; }
    [[nodiscard]] QCategoryAxis *categoryAxis() const { return m_axisX; }

  signals:
    // After every showRows().
    void rowsShown();

  private:
    struct Row
    {
        QString data;
        QString label;
    };
    [[nodiscard]] Row *currentRow();
    void showPointToolTip(const QPointF &point, bool hovered);

    std::vector<Row> m_rows;
    int m_currentRow = 1;
    int m_currentColumn = 1;
    QLineSeries *m_series;
    QCategoryAxis *m_axisX;
    QValueAxis *m_axisY;
    // The value range last asked of m_axisY, before its rounding to nice
    // numbers; none at first (NaN compares unequal to any range).
    std::pair<double, double> m_requestedRange{qQNaN(), qQNaN()};
};

} // namespace orvanta

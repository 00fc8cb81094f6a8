#pragma once

#include "audio/live_session.h"

#include <QImage>
#include <QWidget>

namespace orvanta {

// The waterfall of the receiver window: one row of the band's levels per
// waterfall row, the newest at the top, scrolling down as audio arrives; the
// frequencies of the tracked signals drawn on it as they go. The levels are
// coloured against the row's own noise floor, so a quiet input shows as well
// as a loud one.
class WaterfallView : public QWidget
{
    Q_OBJECT
  public:
    explicit WaterfallView(QWidget *parent = nullptr);

    // Clears the picture; the rows that follow have band.binCount levels.
    void setBand(const audio::WaterfallBand &band);
    void addRow(const audio::WaterfallRow &row);
    // Rows added since the band was set.
    [[nodiscard]] qint64 rowCount() const { return m_rows; }

    [[nodiscard]] QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    [[nodiscard]] int columnOf(double hz) const;

    audio::WaterfallBand m_band;
    QImage m_image; // a pixel per bin and row
    qint64 m_rows = 0;
    std::vector<double> m_trackedHz; // of the newest row
};

} // namespace orvanta

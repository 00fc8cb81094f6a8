#pragma once

#include <QColor>
#include <QGroupBox>

namespace orvanta {

// A frame with its caption standing on the top border, drawn in a colour of
// its own and filled with the window's background exactly (the style's group
// box shades its inside, and colours its caption with a palette role that
// the controls inside would inherit).
class CaptionFrame : public QGroupBox
{
    Q_OBJECT
  public:
    CaptionFrame(const QString &caption, const QColor &captionColour, QWidget *parent = nullptr);

    [[nodiscard]] QColor captionColour() const { return m_captionColour; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QColor m_captionColour;
};

} // namespace orvanta

#pragma once

#include <QImage>
#include <QWidget>

namespace orvanta {

// Picture2: the hidden capture surface. It is never shown; it keeps the last
// captured picture of the client area in an image of its own, which is what
// the screenshot saves.
class CaptureSurface : public QWidget
{
    Q_OBJECT
  public:
    explicit CaptureSurface(QWidget *parent = nullptr);

    // Renders source from its top-left corner, as large as this surface, into
    // the image. Rendering the widget rather than copying the screen is not
    // spoiled by another window lying over the program.
    void capture(QWidget &source);

    [[nodiscard]] const QImage &image() const { return m_image; }

  private:
    QImage m_image;
};

} // namespace orvanta

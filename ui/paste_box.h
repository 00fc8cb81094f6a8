#pragma once

#include <QPlainTextEdit>

namespace orvanta {

// The paste box: a double click empties it (without selecting a word first),
// and text dragged onto it is refused; typing and pasting work as usual.
class PasteBox : public QPlainTextEdit
{
    Q_OBJECT
  public:
    explicit PasteBox(QWidget *parent = nullptr);

  protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

} // namespace orvanta

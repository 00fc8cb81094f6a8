#include "paste_box.h"

#include <QDropEvent>
#include <QMouseEvent>

namespace orvanta {

PasteBox::PasteBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
}

void PasteBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    // Setting the same empty text again is no change, as with any text box.
    if (!document()->isEmpty()) {
        clear();
    }
}

void PasteBox::dragEnterEvent(QDragEnterEvent *event)
{
    event->ignore();
}

void PasteBox::dragMoveEvent(QDragMoveEvent *event)
{
    event->ignore();
}

void PasteBox::dropEvent(QDropEvent *event)
{
    event->ignore();
}

} // namespace orvanta

// "File > Listen…" and `orvanta --listen`: the receiver window beside the main
// window, and the frame lines it hears appended to the paste box.

#include "decoder/frame_lines.h"
#include "decoder/telemetry_store.h"
#include "main_window.h"
#include "paste_box.h"
#include "receiver_window.h"
#include "record_selector.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>

namespace orvanta {
namespace {

// Beside conf.ini: the receiver's settings (the last input chosen).
const QString ReceiverSettingsName = QStringLiteral("receiver.ini");

} // namespace

ReceiverWindow *MainWindow::ShowReceiver()
{
    if (m_receiver == nullptr) {
        m_receiver = new ReceiverWindow(
            QFileInfo(m_places.configPath).dir().filePath(ReceiverSettingsName), this);
        connect(m_receiver, &ReceiverWindow::frameLine, this, &MainWindow::AppendFrameLine);
        m_receiver->adjustSize();
        m_receiver->move(frameGeometry().topRight());
    }
    m_receiver->show();
    m_receiver->raise();
    m_receiver->activateWindow();
    return m_receiver;
}

void MainWindow::Listen(const QString &source)
{
    if (!ShowReceiver()->listenTo(source)) {
        m_label2->setText(m_receiver->statusLine()->text());
    }
}

void MainWindow::AppendFrameLine(const QString &line)
{
    const bool onNewest = m_selector->value() >= m_state.telemetry.RecordCount();
    QString text = m_text3->toPlainText();
    const bool empty = text.isEmpty();
    text += (empty ? QString() : QStringLiteral("\n")) + line;
    const std::vector<std::size_t> beyond =
        FrameLinesBeyond(text.toStdString(), TelemetryStore::Capacity);

    QTextDocument *document = m_text3->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText((empty ? QString() : QStringLiteral("\n")) + line);
    // From the last, so the numbers of those before stay right; each takes
    // its line end along (the new line is never among them).
    for (auto number = beyond.rbegin(); number != beyond.rend(); ++number) {
        const QTextBlock block = document->findBlockByNumber(static_cast<int>(*number));
        cursor.setPosition(block.position());
        cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    if (onNewest) {
        m_selector->setValue(m_state.telemetry.RecordCount());
    }
}

} // namespace orvanta

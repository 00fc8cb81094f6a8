// "File > Open…" and files dropped on the window: a text log goes into the
// paste box as it is, a recording is first decoded into beacon text off the
// GUI thread. Either replaces the paste box's text as one change, so the
// usual parse and refresh follow; the status line says what was found.

#include "audio/audio_file.h"
#include "decoder/frame_lines.h"
#include "decoder/text_encoding.h"
#include "main_window.h"
#include "output/opened_file.h"
#include "paste_box.h"
#include "recording_decoding.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTextCursor>

namespace orvanta {
namespace {

// The first local file among what is dragged, or nothing.
QString DraggedFile(const QMimeData *mime)
{
    if (mime == nullptr || !mime->hasUrls()) {
        return {};
    }
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

bool IsMarkedText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray start = file.read(3);
    return BeginsWithByteOrderMark(
        std::string_view(start.constData(), static_cast<std::size_t>(start.size())));
}

} // namespace

void MainWindow::setUpOpening()
{
    // Files may be dropped anywhere on the window, the paste box included
    // (it refuses drops itself, so they reach the window); dropped text is
    // still refused.
    setAcceptDrops(true);
    connect(m_mnuFileOpen, &QAction::triggered, this, &MainWindow::showOpenDialog);
}

void MainWindow::showOpenDialog()
{
    auto *dialog = new QFileDialog(this, QStringLiteral("Open"));
    dialog->setObjectName(QStringLiteral("OpenDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({QStringLiteral("Beacon logs and recordings (*.txt *.log *.wav *.flac "
                                           "*.ogg *.oga *.opus)"),
                            QStringLiteral("All files (*)")});
    connect(dialog, &QFileDialog::fileSelected, this, &MainWindow::OpenFile);
    dialog->open();
}

void MainWindow::OpenFile(const QString &path)
{
    if (m_recording != nullptr) {
        return; // one at a time; the progress dialog is up
    }
    const QString name = QFileInfo(path).fileName();
    // What libsndfile opens is a recording; everything else is text, and so
    // is a file marked as text, whatever libsndfile might guess.
    if (IsMarkedText(path)) {
        placeLog(name, path);
        return;
    }
    audio::AudioOpenResult opened = audio::AudioFile::open(QFile::encodeName(path).toStdString());
    if (opened.file) {
        m_recording = new RecordingDecoding(std::move(opened.file), name, this);
        connect(m_recording, &RecordingDecoding::finished, this,
                [this, name](const DecodedRecording &recording) {
                    m_recording->deleteLater();
                    m_recording = nullptr;
                    if (recording.cancelled) {
                        m_label2->setText(CancelledStatusText(name));
                    } else if (!recording.error.isEmpty()) {
                        m_label2->setText(UnreadableStatusText(name, recording.error));
                    } else {
                        placeOpenedText(name, recording.text);
                    }
                });
        return;
    }
    if (!opened.notAudio) {
        m_label2->setText(UnreadableStatusText(name, QString::fromStdString(opened.error)));
        return;
    }
    placeLog(name, path);
}

void MainWindow::placeLog(const QString &name, const QString &path)
{
    const LogText log = ReadLogFile(path);
    if (!log.error.isEmpty()) {
        m_label2->setText(UnreadableStatusText(name, log.error));
        return;
    }
    placeOpenedText(name, log.utf8);
}

void MainWindow::placeOpenedText(const QString &name, const std::string &utf8)
{
    // One edit: the box reports one change, so the text is parsed once, and
    // the user can take the opening back with Ctrl+Z.
    QTextCursor cursor(m_text3->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(QString::fromStdString(utf8));
    cursor.endEditBlock();
    const auto held = static_cast<std::size_t>(m_state.telemetry.RecordCount());
    m_label2->setText(OpenedStatusText(name, CountFrameLines(utf8), held, QLocale::system()));
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (DraggedFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    OpenFile(path);
}

} // namespace orvanta

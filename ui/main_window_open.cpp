// "File > Open…", files dropped on the window and files named at start: a
// text log is read and a recording decoded into beacon text off the GUI
// thread. Either replaces the paste box's text as one change, so the usual
// parse and refresh follow; the status line says what was found.

#include "audio/audio_file.h"
#include "decoder/frame_lines.h"
#include "decoder/text_encoding.h"
#include "file_opening.h"
#include "main_window.h"
#include "output/opened_file.h"
#include "paste_box.h"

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

// The local files among what is dragged.
QStringList DraggedFiles(const QMimeData *mime)
{
    QStringList files;
    if (mime == nullptr || !mime->hasUrls()) {
        return files;
    }
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile()) {
            files.append(url.toLocalFile());
        }
    }
    return files;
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

QStringList FileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths) {
        names.append(QFileInfo(path).fileName());
    }
    return names;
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
                                           "*.ogg *.oga *.opus *.mp3)"),
                            QStringLiteral("All files (*)")});
    connect(dialog, &QFileDialog::fileSelected, this, &MainWindow::OpenFile);
    dialog->open();
}

void MainWindow::OpenFile(const QString &path)
{
    OpenFiles({path});
}

void MainWindow::OpenFiles(const QStringList &paths)
{
    if (paths.isEmpty()) {
        return;
    }
    const QString path = paths.first();
    const QString name = QFileInfo(path).fileName();
    const QStringList unopened = FileNames(paths.mid(1));
    if (m_opening != nullptr) {
        m_label2->setText(WithUnopenedText(QStringLiteral("%1 is being opened").arg(m_openingName),
                                           FileNames(paths)));
        return;
    }
    const auto say = [this, &unopened](const QString &status) {
        m_label2->setText(WithUnopenedText(status, unopened));
    };
    if (const QString refusal = RefusalToOpen(path); !refusal.isEmpty()) {
        say(UnreadableStatusText(name, refusal));
        return;
    }
    // What libsndfile opens is a recording; everything else is text, and so
    // is a file marked as text, whatever libsndfile might guess.
    if (IsMarkedText(path)) {
        startOpening(FileOpening::readLog(path, name, this), name, unopened);
        return;
    }
    audio::AudioOpenResult opened = audio::AudioFile::open(QFile::encodeName(path).toStdString());
    if (opened.file) {
        startOpening(FileOpening::decodeRecording(std::move(opened.file), name, this), name,
                     unopened);
        return;
    }
    if (!opened.notAudio) {
        say(UnreadableStatusText(name, QString::fromStdString(opened.error)));
        return;
    }
    startOpening(FileOpening::readLog(path, name, this), name, unopened);
}

bool MainWindow::isOpening() const
{
    return m_opening != nullptr;
}

void MainWindow::startOpening(FileOpening *opening, const QString &name,
                              const QStringList &unopened)
{
    m_opening = opening;
    m_openingName = name;
    connect(m_opening, &FileOpening::finished, this,
            [this, name, unopened](const OpenedText &opened) {
                m_opening->deleteLater();
                m_opening = nullptr;
                m_label2->setText(WithUnopenedText(placeOpened(name, opened), unopened));
            });
}

QString MainWindow::placeOpened(const QString &name, const OpenedText &opened)
{
    if (opened.cancelled) {
        return CancelledStatusText(name);
    }
    // A failure with nothing read leaves the box as it was; a recording cut
    // short still gives the lines decoded up to the cut.
    if (!opened.error.isEmpty() && opened.utf8.empty()) {
        return UnreadableStatusText(name, opened.error);
    }
    placeOpenedText(opened.utf8);
    const auto held = static_cast<std::size_t>(m_state.telemetry.RecordCount());
    const QString status =
        OpenedStatusText(name, CountFrameLines(opened.utf8), held, QLocale::system());
    return opened.error.isEmpty() ? status : PartlyReadStatusText(status, opened.error);
}

void MainWindow::placeOpenedText(const std::string &utf8)
{
    // One edit: the box reports one change, so the text is parsed once, and
    // the user can take the opening back with Ctrl+Z.
    QTextCursor cursor(m_text3->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(QString::fromStdString(utf8));
    cursor.endEditBlock();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (DraggedFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = DraggedFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    OpenFiles(paths);
}

} // namespace orvanta

#include "file_opening.h"

#include "audio/audio_file.h"
#include "audio/file_decoding.h"
#include "cli/beacon_format.h"

#include <QProgressDialog>
#include <QPromise>
#include <QtConcurrent>

namespace orvanta {
namespace {

// Steps of the progress bar: fine enough for a long pass, few enough that
// the reports cost nothing.
constexpr int ProgressSteps = 1000;

// A log of a few megabytes is read before anyone could read a dialog; a
// longer one shows the same dialog as a recording.
constexpr std::chrono::milliseconds LogDialogDelay{500};

} // namespace

OpenedText DecodeRecordingText(audio::AudioFile &file, const ReadProgress &progress)
{
    OpenedText opened;
    const audio::DecodeOutcome outcome =
        audio::DecodeAudio(file, cli::BeaconDecoderOptions(),
                           {[&opened](const cw::DecodedLine &line) {
                                opened.utf8 += line.text;
                                opened.utf8 += '\n';
                            },
                            progress});
    opened.error = QString::fromStdString(outcome.error);
    opened.cancelled = outcome.cancelled;
    return opened;
}

FileOpening::FileOpening(Work work, const Dialog &dialog, QWidget *parent) : QObject(parent)
{
    m_dialog = new QProgressDialog(dialog.label, QStringLiteral("Cancel"), 0,
                                   dialog.lengthKnown ? ProgressSteps : 0, parent);
    m_dialog->setObjectName(QStringLiteral("OpenProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Orvanta"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(static_cast<int>(dialog.showAfter.count()));
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);

    connect(&m_watcher, &QFutureWatcherBase::progressValueChanged, m_dialog,
            &QProgressDialog::setValue);
    connect(m_dialog, &QProgressDialog::canceled, &m_watcher, &QFutureWatcherBase::cancel);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &FileOpening::deliver);

    m_future = QtConcurrent::run([work = std::move(work)](QPromise<OpenedText> &promise) {
        promise.setProgressRange(0, ProgressSteps);
        promise.addResult(work([&promise](double fraction) {
            if (fraction >= 0.0) {
                promise.setProgressValue(static_cast<int>(fraction * ProgressSteps));
            }
            return !promise.isCanceled();
        }));
    });
    m_watcher.setFuture(m_future);
    // Shown at once when asked: the Cancel button is there from the first
    // moment. Otherwise the dialog's own timer shows it after showAfter.
    if (dialog.showAfter.count() == 0) {
        m_dialog->show();
    }
}

FileOpening *FileOpening::readLog(const QString &path, const QString &name, QWidget *parent)
{
    return new FileOpening(
        [path](const ReadProgress &progress) { return ReadLogFile(path, progress); },
        {QStringLiteral("Reading %1").arg(name), LogDialogDelay, true}, parent);
}

FileOpening *FileOpening::decodeRecording(std::unique_ptr<audio::AudioFile> file,
                                          const QString &name, QWidget *parent)
{
    const bool lengthKnown = file->frameCount().has_value();
    // Shared, so that the work can be copied to the pool; it is the only user.
    std::shared_ptr<audio::AudioFile> recording(std::move(file));
    return new FileOpening(
        [recording](const ReadProgress &progress) {
            return DecodeRecordingText(*recording, progress);
        },
        {QStringLiteral("Decoding %1").arg(name), std::chrono::milliseconds(0), lengthKnown},
        parent);
}

FileOpening::~FileOpening()
{
    m_watcher.disconnect(this);
    m_future.cancel();
    m_future.waitForFinished();
    delete m_dialog;
}

void FileOpening::deliver()
{
    OpenedText opened;
    // A cancel asked for counts even when the work had just ended.
    if (m_future.isCanceled() || m_future.resultCount() == 0) {
        opened.cancelled = true;
    } else {
        opened = m_future.result();
    }
    if (m_dialog != nullptr) {
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    emit finished(opened);
}

} // namespace orvanta

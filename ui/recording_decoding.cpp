#include "recording_decoding.h"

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

DecodedRecording Decode(QPromise<DecodedRecording> &promise, audio::AudioFile &file)
{
    DecodedRecording recording;
    promise.setProgressRange(0, ProgressSteps);
    const audio::DecodeOutcome outcome = audio::DecodeAudio(
        file, {0.0, 0.0, cli::BeaconFrameFormat()},
        {[&recording](const cw::DecodedLine &line) {
             recording.text += line.text;
             recording.text += '\n';
         },
         [&promise](double fraction) {
             if (fraction >= 0.0) {
                 promise.setProgressValue(static_cast<int>(fraction * ProgressSteps));
             }
             return !promise.isCanceled();
         }});
    recording.error = QString::fromStdString(outcome.error);
    recording.cancelled = outcome.cancelled;
    return recording;
}

} // namespace

RecordingDecoding::RecordingDecoding(std::unique_ptr<audio::AudioFile> file, const QString &name,
                                     QWidget *parent)
    : QObject(parent)
{
    m_dialog = new QProgressDialog(QStringLiteral("Decoding %1").arg(name),
                                   QStringLiteral("Cancel"), 0, ProgressSteps, parent);
    m_dialog->setObjectName(QStringLiteral("OpenProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Orvanta"));
    m_dialog->setWindowModality(Qt::WindowModal);
    // Shown at once: the Cancel button is there from the first moment.
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // A length unknown (a pipe) leaves the bar busy.
    if (!file->frameCount()) {
        m_dialog->setRange(0, 0);
    }

    connect(&m_watcher, &QFutureWatcherBase::progressValueChanged, m_dialog,
            &QProgressDialog::setValue);
    connect(m_dialog, &QProgressDialog::canceled, &m_watcher, &QFutureWatcherBase::cancel);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &RecordingDecoding::deliver);

    // Shared, so that the task can be copied to the pool; it is the only user.
    std::shared_ptr<audio::AudioFile> recording(std::move(file));
    m_future = QtConcurrent::run([recording](QPromise<DecodedRecording> &promise) {
        promise.addResult(Decode(promise, *recording));
    });
    m_watcher.setFuture(m_future);
    m_dialog->show();
}

RecordingDecoding::~RecordingDecoding()
{
    m_watcher.disconnect(this);
    m_future.cancel();
    m_future.waitForFinished();
    delete m_dialog;
}

void RecordingDecoding::deliver()
{
    DecodedRecording recording;
    // A cancel asked for counts even when the decoding had just ended.
    if (m_future.isCanceled() || m_future.resultCount() == 0) {
        recording.cancelled = true;
    } else {
        recording = m_future.result();
    }
    if (m_dialog != nullptr) {
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    emit finished(recording);
}

} // namespace orvanta

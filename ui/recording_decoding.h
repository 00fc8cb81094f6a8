#pragma once

// A recording decoded into beacon text off the GUI thread, with a progress
// dialog over the window whose Cancel stops it. The window stays responsive
// meanwhile; the outcome arrives as one signal on the GUI thread.

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <memory>
#include <string>

class QWidget;

namespace orvanta {

namespace audio {
class AudioFile;
}

struct DecodedRecording
{
    std::string text; // the decoded lines, each ended by LF
    QString error;    // why the recording could not be read to its end
    bool cancelled = false;
};

class RecordingDecoding : public QObject
{
    Q_OBJECT
  public:
    // Starts decoding the opened recording at once; the dialog, named
    // "OpenProgress", is window-modal over parent.
    RecordingDecoding(std::unique_ptr<audio::AudioFile> file, const QString &name, QWidget *parent);
    // Cancels a decoding still running and waits for it to stop.
    ~RecordingDecoding() override;
    RecordingDecoding(const RecordingDecoding &) = delete;
    RecordingDecoding &operator=(const RecordingDecoding &) = delete;

    [[nodiscard]] QProgressDialog *progressDialog() const { return m_dialog; }

  signals:
    void finished(const orvanta::DecodedRecording &recording);

  private:
    void deliver();

    QPointer<QProgressDialog> m_dialog;
    QFuture<DecodedRecording> m_future;
    QFutureWatcher<DecodedRecording> m_watcher;
};

} // namespace orvanta

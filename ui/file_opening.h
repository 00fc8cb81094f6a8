#pragma once

// A file opened off the GUI thread: a text log read or a recording decoded
// into beacon text, with a progress dialog over the window whose Cancel stops
// it. The window stays responsive meanwhile; the outcome arrives as one
// signal on the GUI thread.

#include "output/opened_file.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace orvanta {

namespace audio {
class AudioFile;
}

// The lines decoded from a recording; those decoded before a failure (a
// recording cut short) are kept beside the failure.
OpenedText DecodeRecordingText(audio::AudioFile &file, const ReadProgress &progress);

class FileOpening : public QObject
{
    Q_OBJECT
  public:
    // Runs on the thread pool; its progress report tells whether to go on.
    using Work = std::function<OpenedText(const ReadProgress &progress)>;

    struct Dialog
    {
        QString label;                       // "Decoding pass.wav"
        std::chrono::milliseconds showAfter; // 0 shows it at once
        bool lengthKnown = true;             // else the bar stays busy
    };

    // Starts the work at once; the dialog, named "OpenProgress", is
    // window-modal over parent and appears after dialog.showAfter unless the
    // work has ended by then.
    FileOpening(Work work, const Dialog &dialog, QWidget *parent);
    // Cancels work still running and waits for it to stop.
    ~FileOpening() override;
    FileOpening(const FileOpening &) = delete;
    FileOpening &operator=(const FileOpening &) = delete;

    // A reading of the log at path, shown only when it takes more than a moment.
    static FileOpening *readLog(const QString &path, const QString &name, QWidget *parent);
    // The decoding of the opened recording, shown at once.
    static FileOpening *decodeRecording(std::unique_ptr<audio::AudioFile> file, const QString &name,
                                        QWidget *parent);

  signals:
    void finished(const orvanta::OpenedText &opened);

  private:
    void deliver();

    QPointer<QProgressDialog> m_dialog;
    QFuture<OpenedText> m_future;
    QFutureWatcher<OpenedText> m_watcher;
};

} // namespace orvanta

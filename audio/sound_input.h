#pragma once

// Live audio from a sound input (a sound card, or a PulseAudio or PipeWire
// source such as the monitor of an SDR program) into a LiveSession.
//
// The input is read on a thread of its own: the QAudioSource lives there, the
// session's front end runs there on every block as it arrives, and what
// changed reaches the thread that owns the SoundInput through queued signals.
// The session hands its readings to worker threads, so neither the capture
// nor the window ever waits for one.

#include "audio/live_session.h"

#include <QAudioDevice>
#include <QObject>
#include <QString>
#include <QThread>
#include <optional>

namespace orvanta::audio {

class Capture;

// The inputs the sound system offers, as Qt lists them.
[[nodiscard]] QList<QAudioDevice> SoundInputs();
// The input whose id or description is name; the default input for an empty
// name; nothing when none matches (or there is no input at all).
[[nodiscard]] std::optional<QAudioDevice> FindSoundInput(const QString &name);

class SoundInput : public QObject
{
    Q_OBJECT
  public:
    explicit SoundInput(QObject *parent = nullptr);
    // Stops the capture and waits for its thread.
    ~SoundInput() override;
    SoundInput(const SoundInput &) = delete;
    SoundInput &operator=(const SoundInput &) = delete;

    // Starts reading the device into a fresh session; started() or failed()
    // follows. Ignored while running.
    void start(const QAudioDevice &device, const cw::DecoderOptions &options,
               const LiveSettings &settings = {});
    // Ends the session: the transmissions in progress are read, a last
    // updated() hands their lines over, then stopped().
    void stop();
    [[nodiscard]] bool isRunning() const { return m_running; }

  signals:
    // The device opened at this rate; band: the waterfall's bins.
    void started(double rateHz, const orvanta::audio::WaterfallBand &band);
    void updated(const orvanta::audio::LiveUpdate &update);
    // In words; the capture has ended.
    void failed(const QString &message);
    // samples: how many the session took from the input in all.
    void stopped(qint64 samples);

  private:
    QThread m_thread;
    Capture *m_capture = nullptr; // lives on m_thread
    bool m_running = false;
};

} // namespace orvanta::audio

Q_DECLARE_METATYPE(orvanta::audio::LiveUpdate)
Q_DECLARE_METATYPE(orvanta::audio::WaterfallBand)

#include "audio/sound_input.h"

#include <QAudioSource>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTimer>
#include <array>
#include <memory>

namespace orvanta::audio {

namespace {

// The lowest rate the Morse chain takes; a device's own rate above it is
// kept, and the chain's resampler brings it down.
constexpr int LowestRateHz = static_cast<int>(AudioDecoder::DecoderRateHz);
// Held by the sound system while the capture thread is busy: far more than
// the front end ever takes for a block.
constexpr double BufferSeconds = 1.0;
// Lines read while no audio arrives (a source that pauses) are handed over
// this often.
constexpr int PollMs = 200;
// A running input delivers all the time, silence included; one that has
// delivered nothing this long is gone, though the sound system may not say
// so (PulseAudio: a source unloaded, a USB card pulled).
constexpr qint64 NoSoundMs = 5000;

struct ErrorText
{
    QAudio::Error error;
    const char *text;
};

constexpr std::array<ErrorText, 4> ErrorTexts{{
    {QAudio::OpenError, "the input could not be opened"},
    {QAudio::IOError, "the input stopped delivering sound"},
    {QAudio::UnderrunError, "the input's sound came too late"},
    {QAudio::FatalError, "the sound system failed"},
}};

QString ErrorMessage(QAudio::Error error)
{
    for (const ErrorText &entry : ErrorTexts) {
        if (entry.error == error) {
            return QString::fromLatin1(entry.text);
        }
    }
    return QStringLiteral("the input failed");
}

// Mono 16-bit at the device's own rate when it takes that, else the device's
// own format; invalid when neither suits the chain.
QAudioFormat ChooseFormat(const QAudioDevice &device)
{
    const QAudioFormat preferred = device.preferredFormat();
    QAudioFormat mono = preferred;
    mono.setChannelCount(1);
    mono.setSampleFormat(QAudioFormat::Int16);
    mono.setSampleRate(std::max(preferred.sampleRate(), LowestRateHz));
    if (device.isFormatSupported(mono)) {
        return mono;
    }
    if (preferred.sampleRate() >= LowestRateHz && device.isFormatSupported(preferred)) {
        return preferred;
    }
    return {};
}

} // namespace

// The capture thread's side: the QAudioSource and the session.
class Capture : public QObject
{
  public:
    explicit Capture(SoundInput &owner) : m_owner(owner) {}

    void open(const QAudioDevice &device, const cw::DecoderOptions &options,
              const LiveSettings &settings);
    void close();

  private:
    void drain();
    void fail(const QString &message);
    void end();

    SoundInput &m_owner;
    QAudioFormat m_format;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_input = nullptr; // the source's, while it runs
    std::unique_ptr<QTimer> m_poll;
    std::unique_ptr<LiveSession> m_session;
    QElapsedTimer m_sinceSound; // since bytes last came
    QByteArray m_bytes;         // read and not yet a whole frame
    std::vector<float> m_samples;
};

void Capture::open(const QAudioDevice &device, const cw::DecoderOptions &options,
                   const LiveSettings &settings)
{
    m_format = ChooseFormat(device);
    if (!m_format.isValid()) {
        emit m_owner.failed(QStringLiteral("%1 offers no sound format the decoder reads")
                                .arg(device.description()));
        return;
    }
    m_session = std::make_unique<LiveSession>(m_format.sampleRate(), options, settings);
    m_source = std::make_unique<QAudioSource>(device, m_format);
    m_source->setBufferSize(m_format.bytesForDuration(static_cast<qint64>(BufferSeconds * 1e6)));
    connect(m_source.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && m_source->error() != QAudio::NoError) {
            // Later: the source is not to be deleted inside its own signal.
            QMetaObject::invokeMethod(
                this, [this, message = ErrorMessage(m_source->error())] { fail(message); },
                Qt::QueuedConnection);
        }
    });
    m_input = m_source->start();
    if (m_input == nullptr || m_source->error() != QAudio::NoError) {
        fail(ErrorMessage(m_source->error()));
        return;
    }
    connect(m_input, &QIODevice::readyRead, this, &Capture::drain);
    m_poll = std::make_unique<QTimer>();
    m_sinceSound.start();
    connect(m_poll.get(), &QTimer::timeout, this, [this] {
        drain();
        if (m_sinceSound.elapsed() > NoSoundMs) {
            m_poll->stop();
            // Later: the timer is not to be deleted inside its own signal.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    fail(QStringLiteral("no sound has come for %1 s").arg(NoSoundMs / 1000));
                },
                Qt::QueuedConnection);
            return;
        }
        LiveUpdate update = m_session->poll();
        if (!update.lines.empty() || update.provisional) {
            emit m_owner.updated(update);
        }
    });
    m_poll->start(PollMs);
    emit m_owner.started(m_format.sampleRate(), m_session->band());
}

void Capture::drain()
{
    if (m_input == nullptr) {
        return;
    }
    const QByteArray read = m_input->readAll();
    if (!read.isEmpty()) {
        m_sinceSound.restart();
    }
    m_bytes.append(read);
    const qsizetype frameBytes = m_format.bytesPerFrame();
    const qsizetype sampleBytes = m_format.bytesPerSample();
    const int channels = m_format.channelCount();
    const qsizetype frames = m_bytes.size() / frameBytes;
    if (frames == 0) {
        return;
    }
    m_samples.resize(static_cast<std::size_t>(frames));
    const char *data = m_bytes.constData();
    for (qsizetype i = 0; i < frames; ++i) {
        float sum = 0.0F;
        for (qsizetype c = 0; c < channels; ++c) {
            sum += m_format.normalizedSampleValue(data + i * frameBytes + c * sampleBytes);
        }
        m_samples[static_cast<std::size_t>(i)] = sum / static_cast<float>(channels);
    }
    m_bytes.remove(0, frames * frameBytes);
    emit m_owner.updated(m_session->push(m_samples));
}

void Capture::fail(const QString &message)
{
    if (!m_session) {
        return; // queued before a stop that came first
    }
    end();
    emit m_owner.failed(message);
}

void Capture::close()
{
    drain();
    end();
}

void Capture::end()
{
    if (!m_session) {
        return;
    }
    // Taken out of the members first: Qt's PulseAudio source runs an event
    // loop while it is destroyed, and events queued for this capture (a
    // failure, a close) run in it and find nothing left to end.
    std::unique_ptr<LiveSession> session = std::move(m_session);
    std::unique_ptr<QAudioSource> source = std::move(m_source);
    m_input = nullptr;
    m_poll.reset();
    m_bytes.clear();
    // Disconnected first: stopping the source changes its state.
    source->disconnect(this);
    source->stop();
    source.reset();
    // The audio read so far is read to its end: nothing heard is lost.
    emit m_owner.updated(session->finish());
    emit m_owner.stopped(session->samplesPushed());
}

QList<QAudioDevice> SoundInputs()
{
    return QMediaDevices::audioInputs();
}

std::optional<QAudioDevice> FindSoundInput(const QString &name)
{
    if (name.isEmpty()) {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        return device.isNull() ? std::nullopt : std::optional(device);
    }
    for (const QAudioDevice &device : SoundInputs()) {
        if (QString::fromUtf8(device.id()) == name || device.description() == name) {
            return device;
        }
    }
    return std::nullopt;
}

SoundInput::SoundInput(QObject *parent) : QObject(parent), m_capture(new Capture(*this))
{
    qRegisterMetaType<LiveUpdate>();
    qRegisterMetaType<WaterfallBand>();
    m_thread.setObjectName(QStringLiteral("SoundInput"));
    m_capture->moveToThread(&m_thread);
    connect(this, &SoundInput::failed, this, [this] { m_running = false; });
    m_thread.start();
}

SoundInput::~SoundInput()
{
    QMetaObject::invokeMethod(
        m_capture, [capture = m_capture] { capture->close(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_capture;
}

void SoundInput::start(const QAudioDevice &device, const cw::DecoderOptions &options,
                       const LiveSettings &settings)
{
    if (m_running) {
        return;
    }
    m_running = true;
    QMetaObject::invokeMethod(m_capture, [capture = m_capture, device, options, settings] {
        capture->open(device, options, settings);
    });
}

void SoundInput::stop()
{
    if (!m_running) {
        return;
    }
    m_running = false;
    QMetaObject::invokeMethod(m_capture, [capture = m_capture] { capture->close(); });
}

} // namespace orvanta::audio

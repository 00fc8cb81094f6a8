/*
 * Runs live listening through signals: a start, from the button or from listenTo(), hands the
 * chosen device to m_input, whose started, updated, failed and stopped signals then drive what the
 * window shows. The input box holds the device ids as item data, and start() reads its choice from
 * there, so listenTo() selects the entry before it calls start(). Updates bring waterfall rows,
 * level, tones and text; finished lines go into the list, and those that are frames also go out
 * through frameLine. Line times build on the clock reading taken in onStarted(), so that has to
 * come before the first finished line.
 */
#include "receiver_window.h"

#include "app_icon.h"
#include "cli/beacon_format.h"
#include "decoder/line_time.h"
#include "decoder/telemetry_frame.h"
#include "waterfall_view.h"
#include "window_style.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <cmath>

namespace orvanta {
namespace {

const QString InputKey = QStringLiteral("receiver/input"); // the id of the last input chosen
constexpr int LowestLevelDb = -60;
constexpr float ClippingPeak = 0.99F;     // of full scale
constexpr float SilencePeak = 1e-4F;      // -80 dB: nothing but a closed input gives less
constexpr float PeakFallPerUpdate = 0.8F; // the level bar falls back over a few updates
constexpr int HeldLines = 1000;           // in the list of finished lines; older ones go

QString Utf8(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

ReceiverWindow::ReceiverWindow(const QString &settingsPath, QWidget *parent)
    : QWidget(parent, Qt::Window), m_settingsPath(settingsPath)
{
    // The widgets have to exist first, since fillInputs() and showListening() use them. The
    // signals are connected before any start can be asked for.
    buildControls();
    fillInputs();
    connect(m_start, &QPushButton::clicked, this, &ReceiverWindow::start);
    connect(m_stop, &QPushButton::clicked, this, &ReceiverWindow::stop);
    connect(&m_input, &audio::SoundInput::started, this, &ReceiverWindow::onStarted);
    connect(&m_input, &audio::SoundInput::updated, this, &ReceiverWindow::onUpdated);
    connect(&m_input, &audio::SoundInput::failed, this, &ReceiverWindow::onFailed);
    connect(&m_input, &audio::SoundInput::stopped, this, &ReceiverWindow::onStopped);
    showListening(false);
}

ReceiverWindow::~ReceiverWindow() = default;

void ReceiverWindow::buildControls()
{
    setObjectName(QStringLiteral("ReceiverWindow"));
    setWindowTitle(QStringLiteral("Orvanta receiver"));
    setWindowIcon(AppIcon());
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    m_inputs = new QComboBox(this);
    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_waterfall = new WaterfallView(this);
    m_level = new QProgressBar(this);
    m_level->setRange(LowestLevelDb, 0);
    m_tone = new QLabel(this);
    m_speed = new QLabel(this);
    m_provisional = new QLabel(this);
    m_provisional->setWordWrap(true);
    m_provisional->setFont(MonoFont(9));
    // Room for three lines, measured after setFont() because the metrics follow the font. Shorter
    // texts then leave the list below where it is.
    m_provisional->setMinimumHeight(3 * m_provisional->fontMetrics().height());
    m_provisional->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lines = new QListWidget(this);
    m_lines->setFont(MonoFont(9));
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    named(m_inputs, "InputChoice");
    named(m_start, "StartButton");
    named(m_stop, "StopButton");
    named(m_waterfall, "Waterfall");
    named(m_level, "InputLevel");
    named(m_tone, "ToneText");
    named(m_speed, "SpeedText");
    named(m_provisional, "ProvisionalText");
    named(m_lines, "DecodedLines");
    named(m_status, "ReceiverStatus");

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_inputs, 1);
    controls->addWidget(m_start);
    controls->addWidget(m_stop);
    auto *readings = new QGridLayout;
    readings->addWidget(m_level, 0, 0, 1, 2);
    readings->addWidget(m_tone, 1, 0);
    readings->addWidget(m_speed, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_waterfall, 2);
    layout->addLayout(readings);
    layout->addWidget(m_provisional);
    layout->addWidget(m_lines, 1);
    layout->addWidget(m_status);
}

void ReceiverWindow::fillInputs()
{
    const QString last = QSettings(m_settingsPath, QSettings::IniFormat).value(InputKey).toString();
    m_inputs->clear();
    for (const QAudioDevice &device : audio::SoundInputs()) {
        m_inputs->addItem(device.description(), QString::fromUtf8(device.id()));
        // Selects the remembered input, or the system's default when none is remembered. If the
        // remembered one is not connected, neither test holds and the box stays on its first
        // entry, which Qt selects when it is added to an empty box.
        if (QString::fromUtf8(device.id()) == last || (last.isEmpty() && device.isDefault())) {
            m_inputs->setCurrentIndex(m_inputs->count() - 1);
        }
    }
    if (m_inputs->count() == 0) {
        m_status->setText(QStringLiteral("No sound input found"));
    }
}

bool ReceiverWindow::listenTo(const QString &source)
{
    if (isListening()) {
        stop();
    }
    // Inputs may have come or gone since the list was filled, and the device must be an entry
    // before its index can be chosen.
    fillInputs();
    const std::optional<QAudioDevice> device = audio::FindSoundInput(source);
    if (!device) {
        m_status->setText(source.isEmpty() ? QStringLiteral("No sound input found")
                                           : QStringLiteral("No sound input named %1").arg(source));
        return false;
    }
    m_inputs->setCurrentIndex(m_inputs->findData(QString::fromUtf8(device->id())));
    start();
    return true;
}

void ReceiverWindow::start()
{
    const QString id = m_inputs->currentData().toString();
    const std::optional<QAudioDevice> device = audio::FindSoundInput(id);
    // An empty box yields an empty id, and a listed device may be gone by now. Either ends the
    // start before the settings or the buttons change.
    if (id.isEmpty() || !device) {
        m_status->setText(QStringLiteral("No sound input found"));
        return;
    }
    QSettings(m_settingsPath, QSettings::IniFormat).setValue(InputKey, id);
    m_inputName = device->description();
    m_status->setText(QStringLiteral("Opening %1").arg(m_inputName));
    m_input.start(*device, cli::BeaconDecoderOptions());
    // Start is disabled from the request on, not only once onStarted() confirms it, so a second
    // click cannot ask again meanwhile. onFailed() turns the buttons back.
    showListening(true);
}

void ReceiverWindow::stop()
{
    m_input.stop();
    showListening(false);
    m_status->setText(QStringLiteral("Stopping"));
}

void ReceiverWindow::showListening(bool listening)
{
    m_start->setEnabled(!listening);
    m_stop->setEnabled(listening);
    m_inputs->setEnabled(!listening);
}

void ReceiverWindow::onStarted(double rateHz, const audio::WaterfallBand &band)
{
    // Read here rather than in start(), so the time spent opening the input does not shift the
    // line times. Finished lines of earlier sessions stay in the list, their times already written
    // out as text.
    m_startUnixSeconds = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    m_waterfall->setBand(band);
    m_provisional->clear();
    m_status->setText(QStringLiteral("Listening to %1 at %2 Hz").arg(m_inputName).arg(rateHz));
}

void ReceiverWindow::onUpdated(const audio::LiveUpdate &update)
{
    for (const audio::WaterfallRow &row : update.rows) {
        m_waterfall->addRow(row);
    }
    showLevel(update.peak);
    QStringList tones;
    for (const double hz : update.trackedHz) {
        tones.append(QStringLiteral("%1 Hz").arg(hz, 0, 'f', 0));
    }
    m_tone->setText(
        QStringLiteral("Tone: %1")
            .arg(tones.isEmpty() ? QStringLiteral("none") : tones.join(QStringLiteral(", "))));
    // Without a speed above 0 the last one read stays on show.
    if (update.wordsPerMinute > 0.0) {
        m_speed->setText(QStringLiteral("Speed: %1 WPM").arg(update.wordsPerMinute, 0, 'f', 0));
    }
    // No value leaves the text as it is, while an empty one clears it.
    if (update.provisional) {
        m_provisional->setText(Utf8(*update.provisional));
    }
    NormalisedLine normalised;
    for (const cw::DecodedLine &line : update.lines) {
        const QString text = Utf8(line.text);
        // A session begun at Unix time 1000.0 s gives a line with startSeconds 12.5 the time
        // 1012.5 s.
        m_lines->addItem(Utf8(UtcTimeText(m_startUnixSeconds + line.startSeconds)) +
                         QStringLiteral("  ") + text);
        // The frame test works on this reused object, but the signal carries the text as decoded.
        normalised.assign(line.text);
        if (normalised.isFrame()) {
            emit frameLine(text);
        }
    }
    while (m_lines->count() > HeldLines) {
        // takeItem() hands over ownership, so the item must be deleted here. From 1003 lines the
        // three oldest go.
        delete m_lines->takeItem(0);
    }
    if (!update.lines.empty()) {
        m_lines->scrollToBottom();
    }
}

void ReceiverWindow::showLevel(float peak)
{
    // A louder peak shows at once, a quieter one by steps of 0.8, about 2 dB each: after 1.0,
    // silent updates show 0.8, then 0.64.
    m_shownPeak = std::max(peak, m_shownPeak * PeakFallPerUpdate);
    // The floor keeps log10() away from 0, where it gives minus infinity, which lround() cannot
    // turn into a number. A peak of 0.5 gives about -6 dB.
    const double db = 20.0 * std::log10(std::max(m_shownPeak, SilencePeak));
    // QProgressBar ignores a value below its minimum, so -80 dB is raised to -60; otherwise the
    // bar would stay at its last reading.
    m_level->setValue(std::max(LowestLevelDb, static_cast<int>(std::lround(db))));
    if (m_shownPeak >= ClippingPeak) {
        m_level->setFormat(QStringLiteral("Clipping"));
    } else if (m_shownPeak <= SilencePeak) {
        m_level->setFormat(QStringLiteral("Silence"));
    } else {
        m_level->setFormat(QStringLiteral("Peak %1 dBFS").arg(db, 0, 'f', 0));
    }
}

void ReceiverWindow::onFailed(const QString &message)
{
    showListening(false);
    // Both texts go in with one arg() call, so a "%2" within the input's name is not taken for a
    // place marker.
    m_status->setText(QStringLiteral("%1: %2").arg(m_inputName, message));
}

void ReceiverWindow::onStopped()
{
    // A start may already be under way again.
    if (!isListening()) {
        m_status->setText(QStringLiteral("Stopped"));
    }
}

} // namespace orvanta

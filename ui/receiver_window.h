#pragma once

#include "audio/sound_input.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace orvanta {

class WaterfallView;

// The receiver window "ReceiverWindow": live listening to a sound input. It
// lists the inputs (the last one chosen comes first, remembered in the
// settings file given), shows the waterfall with the tracked tones, the
// input's peak level, the tone and the speed being read, the text of the
// transmission in progress as it is read, and each finished line with its
// UTC time. Every finished frame line is handed on as frameLine().
// Failures are told in its status line "ReceiverStatus".
class ReceiverWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit ReceiverWindow(const QString &settingsPath, QWidget *parent = nullptr);
    ~ReceiverWindow() override;
    ReceiverWindow(const ReceiverWindow &) = delete;
    ReceiverWindow &operator=(const ReceiverWindow &) = delete;

    // Listens to the input whose id or description is source, the default
    // input for an empty one. Says so in the status line and returns false
    // when there is none such.
    bool listenTo(const QString &source);
    [[nodiscard]] bool isListening() const { return m_input.isRunning(); }
    [[nodiscard]] QLabel *statusLine() const { return m_status; }

  signals:
    void frameLine(const QString &line);

  private:
    void buildControls();
    void fillInputs();
    void start();
    void stop();
    void showListening(bool listening);
    void onStarted(double rateHz, const audio::WaterfallBand &band);
    void onUpdated(const audio::LiveUpdate &update);
    void onFailed(const QString &message);
    void onStopped();
    void showLevel(float peak);

    QString m_settingsPath;
    audio::SoundInput m_input;
    QString m_inputName;             // of the input listened to
    double m_startUnixSeconds = 0.0; // the wall clock at the session's first sample
    float m_shownPeak = 0.0F;

    QComboBox *m_inputs = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    WaterfallView *m_waterfall = nullptr;
    QProgressBar *m_level = nullptr;
    QLabel *m_tone = nullptr;
    QLabel *m_speed = nullptr;
    QLabel *m_provisional = nullptr;
    QListWidget *m_lines = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace orvanta

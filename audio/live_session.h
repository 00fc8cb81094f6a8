#pragma once

// Live listening without any window: audio pushed as it arrives from a sound
// input, and what a receiver display shows handed back after every push.
//
//   samples -> AudioDecoder (front end, on the caller's thread)
//           -> spectra averaged into waterfall rows
//           -> finished transmissions -> ReadingQueue (worker threads) -> lines
//           -> transmissions in progress -> a provisional reading (one worker)
//
// push() never waits for a reading: finished transmissions are read on the
// queue's workers, and the transmissions in progress are read again about
// every provisionalSeconds of audio on a worker of their own, skipped while
// the previous reading runs. A provisional text stands until the final lines
// of its transmission are handed back.

#include "audio/audio_decoder.h"
#include "cw/reading/reading_queue.h"

#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace orvanta::audio {

struct LiveSettings
{
    double lowHz = 100.0;            // [Hz] the waterfall's band
    double highHz = 3500.0;          // [Hz]
    double rowSeconds = 0.05;        // [s] of spectra averaged into one waterfall row
    double provisionalSeconds = 1.0; // [s] of audio between provisional readings
    std::size_t readingWorkers = 0;  // threads reading finished transmissions; 0: one per core
};

// The bins of the waterfall's rows: the front end's bins within the band.
struct WaterfallBand
{
    double firstHz = 0.0; // [Hz] the centre of a row's first bin
    double binHz = 0.0;   // [Hz] between bins
    std::size_t binCount = 0;
};

struct WaterfallRow
{
    std::vector<float> levelDb;    // [dB full scale] mean power per bin, low to high
    std::vector<double> trackedHz; // [Hz] the tones tracked at the row's end
};

// What changed with a push.
struct LiveUpdate
{
    float peak = 0.0F; // the largest magnitude of the samples pushed, full scale 1
    std::vector<WaterfallRow> rows;
    std::vector<double> trackedHz; // [Hz] tracked now
    double wordsPerMinute = 0.0;   // [WPM] of the latest provisional reading; 0: none yet
    // The text of the transmissions in progress, when it changed; empty when
    // their final lines have all come.
    std::optional<std::string> provisional;
    std::vector<cw::DecodedLine> lines; // finished, in the order of their transmissions
};

class LiveSession
{
  public:
    // inputRateHz: 8000 Hz or more.
    LiveSession(double inputRateHz, cw::DecoderOptions options, LiveSettings settings = {});
    // Waits for the readings under way.
    ~LiveSession();
    LiveSession(const LiveSession &) = delete;
    LiveSession &operator=(const LiveSession &) = delete;

    // Mono samples at the input rate, full scale at +-1.
    LiveUpdate push(std::span<const float> samples);
    // What the readings finished since the last call, without new audio:
    // for a source that pauses.
    LiveUpdate poll();
    // End of the audio: the transmissions in progress completed and read.
    // Waits for every reading.
    LiveUpdate finish();
    // Waits for the provisional reading under way, if any; the next push or
    // poll hands its text over. For callers that need a fixed order (tests).
    void settle();

    [[nodiscard]] WaterfallBand band() const { return m_band; }
    [[nodiscard]] std::int64_t samplesPushed() const { return m_samplesPushed; }

  private:
    struct Provisional
    {
        std::map<std::int64_t, std::string> texts; // by the transmission's first hop
        double wordsPerMinute = 0.0;
    };

    void onSpectrum(std::span<const float> power);
    void queueFinished();
    void collect(LiveUpdate &update, std::vector<cw::DecodedLine> lines);
    void collectProvisional(LiveUpdate &update);
    void startProvisional();
    [[nodiscard]] std::string provisionalText() const;

    LiveSettings m_settings;
    AudioDecoder m_decoder;
    cw::ReadingQueue m_reading;
    WaterfallBand m_band;
    std::size_t m_firstBin = 0;      // the band's first bin in the front end's spectra
    std::size_t m_spectraPerRow = 1; // averaged into a row
    std::vector<double> m_rowSum;    // power per bin, summed over the row's spectra
    std::size_t m_rowSpectra = 0;
    std::vector<WaterfallRow> m_rows; // completed since the last update

    std::int64_t m_samplesPushed = 0;
    std::int64_t m_nextProvisionalSample = 0;
    std::deque<std::int64_t> m_queued; // first hops of transmissions queued, lines not yet back
    std::set<std::int64_t> m_doneSinceSnapshot;        // lines back since the provisional snapshot
    std::map<std::int64_t, std::string> m_provisional; // shown now, by first hop
    double m_wordsPerMinute = 0.0;
    std::future<Provisional> m_provisionalReading;
};

} // namespace orvanta::audio

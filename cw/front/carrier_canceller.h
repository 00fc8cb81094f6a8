#pragma once

// Carrier canceller: finds steady lines in the audio and subtracts them
// coherently before anything looks for the keyed tone. A carrier as strong as
// the tone a few tens of hertz from it fills the tone's bins in the chain's
// short spectra, so its keying no longer shows; taken out here, every later
// stage sees the tone alone.
//
// Finding: a spectrum with bins fine enough to part a carrier from a tone
// 20 Hz away; a line is steady when its bin's power stays within a few dB
// of its median over seconds, but for what the bin's noise adds (a keyed
// tone falls to the noise in every letter gap), and stands well over the
// band's noise.
// Cancelling: each line's complex amplitude is the long average of the audio
// mixed down by it (a carrier keeps its amplitude and phase while the keyed
// tone beside it switches and averages away), its frequency followed by the
// turning of that average; the sinusoid rebuilt from them is subtracted.
//
// Streaming: lines are found on the audio as it comes and subtracted from it
// one history later (historySeconds), so a line is cancelled from the start
// of the evidence that found it: taking a carrier out in mid-stream would
// look like keying to the tone search for a second. Each sample is cleaned
// with what came before it, so chunks of any size give the same audio.

#include "cw/front/short_time_fourier.h"

#include <complex>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace orvanta::cw {

struct CarrierSettings
{
    // When off, the audio passes untouched and is not held back. On, a live
    // line comes out a history (3 s) later; a beacon frame lasts a minute.
    bool enabled = true;
    // Finding. 0.128 s resolves 8 Hz: a carrier 20 Hz from the tone sits in
    // a bin of its own; a hop of 50 ms still sees a letter gap (three dots,
    // 165 ms at 22 WPM) in a frame or two.
    double findWindowSeconds = 0.128;
    double findHopSeconds = 0.05;
    double historySeconds = 3.0; // holds letter gaps even in a run of five-dash digits
    double checkSeconds = 0.25;  // how often the history is searched for lines
    // A steady line's power stays near its median: P95 at most steadyDb / 2
    // over it and P5 as far under it, besides what the bin's noise adds. A
    // keyed tone falls to the noise in its gaps, far under its median, or
    // rises far over it.
    double steadyDb = 3.0;
    // The noise in a line's bin moves the line's power with a standard
    // deviation of sqrt(2 * line * noise): its P95 and P5 lie 1.6 of them
    // from the median; read from a few seconds of overlapping frames, they
    // stray further.
    double noiseDeviations = 2.5;
    double lowShare = 0.05;  // the low percentile (P5)
    double highShare = 0.95; // the high percentile (P95)
    // A line's low power over the band's median power (the noise's): a keyed
    // tone's lies in its gaps, in the noise, whose P5 is 13 dB under its mean.
    double overFloorDb = 6.0;
    double apartHz = 12.0; // no second line this near one followed
    // A strong line's window sidelobes are steady peaks of their own (a
    // carrier 85 dB over the noise in a bin raises them over the floor for
    // 40 Hz about it); a peak less than this over the sidelobes of a
    // stronger bin is that bin's skirt, not a line. Cancelled as a line, the
    // skirt would be drawn onto the carrier and take it out once more.
    double overSkirtDb = 10.0;
    std::size_t maxLines = 6; // bounds the cost
    // Cancelling.
    double averageSeconds = 0.5; // averages a tone 20 Hz away 36 dB down
    double stepSeconds = 0.005;  // one amplitude update per step
    double dropDb = 10.0;        // a line this far under its peak is let go (carrier off)
};

class CarrierCanceller
{
  public:
    CarrierCanceller(double sampleRateHz, const CarrierSettings &settings = {});

    // Takes samples; appends to cleaned those cleaned so far (the stream's
    // samples in order, one history behind).
    void process(std::span<const float> samples, std::vector<float> &cleaned);
    // End of the stream: appends the samples still held back.
    void finish(std::vector<float> &cleaned);

    // [Hz] the lines being cancelled now.
    [[nodiscard]] std::vector<double> linesHz() const;

  private:
    struct Line
    {
        double frequencyHz = 0.0;                  // [Hz]
        std::complex<double> oscillator{1.0, 0.0}; // at the next sample
        std::complex<double> turn{1.0, 0.0};       // per sample
        std::complex<double> sum;                  // of the mixed samples of the step so far
        std::complex<double> amplitude; // [full scale] half the carrier's complex amplitude
        std::size_t inStep = 0;         // [samples] summed in the step so far
        std::int64_t steps = 0;         // steps averaged, for the first average
        double peakPower = 0.0;         // [full scale squared] the most |amplitude|^2 reached
        bool dropped = false;           // the carrier went off
    };

    void onSpectrum(std::span<const float> power);
    void findLines();
    // Whether a bin's steady level (its median power: a keyed tone's last
    // marks in the history lift its mean) is no more than the skirt of a
    // stronger bin.
    [[nodiscard]] bool inSkirt(std::size_t bin, double level) const;
    void endStep(Line &line) const;
    void warmUp(Line &line) const;
    [[nodiscard]] float clean(float sample);

    CarrierSettings m_settings;
    double m_sampleRateHz = 0.0;   // [Hz]
    std::size_t m_stepSamples = 0; // [samples]
    double m_alpha = 0.0;          // the average's weight of one step
    ShortTimeSpectrum m_spectrum;
    std::size_t m_historyFrames = 0; // [frames]
    std::size_t m_checkFrames = 0;   // [frames]
    std::vector<float> m_history;    // [bin][frame] circular over m_historyFrames
    std::size_t m_next = 0;          // frame slot written next
    std::int64_t m_frames = 0;       // frames seen
    std::vector<Line> m_lines;
    std::deque<float> m_delay; // the samples not yet cleaned, oldest first
    std::size_t m_delaySamples = 0;
    std::vector<float> m_column; // scratch
    std::vector<float> m_mean;   // per bin, scratch
};

} // namespace orvanta::cw

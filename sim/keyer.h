#pragma once

// Morse keying of a text into marks (key-down spans) with the timing spread of
// a keyer or of a hand: a speed drawn per text, every element and gap
// stretched by a random factor, and, for a hand, dashes and gaps that run long
// or short.

#include <random>
#include <string>
#include <vector>

namespace orvanta::sim {

struct Mark
{
    double start = 0.0; // [s]
    double end = 0.0;   // [s]
};

struct KeyingStyle
{
    double wpmLow = 20.0;
    double wpmHigh = 24.0;
    double jitter = 0.08;    // relative rms spread of every element and gap
    double dashUnits = 3.0;  // [dots] the length of a dash
    double gapStretch = 1.0; // the character and word gaps' share of their nominal length
};

class Keyer
{
  public:
    // random is drawn from for every text keyed and must outlive the keyer.
    Keyer(const KeyingStyle &style, std::mt19937_64 &random);

    // Appends the marks of text from time [s]; returns the end of its last mark.
    double key(const std::string &text, double time, std::vector<Mark> &marks);

  private:
    double units(double count, double dot);

    KeyingStyle m_style;
    std::mt19937_64 &m_random;
};

// A mark's raised-cosine edges [s]: no key clicks.
inline constexpr double KeyEdgeSeconds = 0.004;

// The key's level (0 to 1) at time t [s] over marks sorted by start; next is
// the first mark that may still be on and only moves forward, so t must not
// go back between calls.
double KeyLevel(const std::vector<Mark> &marks, std::size_t &next, double t);

} // namespace orvanta::sim

#pragma once

// The texts of one value in the batch decoder's output, written straight
// into the output buffer: the general number text with "." (the same text as
// GeneralNumberText, without building a string for the common cases), and
// the display text the window would show (the same text as ValueText).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvanta::cli {

// Room the writers below need at their output.
inline constexpr std::size_t MaxCellText = 400;

// Writes the general number text of v at out; returns its end.
char *WriteGeneralNumber(char *out, double v);

// The general number texts of a table's columns, remembered: a column of
// telemetry takes few distinct values, mostly again and again, and copying a
// remembered text is several times cheaper than writing it. Each column keeps
// the texts of its last values in a small table indexed by a hash of the
// value's bits; a text longer than a slot is written every time.
class GeneralNumberCache
{
  public:
    explicit GeneralNumberCache(std::size_t columns);

    // Writes the general number text of v at out, as WriteGeneralNumber.
    char *write(char *out, std::size_t column, double v);

  private:
    static constexpr std::size_t SlotsPerColumn = 512;
    static constexpr std::size_t SlotText = 22;

    struct Slot
    {
        std::uint64_t bits = 0;
        std::uint8_t size = 0; // 0: empty (no text is empty)
        std::array<char, SlotText> text{};
    };

    std::vector<Slot> m_slots;
};

// Writes the display text of parameter index for v at out and returns its
// end, or nothing where the window would leave the value box as it is.
std::optional<char *> WriteDisplayText(char *out, int index, double v);

} // namespace orvanta::cli

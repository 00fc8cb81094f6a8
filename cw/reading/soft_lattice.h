#pragma once

// The lattice of the sequence decoder (soft_sequence.h): for every step of
// a transmission the best score of four kinds of state, and how each was
// reached.
//   mark(k, n)      a mark has just ended at code-tree node n
//   gap(k, n)       an element gap has just ended after node n
//   boundary(k, t)  a character boundary is reached in slot t
//   closed(k, t)    a character has just closed, its successor due in slot t
// Scores are kept only for the last ring() steps, as far back as the longest
// segment reaches, so they cost memory by the segment, not by the
// transmission; the back pointers are kept for every step, for the traceback.

#include "cw/reading/path_score.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvanta::cw {

class SoftLattice
{
  public:
    using StepCount = std::uint8_t;  // the length of a mark or an element gap [steps]
    using NodeIndex = std::uint16_t; // a node of the code tree

    // How a character boundary was reached.
    enum class Entry : std::uint8_t
    {
        None,
        Start,        // silence from the start of the transmission
        CharacterGap, // after the character closed at `from`
        WordGap,      // the same, with a blank
    };
    struct GapBack
    {
        std::uint32_t from = 0; // [step]
        Entry entry = Entry::None;
    };

    // steps: the transmission's length; reach: the longest segment [steps].
    SoftLattice(std::size_t steps, std::size_t nodes, std::size_t slots, std::size_t reach)
        : m_nodes(nodes), m_slots(slots), m_mask(RingFor(reach) - 1),
          m_mark(RingFor(reach) * nodes, Impossible), m_gap(m_mark.size(), Impossible),
          m_boundary(RingFor(reach) * slots, Impossible), m_closed(m_boundary.size(), Impossible),
          m_markLength((steps + 1) * nodes, 0), m_gapLength(m_markLength.size(), 0),
          m_closedNode((steps + 1) * slots, 0), m_boundaryBack((steps + 1) * slots)
    {}

    // Makes step k's scores Impossible, forgetting those of step k - ring.
    void clearStep(std::size_t k)
    {
        const std::size_t row = k & m_mask;
        std::fill_n(m_mark.begin() + Offset(row, m_nodes), m_nodes, Impossible);
        std::fill_n(m_gap.begin() + Offset(row, m_nodes), m_nodes, Impossible);
        std::fill_n(m_boundary.begin() + Offset(row, m_slots), m_slots, Impossible);
        std::fill_n(m_closed.begin() + Offset(row, m_slots), m_slots, Impossible);
    }

    // Scores: valid for the last ring() steps.
    PathScore &mark(std::size_t k, std::size_t n) { return m_mark[(k & m_mask) * m_nodes + n]; }
    PathScore &gap(std::size_t k, std::size_t n) { return m_gap[(k & m_mask) * m_nodes + n]; }
    PathScore &boundary(std::size_t k, std::size_t t)
    {
        return m_boundary[(k & m_mask) * m_slots + t];
    }
    PathScore &closed(std::size_t k, std::size_t t) { return m_closed[(k & m_mask) * m_slots + t]; }

    // Back pointers: for every step.
    StepCount &markLength(std::size_t k, std::size_t n) { return m_markLength[k * m_nodes + n]; }
    StepCount &gapLength(std::size_t k, std::size_t n) { return m_gapLength[k * m_nodes + n]; }
    NodeIndex &closedNode(std::size_t k, std::size_t t) { return m_closedNode[k * m_slots + t]; }
    GapBack &boundaryBack(std::size_t k, std::size_t t) { return m_boundaryBack[k * m_slots + t]; }
    [[nodiscard]] StepCount markLength(std::size_t k, std::size_t n) const
    {
        return m_markLength[k * m_nodes + n];
    }
    [[nodiscard]] StepCount gapLength(std::size_t k, std::size_t n) const
    {
        return m_gapLength[k * m_nodes + n];
    }
    [[nodiscard]] NodeIndex closedNode(std::size_t k, std::size_t t) const
    {
        return m_closedNode[k * m_slots + t];
    }
    [[nodiscard]] GapBack boundaryBack(std::size_t k, std::size_t t) const
    {
        return m_boundaryBack[k * m_slots + t];
    }

  private:
    // A power of two above the reach, so a step's row is a mask away.
    static std::size_t RingFor(std::size_t reach)
    {
        std::size_t ring = 1;
        while (ring <= reach + 1) {
            ring *= 2;
        }
        return ring;
    }
    static std::ptrdiff_t Offset(std::size_t row, std::size_t width)
    {
        return static_cast<std::ptrdiff_t>(row * width);
    }

    std::size_t m_nodes = 0;
    std::size_t m_slots = 0;
    std::size_t m_mask = 0; // ring - 1
    std::vector<PathScore> m_mark;
    std::vector<PathScore> m_gap;
    std::vector<PathScore> m_boundary;
    std::vector<PathScore> m_closed;
    std::vector<StepCount> m_markLength;
    std::vector<StepCount> m_gapLength;
    std::vector<NodeIndex> m_closedNode;
    std::vector<GapBack> m_boundaryBack;
};

} // namespace orvanta::cw

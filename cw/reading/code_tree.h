#pragma once

// The code tree of a grammar for the sequence decoder (soft_sequence.h): for
// every character slot a node per pattern prefix of the characters it
// allows. A path through the tree from a slot's root is a character being
// read element by element; a node whose pattern is a character may close it.

#include "cw/reading/path_score.h"
#include "cw/reading/soft_sequence.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace orvanta::cw {

struct CodeTree
{
    struct Node
    {
        std::array<int, 2> child{-1, -1}; // after a dot, a dash
        int parent = -1;                  // -1: a root
        int element = 0;                  // 0: reached by a dot, 1: by a dash
        char character = 0;               // the character this pattern reads, if allowed
        std::size_t slot = 0;
        bool hasChildren = false;
        PathScore prior = 0.0; // ln of the character's probability in its slot
    };
    std::vector<Node> nodes;
    std::vector<int> roots; // per slot

    explicit CodeTree(std::span<const CharacterSlot> slots);

    [[nodiscard]] bool isRoot(std::size_t node) const { return nodes[node].parent < 0; }
    // A mark ending at this node starts its character (its parent is a root).
    [[nodiscard]] bool opensCharacter(std::size_t node) const
    {
        return isRoot(static_cast<std::size_t>(nodes[node].parent));
    }
};

} // namespace orvanta::cw

/*
 * Builds one tree per slot, all in a single node vector linked by indices. Each allowed character
 * walks its pattern down from the slot's root and adds the nodes not there yet, so patterns with a
 * common start share nodes. Priors are filled in last, once the slot's total weight is known.
 */
#include "cw/reading/code_tree.h"

#include "cw/morse/morse_table.h"

#include <cmath>
#include <string_view>

namespace orvanta::cw {

CodeTree::CodeTree(std::span<const CharacterSlot> slots)
{
    for (std::size_t s = 0; s < slots.size(); ++s) {
        roots.push_back(static_cast<int>(nodes.size()));
        nodes.push_back({{-1, -1}, -1, 0, 0, s, false, 0.0});
        const CharacterSlot &slot = slots[s];
        const auto weight = [&slot](char c) {
            return slot.rarer.find(c) == std::string_view::npos ? 1.0 : slot.rarerWeight;
        };
        // Barred characters count here but get no prior: with alphabet "ETA", A barred and equal
        // weights, E and T each get ln(1/3), not ln(1/2).
        double total = 0.0;
        std::vector<int> leaves;
        for (const MorseSymbol &symbol : MorseAlphabet()) {
            if (!slot.alphabet.empty() &&
                slot.alphabet.find(symbol.character) == std::string_view::npos) {
                continue;
            }
            total += weight(symbol.character);
            int at = roots[s];
            for (const char element : symbol.pattern) {
                const int e = element == '.' ? 0 : 1;
                auto &node = nodes[static_cast<std::size_t>(at)];
                node.hasChildren = true;
                if (node.child[static_cast<std::size_t>(e)] < 0) {
                    node.child[static_cast<std::size_t>(e)] = static_cast<int>(nodes.size());
                    nodes.push_back({{-1, -1}, at, e, 0, s, false, 0.0});
                }
                // Indexed afresh, because push_back may have moved the nodes and left the
                // reference above dangling.
                at = nodes[static_cast<std::size_t>(at)].child[static_cast<std::size_t>(e)];
            }
            if (slot.barred.find(symbol.character) == std::string_view::npos) {
                nodes[static_cast<std::size_t>(at)].character = symbol.character;
                leaves.push_back(at);
            }
        }
        for (const int leaf : leaves) {
            Node &node = nodes[static_cast<std::size_t>(leaf)];
            node.prior = static_cast<PathScore>(std::log(weight(node.character) / total));
        }
    }
}

} // namespace orvanta::cw

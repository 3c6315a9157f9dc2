#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tb::word {

// Nodes of a parsed part to small numbers (a block's index): an open-addressed
// table in one array, so that a lookup touches one cache line and building it
// allocates once. Entries are only added; clear() empties it for a new walk.
class NodeIndexMap {
public:
    void clear();
    void reserve(size_t count);
    // Sets the number for n (replacing one set before).
    void set(pugi::xml_node_struct *n, int value);
    // The number for n, or -1.
    int find(const pugi::xml_node_struct *n) const
    {
        if (m_slots.empty())
            return -1;
        for (size_t i = slotOf(n);; i = (i + 1) & m_mask) {
            const Slot &s = m_slots[i];
            if (s.node == n)
                return s.value;
            if (!s.node)
                return -1;
        }
    }
    bool contains(const pugi::xml_node_struct *n) const { return find(n) >= 0; }
    size_t size() const { return m_count; }

private:
    struct Slot {
        const pugi::xml_node_struct *node = nullptr;
        int value = -1;
    };
    size_t slotOf(const pugi::xml_node_struct *n) const
    {
        // Fibonacci hashing of the address; nodes lie at least 8 bytes apart.
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(n)) * 0x9E3779B97F4A7C15ull) >> m_shift) & m_mask;
    }
    void grow(size_t capacity);

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    unsigned m_shift = 64;
    size_t m_count = 0;
};

} // namespace tb::word

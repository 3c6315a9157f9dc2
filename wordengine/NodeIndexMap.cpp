/*
 * Fills and grows a hash table from XML nodes to numbers, with linear probing and a null node
 * marking a free slot. reserve() and set() keep it at most half full, so a probe for a missing
 * node, here or in find(), meets a free slot and ends.
 */
#include "NodeIndexMap.h"

#include <algorithm>
#include <bit>

namespace tb::word {

void NodeIndexMap::clear()
{
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_count = 0;
}

void NodeIndexMap::reserve(size_t count)
{
    // At most half full.
    const size_t wanted = std::bit_ceil(std::max<size_t>(16, count * 2));
    if (wanted > m_slots.size())
        grow(wanted);
}

void NodeIndexMap::grow(size_t capacity)
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(capacity, Slot{});
    m_mask = capacity - 1;
    // Leaves just the top bits of the 64-bit hash: 256 slots give a shift of 56, so 8 bits.
    m_shift = unsigned(64 - std::countr_zero(capacity));
    m_count = 0;
    for (const Slot &s : old)
        if (s.node)
            set(const_cast<pugi::xml_node_struct *>(s.node), s.value);
}

void NodeIndexMap::set(pugi::xml_node_struct *n, int value)
{
    // With 16 slots the ninth entry doubles the table, as 9 * 2 exceeds 16.
    if ((m_count + 1) * 2 > m_slots.size())
        grow(std::max<size_t>(16, m_slots.size() * 2));
    for (size_t i = slotOf(n);; i = (i + 1) & m_mask) {
        Slot &s = m_slots[i];
        if (s.node == n) {
            s.value = value;
            return;
        }
        if (!s.node) {
            s.node = n;
            s.value = value;
            ++m_count;
            return;
        }
    }
}

} // namespace tb::word

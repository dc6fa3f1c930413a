#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

// Distinct agent keys of an import, each with its index in order of first
// appearance. Open addressing with the hash kept beside each slot, so a
// lookup compares texts only on a real hash match: the cost stays flat from
// ten agents to tens of thousands.
class AgentKeyIndex
{
public:
    AgentKeyIndex() : m_slots(64) {}

    // Index of key; a new key gets the next index.
    int findOrAdd(QStringView key, bool *added)
    {
        const quint32 h = quint32(qHash(key));
        size_t i = h & (m_slots.size() - 1);
        while (m_slots[i].index >= 0) {
            const Slot &slot = m_slots[i];
            if (slot.hash == h && keyAt(slot.index) == key) {
                *added = false;
                return slot.index;
            }
            i = (i + 1) & (m_slots.size() - 1);
        }
        const int index = int(m_starts.size());
        m_starts.push_back(m_text.size());
        m_text.append(key);
        m_slots[i] = Slot{h, index};
        *added = true;
        if (m_starts.size() * 2 > m_slots.size())
            grow();
        return index;
    }

    // Index of key, or -1 when it is not in the table.
    int find(QStringView key) const
    {
        const quint32 h = quint32(qHash(key));
        size_t i = h & (m_slots.size() - 1);
        while (m_slots[i].index >= 0) {
            const Slot &slot = m_slots[i];
            if (slot.hash == h && keyAt(slot.index) == key)
                return slot.index;
            i = (i + 1) & (m_slots.size() - 1);
        }
        return -1;
    }

    int size() const { return int(m_starts.size()); }
    // Texts live in one buffer, so the compares of a lookup stay in cache.
    QStringView keyAt(int index) const
    {
        const qsizetype start = m_starts[size_t(index)];
        const qsizetype end = size_t(index) + 1 < m_starts.size() ? m_starts[size_t(index) + 1] : m_text.size();
        return QStringView(m_text).mid(start, end - start);
    }

private:
    struct Slot
    {
        quint32 hash = 0;
        int index = -1;
    };
    void grow()
    {
        std::vector<Slot> slots(m_slots.size() * 2);
        for (const Slot &s : m_slots) {
            if (s.index < 0)
                continue;
            size_t i = s.hash & (slots.size() - 1);
            while (slots[i].index >= 0)
                i = (i + 1) & (slots.size() - 1);
            slots[i] = s;
        }
        m_slots.swap(slots);
    }
    std::vector<Slot> m_slots;
    std::vector<qsizetype> m_starts;
    QString m_text;
};

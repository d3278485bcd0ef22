#include "fieldpairs.h"

namespace query {

namespace {

// A list lost the entry at row: the selection stays on the entry it was on, if that is still there.
void removed(int row, int &selected)
{
    if (selected == row)
        selected = -1;
    else if (selected > row)
        --selected;
}

int inRange(int row, qsizetype size)
{
    return row >= 0 && row < size ? row : -1;
}

} // namespace

void FieldPairs::setSource(const QStringList &fields)
{
    *this = FieldPairs();
    m_allSources = fields;
    m_sources = fields;
}

void FieldPairs::setDestination(const QStringList &fields)
{
    m_allDestinations = fields;
    refill();
    m_pairByName = true;
    pairByName();
}

void FieldPairs::refill()
{
    m_sources = m_allSources;
    m_destinations = m_allDestinations;
    m_pairs.clear();
    m_selectedSource = m_selectedDestination = m_selectedPair = -1;
}

void FieldPairs::selectSource(int row)
{
    m_selectedSource = inRange(row, m_sources.size());
}

void FieldPairs::selectDestination(int row)
{
    m_selectedDestination = inRange(row, m_destinations.size());
}

void FieldPairs::selectPair(int row)
{
    m_selectedPair = inRange(row, m_pairs.size());
}

void FieldPairs::takeSource(int row)
{
    m_sources.removeAt(row);
    removed(row, m_selectedSource);
}

void FieldPairs::takeDestination(int row)
{
    m_destinations.removeAt(row);
    removed(row, m_selectedDestination);
}

void FieldPairs::addPair(const FieldPair &pair)
{
    m_pairs << pair;
    m_unpairAll = m_ok = true;
}

void FieldPairs::pairByName()
{
    // From the last entries up, so the pairs stand in reverse order of the source list.
    for (int s = int(m_sources.size()) - 1; s >= 0; --s) {
        for (int d = int(m_destinations.size()) - 1; d >= 0; --d) {
            if (m_sources[s] == m_destinations[d]) {
                addPair({m_sources[s], m_destinations[d]});
                takeSource(s);
                takeDestination(d);
                break;
            }
        }
    }
    m_pairByName = !m_sources.isEmpty() && !m_destinations.isEmpty();
}

void FieldPairs::pairSelected()
{
    if (m_selectedSource < 0 || m_selectedDestination < 0)
        return;
    addPair({m_sources[m_selectedSource], m_destinations[m_selectedDestination]});
    takeSource(m_selectedSource);
    takeDestination(m_selectedDestination);
    if (m_sources.isEmpty() || m_destinations.isEmpty())
        m_pairByName = false;
}

void FieldPairs::unpairSelected()
{
    if (m_selectedPair < 0)
        return;
    const FieldPair pair = m_pairs.takeAt(m_selectedPair);
    m_selectedPair = -1;
    m_sources << pair.source;
    m_destinations << pair.destination;
    if (m_pairs.isEmpty())
        m_ok = false;
}

void FieldPairs::unpairAll()
{
    refill();
    m_ok = false;
    m_pairByName = true;
    m_unpairAll = false;
}

QStringList FieldPairs::pairTexts() const
{
    QStringList texts;
    for (const FieldPair &pair : m_pairs)
        texts << pair.text();
    return texts;
}

FieldPairs::Buttons FieldPairs::buttons() const
{
    return {m_selectedSource >= 0 && m_selectedDestination >= 0, m_pairByName, m_selectedPair >= 0, m_unpairAll,
            m_ok};
}

} // namespace query

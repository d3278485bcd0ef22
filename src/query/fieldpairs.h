#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace query {

// One source field copied into one destination field; shown as source + "=" + destination.
struct FieldPair {
    QString source;
    QString destination;

    QString text() const { return source + QLatin1Char('=') + destination; }
    bool operator==(const FieldPair &) const = default;
};

// The three lists of the append dialog (source fields, destination fields, pairs), what is selected in
// each, and which of its buttons are enabled. ">" and "<" follow the selection; ">>", "<<" and OK keep
// the state the last action left them in.
class FieldPairs
{
public:
    struct Buttons {
        bool pairOne = false;   // ">"
        bool pairByName = false; // ">>"
        bool unpairOne = false; // "<"
        bool unpairAll = false; // "<<"
        bool ok = false;
        bool operator==(const Buttons &) const = default;
    };

    // At load: the source list holds the query's fields, nothing else is listed or enabled.
    void setSource(const QStringList &fields);
    // A destination chosen: both lists refilled, the pairs emptied, then paired by name.
    void setDestination(const QStringList &fields);

    void selectSource(int row);
    void selectDestination(int row);
    void selectPair(int row);

    void pairByName();       // ">>"
    void pairSelected();     // ">": nothing without a selection in both lists
    void unpairSelected();   // "<": nothing without a selected pair
    void unpairAll();        // "<<"

    const QStringList &sources() const { return m_sources; }
    const QStringList &destinations() const { return m_destinations; }
    const QList<FieldPair> &pairs() const { return m_pairs; }
    QStringList pairTexts() const;
    int selectedSource() const { return m_selectedSource; }
    int selectedDestination() const { return m_selectedDestination; }
    int selectedPair() const { return m_selectedPair; }
    Buttons buttons() const;

private:
    void refill();
    void takeSource(int row);
    void takeDestination(int row);
    void addPair(const FieldPair &pair);

    QStringList m_allSources;
    QStringList m_allDestinations;
    QStringList m_sources;
    QStringList m_destinations;
    QList<FieldPair> m_pairs;
    int m_selectedSource = -1;
    int m_selectedDestination = -1;
    int m_selectedPair = -1;
    bool m_pairByName = false;
    bool m_unpairAll = false;
    bool m_ok = false;
};

} // namespace query

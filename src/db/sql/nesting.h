#pragma once

namespace db::sql {

// How deep a statement may nest: parentheses, Not and signs, subqueries, joins, saved queries used as
// tables, and each link of a chain of operators (a + b + c is as deep as its tree). Every walk over the
// tree recurses, so texts deeper than this are refused long before any stack, a worker thread's included,
// could run out.
inline constexpr int maxNesting = 200;

// Holds levels of nesting on a shared counter while it lives; raises 3075 past maxNesting.
class Nesting
{
public:
    // levels is 0 for a chain, which deepens link by link.
    explicit Nesting(int &depth, int levels = 1) : m_depth(depth)
    {
        while (m_levels < levels)
            deepen();
    }
    ~Nesting() { m_depth -= m_levels; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;

    // One more level for as long as this guard lives: the next link of a left-associative chain.
    void deepen();

private:
    int &m_depth;
    int m_levels = 0;
};

} // namespace db::sql

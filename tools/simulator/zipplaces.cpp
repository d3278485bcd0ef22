/*
 * Loads the ZIP table and the area code table from CSV text and builds lookups that map a
 * telephone area code and prefix to ZIP rows. readZips must run first: readCodes keeps only area
 * codes whose state has rows in m_byState. Every index holds pointers into m_rows, taken after the
 * sort; m_rows is not changed after that, so the pointers stay valid. Lookups return lists by
 * reference, and m_none stands in for an empty result.
 */
#include "zipplaces.h"

#include "seededrandom.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace simulator
{

namespace
{

// The fields of one CSV line; a field in double quotes may hold commas and doubled quotes.
QStringList csvFields(QStringView line)
{
    // A quote toggles quoted mode wherever it appears. Doubled quotes inside quotes give one
    // quote, so a,"b,""c""" gives a and b,"c". A '\r' outside quotes is dropped, which handles
    // CRLF files.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else if (c != u'\r') {
            field += c;
        }
    }
    fields << field;
    return fields;
}

// Every line after the heading.
template <typename F> void eachRow(const QByteArray &csv, F &&take)
{
    // The first line is the heading and is skipped, and so are lines that are blank or only
    // whitespace.
    const QList<QByteArray> lines = csv.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty()) take(csvFields(QString::fromUtf8(lines[i])));
    }
}

QString key(const QString &state, const QString &name)
{
    // Only the name is upper-cased, so a city or county matches whatever its case in either file;
    // the state must match exactly.
    return state + QLatin1Char('|') + name.toUpper();
}

QByteArray readResource(const char *path)
{
    QFile file(QString::fromLatin1(path));
    // A resource that cannot be read gives empty text, which leaves the tables empty and makes
    // candidates() return m_none.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

const ZipPlaces &ZipPlaces::instance()
{
    // The function-local static is built once, on first call, even if several threads make that
    // call together.
    static const ZipPlaces places(readResource(":/simulator/usa.csv"), readResource(":/simulator/codes.csv"));
    return places;
}

ZipPlaces::ZipPlaces(const QByteArray &zipCsv, const QByteArray &codesCsv)
{
    readZips(zipCsv);
    readCodes(codesCsv);
}

void ZipPlaces::readZips(const QByteArray &csv)
{
    eachRow(csv, [this](const QStringList &f) {
        // Rows need at least four fields, a five-character ZIP and a state; the city is
        // upper-cased as the sites write it.
        if (f.size() >= 4 && f[0].size() == 5 && !f[2].isEmpty())
            m_rows.append({f[0], f[1].toUpper(), f[2], f[3]});
    });
    // ZIPs are all five characters long, so text order equals numeric order, which place() relies
    // on.
    std::sort(m_rows.begin(), m_rows.end(), [](const ZipPlace &a, const ZipPlace &b) { return a.zip < b.zip; });
    QHash<QString, QSet<QString>> counties; // by state
    for (const ZipPlace &row : std::as_const(m_rows)) {
        m_byState[row.state].append(&row);
        m_byCity[key(row.state, row.city)].append(&row);
        counties[row.state].insert(row.county);
    }
    for (auto it = counties.cbegin(); it != counties.cend(); ++it) {
        QStringList names(it.value().cbegin(), it.value().cend());
        names.sort();
        // Each state's counties are numbered in alphabetical order as 1 + 2 * (i % 500), padded to
        // three digits. For example, i = 0 gives 001, i = 2 gives 005 and i = 499 gives 999; i =
        // 500 wraps back to 001.
        for (qsizetype i = 0; i < names.size(); ++i)
            m_countyCodes.insert(key(it.key(), names[i]),
                                 QStringLiteral("%1").arg(1 + 2 * (i % 500), 3, 10, QChar(u'0')));
    }
}

void ZipPlaces::readCodes(const QByteArray &csv)
{
    QHash<QByteArray, QHash<QString, int>> statesOfArea;
    eachRow(csv, [&](const QStringList &f) {
        // The area code and prefix must each be three characters and the state must be present;
        // the fourth field names the place.
        if (f.size() < 4 || f[0].size() != 3 || f[1].size() != 3 || f[2].isEmpty()) return;
        const QByteArray areaCode = f[0].toLatin1();
        ++statesOfArea[areaCode][f[2]];
        // The key is six bytes, area code then prefix; a repeated pair keeps the place from its
        // last line.
        m_prefixPlaces.insert(areaCode + f[1].toLatin1(), key(f[2], f[3]));
    });
    for (auto it = statesOfArea.begin(); it != statesOfArea.end(); ++it) {
        QString best;
        int most = 0;
        for (auto state = it.value().begin(); state != it.value().end(); ++state) {
            // Ties go to the first state in alphabetical order, so the choice never depends on hashing.
            if (state.value() > most || (state.value() == most && state.key() < best)) {
                best = state.key();
                most = state.value();
            }
        }
        // An area code whose main state has no ZIP rows is left out of both tables, so it is
        // handled like an unknown code.
        if (m_byState.contains(best)) {
            m_areaStates.insert(it.key(), best);
            m_areaCodes.append(it.key());
        }
    }
    // Sorting makes the seeded pick in candidates() independent of hash order.
    std::sort(m_areaCodes.begin(), m_areaCodes.end());
}

const QList<const ZipPlace *> &ZipPlaces::stateRows(const QString &state) const
{
    const auto found = m_byState.constFind(state);
    return found == m_byState.cend() ? m_none : found.value();
}

QString ZipPlaces::areaState(QByteArrayView areaCode) const
{
    return m_areaStates.value(areaCode.toByteArray());
}

const QList<const ZipPlace *> &ZipPlaces::candidates(QByteArrayView areaCode, QByteArrayView prefix) const
{
    QByteArray area = areaCode.toByteArray();
    // An unknown area code is seeded from its own text, so each unknown code always maps to the
    // same known one.
    if (!m_areaStates.contains(area)) {
        if (m_areaCodes.isEmpty()) return m_none;
        SeededRandom random({"area", areaCode});
        area = m_areaCodes[random.below(int(m_areaCodes.size()))];
    }
    // The prefix is looked up under the substituted area code whenever one was picked.
    const QString place = m_prefixPlaces.value(area + prefix.toByteArray());
    if (!place.isEmpty()) {
        const auto city = m_byCity.constFind(place);
        if (city != m_byCity.cend()) return city.value();
        // The prefix's city has no ZIP rows, so the state part of its "ST|CITY" key is used
        // instead.
        const QList<const ZipPlace *> &state = stateRows(place.section(QLatin1Char('|'), 0, 0));
        if (!state.isEmpty()) return state;
    }
    return stateRows(m_areaStates.value(area));
}

const ZipPlace &ZipPlaces::place(const QString &zip5) const
{
    static const ZipPlace nowhere;
    if (m_rows.isEmpty()) return nowhere;
    // upper_bound finds the first row above zip5, and the row before it is an exact or
    // nearest-lower match. With rows 10001 and 10003, "10002" gives 10001, and "00500" gives the
    // first row.
    auto after = std::upper_bound(m_rows.cbegin(), m_rows.cend(), zip5,
                                  [](const QString &zip, const ZipPlace &row) { return zip < row.zip; });
    return after == m_rows.cbegin() ? m_rows.first() : *(after - 1);
}

QString ZipPlaces::countyCode(const ZipPlace &place) const
{
    // A county missing from the numbering gets 001.
    return m_countyCodes.value(key(place.state, place.county), QStringLiteral("001"));
}

} // namespace simulator

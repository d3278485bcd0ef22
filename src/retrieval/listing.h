#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <array>

namespace retrieval {

// The sixteen values of a listing link, in the order the link carries them.
enum class ListingValue : int { Ln, Fn, Mi, Gs, Sn, Stnum, Stdir, Stnam, Ud, Un, C, S, Z, Z4, P, Ac };

inline constexpr int ListingValueCount = 16;

// One residential listing: the sixteen decoded link values and the six columns joined from them.
struct Listing {
    std::array<QString, ListingValueCount> values;
    QString name;
    QString firstname;
    QString firstnameSpousename;
    QString formatedPhone;
    QString address;
    QString zip4;

    // Takes the decoded values and joins the six combined columns from them.
    static Listing fromValues(const std::array<QString, ListingValueCount> &values);

    const QString &value(ListingValue which) const { return values[size_t(which)]; }

    // Every list-table column a listing fills with text, paired with its text, in the order they are
    // written: the sixteen values, then "Name" and the five other joined columns.
    QList<QPair<QString, QString>> columnTexts() const;
};

// The list-table column names of the sixteen values, in link order.
const std::array<QString, ListingValueCount> &listingValueColumns();

} // namespace retrieval

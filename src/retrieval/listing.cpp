#include "listing.h"

namespace retrieval {

namespace {

// Appends a blank and the part when the part is not empty.
void appendPart(QString &text, const QString &part)
{
    if (!part.isEmpty())
        text += QLatin1Char(' ') + part;
}

QString joinName(const Listing &l)
{
    QString name = l.value(ListingValue::Ln);
    for (ListingValue part : {ListingValue::Fn, ListingValue::Mi, ListingValue::Gs})
        appendPart(name, l.value(part));
    if (!l.value(ListingValue::Sn).isEmpty())
        name += QStringLiteral(" & ") + l.value(ListingValue::Sn);
    return name;
}

QString joinFirstname(const Listing &l)
{
    QString firstname = l.value(ListingValue::Fn);
    for (ListingValue part : {ListingValue::Mi, ListingValue::Gs})
        appendPart(firstname, l.value(part));
    return firstname;
}

// A phone shorter than seven characters gives what it has: up to three, a dash, up to four.
QString formatPhone(const Listing &l)
{
    const QString &phone = l.value(ListingValue::P);
    if (phone.isEmpty())
        return QString();
    return QLatin1Char('(') + l.value(ListingValue::Ac) + QStringLiteral(") ") + phone.left(3) + QLatin1Char('-') +
           phone.right(4);
}

QString joinAddress(const Listing &l)
{
    // A street number of one blank is a decoded escape standing for nothing.
    const QString &number = l.value(ListingValue::Stnum);
    const bool numbered = !number.isEmpty() && number != QStringLiteral(" ");
    QString address = numbered ? number : QString();
    const QString &direction = l.value(ListingValue::Stdir);
    if (!direction.isEmpty())
        address = numbered ? address + QLatin1Char(' ') + direction : direction;
    for (ListingValue part : {ListingValue::Stnam, ListingValue::Ud, ListingValue::Un})
        appendPart(address, l.value(part));
    return address;
}

QString joinZip(const Listing &l)
{
    const QString &zip = l.value(ListingValue::Z);
    if (zip.isEmpty())
        return QString();
    const QString &addOn = l.value(ListingValue::Z4);
    return zip + QLatin1Char('-') + (addOn.isEmpty() ? QStringLiteral("0000") : addOn);
}

} // namespace

const std::array<QString, ListingValueCount> &listingValueColumns()
{
    static const std::array<QString, ListingValueCount> columns = {
        QStringLiteral("ln"),    QStringLiteral("fn"),    QStringLiteral("mi"), QStringLiteral("gs"),
        QStringLiteral("sn"),    QStringLiteral("stnum"), QStringLiteral("stdir"), QStringLiteral("stnam"),
        QStringLiteral("ud"),    QStringLiteral("un"),    QStringLiteral("c"),  QStringLiteral("s"),
        QStringLiteral("z"),     QStringLiteral("z4"),    QStringLiteral("p"),  QStringLiteral("ac"),
    };
    return columns;
}

Listing Listing::fromValues(const std::array<QString, ListingValueCount> &values)
{
    Listing l;
    l.values = values;
    l.name = joinName(l);
    l.firstname = joinFirstname(l);
    l.firstnameSpousename = l.firstname;
    if (!l.value(ListingValue::Sn).isEmpty())
        l.firstnameSpousename += QStringLiteral(" & ") + l.value(ListingValue::Sn);
    l.formatedPhone = formatPhone(l);
    l.address = joinAddress(l);
    l.zip4 = joinZip(l);
    return l;
}

QList<QPair<QString, QString>> Listing::columnTexts() const
{
    QList<QPair<QString, QString>> texts;
    texts.reserve(ListingValueCount + 6);
    for (int i = 0; i < ListingValueCount; ++i)
        texts.append({listingValueColumns()[size_t(i)], values[size_t(i)]});
    texts.append({QStringLiteral("Name"), name});
    texts.append({QStringLiteral("firstname"), firstname});
    texts.append({QStringLiteral("firstname spousename"), firstnameSpousename});
    texts.append({QStringLiteral("formated phone"), formatedPhone});
    texts.append({QStringLiteral("address"), address});
    texts.append({QStringLiteral("zip4"), zip4});
    return texts;
}

} // namespace retrieval

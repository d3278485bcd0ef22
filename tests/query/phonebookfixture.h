#pragma once

#include "masterfile.h"

#include <QStringList>

// A master database in a temporary folder with a few USA rows and a phonebook reaching most of them:
// Essex County twice (Newark 07102 with two listings, Bloomfield 07003), Avenel 07001 in Middlesex,
// New York 10001, Accokeek 20607 in Prince George's, Philadelphia 19103 without a county, a USA row no
// listing reaches (99001) and one listing whose ZIP code 00000 is missing from USA.
class PhonebookFixture : public MasterFile
{
public:
    PhonebookFixture();

    // The first column of every row.
    QStringList column(const QString &sql) const;

    static constexpr int JoinedRows = 7; // listings whose ZIP code is in USA
};

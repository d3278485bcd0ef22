#pragma once

#include "masterfile.h"

#include <QStringList>

// A master database with the program's layout and a few Codes rows:
//   NJ: 201 Jersey City (200, 216), 201 Fort Lee (224), 973 Newark (300 Verizon, 301 Comcast),
//       973 Springfield (376)
//   IL: 618 O'Fallon (624), 217 Springfield (525);  MO: 636 O'Fallon (240)
//   NY: 212 with an empty place and no company (555)
class CodesFixture : public MasterFile
{
public:
    static constexpr int CodesRows = 10;

    CodesFixture();

    // One text per row: the named columns joined by "|", Null shown as "<null>", in the query's order.
    QStringList rows(const QString &sql, const QStringList &columns) const;
};

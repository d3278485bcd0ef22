// The spool reader over real files, and a page read back item by item through the parser.
#include "listinglink.h"
#include "spoolreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace retrieval;
using listinglink::link;
using listinglink::sample;
using listinglink::sampleWith;
using V = ListingValue;

namespace {

QString writeSpool(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(SpoolFileName);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    return path;
}

QStringList itemsOf(SpoolReader &reader)
{
    QStringList items;
    while (std::optional<QString> item = reader.next())
        items << *item;
    return items;
}

} // namespace

TEST(SpoolReader, YieldsItemsEndingAtCommasAndLineEnds)
{
    QTemporaryDir dir;
    const QString path = writeSpool(dir, "<HTML>\r\n<TD>Smith, John</TD>\r\n  \"a, b\" c,last");
    SpoolReader reader(path);
    EXPECT_TRUE(reader.isOpen());
    EXPECT_EQ(itemsOf(reader), QStringList({"<HTML>", "<TD>Smith", "John</TD>", "a, b", "last"}));
    EXPECT_EQ(reader.next(), std::nullopt);
}

TEST(SpoolReader, MissingOrEmptyFilesYieldNothing)
{
    QTemporaryDir dir;
    SpoolReader missing(dir.filePath(SpoolFileName));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.next(), std::nullopt);

    SpoolReader folder(dir.path()); // a folder cannot be read as a page
    EXPECT_EQ(folder.next(), std::nullopt);

    SpoolReader empty(writeSpool(dir, ""));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_EQ(empty.next(), std::nullopt);
}

TEST(SpoolReader, ReadsNoFurtherThanItsBound)
{
    QTemporaryDir dir;
    SpoolReader reader(writeSpool(dir, "abc,defgh,ij"), 6);
    EXPECT_EQ(itemsOf(reader), QStringList({"abc", "de"}));
}

// A result page through reader and parser: a link per line, two links on one line without a comma
// between them give only the first, a comma splits them into two.
TEST(SpoolReader, APageGivesOneListingPerItemThatHoldsALink)
{
    const QString jones = link(sampleWith({{V::Ln, "JONES"}}));
    const QString brown = link(sampleWith({{V::Ln, "BROWN"}}));
    const QString green = link(sampleWith({{V::Ln, "GREEN"}}));
    const QString white = link(sampleWith({{V::Ln, "WHITE"}}));
    const QString page = "<HTML><BODY>\r\n<TABLE>\r\n<TR><TD>" + link(sample()) + "SMITH, JOHN</A></TD></TR>\r\n" +
                         jones + "x</A>" + brown + "y</A>\r\n" + green + "g</A>, " + white + "w</A>\r\n" +
                         "<a href=\"find_person_info.pl?ln=LOWER&fn=X\">\r\n</TABLE></BODY></HTML>\r\n";
    QTemporaryDir dir;
    SpoolReader reader(writeSpool(dir, page.toUtf8()));
    QStringList names;
    int found = 0;
    while (std::optional<QString> item = reader.next()) {
        const ParsedItem parsed = parseListingItem(*item);
        found += parsed.found();
        if (parsed.kind == ParsedItem::Kind::Listing)
            names << parsed.listing.value(V::Ln);
    }
    EXPECT_EQ(names, QStringList({"SMITH", "JONES", "GREEN", "WHITE"}));
    EXPECT_EQ(found, 4);
}

// The import data wizard's plain logic: its source types, the pairing of fields by name, the select lists
// and the new table's definition, the last one created through the engine.
#include "masterfile.h"

#include <exporttypes.h>
#include <importfields.h>
#include <importtypes.h>

#include <tabledef.h>

#include <gtest/gtest.h>

namespace
{

using transfer::ImportPair;

// The two lists are compared index by index, so the test relies on the import and export lists
// having the same entries in the same order; the assert on 21 entries only guards the import side.
TEST(ImportTypes, ExportListWithHtmlReadByItsImportFormatAndTextHandedOver)
{
    const auto imports = transfer::importTypes();
    const auto exports = transfer::exportTypes();
    ASSERT_EQ(imports.size(), 21u);
    for (size_t i = 0; i < imports.size(); ++i) {
        SCOPED_TRACE(imports[i].name);
        EXPECT_STREQ(imports[i].name, exports[i].name);
        EXPECT_STREQ(imports[i].filter, exports[i].filter);
        EXPECT_EQ(imports[i].fileIsDatabase, exports[i].fileIsDatabase);
        // Only the entry named "HTML" may differ from its export twin, and only in its connect
        // string; every other entry must carry the export's connect text unchanged.
        const bool html = QLatin1String(imports[i].name) == QLatin1String("HTML");
        EXPECT_STREQ(imports[i].connect, html ? "HTML Import;" : exports[i].connect);
        // Among the 21 entries, handsOverToTextImport must be true for the one named "Delimited
        // ASCII Text" and false for all the others.
        EXPECT_EQ(transfer::handsOverToTextImport(QLatin1String(imports[i].connect)),
                  QLatin1String(imports[i].name) == QLatin1String("Delimited ASCII Text"));
    }
    // The exact text "TEXT;" is handed over, while "Text", which differs in case and lacks the
    // semicolon, is not.
    EXPECT_TRUE(transfer::handsOverToTextImport(QStringLiteral("TEXT;")));
    EXPECT_FALSE(transfer::handsOverToTextImport(QStringLiteral("Text")));
}

// One row of the pairing table: the input lists, the pairs expected in the order pairByName
// returns them, and what each list should still hold once the paired names are taken out.
struct PairCase {
    const char *what;
    QStringList sources;
    QStringList destinations;
    QList<ImportPair> pairs;
    QStringList sourcesLeft;
    QStringList destinationsLeft;
};

TEST(ImportFields, PairByNameWalksSourcesFromTheLastAndTakesTheLastEqualDestination)
{
    // Trace of the first case: walking from the last source, "zip" finds nothing, "FN" matches
    // "Fn" ignoring case, then "ln" matches "LN". The pairs therefore come out in reverse source
    // order, and "zip" and "city" stay behind.
    const PairCase cases[] = {
        {"names equal but for case; made from the last source",
         {"ln", "FN", "zip"},
         {"Fn", "LN", "city"},
         {{"FN", "Fn"}, {"ln", "LN"}},
         {"zip"},
         {"city"}},
        {"a destination named twice: the later one is taken", {"a"}, {"A", "a"}, {{"a", "a"}}, {}, {"A"}},
        {"a source named twice: each takes its own",
         {"x", "X"},
         {"x", "X"},
         {{"X", "X"}, {"x", "x"}},
         {},
         {}},
        {"a name contained in another is no match", {"Name"}, {"LastName"}, {}, {"Name"}, {"LastName"}},
        {"nothing to pair", {}, {"a"}, {}, {}, {"a"}},
    };
    for (const PairCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Copies are made because pairByName removes paired names from the lists it is given, and
        // the leftovers are checked against the case's expected lists.
        QStringList sources = c.sources;
        QStringList destinations = c.destinations;
        EXPECT_EQ(transfer::pairByName(sources, destinations), c.pairs);
        EXPECT_EQ(sources, c.sourcesLeft);
        EXPECT_EQ(destinations, c.destinationsLeft);
    }
}

TEST(ImportFields, SelectListsNameOnlyRenamedFieldsAndPairsSurviveTheirText)
{
    // A pair whose names differ only in case ("ln" and "LN") gets no AS clause, while a real
    // rename does; every name is bracketed, so "first name" keeps its blank.
    EXPECT_EQ(transfer::appendSelectList({{"ln", "LN"}, {"zip", "z"}, {"first name", "fn"}}),
              QStringLiteral("[ln], [zip] AS [z], [first name] AS [fn]"));
    EXPECT_EQ(transfer::buildSelectList({"ln", "first name"}), QStringLiteral("[ln], [first name]"));
    EXPECT_EQ(transfer::sourceSelect(QStringLiteral("[a]"), QStringLiteral("my list")),
              QStringLiteral("SELECT [a] FROM [my list];"));
    const ImportPair pair{QStringLiteral("first name"), QStringLiteral("fn")};
    EXPECT_EQ(pair.text(), QStringLiteral("first name\tfn"));
    // text() joins the two names with a tab, and fromText must rebuild an equal pair from that
    // string.
    EXPECT_EQ(ImportPair::fromText(pair.text()), pair);
}

// Every engine type's word creates a column of that type again: no field takes another's type.
TEST(ImportFields, DefinitionCreatesEachColumnWithItsSourceType)
{
    // One value for each of the twelve engine types that the test expects tableDefinition to be
    // able to write.
    const db::FieldType types[] = {
        db::FieldType::Boolean,  db::FieldType::Byte,       db::FieldType::Integer, db::FieldType::Long,
        db::FieldType::Currency, db::FieldType::Single,     db::FieldType::Double,  db::FieldType::Date,
        db::FieldType::Text,     db::FieldType::LongBinary, db::FieldType::Memo,    db::FieldType::Guid,
    };
    QList<transfer::ImportColumn> columns;
    // Each column name holds its index and its type word: the first is "c0 " followed by
    // typeWord(Boolean). The index keeps the names distinct, and the type word shows up in any
    // failure message.
    for (db::FieldType type : types)
        columns.append({QStringLiteral("c%1 %2").arg(columns.size()).arg(transfer::typeWord(type)), type});
    MasterFile master;
    // The definition is placed inside a CREATE TABLE and parsed by the engine itself, so a type
    // word the engine reads differently surfaces as a wrong column type.
    master.execute({QStringLiteral("CREATE TABLE [made](%1);").arg(transfer::tableDefinition(columns))});
    const db::TableDef made = master.open().tableDefs().item(QStringLiteral("made"));
    // The assert stops the test before the loop can index columns past its end if the engine made
    // more fields than were asked for.
    ASSERT_EQ(made.fields().count(), int(std::size(types)));
    for (int i = 0; i < made.fields().count(); ++i) {
        // Fields are compared by position, so the engine must keep the columns in the order the
        // definition lists them.
        EXPECT_EQ(made.fields().item(i).name(), columns[i].name);
        EXPECT_EQ(made.fields().item(i).type(), columns[i].type) << columns[i].name.toStdString();
    }
}

} // namespace

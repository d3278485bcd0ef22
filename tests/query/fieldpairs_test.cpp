// The append dialog's pairing of source and destination fields and its button states, without windows.
#include <fieldpairs.h>

#include <gtest/gtest.h>

namespace {

using query::FieldPairs;

// Buttons as ">", ">>", "<", "<<", OK: "1" enabled, "0" disabled.
QString buttonText(const FieldPairs::Buttons &b)
{
    QString text;
    for (const bool on : {b.pairOne, b.pairByName, b.unpairOne, b.unpairAll, b.ok})
        text += on ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// Steps a user takes: "src:NAME" / "dst:NAME" / "pair:TEXT" select that entry; ">", ">>", "<", "<<" press.
void act(FieldPairs &pairs, const QString &step)
{
    if (step.startsWith(QLatin1String("src:")))
        pairs.selectSource(int(pairs.sources().indexOf(step.mid(4))));
    else if (step.startsWith(QLatin1String("dst:")))
        pairs.selectDestination(int(pairs.destinations().indexOf(step.mid(4))));
    else if (step.startsWith(QLatin1String("pair:")))
        pairs.selectPair(int(pairs.pairTexts().indexOf(step.mid(5))));
    else if (step == QLatin1String(">"))
        pairs.pairSelected();
    else if (step == QLatin1String(">>"))
        pairs.pairByName();
    else if (step == QLatin1String("<"))
        pairs.unpairSelected();
    else if (step == QLatin1String("<<"))
        pairs.unpairAll();
    else
        FAIL() << "unknown step " << step.toStdString();
}

struct Case {
    const char *name;
    QStringList source;
    QStringList destination;
    QStringList steps; // after the destination was chosen
    QString sources;   // the lists joined by "|"
    QString destinations;
    QString pairs;
    QString buttons;
};

TEST(FieldPairs, ListsAndButtonsFollowEachStep)
{
    const QStringList lnFnZ = {"ln", "fn", "z"};
    const QStringList lnFnZip = {"ln", "fn", "zip"};
    const Case cases[] = {
        {"same names pair from the last entries up", lnFnZ, lnFnZip, {}, "z", "zip", "fn=fn|ln=ln", "01011"},
        {"letter case keeps names apart", {"Ln", "fn"}, {"ln", "FN"}, {}, "Ln|fn", "ln|FN", "", "01000"},
        {"no common name: OK waits for a pair by hand", {"a", "b"}, {"c"}, {}, "a|b", "c", "", "01000"},
        {"every name paired: nothing left to pair", {"ln", "fn"}, {"fn", "ln"}, {}, "", "", "fn=fn|ln=ln", "00011"},
        {"a name twice pairs once", {"ln", "ln"}, {"ln"}, {}, "ln", "", "ln=ln", "00011"},
        {"no destination fields", lnFnZ, {}, {}, "ln|fn|z", "", "", "00000"},
        {"one selection is not enough for >", lnFnZ, lnFnZip, {"src:z"}, "z", "zip", "fn=fn|ln=ln", "01011"},
        {"both selected enables >", lnFnZ, lnFnZip, {"src:z", "dst:zip"}, "z", "zip", "fn=fn|ln=ln", "11011"},
        {"> by hand empties the lists and disables >>", lnFnZ, lnFnZip, {"src:z", "dst:zip", ">"}, "", "",
         "fn=fn|ln=ln|z=zip", "00011"},
        {"> with entries left keeps >> as it was", {"a", "b"}, {"c", "d"}, {"src:b", "dst:c", ">"}, "a", "d", "b=c",
         "01011"},
        {"> without a selection does nothing", {"a"}, {"c"}, {">"}, "a", "c", "", "01000"},
        {"selecting a pair enables <", lnFnZ, lnFnZip, {"pair:ln=ln"}, "z", "zip", "fn=fn|ln=ln", "01111"},
        {"< puts both names back at the ends", lnFnZ, lnFnZip, {"pair:fn=fn", "<"}, "z|fn", "zip|fn", "ln=ln",
         "01011"},
        {"< of the last pair disables OK, not <<", lnFnZ, lnFnZip, {"pair:fn=fn", "<", "pair:ln=ln", "<"},
         "z|fn|ln", "zip|fn|ln", "", "01010"},
        {"< without a selected pair does nothing", lnFnZ, lnFnZip, {"<"}, "z", "zip", "fn=fn|ln=ln", "01011"},
        {"<< refills both lists in field order", lnFnZ, lnFnZip, {"<<"}, "ln|fn|z", "ln|fn|zip", "", "01000"},
        {">> after << pairs by name again", lnFnZ, lnFnZip, {"<<", ">>"}, "z", "zip", "fn=fn|ln=ln", "01011"},
        {">> after < pairs the names put back", lnFnZ, lnFnZip, {"pair:fn=fn", "<", ">>"}, "z", "zip",
         "ln=ln|fn=fn", "01011"},
        {"a pair by hand follows the pairs by name", {"a", "x"}, {"b", "x"}, {"src:a", "dst:b", ">"}, "", "",
         "x=x|a=b", "00011"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldPairs pairs;
        pairs.setSource(c.source);
        pairs.setDestination(c.destination);
        for (const QString &step : c.steps)
            act(pairs, step);
        EXPECT_EQ(pairs.sources().join('|'), c.sources);
        EXPECT_EQ(pairs.destinations().join('|'), c.destinations);
        EXPECT_EQ(pairs.pairTexts().join('|'), c.pairs);
        EXPECT_EQ(buttonText(pairs.buttons()), c.buttons);
    }
}

TEST(FieldPairs, BeforeADestinationOnlyTheSourceIsListed)
{
    FieldPairs pairs;
    pairs.setSource({"ln", "fn"});
    pairs.selectSource(0);
    EXPECT_EQ(pairs.sources(), QStringList({"ln", "fn"}));
    EXPECT_TRUE(pairs.destinations().isEmpty());
    EXPECT_EQ(buttonText(pairs.buttons()), "00000");
}

TEST(FieldPairs, ChoosingAnotherDestinationStartsAfresh)
{
    FieldPairs pairs;
    pairs.setSource({"ln", "fn", "z"});
    pairs.setDestination({"ln", "zip"});
    pairs.selectSource(pairs.sources().indexOf("z"));
    pairs.selectDestination(pairs.destinations().indexOf("zip"));
    pairs.pairSelected();
    pairs.selectPair(0);
    pairs.setDestination({"fn", "z"});
    EXPECT_EQ(pairs.sources(), QStringList({"ln"}));
    EXPECT_TRUE(pairs.destinations().isEmpty());
    EXPECT_EQ(pairs.pairTexts(), QStringList({"z=z", "fn=fn"}));
    EXPECT_EQ(buttonText(pairs.buttons()), "00011");
}

// A name holding "=" goes back to its own list whole: pairs keep their two names apart.
TEST(FieldPairs, UnpairingKeepsNamesHoldingAnEqualSign)
{
    FieldPairs pairs;
    pairs.setSource({"a=b"});
    pairs.setDestination({"c"});
    pairs.selectSource(0);
    pairs.selectDestination(0);
    pairs.pairSelected();
    ASSERT_EQ(pairs.pairTexts(), QStringList({"a=b=c"}));
    EXPECT_EQ(pairs.pairs().first(), (query::FieldPair{"a=b", "c"}));
    pairs.selectPair(0);
    pairs.unpairSelected();
    EXPECT_EQ(pairs.sources(), QStringList({"a=b"}));
    EXPECT_EQ(pairs.destinations(), QStringList({"c"}));
}

} // namespace

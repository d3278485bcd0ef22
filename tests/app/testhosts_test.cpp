// The test switch that makes host names fail to resolve at once.
#include "testhosts.h"

#include <gtest/gtest.h>

using namespace app;

TEST(TestHosts, NamedHostsFailAtOnceAndOthersAreLeftToTheSystem)
{
    EXPECT_EQ(parseHostList(" A.invalid, ,b.TEST ,"), (QStringList{"a.invalid", "b.test"}));
    EXPECT_TRUE(parseHostList(" , ").isEmpty());

    qputenv("PROSPECTRA_TEST_UNRESOLVABLE_HOSTS", "no-such-host.invalid,Other.Example");
    const retrieval::HttpTransfer::HostLookup lookup = unresolvableTestHosts();
    ASSERT_TRUE(lookup);
    for (const char *host : {"no-such-host.invalid", "NO-SUCH-HOST.INVALID", "other.example"}) {
        const auto answer = lookup(QString::fromLatin1(host));
        ASSERT_TRUE(answer.has_value()) << host;
        EXPECT_TRUE(answer->isEmpty()) << host;
    }
    for (const char *host : {"127.0.0.1", "localhost", "no-such-host.invalid.example"})
        EXPECT_FALSE(lookup(QString::fromLatin1(host)).has_value()) << host;

    qunsetenv("PROSPECTRA_TEST_UNRESOLVABLE_HOSTS");
    EXPECT_FALSE(unresolvableTestHosts()) << "the program keeps the system's lookup";
}

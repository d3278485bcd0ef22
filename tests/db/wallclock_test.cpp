// Dates are wall-clock values: whatever the machine's time zone, a stored date reads back as the clock it
// holds, and day arithmetic moves whole days across a daylight-saving change.
#include "testutil.h"

#include "recordset.h"

#include <ctime>

using namespace db;

namespace {

// Runs the test body with the process in a time zone of its own.
class InZone
{
public:
    explicit InZone(const char *zone) : m_before(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~InZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_before;
    bool m_had;
};

QVariant firstCell(Database &database, const QString &sql)
{
    Recordset rs = database.openRecordset(sql, RecordsetType::Snapshot);
    return rs.eof() ? QVariant() : rs.value(0);
}

} // namespace

TEST(WallClockDates, ReadAndComputedAlikeInEveryZone)
{
    // New York springs forward at 2:00 on 2026-03-08: 2:30 that day is no local time there.
    for (const char *zone : {"UTC", "America/New_York", "Europe/Berlin", "Australia/Lord_Howe"}) {
        SCOPED_TRACE(zone);
        const InZone in(zone);
        TempFolder tmp;
        Database database = Engine::instance().defaultWorkspace().createDatabase(tmp.path("dates.mdb"));
        database.execute("CREATE TABLE T (id INTEGER, d DATETIME)");
        database.execute("INSERT INTO T VALUES (1, #2026-03-07 12:00:00#)");
        database.execute("INSERT INTO T VALUES (2, #2026-03-08 02:30:00#)");
        database.execute("INSERT INTO T VALUES (3, #1899-12-30 00:00:00#)");

        Recordset rs = database.openRecordset("SELECT d FROM T ORDER BY id", RecordsetType::Snapshot);
        const QStringList expected = {"2026-03-07 12:00:00", "2026-03-08 02:30:00", "1899-12-30 00:00:00"};
        for (const QString &clock : expected) {
            ASSERT_FALSE(rs.eof());
            EXPECT_EQ(rs.value(0).toDateTime().toString("yyyy-MM-dd HH:mm:ss"), clock);
            rs.moveNext();
        }

        EXPECT_EQ(firstCell(database, "SELECT d + 1 FROM T WHERE id = 1").toString(), "2026-03-08 12:00:00");
        EXPECT_EQ(firstCell(database, "SELECT d - 1 FROM T WHERE id = 2").toString(), "2026-03-07 02:30:00");
        // Fourteen and a half hours, however the clocks were set that night.
        EXPECT_NEAR(firstCell(database, "SELECT d - #2026-03-07 12:00:00# FROM T WHERE id = 2").toDouble(), 14.5 / 24,
                    1e-9);
        EXPECT_NEAR(firstCell(database, "SELECT d - #1899-12-29# FROM T WHERE id = 3").toDouble(), 1.0, 1e-9);
    }
}

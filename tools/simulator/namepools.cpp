#include "namepools.h"

#include "seededrandom.h"

namespace simulator
{

namespace
{

const char *const surnames[] = {
    "SMITH",    "JOHNSON",  "WILLIAMS", "BROWN",     "JONES",    "GARCIA",     "MILLER",    "DAVIS",
    "O'BRIEN",  "O'NEIL",   "D'AMICO",  "MC DONALD", "VAN DYKE", "DE LA CRUZ", "ST PIERRE", "WILSON",
    "ANDERSON", "TAYLOR",   "THOMAS",   "MOORE",     "JACKSON",  "MARTIN",     "LEE",       "THOMPSON",
    "WHITE",    "HARRIS",   "CLARK",    "LEWIS",     "ROBINSON", "WALKER",     "YOUNG",     "ALLEN",
    "KING",     "WRIGHT",   "SCOTT",    "GREEN",     "BAKER",    "ADAMS",      "NELSON",    "HILL",
    "RAMIREZ",  "CAMPBELL", "MITCHELL", "ROBERTS",   "CARTER",   "PHILLIPS",   "EVANS",     "TURNER",
};

const char *const firstNames[] = {
    "JAMES",   "MARY",      "JOHN",    "PATRICIA", "ROBERT",   "JENNIFER", "MICHAEL",   "LINDA",
    "WILLIAM", "ELIZABETH", "DAVID",   "BARBARA",  "RICHARD",  "SUSAN",    "JOSEPH",    "JESSICA",
    "THOMAS",  "SARAH",     "CHARLES", "KAREN",    "MARY ANN", "JO ANNE",  "BILLY JOE", "D'ANDRE",
    "DANIEL",  "NANCY",     "MATTHEW", "LISA",     "ANTHONY",  "BETTY",    "MARK",      "DOROTHY",
};

const char *const generations[] = {"JR", "SR", "II", "III", "IV"};

const char *const directions[] = {"N", "S", "E", "W", "NE", "NW", "SE", "SW"};

const char *const streets[] = {
    "MAIN ST",       "ELM ST",          "OAK AVE",         "MARTIN LUTHER KING JR BLVD",
    "BROADWAY",      "PARK AVE",        "2ND ST",          "3RD AVE",
    "O'CONNOR AVE",  "ST JOHN'S PL",    "MAPLE DR",        "CEDAR LN",
    "WASHINGTON ST", "LAKE SHORE DR",   "PINE ST",         "HIGHLAND AVE",
    "RIVER RD",      "SUNSET BLVD",     "CHURCH ST",       "MILL CREEK RD",
    "D'ARCY CT",     "GRAND CONCOURSE", "FOREST HILLS DR", "VALLEY VIEW RD",
    "10TH ST",
};

const char *const unitDesignators[] = {"APT", "APT", "APT", "UNIT", "STE", "LOT", "RM"};

const Area areas[] = {
    {"201", "JERSEY CITY", "NJ", "073"},    {"202", "WASHINGTON", "DC", "200"},
    {"206", "SEATTLE", "WA", "981"},        {"212", "NEW YORK", "NY", "100"},
    {"213", "LOS ANGELES", "CA", "900"},    {"214", "DALLAS", "TX", "752"},
    {"215", "PHILADELPHIA", "PA", "191"},   {"303", "DENVER", "CO", "802"},
    {"305", "MIAMI", "FL", "331"},          {"312", "CHICAGO", "IL", "606"},
    {"313", "DETROIT", "MI", "482"},        {"404", "ATLANTA", "GA", "303"},
    {"415", "SAN FRANCISCO", "CA", "941"},  {"504", "NEW ORLEANS", "LA", "701"},
    {"602", "PHOENIX", "AZ", "850"},        {"612", "MINNEAPOLIS", "MN", "554"},
    {"617", "BOSTON", "MA", "021"},         {"702", "LAS VEGAS", "NV", "891"},
    {"713", "HOUSTON", "TX", "770"},        {"718", "BROOKLYN", "NY", "112"},
    {"801", "SALT LAKE CITY", "UT", "841"}, {"813", "TAMPA", "FL", "336"},
    {"816", "KANSAS CITY", "MO", "641"},    {"907", "ANCHORAGE", "AK", "995"},
    {"919", "RALEIGH", "NC", "276"},        {"808", "HONOLULU", "HI", "968"},
};

} // namespace

std::span<const char *const> NamePools::surnames()
{
    return ::simulator::surnames;
}
std::span<const char *const> NamePools::firstNames()
{
    return ::simulator::firstNames;
}
std::span<const char *const> NamePools::generations()
{
    return ::simulator::generations;
}
std::span<const char *const> NamePools::directions()
{
    return ::simulator::directions;
}
std::span<const char *const> NamePools::streets()
{
    return ::simulator::streets;
}
std::span<const char *const> NamePools::unitDesignators()
{
    return ::simulator::unitDesignators;
}

std::span<const Area> knownAreas()
{
    return areas;
}

const Area &areaFor(QByteArrayView areaCode)
{
    for (const Area &area : areas)
        if (areaCode == QByteArrayView(area.areaCode)) return area;
    SeededRandom random({"area", areaCode});
    return random.pick(knownAreas());
}

} // namespace simulator

/*
 * Holds the fixed word lists that synthetic listings are drawn from. Each list is a file-local
 * array, and NamePools' static functions hand it out as a span, so callers get its size and
 * entries without a copy. The arrays live for the whole program.
 */
#include "namepools.h"


namespace simulator
{

namespace
{

// There are 48 surnames. Some contain apostrophes or blanks, which percentEncode turns into %27
// and %20 in listing links.
const char *const surnames[] = {
    "SMITH",    "JOHNSON",  "WILLIAMS", "BROWN",     "JONES",    "GARCIA",     "MILLER",    "DAVIS",
    "O'BRIEN",  "O'NEIL",   "D'AMICO",  "MC DONALD", "VAN DYKE", "DE LA CRUZ", "ST PIERRE", "WILSON",
    "ANDERSON", "TAYLOR",   "THOMAS",   "MOORE",     "JACKSON",  "MARTIN",     "LEE",       "THOMPSON",
    "WHITE",    "HARRIS",   "CLARK",    "LEWIS",     "ROBINSON", "WALKER",     "YOUNG",     "ALLEN",
    "KING",     "WRIGHT",   "SCOTT",    "GREEN",     "BAKER",    "ADAMS",      "NELSON",    "HILL",
    "RAMIREZ",  "CAMPBELL", "MITCHELL", "ROBERTS",   "CARTER",   "PHILLIPS",   "EVANS",     "TURNER",
};

// There are 32 first names. Multi-word entries such as "MARY ANN" keep a blank inside one value.
const char *const firstNames[] = {
    "JAMES",   "MARY",      "JOHN",    "PATRICIA", "ROBERT",   "JENNIFER", "MICHAEL",   "LINDA",
    "WILLIAM", "ELIZABETH", "DAVID",   "BARBARA",  "RICHARD",  "SUSAN",    "JOSEPH",    "JESSICA",
    "THOMAS",  "SARAH",     "CHARLES", "KAREN",    "MARY ANN", "JO ANNE",  "BILLY JOE", "D'ANDRE",
    "DANIEL",  "NANCY",     "MATTHEW", "LISA",     "ANTHONY",  "BETTY",    "MARK",      "DOROTHY",
};

const char *const generations[] = {"JR", "SR", "II", "III", "IV"};

const char *const directions[] = {"N", "S", "E", "W", "NE", "NW", "SE", "SW"};

// There are 25 streets. Some contain apostrophes, and some start with digits, such as "2ND ST" and
// "10TH ST".
const char *const streets[] = {
    "MAIN ST",       "ELM ST",          "OAK AVE",         "MARTIN LUTHER KING JR BLVD",
    "BROADWAY",      "PARK AVE",        "2ND ST",          "3RD AVE",
    "O'CONNOR AVE",  "ST JOHN'S PL",    "MAPLE DR",        "CEDAR LN",
    "WASHINGTON ST", "LAKE SHORE DR",   "PINE ST",         "HIGHLAND AVE",
    "RIVER RD",      "SUNSET BLVD",     "CHURCH ST",       "MILL CREEK RD",
    "D'ARCY CT",     "GRAND CONCOURSE", "FOREST HILLS DR", "VALLEY VIEW RD",
    "10TH ST",
};

// "APT" appears three times among seven entries, so a draw by index lands on it more often than on
// any other designator.
const char *const unitDesignators[] = {"APT", "APT", "APT", "UNIT", "STE", "LOT", "RM"};

} // namespace

std::span<const char *const> NamePools::surnames()
{
    // The qualified name reaches the file-local array. Inside the member function, the bare name
    // `surnames` would find the member function itself.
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

} // namespace simulator

// Switch and Choose: values picked by condition or by position.
#include "engineerror.h"
#include "functionargs.h"

#include <sqlite3.h>

namespace db::sql {

namespace {

// A condition of Switch: true when a number other than 0; Null counts as not true.
bool truth(sqlite3_context *ctx, sqlite3_value *v, bool *out)
{
    double n = 0;
    if (isNull(v)) {
        *out = false;
        return true;
    }
    if (!number(v, &n)) {
        mismatch(ctx);
        return false;
    }
    *out = n != 0;
    return true;
}

// Switch(condition, value, ...): the value of the first true condition; every argument is evaluated.
void switchOf(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc % 2 != 0)
        return fail(ctx, Err::InvalidProcedureCall);
    for (int i = 0; i < argc; i += 2) {
        bool isTrue = false;
        if (!truth(ctx, argv[i], &isTrue))
            return;
        if (isTrue)
            return sqlite3_result_value(ctx, argv[i + 1]);
    }
    sqlite3_result_null(ctx);
}

// Choose(index, choice, ...): the index rounds to a whole number; out of range gives Null.
void choose(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    double n = 0;
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (!number(argv[0], &n))
        return mismatch(ctx);
    const double index = bankersRound(n);
    if (index < 1 || index > argc - 1)
        return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, argv[qsizetype(index)]);
}

const ScalarFunction choiceFunctions[] = {
    {"jet_switch", -1, switchOf},
    {"jet_choose", -1, choose},
};

} // namespace

void registerChoiceFunctions(sqlite3 *db)
{
    registerScalars(db, choiceFunctions);
}

} // namespace db::sql

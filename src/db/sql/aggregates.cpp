// The dialect's aggregates that SQLite lacks: First, Last, StDev, StDevP, Var and VarP.
#include "functionargs.h"

#include <sqlite3.h>

#include <cmath>

namespace db::sql {

namespace {

// ---- First and Last -------------------------------------------------------------------------

struct Kept {
    // A copy owned by the aggregate; the aggregate context starts zeroed, so this is null until a
    // row is kept.
    sqlite3_value *value;
};

void firstStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *kept = static_cast<Kept *>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    // Only the first row's value is kept; later rows leave it untouched.
    if (kept && !kept->value)
        kept->value = sqlite3_value_dup(argv[0]);
}

void lastStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *kept = static_cast<Kept *>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    if (!kept)
        return;
    // The copy from the row before is freed (a null first time) and the current row's copy takes
    // its place.
    sqlite3_value_free(kept->value);
    kept->value = sqlite3_value_dup(argv[0]);
}

void keptFinal(sqlite3_context *ctx)
{
    // Size 0 allocates nothing: a group with no rows has no context and yields Null.
    auto *kept = static_cast<Kept *>(sqlite3_aggregate_context(ctx, 0));
    if (!kept || !kept->value)
        return sqlite3_result_null(ctx);
    // The result takes its own copy, so the kept value can be freed right after.
    sqlite3_result_value(ctx, kept->value);
    sqlite3_value_free(kept->value);
}

// ---- StDev, StDevP, Var, VarP ---------------------------------------------------------------

struct Spread {
    bool sample; // n - 1 in the divisor, and Null below two values
    bool root;   // the standard deviation rather than the variance
};

// The four combinations of sample against population divisor and root against plain variance.
const Spread stDev{true, true}, stDevP{false, true}, variance{true, false}, varianceP{false, false};

// Welford's running mean and sum of squared deviations; Nulls are skipped.
struct Moments {
    // n counts non-Null values, mean is their running mean and m2 the running sum of squared
    // deviations from it.
    qint64 n;
    double mean;
    double m2;
};

void spreadStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double x = 0;
    if (isNull(argv[0]))
        return;
    // Any non-Null value that is not a number stops the aggregate with a type mismatch.
    if (!number(argv[0], &x))
        return mismatch(ctx);
    auto *m = static_cast<Moments *>(sqlite3_aggregate_context(ctx, sizeof(Moments)));
    if (!m)
        return sqlite3_result_error_nomem(ctx);
    // For 2 then 4: n=1 makes mean 2 and m2 0; n=2 makes delta 2, mean 3 and m2 += 2*(4-3) = 2, so
    // Var is 2, VarP 1 and StDev √2.
    ++m->n;
    const double delta = x - m->mean;
    m->mean += delta / double(m->n);
    m->m2 += delta * (x - m->mean);
}

void spreadFinal(sqlite3_context *ctx)
{
    // The Spread passed as user data at registration chooses the divisor and whether to take the
    // root.
    const auto *spread = static_cast<const Spread *>(sqlite3_user_data(ctx));
    const auto *m = static_cast<Moments *>(sqlite3_aggregate_context(ctx, 0));
    const qint64 n = m ? m->n : 0;
    if (n < (spread->sample ? 2 : 1))
        return sqlite3_result_null(ctx);
    const double v = m->m2 / double(spread->sample ? n - 1 : n);
    sqlite3_result_double(ctx, spread->root ? std::sqrt(v) : v);
}

struct Spreading {
    const char *name;
    const Spread *spread;
};

const Spreading spreads[] = {
    {"jet_stdev", &stDev}, {"jet_stdevp", &stDevP}, {"jet_var", &variance}, {"jet_varp", &varianceP}};

} // namespace

void registerAggregates(sqlite3 *db)
{
    // First and Last need no user data; keptFinal serves both.
    sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, firstStep, keptFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, lastStep, keptFinal, nullptr);
    for (const Spreading &s : spreads)
        sqlite3_create_function_v2(db, s.name, 1, SQLITE_UTF8, const_cast<Spread *>(s.spread), nullptr, spreadStep,
                                   spreadFinal, nullptr);
}

} // namespace db::sql

/*
 * Holds one program-wide RunFlags and one PrintOffsets, each created on first use.
 */
#include "runflags.h"

namespace app {

RunFlags &runFlags()
{
    static RunFlags flags;
    return flags;
}

PrintOffsets &printOffsets()
{
    static PrintOffsets offsets;
    return offsets;
}

} // namespace app

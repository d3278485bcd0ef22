/*
 * Function-local statics give each shared struct one lazily built instance.
 */
#include "runflags.h"

namespace ui {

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

} // namespace ui

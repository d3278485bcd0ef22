// libFuzzer target: any bytes read as a workbook either give tables and rows or raise an engine error;
// nothing crashes, hangs, reads out of bounds or grows without bound. Build with -DPROSPECTRA_FUZZ=ON and clang.
#include "sheetfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return readEverySheet("Excel 8.0", "xls", data, size);
}

/* Writes, with pxlib, a Paradox 7 table of the field types this program's writer never makes, for tests of
 * the Paradox reader:
 *   pxmake table.db
 * Fields: amount (BCD, 2 decimals), at (time), id (autoincrement), raw (3 bytes). Rows i = 0..4: amount
 * "123.45", "-7.5", "0", "99999999.99", "-0.01"; at i hours and 1234 ms; id i + 1; raw 01 02 03. A sixth
 * row is blank. Any pxlib error ends the program with status 1. */

extern "C" {
#include <paradox.h>
}

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void fail(pxdoc_t *p, int type, const char *msg, void *data)
{
    (void)p;
    (void)data;
    fprintf(stderr, "pxlib error %d: %s\n", type, msg);
    exit(1);
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: pxmake table.db\n");
        return 2;
    }
    pxdoc_t *doc = PX_new2(fail, NULL, NULL, NULL);
    struct Spec {
        const char *name;
        char type;
        int len;
        int decimals;
    } specs[] = {{"amount", pxfBCD, 17, 2}, {"at", pxfTime, 4, 0}, {"id", pxfAutoInc, 4, 0}, {"raw", pxfBytes, 3, 0}};
    const int count = sizeof specs / sizeof specs[0];
    // pxlib takes the fields' memory as its own.
    pxfield_t *fields = (pxfield_t *)doc->malloc(doc, count * sizeof(pxfield_t), "fields");
    for (int i = 0; i < count; ++i) {
        fields[i].px_fname = (char *)doc->malloc(doc, strlen(specs[i].name) + 1, "name");
        strcpy(fields[i].px_fname, specs[i].name);
        fields[i].px_ftype = specs[i].type;
        fields[i].px_flen = specs[i].len;
        fields[i].px_fdc = specs[i].decimals;
    }
    if (PX_create_file(doc, fields, count, argv[1], pxfFileTypNonIndexDB) < 0)
        return 1;
    const char *amounts[] = {"123.45", "-7.5", "0", "99999999.99", "-0.01"};
    char record[17 + 4 + 4 + 3];
    for (int i = 0; i < 5; ++i) {
        memset(record, 0, sizeof record);
        PX_put_data_bcd(doc, record, 2, (char *)amounts[i]);
        PX_put_data_long(doc, record + 17, 4, i * 3600000 + 1234);
        PX_put_data_long(doc, record + 21, 4, i + 1);
        PX_put_data_bytes(doc, record + 25, 3, (char *)"\x01\x02\x03");
        if (PX_put_record(doc, record) < 0)
            return 1;
    }
    memset(record, 0, sizeof record);
    if (PX_put_record(doc, record) < 0)
        return 1;
    PX_close(doc);
    PX_delete(doc);
    return 0;
}

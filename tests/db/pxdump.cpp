/* Reads a Paradox table with pxlib and prints it as JSON, for tests of the Paradox writer:
 *   pxdump table.db [memo.mb]
 * {"table":..,"version":..,"filetype":..,"codepage":..,"headersize":..,"blocksize":..,"records":..,
 *  "recordsize":..,"fields":[{"name":..,"type":..,"size":..}],"rows":[[value,...],...]}
 * Text and memos are taken as Windows-1252 and printed as UTF-8; dates as "Y-m-d", timestamps as
 * "Y-m-d H:i:s" by pxlib's own conversions; binary as hex; blank values as null. Any pxlib error ends
 * the program with status 1. */

extern "C" {
#include <paradox.h>
}

#include <iconv.h>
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

static void printJsonText(const char *bytes, int len)
{
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    size_t inLeft = (size_t)len, outLeft = (size_t)len * 4 + 1;
    char *out = static_cast<char *>(malloc(outLeft)), *outp = out;
    char *inp = const_cast<char *>(bytes);
    if (cd == (iconv_t)-1 || iconv(cd, &inp, &inLeft, &outp, &outLeft) == (size_t)-1) {
        fprintf(stderr, "text is not Windows-1252\n");
        exit(1);
    }
    iconv_close(cd);
    putchar('"');
    for (char *c = out; c < outp; ++c) {
        unsigned char u = (unsigned char)*c;
        if (u == '"' || u == '\\')
            printf("\\%c", u);
        else if (u < 0x20)
            printf("\\u%04x", u);
        else
            putchar(u);
    }
    putchar('"');
    free(out);
}

static void printValue(pxdoc_t *doc, const pxval_t *v)
{
    if (v->isnull) {
        printf("null");
        return;
    }
    switch (v->type) {
    case pxfAlpha:
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
        printJsonText(v->value.str.val, v->value.str.len);
        break;
    case pxfBLOb:
        putchar('"');
        for (int i = 0; i < v->value.str.len; ++i)
            printf("%02x", (unsigned char)v->value.str.val[i]);
        putchar('"');
        break;
    case pxfShort:
    case pxfLong:
    case pxfAutoInc:
        printf("%ld", v->value.lval);
        break;
    case pxfLogical:
        fputs(v->value.lval ? "true" : "false", stdout);
        break;
    case pxfNumber:
    case pxfCurrency:
        printf("%.17g", v->value.dval);
        break;
    case pxfDate: {
        char *s = PX_date2string(doc, v->value.lval, "Y-m-d");
        printf("\"%s\"", s);
        doc->free(doc, s);
        break;
    }
    case pxfTimestamp: {
        char *s = PX_timestamp2string(doc, v->value.dval, "Y-m-d H:i:s");
        printf("\"%s\"", s);
        doc->free(doc, s);
        break;
    }
    default:
        fprintf(stderr, "unexpected field type %d\n", v->type);
        exit(1);
    }
}

/* pxlib 0.6.8 as Debian builds it overruns its stack while opening any .mb file (PX_set_blob_file aborts
 * with "stack smashing detected"; fixed upstream later). Its blob reading itself is sound, so the memo
 * file is attached here by hand: a file stream, its reading functions and the header's modification
 * count; pxlib still finds and decodes every blob. */
static size_t streamRead(pxdoc_t *, pxstream_t *s, size_t n, void *buffer)
{
    return fread(buffer, 1, n, s->s.fp);
}

static int streamSeek(pxdoc_t *, pxstream_t *s, long offset, int whence)
{
    return fseek(s->s.fp, offset, whence);
}

static long streamTell(pxdoc_t *, pxstream_t *s)
{
    return ftell(s->s.fp);
}

static size_t blobRead(pxblob_t *, pxstream_t *s, size_t n, void *buffer)
{
    return fread(buffer, 1, n, s->s.fp);
}

static int blobSeek(pxblob_t *, pxstream_t *s, long offset, int whence)
{
    return fseek(s->s.fp, offset, whence);
}

static long blobTell(pxblob_t *, pxstream_t *s)
{
    return ftell(s->s.fp);
}

static int attachBlobFile(pxdoc_t *doc, const char *path)
{
    FILE *fp = fopen(path, "rb");
    unsigned char head[5];
    if (!fp || fread(head, 1, sizeof head, fp) != sizeof head)
        return -1;
    pxblob_t *blob = PX_new_blob(doc);
    pxstream_t *stream = static_cast<pxstream_t *>(calloc(1, sizeof(pxstream_t)));
    stream->type = pxfIOFile;
    stream->mode = pxfFileRead;
    stream->close = 1;
    stream->s.fp = fp;
    stream->read = streamRead;
    stream->seek = streamSeek;
    stream->tell = streamTell;
    blob->read = blobRead;
    blob->seek = blobSeek;
    blob->tell = blobTell;
    blob->mb_name = strdup(path);
    blob->mb_stream = stream;
    blob->mb_head = static_cast<mbhead_t *>(calloc(1, sizeof(mbhead_t)));
    blob->mb_head->modcount = head[3] | head[4] << 8;
    doc->px_blob = blob;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: pxdump table.db [memo.mb]\n");
        return 2;
    }
    PX_boot();
    pxdoc_t *doc = PX_new3(fail, NULL, NULL, NULL, NULL);
    if (!doc || PX_open_file(doc, argv[1]) < 0) {
        fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    if (argc == 3 && attachBlobFile(doc, argv[2]) < 0) {
        fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    const pxhead_t *h = doc->px_head;
    printf("{\"table\":");
    printJsonText(h->px_tablename, int(strlen(h->px_tablename)));
    printf(",\"version\":%d,\"filetype\":%d,\"codepage\":%d,\"headersize\":%d,\"blocksize\":%d,"
           "\"records\":%d,\"recordsize\":%d,\"fields\":[",
           h->px_fileversion, h->px_filetype, h->px_doscodepage, h->px_headersize, h->px_maxtablesize * 1024,
           h->px_numrecords, h->px_recordsize);
    const int fieldCount = PX_get_num_fields(doc);
    pxfield_t *fields = PX_get_fields(doc);
    for (int i = 0; i < fieldCount; ++i)
        printf("%s{\"name\":\"%s\",\"type\":%d,\"size\":%d}", i ? "," : "", fields[i].px_fname,
               fields[i].px_ftype, fields[i].px_flen);
    printf("],\"rows\":[");
    const int records = PX_get_num_records(doc);
    for (int r = 0; r < records; ++r) {
        pxval_t **values = PX_retrieve_record(doc, r);
        if (!values) {
            fprintf(stderr, "cannot read record %d\n", r);
            return 1;
        }
        printf("%s[", r ? "," : "");
        for (int i = 0; i < fieldCount; ++i) {
            if (i)
                putchar(',');
            printValue(doc, values[i]);
        }
        /* the values are left to the end of the process: pxlib's ownership of their text varies by type */
        putchar(']');
    }
    printf("]}\n");
    PX_close(doc);
    PX_delete(doc);
    PX_shutdown();
    return 0;
}

#pragma once

#include "paradoxfields.h"

#include <QByteArray>

namespace db::formats {

// Data blocks of every table written are 4 KB, the largest these versions know: up to 65,535 of them.
const int ParadoxBlockSize = 4096;
const int ParadoxMaxBlocks = 65535;
const int ParadoxBlockHeader = 6; // next block, previous block, offset of the last record

// What the header of an unkeyed .db file records.
struct ParadoxTable {
    ParadoxVersion version = ParadoxVersion::V4;
    QList<ParadoxField> fields;
    QByteArray name; // the table's name as the file keeps it (without ".db")
    qint64 records = 0;
    int blocks = 0; // data blocks, numbered from 1, each full but the last

    int recordSize() const;
};

// The bytes the header takes: 2 KB, or a multiple of it when many long names need more.
int paradoxHeaderSize(const ParadoxTable &table);

// The whole header, paradoxHeaderSize bytes: the fixed part of its version, the field types and sizes,
// the table and field names, the field numbers and the sort order.
QByteArray paradoxHeader(const ParadoxTable &table);

} // namespace db::formats

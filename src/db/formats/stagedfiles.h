#pragma once

#include "backgroundwriter.h"

#include <QSaveFile>
#include <QStringList>

#include <memory>
#include <vector>

namespace db::formats {

// The folder a connect text's DATABASE= names for a format whose tables are files: it must be given,
// absolute and an existing folder (3044 otherwise), so that a file never lands in the working folder.
void requireTargetFolder(const QString &folder);

// The path of a table's file in such a folder. The name is a file in the folder, never a path out of it:
// one holding a slash or a backslash, or starting with "." (".." among them), is refused with 3125 naming the table.
QString tableFileIn(const QString &folder, const QString &fileName, const QString &table);

// The files of one new external table: the main file first, then its companions (a memo file). Each is
// written under a temporary name beside its target and moved into place only by commit(), companions
// first; what was not committed is removed, so a failed export leaves nothing behind.
class StagedFiles
{
public:
    // 3010 naming the table when any of the files exists already; 3051 when one cannot be made.
    StagedFiles(const QStringList &paths, const QString &table);
    ~StagedFiles();
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;

    // The i-th file, open for writing (seekable: headers are patched once the rows are counted), once
    // every block given to write() is in it; 3051 naming the file a block could not go into.
    QSaveFile &file(int i = 0);
    // Adds the bytes to the i-th file. They are gathered into large blocks, each written while the caller
    // goes on; 3051 naming the file when an earlier block could not be written.
    void write(int i, const QByteArray &bytes);
    // Moves every file into place; 3051 when one cannot be, with none of them left in place.
    void commit();

private:
    void raiseOnFailure(QIODevice *failed);
    void handOver(std::size_t i);
    void writeGathered();

    std::vector<std::unique_ptr<QSaveFile>> m_files;
    QStringList m_paths;
    std::vector<QByteArray> m_gathered; // per file, what is not yet handed to the writer
    std::unique_ptr<BackgroundWriter> m_writer = std::make_unique<BackgroundWriter>();
};

} // namespace db::formats

#include "printtarget.h"

#include <dialogs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

#include <sys/stat.h>

namespace print {

std::unique_ptr<PrintTarget> PrintTarget::choose(QWidget *parent, const QPageLayout &layout, int resolution)
{
    std::unique_ptr<PrintTarget> target(new PrintTarget);
    QPrinter &printer = target->m_printer;
    printer.setResolution(resolution);
    printer.setPageLayout(layout);
    printer.setFullPage(true); // positions are measured from the sheet's edges
    if (!ui::Dialogs::instance().print(parent, &printer))
        return nullptr;
    // The dialog may have changed the page; the document's own page stands.
    printer.setPageLayout(layout);
    printer.setFullPage(true);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        target->m_pdfPath = QFileInfo(printer.outputFileName()).absoluteFilePath();
        QTemporaryFile temp(target->m_pdfPath + QStringLiteral(".XXXXXX"));
        temp.setAutoRemove(false);
        if (!temp.open())
            return target; // the painter then fails to begin on the chosen path's folder as well
        target->m_tempPath = temp.fileName();
        temp.close();
        printer.setOutputFileName(target->m_tempPath);
    }
    return target;
}

PrintTarget::~PrintTarget()
{
    if (!m_done)
        abort();
}

bool PrintTarget::finish()
{
    m_done = true;
    if (m_printer.printerState() == QPrinter::Error || m_printer.printerState() == QPrinter::Aborted) {
        if (!m_tempPath.isEmpty())
            QFile::remove(m_tempPath);
        return false;
    }
    if (m_tempPath.isEmpty())
        return true;
    // The temporary file was made private; the document gets the mode a new file of the user's gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(m_tempPath).constData(), 0666 & ~mask);
    // rename(2) replaces an existing file in one step.
    if (std::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_pdfPath).constData()) != 0) {
        QFile::remove(m_tempPath);
        return false;
    }
    return true;
}

void PrintTarget::abort()
{
    m_done = true;
    m_printer.abort();
    if (!m_tempPath.isEmpty())
        QFile::remove(m_tempPath);
}

QString PrintTarget::failureMessage()
{
    return QStringLiteral("The document could not be printed.");
}

} // namespace print

#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <memory>

class QWidget;

namespace print {

// A printer chosen through the print dialog (the dialogs service), for one document. When the user
// prints to a PDF file, the pages go to a temporary file beside it that replaces the chosen file only
// once the document is finished, so a failed or cancelled print never leaves a partial PDF behind.
class PrintTarget
{
public:
    // Shows the print dialog over parent for a document of the given page and resolution; nothing when
    // the user cancels.
    static std::unique_ptr<PrintTarget> choose(QWidget *parent, const QPageLayout &layout, int resolution);
    ~PrintTarget();
    PrintTarget(const PrintTarget &) = delete;
    PrintTarget &operator=(const PrintTarget &) = delete;

    QPrinter &printer() { return m_printer; }

    // After the painter has ended: the PDF moved into place. False when the printer refused the
    // document or the file could not be put in place; nothing is left behind then.
    bool finish();
    // Drops the document: the printer's job is aborted and a temporary PDF removed.
    void abort();

    // What the user is told when finish() fails or the painter cannot begin.
    static QString failureMessage();

private:
    PrintTarget() = default;

    QPrinter m_printer{QPrinter::HighResolution};
    QString m_pdfPath;  // the chosen file when printing to PDF
    QString m_tempPath; // where the pages go meanwhile
    bool m_done = false;
};

} // namespace print

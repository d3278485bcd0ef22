// libFuzzer target: any bytes either leave the label template as it was, or give a template that the
// writer puts out as RTF the reader takes back to the same text, and that writes out the same again;
// nothing crashes, hangs or reads out of bounds.
// Build with -DPROSPECTRA_FUZZ=ON and clang.
#include "rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // fonts need the application
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    document.setPlainText(QStringLiteral("kept"));
    QString error;
    if (!print::readRtf(bytes, document, &error)) {
        if (document.toPlainText() != QLatin1String("kept") || error.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray written = print::writeRtf(document);
    QTextDocument again;
    if (!print::readRtf(written, again, &error))
        std::abort();
    if (again.toPlainText() != document.toPlainText() || print::writeRtf(again) != written)
        std::abort();
    return 0;
}

#pragma once

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A PDF read back by poppler's tools, as a reader other than ours sees it.

struct PdfInfo {
    int pages = -1;    // -1 when pdfinfo could not read the file
    QSizeF pageSize;   // of the first page, in points
};

inline QString runPdfTool(const QString &tool, const QStringList &args, int *exitCode = nullptr)
{
    QProcess process;
    process.start(tool, args);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline PdfInfo pdfInfo(const QString &path)
{
    int code = 0;
    const QString out = runPdfTool(QStringLiteral("pdfinfo"), {path}, &code);
    PdfInfo info;
    if (code != 0)
        return info;
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                             QRegularExpression::MultilineOption)
                                              .match(out);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                           QRegularExpression::MultilineOption)
            .match(out);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    if (size.hasMatch())
        info.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}

// The text of the pages (first to last, 0 for every page), layout kept.
inline QString pdfText(const QString &path, int first = 0, int last = 0)
{
    QStringList args = {QStringLiteral("-layout")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    args << path << QStringLiteral("-");
    return runPdfTool(QStringLiteral("pdftotext"), args);
}

// One word as pdftotext -bbox places it: page from 1, box in points from the page's top-left corner.
struct PdfWord {
    int page = 0;
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

inline QList<PdfWord> pdfWords(const QString &path)
{
    const QString html = runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QList<PdfWord> words;
    int page = 0;
    static const QRegularExpression pageStart(QStringLiteral("<page "));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QString &line : html.split(QLatin1Char('\n'))) {
        if (line.contains(pageStart))
            ++page;
        const QRegularExpressionMatch m = word.match(line);
        if (!m.hasMatch())
            continue;
        PdfWord w;
        w.page = page;
        w.xMin = m.captured(1).toDouble();
        w.yMin = m.captured(2).toDouble();
        w.xMax = m.captured(3).toDouble();
        w.yMax = m.captured(4).toDouble();
        w.text = m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                     .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                     .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                     .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        words << w;
    }
    return words;
}

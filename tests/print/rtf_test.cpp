// Label templates as RTF: what the writer produces reads back unchanged through our reader and is
// understood by another reader (unrtf); foreign files read as their text and formatting; files that are
// no readable RTF are refused with the document left as it was.
#include <rtf.h>

#include <QFile>
#include <QFont>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

// Every block as its alignment, then every run as "family size b i u: text" with the fonts resolved
// against the document's default, so two documents compare by what they show.
QStringList describe(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines << QStringLiteral("align %1").arg(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QFont font = fragment.charFormat().font().resolve(document.defaultFont());
            lines << QStringLiteral("%1 %2 %3%4%5: %6")
                         .arg(font.family())
                         .arg(font.pointSizeF())
                         .arg(font.bold() ? "b" : "-", font.italic() ? "i" : "-", font.underline() ? "u" : "-",
                              fragment.text());
        }
    }
    return lines;
}

QTextCharFormat characters(const QString &family, double size, bool bold = false, bool italic = false, bool underline = false)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(size);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setFontUnderline(underline);
    return format;
}

void addParagraph(QTextCursor &cursor, Qt::Alignment alignment, const QList<QPair<QString, QTextCharFormat>> &runs, bool first = false)
{
    QTextBlockFormat block;
    block.setAlignment(alignment);
    if (first)
        cursor.setBlockFormat(block);
    else
        cursor.insertBlock(block, runs.isEmpty() ? characters("Arial", 20) : runs.front().second);
    for (const auto &[text, format] : runs)
        cursor.insertText(text, format);
}

// Plain text of a document with blocks joined by "\n".
QString blocksText(const QTextDocument &document)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks << block.text();
    return blocks.join('\n');
}

TEST(RtfTest, WrittenDocumentReadsBackUnchanged)
{
    QTextDocument original;
    QTextCursor cursor(&original);
    addParagraph(cursor, Qt::AlignHCenter,
                 {{"[FirstName] ", characters("Arial", 10, true)}, {"[LastName]", characters("Arial", 10, true, true)}}, true);
    addParagraph(cursor, Qt::AlignLeft,
                 {{"Street\t[Address]", characters("Courier New", 13.5, false, false, true)},
                  {QString("\u2028line two {braces} back\\slash; "), characters("Times New Roman", 8)}});
    addParagraph(cursor, Qt::AlignRight, {}); // an empty line keeps its size
    addParagraph(cursor, Qt::AlignJustify,
                 {{QString::fromUtf8("Zoë Łódź € 東京 \U0001D11E"), characters(QString::fromUtf8("Fönt {x};"), 72, true)}});

    QTextDocument read;
    QString error;
    ASSERT_TRUE(print::readRtf(print::writeRtf(original), read, &error)) << error.toStdString();
    EXPECT_EQ(describe(read), describe(original));
    EXPECT_EQ(read.begin().next().next().charFormat().fontPointSize(), 20);
}

TEST(RtfTest, ReadingReplacesTheTextWithNothingToUndo)
{
    QTextDocument empty;
    QTextDocument read;
    QTextCursor cursor(&read);
    cursor.insertText("typed text");
    cursor.insertBlock();
    ASSERT_TRUE(read.isUndoAvailable());
    ASSERT_TRUE(print::readRtf(print::writeRtf(empty), read));
    EXPECT_EQ(read.blockCount(), 1);
    EXPECT_EQ(read.toPlainText(), QString());
    EXPECT_FALSE(read.isUndoAvailable());
    EXPECT_FALSE(read.isModified());
    EXPECT_TRUE(read.isUndoRedoEnabled());
}

QString unrtfHtml(const QByteArray &rtf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("label.rtf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return {};
    file.close();
    QProcess unrtf;
    unrtf.start("unrtf", {"--html", path});
    unrtf.waitForFinished(30000);
    return QString::fromUtf8(unrtf.readAllStandardOutput());
}

TEST(RtfTest, AnotherReaderSeesTextFacesAndFormatting)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    addParagraph(cursor, Qt::AlignHCenter,
                 {{"Dear ", characters("Arial", 12)}, {"[Name]", characters("Arial", 12, true)}}, true);
    addParagraph(cursor, Qt::AlignLeft,
                 {{"Underlined", characters("Courier New", 12, false, false, true)},
                  {QString::fromUtf8(" Zoë"), characters("Courier New", 12)}});

    const QString html = unrtfHtml(print::writeRtf(document));
    ASSERT_FALSE(html.isEmpty()) << "unrtf gave no output";
    EXPECT_TRUE(html.contains("<center>Dear <b>[Name]")) << html.toStdString();
    EXPECT_TRUE(html.contains("<u>Underlined</u>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<font face=\"Arial\">")) << html.toStdString();
    EXPECT_TRUE(html.contains("<font face=\"Courier New\">")) << html.toStdString();
    EXPECT_TRUE(html.contains("Zo&euml;")) << html.toStdString();
}

// The literal's bytes, zero bytes included.
template <size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, qsizetype(N - 1));
}

struct ForeignCase {
    const char *name;
    QByteArray rtf;
    QString text; // blocks joined by "\n"
};

TEST(RtfTest, ForeignFilesReadAsTheirText)
{
    const ForeignCase cases[] = {
        {"editor's own file with generator, styles and spacing",
         bytes("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
         "{\\f1\\fswiss\\fcharset0 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
         "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
         "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f0\\fs22\\lang9 [FirstName] [LastName]\\b0\\par\r\n"
         "\\pard\\sa200\\sl276\\slmult1\\cf1\\f1 Caf\\'e9 \\endash  \\ldblquote ok\\rdblquote\\par\r\n}\r\n\0"),
         QString::fromUtf8("[FirstName] [LastName]\nCafé – “ok”")},
        {"picture with binary data holding braces",
         "{\\rtf1{\\pict\\pngblip\\picw10\\pich10\\bin6 {}\\}{x}after}", "after"},
        {"picture as hex and an object", "{\\rtf1{\\pict\\wmetafile8 0a0b0c}{\\object{\\*\\objdata 0102}}x}", "x"},
        {"central European code page", "{\\rtf1\\ansi\\ansicpg1250 \\'b9\\'e8\\'9e}", QString::fromUtf8("ąčž")},
        {"font character set over the document's", "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset238 Arial;}"
         "{\\f1\\fcharset0 Arial;}}\\f0 \\'b9\\f1 \\'b9}", QString::fromUtf8("ą¹")},
        {"double-byte code page", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}", QString::fromUtf8("あ")},
        {"bytes the code page cannot decode", "{\\rtf1\\ansi\\ansicpg932 a\\'ffb}", QString("a\uFFFDb")},
        {"unknown code page reads as 1252", "{\\rtf1\\ansi\\ansicpg9999 \\'e9}", QString::fromUtf8("é")},
        {"unicode with one, two and no fallback characters",
         "{\\rtf1\\u8364?\\uc2\\u8364\\'80\\'80 x\\uc0\\u-10188\\u-8930 y}",
         QString::fromUtf8("€€ x\U0001D11Ey")},
        {"fallback skipping ends with its group", "{\\rtf1\\uc5{\\u8364}ab}", QString::fromUtf8("€ab")},
        {"unknown words and destinations", "{\\rtf1{\\*\\unknown secret}{\\info{\\title T}}\\zzunknown12 visible\\par}",
         "visible"},
        {"escapes and special characters", "{\\rtf1 a\\{b\\}c\\\\d\\tab e\\line f\\~g\\emdash}",
         QString("a{b}c\\d\te\u2028f\u00A0g\u2014")},
        {"paragraph marks, last one optional", "{\\rtf1 one\\par\\par three}", "one\n\nthree"},
        {"text after the last paragraph mark", "{\\rtf1 one\\par two\\par}", "one\ntwo"},
        {"a backslash before a line end", "{\\rtf1 one\\\ntwo}", "one\ntwo"},
        {"no text at all", "{\\rtf1}", ""},
        {"leading white space", "  \r\n{\\rtf1 x}", "x"},
        {"deepest nesting allowed", "{\\rtf1" + QByteArray(99, '{') + "deep" + QByteArray(99, '}') + "}", "deep"},
    };
    for (const ForeignCase &test : cases) {
        SCOPED_TRACE(test.name);
        QTextDocument document;
        QString error;
        ASSERT_TRUE(print::readRtf(test.rtf, document, &error)) << error.toStdString();
        EXPECT_EQ(blocksText(document), test.text);
    }
}

TEST(RtfTest, ForeignFormattingFollowsGroupsAndResets)
{
    QTextDocument document;
    document.setDefaultFont(QFont("Default Face", 9));
    ASSERT_TRUE(print::readRtf("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                               "\\qc{\\b\\i\\ul\\f0\\fs30 in}out\\par\\pard\\fs16\\b bold\\plain plain\\par"
                               "\\qr\\ul\\ul0 a\\uldb b\\ulnone c}",
                               document));
    EXPECT_EQ(describe(document), (QStringList{
                                      "align 4", "Arial 15 biu: in", "Courier New 12 ---: out",
                                      "align 1", "Courier New 8 b--: bold", "Courier New 12 ---: plain",
                                      "align 2", "Courier New 12 ---: a", "Courier New 12 --u: b",
                                      "Courier New 12 ---: c"}));
}

struct RefusedCase {
    const char *name;
    QByteArray rtf;
};

TEST(RtfTest, UnreadableFilesLeaveTheDocumentAlone)
{
    const RefusedCase cases[] = {
        {"empty", ""},
        {"plain text", "Dear [Name]"},
        {"picture file", bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR")},
        {"truncated", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Dear [Na"},
        {"truncated in an escape", "{\\rtf1 Caf\\'e"},
        {"truncated after a backslash", "{\\rtf1 Caf\\"},
        {"malformed escape", "{\\rtf1 Caf\\'zz}"},
        {"one brace too many", "{\\rtf1 text}}"},
        {"text after the end", "{\\rtf1 text} more"},
        {"nested over 100 groups", "{\\rtf1" + QByteArray(100, '{') + "deep" + QByteArray(100, '}') + "}"},
        {"binary bytes in the text", bytes("{\\rtf1 ab\0\x01\x02 cd}")},
        {"binary data longer than the file", "{\\rtf1{\\pict\\bin999999999 abc}}"},
        {"binary data of negative length", "{\\rtf1{\\pict\\bin-5 abc}}"},
        {"control word longer than 32 letters", "{\\rtf1\\" + QByteArray(40, 'a') + " x}"},
        {"parameter longer than 10 digits", "{\\rtf1\\fs123456789012 x}"},
        {"larger than 16 MB", "{\\rtf1 " + QByteArray(16 * 1024 * 1024, 'a') + "}"},
    };
    for (const RefusedCase &test : cases) {
        SCOPED_TRACE(test.name);
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText("kept", characters("Arial", 11, true));
        const QStringList before = describe(document);
        QString error;
        EXPECT_FALSE(print::readRtf(test.rtf, document, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(describe(document), before);
    }
}

} // namespace

#pragma once

#include <QByteArray>
#include <QString>

namespace db::formats::biff {

// The sheet file generations written: BIFF3 and BIFF4 single worksheet files, BIFF5 and BIFF8
// workbooks inside a compound file.
enum class Version { Biff3, Biff4, Biff5, Biff8 };

// Record identifiers, as the published format numbers them.
namespace Id {
enum : quint16 {
    Eof = 0x000A,
    Continue = 0x003C,
    Window1 = 0x003D,
    CodePage = 0x0042,
    BoundSheet = 0x0085,
    Xf5 = 0x00E0,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    ExtSst = 0x00FF,
    Dimensions = 0x0200,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    Bof3 = 0x0209,
    Font3 = 0x0231,
    Font5 = 0x0031,
    Window2 = 0x023E,
    Xf3 = 0x0243,
    Style = 0x0293,
    Bof4 = 0x0409,
    Format3 = 0x001E,
    Format4 = 0x041E,
    Xf4 = 0x0443,
    Bof5 = 0x0809,
};
}

// Record bodies are built little-endian, field by field.
class Body
{
public:
    Body &u8(int value);
    Body &u16(int value);
    Body &u32(qint64 value);
    Body &f64(double value);
    Body &bytes(const QByteArray &value);
    const QByteArray &data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }

private:
    QByteArray m_data;
};

// The largest record body a generation allows; longer bodies go on in CONTINUE records.
int maxBody(Version version);

// One record: identifier, body length, body. The body must fit one record.
QByteArray record(quint16 id, const QByteArray &body);
void appendRecord(QByteArray &out, quint16 id, const QByteArray &body);

// A code page string with an 8-bit character count, as BIFF3-5 store names.
QByteArray shortByteString(const QByteArray &bytes);

// BIFF8 text: the character count (8 or 16 bits wide), an options byte, then the characters, one
// byte each when all fit in Latin-1 and UTF-16 otherwise.
QByteArray unicodeString(const QString &text, int countBytes);
bool fitsLatin1(const QString &text);

} // namespace db::formats::biff

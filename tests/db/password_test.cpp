#include "testutil.h"

#include <QDir>
#include <QFile>

using namespace db;

namespace {

const QString secret = QStringLiteral("Quill#Zebra42");

Workspace workspace()
{
    return Engine::instance().defaultWorkspace();
}

// Every byte the database keeps on disk: the file and its journal files.
QByteArray fileBytes(const QString &path)
{
    QByteArray bytes;
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        QFile f(path + suffix);
        if (f.open(QIODevice::ReadOnly))
            bytes += f.readAll();
    }
    return bytes;
}

bool holdsInAnyEncoding(const QByteArray &bytes, const QString &text)
{
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes.contains(text.toUtf8()) || bytes.contains(utf16) || bytes.contains(text.toLower().toUtf8());
}

int openError(const QString &path, const QString &connect)
{
    return errorNumber([&] { workspace().openDatabase(path, false, false, connect).close(); });
}

} // namespace

TEST(Password, GatesOpeningWhicheverWayItWasGiven)
{
    struct Case {
        const char *how;
        QString locale;
        QString password;
    };
    const Case cases[] = {
        {"password argument", GeneralLocale, secret},
        {"locale text", GeneralLocale + ";pwd=" + secret, QString()},
        {"locale text in capitals", GeneralLocale + ";PWD=" + secret, QString()},
    };
    TempFolder tmp;
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        const QString path = tmp.path(QStringLiteral("p%1.mdb").arg(++n));
        {
            Database database = workspace().createDatabase(path, c.locale, c.password);
            database.execute("CREATE TABLE T (a TEXT(10))");
            database.execute("INSERT INTO T (a) VALUES ('row')");
            // While the file is open here, other handles still need the password.
            EXPECT_EQ(openError(path, QString()), Err::BadPassword);
            EXPECT_EQ(openError(path, ";pwd=wrong"), Err::BadPassword);
            database.close();
        }
        EXPECT_EQ(openError(path, QString()), Err::BadPassword);
        EXPECT_EQ(openError(path, ";pwd=wrong"), Err::BadPassword);
        EXPECT_EQ(openError(path, ";pwd=" + secret.toLower()), Err::BadPassword);
        EXPECT_EQ(openError(path, ";pwd=" + secret + "x"), Err::BadPassword);

        Database database = workspace().openDatabase(path, false, false, ";pwd=" + secret);
        EXPECT_EQ(database.tableDefs()["T"].recordCount(), 1);
        // The password is not kept with the file's locale either.
        EXPECT_FALSE(holdsInAnyEncoding(fileBytes(path), secret));
        EXPECT_FALSE(fileBytes(path).contains("pwd="));
        database.close();
        EXPECT_FALSE(holdsInAnyEncoding(fileBytes(path), secret));
    }
}

TEST(Password, NewPasswordChangesAndRemovesIt)
{
    TempFolder tmp;
    const QString path = tmp.path("change.mdb");
    {
        Database database = workspace().createDatabase(path);
        EXPECT_EQ(errorNumber([&] { database.newPassword("notset", "x"); }), Err::BadPassword);
        database.newPassword(QString(), "first");
        database.close();
    }
    EXPECT_EQ(openError(path, QString()), Err::BadPassword);
    {
        Database database = workspace().openDatabase(path, false, false, ";pwd=first");
        EXPECT_EQ(errorNumber([&] { database.newPassword("wrong", secret); }), Err::BadPassword);
        database.newPassword("first", secret);
        // The change holds at once for other handles of this process.
        EXPECT_EQ(openError(path, ";pwd=first"), Err::BadPassword);
        EXPECT_EQ(openError(path, ";pwd=" + secret), 0);
        database.close();
    }
    EXPECT_EQ(openError(path, ";pwd=first"), Err::BadPassword);
    EXPECT_FALSE(holdsInAnyEncoding(fileBytes(path), secret));
    {
        Database database = workspace().openDatabase(path, false, false, ";pwd=" + secret);
        database.newPassword(secret, QString());
        database.close();
    }
    EXPECT_EQ(openError(path, QString()), 0);

    // A read-only handle cannot change the password.
    Database reader = workspace().openDatabase(path, false, true);
    EXPECT_EQ(errorNumber([&] { reader.newPassword(QString(), "x"); }), Err::ReadOnly);
    reader.close();
    EXPECT_EQ(openError(path, QString()), 0);
}

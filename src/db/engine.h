#pragma once

#include "database.h"

#include <QList>

namespace db {

// The text a new database gets when no other is given: US English, code page 1252.
inline const QString GeneralLocale = QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0");

// A session of one user: the databases it opened and the transactions it runs over them.
class Workspace
{
public:
    Workspace();

    bool isValid() const { return d != nullptr; }
    QString name() const;
    QString userName() const;

    // A password given on its own is taken whole, ';' included, in place of the connect text's pwd=.
    Database openDatabase(const QString &path, bool exclusive = false, bool readOnly = false,
                          const QString &connect = QString(), const QString &password = QString());
    // locale is the locale text, optionally followed by ";pwd=<password>".
    Database createDatabase(const QString &path, const QString &locale = GeneralLocale,
                            const QString &password = QString());
    QList<Database> databases() const;

    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionDepth() const;

    void close();

private:
    friend class Engine;
    struct Data;
    std::shared_ptr<Data> d;
    Data &data() const;
};

// The engine: its default account and its workspaces.
class Engine
{
public:
    static Engine &instance();

    QString defaultUser() const;
    void setDefaultUser(const QString &user);
    void setDefaultPassword(const QString &password);

    Workspace defaultWorkspace();
    // Checks the account; 3029 for a name or password the engine does not hold.
    Workspace createWorkspace(const QString &name, const QString &user, const QString &password);
    QList<Workspace> workspaces() const;

    QString version() const { return QStringLiteral("3.0"); }

private:
    Engine();
    QString m_defaultUser = QStringLiteral("admin");
    QString m_defaultPassword;
    QList<Workspace> m_workspaces;
};

} // namespace db

#include "engine.h"

#include "connecttext.h"
#include "engineerror.h"

namespace db {

namespace {

// The engine keeps no workgroup of its own: the one account is the built-in administrator,
// which has no password.
bool accountExists(const QString &user, const QString &password)
{
    return user.compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0 && password.isEmpty();
}

} // namespace

struct Workspace::Data {
    QString name;
    QString user;
    // Not owned: a database closes with its last handle, whether or not the workspace lists it.
    QList<std::weak_ptr<Database::Data>> databases;
    // Each open transaction level names the files it spans.
    QList<QList<std::shared_ptr<FileState>>> transactions;

    ~Data()
    {
        // A workspace dropped inside its transactions undoes them, as closing it does.
        while (!transactions.isEmpty()) {
            try {
                endLevel(false);
            } catch (const EngineError &) {
            }
        }
    }

    // Commits or rolls back the innermost level on every file it spans.
    void endLevel(bool commit)
    {
        if (transactions.isEmpty())
            raise(Err::NoTransaction);
        const int level = int(transactions.size());
        const auto files = transactions.takeLast();
        for (const auto &file : files) {
            leaveLevel(*file);
            if (commit) {
                file->connection().exec(QStringLiteral("RELEASE ws_level_%1").arg(level));
            } else {
                file->connection().exec(QStringLiteral("ROLLBACK TO ws_level_%1; RELEASE ws_level_%1").arg(level));
                file->catalogue().load(); // undone catalogue changes
            }
        }
    }

    void remember(const Database &db);
    static void leaveLevel(FileState &file)
    {
        if (--file.transactionLevels == 0)
            file.transactionOwner = nullptr;
    }
    void joinOpenTransactions(const std::shared_ptr<FileState> &file);
};

Workspace::Workspace() = default;

void Workspace::Data::remember(const Database &db)
{
    databases.removeIf([](const std::weak_ptr<Database::Data> &x) {
        Database held;
        held.d = x.lock();
        return !held.isOpen();
    });
    databases << db.d;
}

// A file opened while transactions are open takes part in them, as the files open at BeginTrans do.
void Workspace::Data::joinOpenTransactions(const std::shared_ptr<FileState> &file)
{
    if (transactions.isEmpty() || (file->transactionOwner && file->transactionOwner != this))
        return; // held by another workspace's transaction: this one reads it but cannot change it
    for (qsizetype level = 0; level < transactions.size(); ++level) {
        if (transactions[level].contains(file))
            continue;
        file->connection().exec(QStringLiteral("SAVEPOINT ws_level_%1").arg(level + 1));
        file->transactionOwner = this;
        ++file->transactionLevels;
        transactions[level] << file;
    }
}

Workspace::Data &Workspace::data() const
{
    if (!d)
        raise(Err::ObjectInvalid);
    return *d;
}

QString Workspace::name() const
{
    return data().name;
}

QString Workspace::userName() const
{
    return data().user;
}

Database Workspace::openDatabase(const QString &path, bool exclusive, bool readOnly, const QString &connect,
                                 const QString &password)
{
    Data &w = data();
    const ConnectText parsed = parseConnectText(connect);
    const auto access = exclusive ? FileState::Access::Exclusive : FileState::Access::Shared;
    const QString secret = password.isEmpty() ? parsed.value(QStringLiteral("pwd")) : password;
    Database db = Database::openFile(&w, path, access, readOnly, connect, secret, parsed.format);
    w.remember(db);
    w.joinOpenTransactions(db.fileRef().file);
    return db;
}

Database Workspace::createDatabase(const QString &path, const QString &locale, const QString &password)
{
    Data &w = data();
    const ConnectText parsed = parseConnectText(locale);
    const QString secret = password.isEmpty() ? parsed.value(QStringLiteral("pwd")) : password;
    QStringList kept;
    for (const auto &pair : parsed.pairs) {
        if (pair.first.compare(QLatin1String("pwd"), Qt::CaseInsensitive) != 0)
            kept << pair.first + '=' + pair.second;
    }
    const QString localeText = kept.isEmpty() ? QString() : ';' + kept.join(';');
    Database db = Database::createFile(&w, path, localeText, secret);
    w.remember(db);
    w.joinOpenTransactions(db.fileRef().file);
    return db;
}

QList<Database> Workspace::databases() const
{
    QList<Database> open;
    for (const std::weak_ptr<Database::Data> &entry : data().databases) {
        Database db;
        db.d = entry.lock();
        if (db.isOpen())
            open << db;
    }
    return open;
}

void Workspace::beginTrans()
{
    Data &w = data();
    QList<std::shared_ptr<FileState>> files;
    for (const Database &db : databases()) {
        std::shared_ptr<FileState> file = db.fileRef().file;
        if (!files.contains(file))
            files << file;
    }
    // One workspace's transaction at a time on a file: their savepoints would nest into each other.
    for (const auto &file : files) {
        if (file->transactionOwner && file->transactionOwner != &w)
            raise(Err::CurrentlyLocked);
    }
    for (const auto &file : files) {
        file->connection().exec(QStringLiteral("SAVEPOINT ws_level_%1").arg(w.transactions.size() + 1));
        file->transactionOwner = &w;
        ++file->transactionLevels;
    }
    w.transactions << files;
}

void Workspace::commitTrans()
{
    data().endLevel(true);
}

void Workspace::rollback()
{
    data().endLevel(false);
}

int Workspace::transactionDepth() const
{
    return int(data().transactions.size());
}

void Workspace::close()
{
    if (!d)
        return;
    while (!d->transactions.isEmpty())
        rollback();
    for (Database &db : databases())
        db.close();
    d->databases.clear();
}

// ---- Engine ---------------------------------------------------------------------------------

Engine::Engine() = default;

Engine &Engine::instance()
{
    static Engine engine;
    return engine;
}

QString Engine::defaultUser() const
{
    return m_defaultUser;
}

void Engine::setDefaultUser(const QString &user)
{
    m_defaultUser = user;
}

void Engine::setDefaultPassword(const QString &password)
{
    m_defaultPassword = password;
}

Workspace Engine::defaultWorkspace()
{
    if (m_workspaces.isEmpty()) {
        Workspace w;
        w.d = std::make_shared<Workspace::Data>();
        w.d->name = QStringLiteral("#Default Workspace#");
        w.d->user = m_defaultUser;
        m_workspaces << w;
    }
    return m_workspaces.first();
}

Workspace Engine::createWorkspace(const QString &name, const QString &user, const QString &password)
{
    if (!accountExists(user, password))
        raise(Err::AccountInvalid);
    Workspace w;
    w.d = std::make_shared<Workspace::Data>();
    w.d->name = name;
    w.d->user = user;
    defaultWorkspace();
    m_workspaces << w;
    return w;
}

QList<Workspace> Engine::workspaces() const
{
    return m_workspaces;
}

} // namespace db

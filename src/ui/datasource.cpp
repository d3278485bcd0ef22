#include "datasource.h"

#include "dialogs.h"
#include "parameterprompt.h"

#include <engine.h>
#include <engineerror.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace ui {

struct DataSource::Data {
    db::Database database;
    QString openedPath; // the file and connect text database was opened with
    QString openedConnect;
    db::Recordset recordset;
    QLabel *caption = nullptr;
};

namespace {

enum class Move { First, Previous, Next, Last };

struct NavButton {
    const char *name;
    const char *text;
    Move move;
};

const NavButton navButtons[] = {
    {"cmdFirst", "|<", Move::First},
    {"cmdPrevious", "<", Move::Previous},
    {"cmdNext", ">", Move::Next},
    {"cmdLast", ">|", Move::Last},
};

// Moves as the navigation bar does: stops at the first and last row instead of leaving the set.
void navigate(db::Recordset &rs, Move move)
{
    if (rs.recordCount() == 0)
        return;
    switch (move) {
    case Move::First:
        rs.moveFirst();
        break;
    case Move::Previous:
        rs.movePrevious();
        if (rs.bof())
            rs.moveFirst();
        break;
    case Move::Next:
        rs.moveNext();
        if (rs.eof())
            rs.moveLast();
        break;
    case Move::Last:
        rs.moveLast();
        break;
    }
}

} // namespace

DataSource::DataSource(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Data>())
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->caption = new QLabel(this);
    d->caption->setObjectName(QStringLiteral("lblCaption"));
    for (const NavButton &b : navButtons) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(b.name));
        button->setText(QLatin1String(b.text));
        button->setAutoRaise(false);
        const Move move = b.move;
        QObject::connect(button, &QToolButton::clicked, this, [this, move] { moveTo(int(move)); });
        layout->addWidget(button);
        if (b.move == Move::Previous)
            layout->addWidget(d->caption, 1);
    }
}

DataSource::~DataSource() = default;

void DataSource::moveTo(int move)
{
    if (!isOpen())
        return;
    try {
        navigate(d->recordset, Move(move));
        emit currentRowChanged(d->recordset.absolutePosition());
    } catch (const db::EngineError &e) {
        Dialogs::instance().notice(this, e.description());
    }
}

void DataSource::setDatabaseName(const QString &path)
{
    m_databaseName = path;
}

void DataSource::setConnect(const QString &connect)
{
    m_connect = connect;
}

void DataSource::setRecordSource(const QString &source)
{
    m_recordSource = source;
}

QString DataSource::caption() const
{
    return d->caption->text();
}

void DataSource::setCaption(const QString &caption)
{
    d->caption->setText(caption);
}

void DataSource::refresh()
{
    d->recordset = db::Recordset();
    try {
        if (!d->database.isOpen() || d->openedPath != m_databaseName || d->openedConnect != m_connect) {
            d->database.close();
            d->database = db::Engine::instance().defaultWorkspace().openDatabase(m_databaseName, false, false,
                                                                                 m_connect);
            d->openedPath = m_databaseName;
            d->openedConnect = m_connect;
        }
        const db::ParameterPrompt prompt(askParameters(this)); // a parameter query asks as it opens
        d->recordset = d->database.openRecordset(m_recordSource, db::RecordsetType::Dynaset);
    } catch (const db::EngineError &) {
        d->recordset = db::Recordset();
        emit reset();
        throw;
    }
    emit reset();
    emit currentRowChanged(d->recordset.absolutePosition());
}

void DataSource::closeDatabase()
{
    const bool wasOpen = d->recordset.isOpen() || d->database.isOpen();
    d->recordset = db::Recordset();
    d->database.close();
    d->database = db::Database();
    d->openedPath.clear();
    d->openedConnect.clear();
    if (wasOpen)
        emit reset();
}

bool DataSource::isOpen() const
{
    return d->recordset.isOpen();
}

db::Recordset &DataSource::recordset()
{
    if (!d->recordset.isOpen())
        db::raise(db::Err::ObjectInvalid);
    return d->recordset;
}

db::Database &DataSource::database()
{
    if (!d->database.isOpen())
        db::raise(db::Err::ObjectInvalid);
    return d->database;
}

} // namespace ui

#include "joindialog.h"

#include "designerhost.h"
#include "jointext.h"

#include <controlsignals.h>
#include <database.h>
#include <dialogs.h>
#include <engine.h>
#include <engineerror.h>
#include <placement.h>
#include <waitcursor.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace query {

namespace {

const QString NoField = QStringLiteral("You must have a field selected!");

QString selectedText(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

} // namespace

JoinDialog::JoinDialog(DesignerHost &host, QWidget *parent) : QWidget(parent, Qt::Window), m_host(host)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Add Join"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildJoinDialogControls(this);
    if (parent)
        ui::centreOn(this, parent);

    const JoinDialogControls &c = m_controls;
    c.ok->setEnabled(false);
    c.kinds[int(JoinKind::Inner)]->setChecked(true);
    showKindCaptions();

    for (int side = 0; side < 2; ++side) {
        connect(c.tables[side], &QListWidget::itemSelectionChanged, this,
                [this, side] { tableChosen(side); });
        connect(c.fields[side], &QListWidget::itemSelectionChanged, this, &JoinDialog::fieldChosen);
    }
    connect(c.ok, &QPushButton::clicked, this, &JoinDialog::accept);
    connect(c.cancel, &QPushButton::clicked, this, &QWidget::close);
}

JoinDialog::~JoinDialog()
{
    ui::disconnectControls(this);
}

void JoinDialog::setTables(const QStringList &tables)
{
    for (QListWidget *list : m_controls.tables) {
        list->clear();
        list->addItems(tables);
    }
    m_controls.kinds[int(JoinKind::Inner)]->setChecked(true);
}

void JoinDialog::tableChosen(int side)
{
    const QString table = selectedText(m_controls.tables[side]);
    if (table.isEmpty())
        return; // the list was emptied
    QString failure;
    {
        ui::WaitCursor busy;
        m_tables[side] = table;
        showKindCaptions();
        QListWidget *fields = m_controls.fields[side];
        fields->clear();
        try {
            fields->addItems(db::Engine::instance().defaultWorkspace().openDatabase(m_host.masterPath())
                                 .fieldNames(table));
        } catch (const db::EngineError &error) {
            failure = error.description();
        }
    }
    if (!failure.isEmpty())
        ui::Dialogs::instance().notice(this, failure);
}

void JoinDialog::showKindCaptions()
{
    const std::array<QString, 3> captions = joinKindCaptions(m_tables[0], m_tables[1]);
    for (qsizetype i = 0; i < m_controls.kinds.size(); ++i)
        m_controls.kinds[i]->setText(captions[i]);
}

void JoinDialog::fieldChosen()
{
    // Once both sides have had a field, OK stays enabled.
    if (chosen(0) && chosen(1))
        m_controls.ok->setEnabled(true);
}

std::optional<JoinSide> JoinDialog::chosen(int side) const
{
    const QString field = selectedText(m_controls.fields[side]);
    if (m_tables[side].isEmpty() || field.isEmpty())
        return std::nullopt;
    return JoinSide{m_tables[side], field};
}

void JoinDialog::accept()
{
    const std::optional<JoinSide> left = chosen(0);
    const std::optional<JoinSide> right = chosen(1);
    if (!left || !right) {
        // A table chosen again lists its fields afresh, none of them chosen yet.
        ui::Dialogs::instance().notice(this, NoField);
        return;
    }
    JoinKind kind = JoinKind::Inner;
    for (qsizetype i = 0; i < m_controls.kinds.size(); ++i) {
        if (m_controls.kinds[i]->isChecked())
            kind = JoinKind(i);
    }
    const QStringList relations = m_host.relations();
    const auto listed = [&](const QString &relation) { return joinListed(relation, *left, *right); };
    if (std::ranges::none_of(relations, listed))
        m_host.addRelation(joinText(*left, *right, kind));
    close();
}

} // namespace query

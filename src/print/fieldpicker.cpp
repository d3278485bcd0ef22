/*
 * Lists a label source's field names from the master database and lets the user insert one into
 * the label layout as "[name]" through the TextBoxEdit. Each load clears the list and the count
 * first, so after an empty source or an engine error the list is empty and the count is 0. A click
 * on a field emits the stored count as status text.
 */
#include "fieldpicker.h"

#include "textboxedit.h"

#include <controldesign.h>
#include <database.h>
#include <dialogs.h>
#include <engine.h>
#include <engineerror.h>
#include <twips.h>
#include <waitcursor.h>

#include <QListWidget>
#include <QPushButton>

namespace print {

namespace {

using ui::ControlKind;

const ui::ControlDesign Design[] = {
    {"List1", ControlKind::List, nullptr, "", 120, 120, 3000, 2760},
    {"Command1", ControlKind::Button, nullptr, "Add", 1020, 3000, 1200, 420},
};

} // namespace

QString recordCountText(qint64 count)
{
    return QStringLiteral("Record Count:") + (count > 0 ? QStringLiteral(" ") : QString()) + QString::number(count);
}

FieldPicker::FieldPicker(const QString &masterPath, TextBoxEdit *layoutEdit, QWidget *parent)
    : QWidget(parent), m_masterPath(masterPath), m_edit(layoutEdit)
{
    setObjectName(QStringLiteral("Form17"));
    setWindowTitle(QStringLiteral("Add Database Field"));
    ui::buildControls(this, Design);
    setFixedSize(ui::twipsSize(3240, 3540));
    m_fields = ui::control<QListWidget>(this, "List1");
    // Emits the count stored by the last load, so it reads "Record Count:0" until a load succeeds.
    connect(m_fields, &QListWidget::itemClicked, this, [this] { emit statusText(recordCountText(m_recordCount)); });
    connect(ui::control<QPushButton>(this, "Command1"), &QPushButton::clicked, this, &FieldPicker::add);
}

void FieldPicker::load(const QString &labelSource)
{
    m_fields->clear();
    m_recordCount = 0;
    if (labelSource.isEmpty())
        return;
    const ui::WaitCursor busy;
    // Names are added only after both engine calls succeed, so a failing source lists nothing.
    try {
        db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(m_masterPath);
        const QStringList names = database.fieldNames(labelSource);
        m_recordCount = database.countRows(labelSource);
        m_fields->addItems(names);
    } catch (const db::EngineError &error) {
        ui::Dialogs::instance().notice(this, error.description());
    }
}

void FieldPicker::add()
{
    const QListWidgetItem *item = m_fields->currentItem();
    // m_edit is a QPointer: once the layout edit is deleted it reads null and Add does nothing.
    if (!item || !m_edit)
        return;
    m_edit->replaceSelection(QLatin1Char('[') + item->text() + QLatin1Char(']'), true);
}

} // namespace print

#include "calculatedfield.h"

#include "customfield.h"
#include "designerhost.h"
#include "expressionedit.h"
#include "keypad.h"

#include <controlsignals.h>
#include <database.h>
#include <dialogs.h>
#include <engine.h>
#include <engineerror.h>
#include <placement.h>
#include <waitcursor.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace query {

namespace {

const QString NoField = QStringLiteral("You must have a field selected!");
const QString ValuePrompt = QStringLiteral("Select Value");

db::Database openMaster(const DesignerHost &host)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(host.masterPath());
}

QString valuesQuery(const QString &table, const QString &field)
{
    const QString name = QLatin1Char('[') + field + QLatin1Char(']');
    return QStringLiteral("SELECT %1 FROM [%2] GROUP BY %1;").arg(name, table);
}

QString selectedText(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

} // namespace

CalculatedField::CalculatedField(DesignerHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window), m_host(host)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Add Calculated Field"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildCalculatedFieldControls(this);
    if (parent)
        ui::centreOn(this, parent);

    const CalculatedFieldControls &c = m_controls;
    c.ok->setEnabled(false);
    c.sorts[int(SortType::None)]->setChecked(true);

    const std::span<const KeypadKey> keys = keypadKeys();
    for (qsizetype i = 0; i < c.keys.size(); ++i) {
        const KeypadKey &key = keys[i];
        connect(c.keys[i], &QPushButton::clicked, this, [this, &key] { keyPressed(key); });
    }
    connect(c.tables, &QListWidget::itemDoubleClicked, this, &CalculatedField::listFields);
    connect(c.fields, &QListWidget::itemDoubleClicked, this, &CalculatedField::insertField);
    connect(c.getValues, &QPushButton::clicked, this, &CalculatedField::getValues);
    connect(c.values, &QComboBox::activated, this, &CalculatedField::valueChosen);
    connect(c.fieldName, &QLineEdit::textChanged, c.ok,
            [ok = c.ok](const QString &name) { ok->setEnabled(!name.isEmpty()); });
    connect(c.ok, &QPushButton::clicked, this, &CalculatedField::accept);
    connect(c.cancel, &QPushButton::clicked, this, &QWidget::close);
}

CalculatedField::~CalculatedField()
{
    ui::disconnectControls(this);
}

void CalculatedField::setTables(const QStringList &tables)
{
    m_controls.tables->clear();
    m_controls.tables->addItems(tables);
}

ExpressionEdit CalculatedField::expression() const
{
    const QTextCursor cursor = m_controls.expression->textCursor();
    return {m_controls.expression->toPlainText(), cursor.selectionStart(),
            cursor.selectionEnd() - cursor.selectionStart()};
}

void CalculatedField::setExpression(const ExpressionEdit &edit)
{
    QPlainTextEdit *box = m_controls.expression;
    // Through a cursor, so that the user can undo the change.
    QTextCursor cursor = box->textCursor();
    cursor.select(QTextCursor::Document);
    cursor.insertText(edit.text);
    cursor.setPosition(int(edit.selectionStart));
    cursor.setPosition(int(edit.selectionStart + edit.selectionLength), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->setFocus();
}

void CalculatedField::keyPressed(const KeypadKey &key)
{
    const KeypadOutcome outcome = pressKey(expression(), key);
    if (!outcome.refusal.isEmpty()) {
        QApplication::beep();
        ui::Dialogs::instance().notice(this, outcome.refusal);
        m_controls.expression->setFocus();
        return;
    }
    setExpression(outcome.edit);
    if (outcome.clearsFieldName)
        m_controls.fieldName->clear();
}

void CalculatedField::listFields(const QListWidgetItem *table)
{
    std::optional<QString> failure;
    {
        ui::WaitCursor busy;
        m_controls.values->clear();
        m_controls.values->clearEditText();
        m_controls.fields->clear();
        m_fieldsTable = table->text();
        try {
            m_controls.fields->addItems(openMaster(m_host).fieldNames(m_fieldsTable));
        } catch (const db::EngineError &error) {
            failure = error.description();
        }
    }
    if (failure)
        ui::Dialogs::instance().notice(this, *failure);
}

void CalculatedField::insertField(const QListWidgetItem *field)
{
    setExpression(insertText(expression(), fieldReference(m_fieldsTable, field->text())));
    m_controls.fieldName->setText(field->text());
}

void CalculatedField::getValues()
{
    QComboBox *values = m_controls.values;
    bool read = false;
    {
        ui::WaitCursor busy;
        values->clear();
        const QString field = selectedText(m_controls.fields);
        if (!m_fieldsTable.isEmpty() && !field.isEmpty()) {
            try {
                db::Recordset rows = openMaster(m_host).openRecordset(valuesQuery(m_fieldsTable, field),
                                                                      db::RecordsetType::ForwardOnly);
                read = !rows.eof(); // a table without rows has no values to offer
                for (; !rows.eof(); rows.moveNext()) {
                    const QVariant value = rows.value(0);
                    if (!value.isNull() && !value.toString().isEmpty())
                        values->addItem(value.toString(), value);
                }
            } catch (const db::EngineError &) {
                read = false;
            }
        }
        if (read) {
            values->setEditText(ValuePrompt);
        } else {
            values->clear();
            values->clearEditText();
        }
    }
    if (!read)
        ui::Dialogs::instance().notice(this, NoField);
}

void CalculatedField::valueChosen(int index)
{
    const ExpressionEdit edit = expression();
    setExpression(insertText(edit, pickedValueText(edit, m_controls.values->itemData(index))));
}

void CalculatedField::accept()
{
    const CalculatedFieldControls &c = m_controls;
    SortType sort = SortType::None;
    for (qsizetype i = 0; i < c.sorts.size(); ++i) {
        if (c.sorts[i]->isChecked())
            sort = SortType(i);
    }
    const CustomField field = customField(c.expression->toPlainText(), c.fieldName->text(), sort);
    c.fieldName->setText(field.sortExpression);
    m_host.addCustomField(field.entry, field.sortEntry);
    close();
}

} // namespace query

#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QListWidget;

namespace print {

class TextBoxEdit;

// "Record Count:" and the count, a blank before a positive one: "Record Count: 31", "Record Count:0".
QString recordCountText(qint64 count);

// Form17, "Add Database Field": the label source's fields; Add puts "[name]" into the label layout.
class FieldPicker : public QWidget
{
    Q_OBJECT
public:
    FieldPicker(const QString &masterPath, TextBoxEdit *layoutEdit, QWidget *parent = nullptr);

    // The load steps for a source: its field names listed, its rows counted (through the engine, without
    // reading them). A source that cannot be opened shows the engine's message and lists nothing.
    void load(const QString &labelSource);
    qint64 recordCount() const { return m_recordCount; }

signals:
    // A field was clicked: the workspace's status bar shows this.
    void statusText(const QString &text);

private:
    void add();

    QString m_masterPath;
    QPointer<TextBoxEdit> m_edit;
    QListWidget *m_fields;
    qint64 m_recordCount = 0;
};

} // namespace print

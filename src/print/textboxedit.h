#pragma once

#include <QObject>
#include <QPointer>
#include <QTextEdit>

namespace print {

// cTextBoxEdit: the Edit menu's operations on one bound text control, and whether each can run now.
class TextBoxEdit : public QObject
{
    Q_OBJECT
public:
    explicit TextBoxEdit(QObject *parent = nullptr);

    void setTextBox(QTextEdit *textBox);
    QTextEdit *textBox() const { return m_textBox; }

    void cut();
    void copy();
    void paste();
    void undo();
    // Removes the selection as an edit that cannot be undone.
    void deleteSelection();
    // The selection replaced by text, or text put in at the caret when nothing is selected.
    void replaceSelection(const QString &text, bool undoable);

    bool canCut() const;
    bool canCopy() const;
    bool canPaste() const;
    bool canUndo() const;

private:
    QPointer<QTextEdit> m_textBox;
};

} // namespace print

/*
 * Carries out the Edit menu's commands on whichever QTextEdit is bound, guarding each command with
 * the checks that its can... query makes. A command with nothing bound, nothing selected or a
 * read-only control therefore does nothing. m_textBox is a QPointer, so it reads as null once the
 * bound control is destroyed, and every check then fails.
 */
#include "textboxedit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextDocument>
#include <QTextEdit>

namespace print {

TextBoxEdit::TextBoxEdit(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("cTextBoxEdit"));
}

void TextBoxEdit::setTextBox(QTextEdit *textBox)
{
    m_textBox = textBox;
}

void TextBoxEdit::cut()
{
    if (canCut())
        m_textBox->cut();
}

void TextBoxEdit::copy()
{
    if (canCopy())
        m_textBox->copy();
}

void TextBoxEdit::paste()
{
    if (m_textBox && !m_textBox->isReadOnly())
        m_textBox->paste();
}

void TextBoxEdit::undo()
{
    if (canUndo())
        m_textBox->undo();
}

void TextBoxEdit::deleteSelection()
{
    if (!m_textBox || !m_textBox->textCursor().hasSelection())
        return;
    // Called with undoable false, so the undo history is cleared as well.
    replaceSelection(QString(), false);
}

void TextBoxEdit::replaceSelection(const QString &text, bool undoable)
{
    if (!m_textBox || m_textBox->isReadOnly())
        return;
    QTextDocument *document = m_textBox->document();
    // An edit that cannot be undone clears the undo history, as the history would no longer fit the text.
    if (!undoable)
        document->setUndoRedoEnabled(false);
    QTextCursor cursor = m_textBox->textCursor();
    cursor.insertText(text);
    // Setting the cursor back moves the control's caret to the end of the inserted text.
    m_textBox->setTextCursor(cursor);
    if (!undoable)
        document->setUndoRedoEnabled(true);
}

bool TextBoxEdit::canCut() const
{
    return canCopy() && !m_textBox->isReadOnly();
}

bool TextBoxEdit::canCopy() const
{
    return m_textBox && m_textBox->textCursor().hasSelection();
}

bool TextBoxEdit::canPaste() const
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return m_textBox && data && data->hasText();
}

bool TextBoxEdit::canUndo() const
{
    return m_textBox && m_textBox->document()->isUndoAvailable();
}

} // namespace print

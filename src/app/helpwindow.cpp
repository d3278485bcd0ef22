/*
 * Builds a read-only, non-wrapping help window whose text comes from a help file read item by
 * item, with the text box filling the whole window. helpText needs no window. When the file cannot
 * be opened it returns a note instead, telling a missing file apart from one that exists but
 * cannot be read.
 */
#include "helpwindow.h"

#include <itemreader.h>
#include <keyboard.h>
#include <twips.h>

#include <QFileInfo>
#include <QPlainTextEdit>

namespace app {

const QString HelpWindow::FileName = QStringLiteral("Prospectra 1.txt");

HelpWindow::HelpWindow(const QString &helpFile, QWidget *parent)
    : QWidget(parent, Qt::Window), m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twipsSize(4680, 3195));
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setTabChangesFocus(true);
    m_text->setPlainText(helpText(helpFile));
    ui::closeOnEscape(this);
}

QString HelpWindow::helpText(const QString &helpFile)
{
    ui::ItemReader reader;
    if (!reader.open(helpFile)) {
        return QFileInfo::exists(helpFile) ? QStringLiteral("The help file %1 cannot be read.").arg(helpFile)
                                           : QStringLiteral("The help file %1 is missing.").arg(helpFile);
    }
    QString text;
    while (std::optional<QString> item = reader.next())
        text += *item + QLatin1Char('\n');
    return text;
}

void HelpWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_text->setGeometry(rect());
    // Emitted only while the window is visible, so sizing done before it is shown is not reported.
    if (isVisible())
        emit resized();
}

} // namespace app

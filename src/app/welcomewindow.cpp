/*
 * Builds the fixed-size news window: the program icon, two headings, a text box filled from a
 * document file, a link to the help file, a hidden startup check box and a Close button. The
 * document is read as UTF-8 up to MaxDocument bytes. Every "/n" in it becomes a line break through
 * replaceLineMarks, which runs on each change of the text. The window deletes itself when closed,
 * whether by its button, the title bar or Escape.
 */
#include "welcomewindow.h"

#include "programicons.h"
#include <urllink.h>

#include <keyboard.h>

#include <twips.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>

namespace app {

namespace {

constexpr qint64 MaxDocument = 1024 * 1024;

QString readDocument(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty text, so the window still opens with a blank
    // box.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only the first MaxDocument bytes (1 MiB) are read; anything after that is not shown.
    return QString::fromUtf8(file.read(MaxDocument));
}

QLabel *label(QWidget *parent, const char *name, const char *text, double points, bool bold, QRect twips)
{
    auto *l = new QLabel(QLatin1String(text), parent);
    l->setObjectName(QLatin1String(name));
    QFont font = l->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    l->setFont(font);
    l->setGeometry(twips);
    return l;
}

} // namespace

const QString WelcomeWindow::DocumentName = QStringLiteral("welcome.txt");

WelcomeWindow::WelcomeWindow(const QString &document, const QString &helpFile, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Welcome to Prospectra 1.5"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::twipsSize(7905, 4965));

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(programIcon());
    picture->setGeometry(ui::twipsRect(120, 120, 480, 480));
    label(this, "Label3", "Prospectra 2.0", 13.5, true, ui::twipsRect(720, 120, 4500, 375));
    label(this, "Label6", "News and Information", 9.75, false, ui::twipsRect(720, 510, 4500, 255));

    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("RichTextBox1"));
    m_text->setGeometry(ui::twipsRect(120, 840, 7665, 3195));
    // The connection is made before setPlainText below, so the loaded document has its marks
    // replaced as soon as it is set.
    connect(m_text, &QTextEdit::textChanged, this, &WelcomeWindow::replaceLineMarks);

    m_link = new ui::URLLink(this);
    m_link->setObjectName(QStringLiteral("URLLink1"));
    m_link->setGeometry(ui::twipsRect(120, 4140, 4500, 255));
    m_link->setText(QStringLiteral("Read the help text"));
    m_link->setUrl(QUrl::fromLocalFile(helpFile).toString());

    m_showAtStartup = new QCheckBox(QStringLiteral("Show Me at startup"), this);
    m_showAtStartup->setObjectName(QStringLiteral("Check1"));
    m_showAtStartup->setGeometry(ui::twipsRect(4740, 4140, 1800, 255));
    // The box is ticked and never shown, so showAtStartup reports true unless code unticks it.
    m_showAtStartup->setChecked(true);
    m_showAtStartup->hide();

    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setGeometry(ui::twipsRect(6690, 4440, 1095, 375));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // Tab moves focus out of the text box instead of typing a tab character.
    m_text->setTabChangesFocus(true);
    m_text->setPlainText(readDocument(document));
    ui::orderTabsByLayout(this);
    ui::closeOnEscape(this);
}

bool WelcomeWindow::showAtStartup() const
{
    return m_showAtStartup->isChecked();
}

void WelcomeWindow::replaceLineMarks()
{
    if (m_replacing)
        return; // our own replacements change the text too
    // Each insertText fires textChanged again, and the flag makes that nested call return at once.
    m_replacing = true;
    QTextDocument *document = m_text->document();
    const QString mark = QStringLiteral("/n");
    // Each search starts again from position 0. insertText replaces the found selection, so the
    // loop ends when no "/n" is left. For example, "a/nb" becomes "a", a line break, then "b".
    for (QTextCursor found = document->find(mark, 0, QTextDocument::FindCaseSensitively); !found.isNull();
         found = document->find(mark, 0, QTextDocument::FindCaseSensitively))
        found.insertText(QStringLiteral("\n"));
    m_replacing = false;
}

} // namespace app

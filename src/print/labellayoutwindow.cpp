/*
 * Hosts the label template editor: a frameless QTextEdit without scroll bars, sized to one label,
 * and driven by a TextBoxEdit that the Edit menu's actions call. Templates are read and written as
 * RTF through readRtf and writeRtf. Every document shown goes through useDocument, which zeroes
 * its margin, clears its undo history and deletes the document it replaces when this window made
 * that one. addMenus must run before the Edit menu is shown, since updateEditMenu works on the
 * m_editMenu that addMenus sets.
 */
#include "labellayoutwindow.h"

#include "rtf.h"
#include "textboxedit.h"

#include <dialogs.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace print {

namespace {

const QString RichTextFilter = QStringLiteral("Rich Text Document (*.rtf);;All Files (*)");
constexpr int PixelsPerInch = 96;
constexpr int SmallestSide = 24;     // pixels: a label of no usable size still shows a caret
constexpr double LargestSide = 100; // inches, as the layout's checks allow
// The reader refuses larger files anyway; reading stops just past the limit.
constexpr qint64 LargestFile = 16 * 1024 * 1024 + 1;

int sidePixels(double inches)
{
    // The negated test also catches NaN. Example: 2.625 in. gives 252 pixels; 0.2 in. gives 19,
    // raised to 24.
    if (!(inches > 0) || inches > LargestSide)
        return SmallestSide;
    return std::max(SmallestSide, int(std::lround(inches * PixelsPerInch)));
}

} // namespace

bool loadRichText(const QString &path, QTextDocument &document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An unreadable file gives readRtf empty bytes; its verdict is the result.
    return readRtf(file.read(LargestFile), document);
}

bool saveRichText(const QTextDocument &document, const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = writeRtf(document);
    // A short write is cancelled so that the partial bytes never replace the target.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

LabelLayoutWindow::LabelLayoutWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral("Label Layout"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setAcceptRichText(true);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Replaces the text area's own document so that even the first template has no margin and an
    // empty undo history.
    useDocument(new QTextDocument(m_text));
    m_edit = new TextBoxEdit(this);
    m_edit->setTextBox(m_text);
    // Until a stock size is set, the window is 24 by 24 pixels.
    setLabelSize(0, 0);
}

void LabelLayoutWindow::addMenus(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("New")), &QAction::triggered, this, &LabelLayoutWindow::newTemplate);
    connect(file->addAction(QStringLiteral("Open")), &QAction::triggered, this, &LabelLayoutWindow::openTemplate);
    connect(file->addAction(QStringLiteral("Save")), &QAction::triggered, this, &LabelLayoutWindow::saveTemplate);
    connect(file->addAction(QStringLiteral("Label Setup")), &QAction::triggered, this,
            &LabelLayoutWindow::labelSetupChosen);
    connect(file->addAction(QStringLiteral("Print Preview")), &QAction::triggered, this,
            &LabelLayoutWindow::previewChosen);
    connect(file->addAction(QStringLiteral("Close")), &QAction::triggered, this, &LabelLayoutWindow::closeChosen);

    m_editMenu = bar->addMenu(QStringLiteral("&Edit"));
    struct Entry {
        const char *caption;
        QKeySequence keys;
        void (TextBoxEdit::*run)();
    };
    // updateEditMenu enables the actions by their position, so this order must match its enabled
    // array.
    const Entry entries[] = {
        {"&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &TextBoxEdit::undo},
        {"Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), &TextBoxEdit::cut},
        {"&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &TextBoxEdit::copy},
        {"&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), &TextBoxEdit::paste},
        {"&Delete", QKeySequence(Qt::Key_Delete), &TextBoxEdit::deleteSelection},
    };
    for (const Entry &entry : entries) {
        QAction *action = m_editMenu->addAction(QLatin1String(entry.caption));
        action->setShortcut(entry.keys);
        // The text area handles its own keys while it has the focus.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, m_edit, entry.run);
    }
    connect(m_editMenu, &QMenu::aboutToShow, this, &LabelLayoutWindow::updateEditMenu);

    QMenu *insert = bar->addMenu(QStringLiteral("Insert"));
    connect(insert->addAction(QStringLiteral("&Database Field")), &QAction::triggered, this,
            &LabelLayoutWindow::databaseFieldChosen);
}

void LabelLayoutWindow::updateEditMenu()
{
    const QList<QAction *> actions = m_editMenu->actions();
    // One entry per action in menu order: undo, cut, copy, paste, delete. Delete uses canCut's
    // test.
    const bool enabled[] = {m_edit->canUndo(), m_edit->canCut(), m_edit->canCopy(), m_edit->canPaste(),
                            m_edit->canCut()};
    // Bounded by both sizes in case the menu holds more or fewer actions than the array.
    for (qsizetype i = 0; i < actions.size() && i < qsizetype(std::size(enabled)); ++i)
        actions[i]->setEnabled(enabled[i]);
}

const QTextDocument *LabelLayoutWindow::labelTemplate() const
{
    return m_text->document();
}

void LabelLayoutWindow::setLabelSize(double widthInches, double heightInches)
{
    // Example: a 4 by 2 in. label gives a 384 by 192 pixel window, and the text box fills all of
    // it.
    const QSize size(sidePixels(widthInches), sidePixels(heightInches));
    setFixedSize(size);
    m_text->setGeometry(QRect(QPoint(0, 0), size));
}

void LabelLayoutWindow::newTemplate()
{
    useDocument(new QTextDocument(m_text));
}

void LabelLayoutWindow::useDocument(QTextDocument *document)
{
    // A template lays out as the label will print: no margin of the document's own.
    document->setDocumentMargin(0);
    document->clearUndoRedoStacks(); // the margin is no edit of the user's
    // The text area deletes the document it made itself; the ones made here are deleted here.
    QTextDocument *old = m_text->document();
    const bool ours = old->parent() == m_text;
    m_text->setDocument(document);
    // Deleted only after setDocument, so the text area never holds a freed document.
    if (ours)
        delete old;
}

void LabelLayoutWindow::openTemplate()
{
    const QString path = ui::Dialogs::instance().openFile(this, QStringLiteral("Open"), RichTextFilter);
    if (path.isEmpty())
        return;
    // A separate document keeps the current template untouched when reading fails. Its parent is
    // m_text, so useDocument deletes it later when it is replaced.
    auto *read = new QTextDocument(m_text);
    if (!loadRichText(path, *read)) {
        delete read;
        ui::Dialogs::instance().notice(this, QStringLiteral("Cannot read %1 as a rich text document.").arg(path));
        return;
    }
    useDocument(read);
}

void LabelLayoutWindow::saveTemplate()
{
    const QString path = ui::Dialogs::instance().saveFile(this, QStringLiteral("Save"), RichTextFilter);
    if (path.isEmpty())
        return;
    // Saves whatever document is shown, including one that was never saved or opened from a file.
    if (!saveRichText(*m_text->document(), path))
        ui::Dialogs::instance().notice(this, QStringLiteral("Cannot save %1.").arg(path));
}

} // namespace print

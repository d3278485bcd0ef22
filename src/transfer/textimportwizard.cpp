/*
 * A four-page window that gathers the settings of a text import and runs it. Page 0 is the intro
 * and page 1 takes the source file. Page 2 sets the delimiter, qualifier, first-row names and each
 * column's name and type, and page 3 the table name. Rebuilding the preview resets m_fields from
 * the file's first record. Finish checks the names, then calls runTextImport with a callback that
 * processes events, so during a run Cancel and closing only raise m_cancelRequested. m_done lets
 * the window close without asking.
 */
#include "textimportwizard.h"

#include "textimportlines.h"
#include "textimportnames.h"
#include "textimportprogress.h"
#include "textimportrecords.h"

#include <controlsignals.h>
#include <dialogs.h>
#include <engineerror.h>
#include <placement.h>
#include <waitcursor.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>

namespace transfer {

namespace {

const QString Title = QStringLiteral("Text Import Wizard");
// Must match the text the splitter reads as no qualifier.
const QString NoQualifier = QStringLiteral("{none}");
const QString BadFileName = QStringLiteral("Bad file name!");
const QString CancelQuestion = QStringLiteral("Cancel the Text Import Wizard?");

// The qualifier box's entries in order; load selects "{none}".
const char *const Qualifiers[] = {"\"", "'", "{none}"};
const char *const TypeWords[] = {"DOUBLE", "NUMBER", "TEXT", "MEMO", "DATE/TIME", "CURRENCY", "AUTONUMBER", "YES/NO"};
// Indexed like the delimiter options; delimiterClicked returns before looking up index
// OtherDelimiter, which has no entry.
const char *const Delimiters[] = {"\t", ";", ",", " "}; // the fifth option takes txtOther's text
constexpr int OtherDelimiter = 4;
// Pages are numbered 0 to 3.
constexpr int LastPage = 3;

struct HeaderTexts {
    const char *header;
    const char *explanation;
};

// Indexed by page number; page 0 has empty texts because its header band is hidden.
const HeaderTexts Headers[] = {
    {"", ""},
    {"Choose a Data Source", "Locate the ASCII Text file you wish to import data from."},
    {"Specify Field Information",
     "What delimiter seperates your fields?  Select the appropriate delimiter and see how your text is affected "
     "in the preview below."},
    {"Finished!", "Choose a Table Name for the Imported Text"},
};

// The name as the path box shows it: long names keep their start up to a separator at or after the
// twentieth character, then "..." and the file's own name.
QString shortenedPath(const QString &path)
{
    const QChar separator = QLatin1Char('/');
    // Example: "/home/user/documents/archive/old/data.txt" has its first '/' at or after index 19
    // at index 20, so it shows as "/home/user/documents/.../data.txt". Only '/' counts as a
    // separator.
    const qsizetype cut = path.indexOf(separator, 19);
    // Paths of 25 characters or fewer, or with no separator from index 19 on, are shown whole.
    if (path.size() <= 25 || cut < 0)
        return path;
    return path.left(cut + 1) + QStringLiteral("...") + separator + QFileInfo(path).fileName();
}

bool existingFile(const QString &path)
{
    // A directory fails isFile, as does a path that no longer exists.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QTableWidgetItem *cell(const QString &text, bool heading)
{
    auto *item = new QTableWidgetItem(text);
    if (heading) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        // The heading row is given the button colour and bold text so it reads as the column
        // headers.
        item->setBackground(QApplication::palette().button());
    }
    return item;
}

} // namespace

TextImportWizard::TextImportWizard(const QString &masterPath, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_masterPath(masterPath)
{
    setObjectName(QStringLiteral("FrmImport"));
    setWindowTitle(Title);
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls are built before any connection, since every connect below uses them.
    m_controls = buildTextImportControls(this);
    ui::centreOn(this, mainWindow);

    const TextImportControls &c = m_controls;
    connect(c.next, &QPushButton::clicked, this, &TextImportWizard::nextClicked);
    connect(c.previous, &QPushButton::clicked, this, &TextImportWizard::previousClicked);
    connect(c.finish, &QPushButton::clicked, this, &TextImportWizard::finishClicked);
    // During a run, Cancel only raises the flag the progress callback returns; once answered Yes,
    // the question is not asked again.
    connect(c.cancel, &QPushButton::clicked, this, [this] {
        if (m_running) {
            m_cancelRequested = m_cancelRequested || askCancel();
            return;
        }
        close();
    });
    connect(c.browse, &QPushButton::clicked, this, &TextImportWizard::browse);
    connect(c.source, &QLineEdit::textChanged, this, &TextImportWizard::sourceTyped);
    // k is captured by value, so each button reports its own index.
    for (int k = 0; k < c.delimiters.size(); ++k)
        connect(c.delimiters[k], &QRadioButton::clicked, this, [this, k] { delimiterClicked(k); });
    // Each keystroke in the Other box rebuilds the preview with the box's text as the delimiter.
    connect(c.other, &QLineEdit::textChanged, this, [this](const QString &text) { rebuildPreview(text); });
    // A change here re-cuts the preview with the current option; with Other chosen,
    // delimiterClicked only focuses the Other box.
    connect(c.firstRow, &QCheckBox::clicked, this, [this] { delimiterClicked(m_delimiterIndex); });
    connect(c.qualifier, &QComboBox::currentTextChanged, this, [this] { delimiterClicked(m_delimiterIndex); });
    connect(c.preview, &QTableWidget::cellClicked, this, [this](int, int column) { columnClicked(column); });
    connect(c.fieldName, &QLineEdit::textChanged, this, &TextImportWizard::fieldNameChanged);
    // textEdited fires for typing only, not for the setText in columnClicked, so only real edits
    // keep page 2 from rebuilding.
    connect(c.fieldName, &QLineEdit::textEdited, this, [this] { m_fieldsEdited = true; });
    connect(c.fieldType, &QComboBox::currentTextChanged, this, &TextImportWizard::fieldTypeChanged);
    connect(c.tableName, &QLineEdit::textChanged, this, [this](const QString &text) { m_tableName = text; });
    // Finish is the default button: Return in the name box presses it, as in a dialog.
    connect(c.tableName, &QLineEdit::returnPressed, this, [this] {
        if (m_controls.finish->isEnabled())
            m_controls.finish->click();
    });
    // Fires after a successful import; m_done is set first so that closeEvent does not ask.
    connect(c.unload, &QTimer::timeout, this, [this] {
        m_done = true;
        close();
    });
    // Watches the path box so that a typed path is also taken when the box loses focus.
    c.source->installEventFilter(this);
}

TextImportWizard::~TextImportWizard()
{
    ui::disconnectControls(this);
}

void TextImportWizard::load()
{
    const TextImportControls &c = m_controls;
    // Blocked so that filling the boxes calls no handlers before any file or column is chosen.
    const QSignalBlocker quietQualifier(c.qualifier);
    const QSignalBlocker quietType(c.fieldType);
    c.preview->setColumnCount(0);
    c.preview->setRowCount(1);
    for (const char *qualifier : Qualifiers)
        c.qualifier->addItem(QString::fromUtf8(qualifier));
    c.qualifier->setCurrentText(NoQualifier);
    for (const char *type : TypeWords)
        c.fieldType->addItem(QLatin1String(type));
    // No type is shown until a column is picked.
    c.fieldType->setCurrentIndex(-1);
    c.delimiters[0]->setChecked(true);
    m_delimiter = QLatin1String(Delimiters[0]);
    c.previous->setEnabled(false);
    c.finish->setEnabled(false);
    m_page.reset();
    showPage(0);
}

void TextImportWizard::showPage(int page, bool rebuild)
{
    const TextImportControls &c = m_controls;
    m_page.set(page);
    for (int i = 0; i < c.pages.size(); ++i)
        c.pages[i]->setVisible(i == page);
    // The header band is hidden on the intro page and raised above the page widgets on the others.
    c.headerBand->setVisible(page > 0);
    if (page > 0)
        c.headerBand->raise();
    setHeaderTexts(rebuild);
}

void TextImportWizard::setHeaderTexts(bool rebuild)
{
    const TextImportControls &c = m_controls;
    const int page = m_page.value();
    c.header->setText(QLatin1String(Headers[page].header));
    c.explanation->setText(QLatin1String(Headers[page].explanation));
    switch (page) {
    case 1:
        c.source->setFocus();
        break;
    case 2:
        // Arriving at page 2 rebuilds the preview unless a field name was typed, so coming back
        // after editing keeps the edits; callers pass false to keep the preview as it is.
        if (rebuild && !m_fieldsEdited)
            delimiterClicked(m_delimiterIndex);
        // The rebuild may have gone back to page 1 when the file is gone, so focus moves to the
        // preview only if page 2 is still shown.
        if (m_page.value() == 2)
            c.preview->setFocus();
        break;
    case 3:
        c.tableName->setFocus();
        c.tableName->selectAll();
        break;
    default:
        break;
    }
}

void TextImportWizard::nextClicked()
{
    const TextImportControls &c = m_controls;
    if (m_running || m_page.value() >= LastPage)
        return;
    c.previous->setEnabled(true);
    const int leaving = m_page.value();
    // The destination is taken when the intro is left; pathCheck then runs after page 1 is shown,
    // so Next reflects both paths.
    if (leaving == 0)
        m_destinationPath = m_masterPath;
    const int page = leaving + 1;
    // On the last page Next is turned off and Finish on.
    if (page == LastPage)
        c.next->setEnabled(false);
    showPage(page);
    if (leaving == 0)
        pathCheck();
    if (m_page.value() == LastPage)
        c.finish->setEnabled(true);
}

void TextImportWizard::previousClicked()
{
    const TextImportControls &c = m_controls;
    if (m_running || m_page.value() == 0)
        return;
    c.next->setEnabled(true);
    c.finish->setEnabled(false);
    // Going back from page 1 to the intro turns Previous off.
    if (m_page.value() <= 1)
        c.previous->setEnabled(false);
    showPage(m_page.value() - 1);
}

void TextImportWizard::browse()
{
    const QString chosen = ui::Dialogs::instance().openFile(this, QStringLiteral("All Files"),
                                                            QStringLiteral("All Files (*)"));
    // A cancelled dialog keeps the path chosen before.
    if (chosen.isEmpty())
        return;
    m_sourcePath = chosen;
    // setText fires sourceTyped; a shortened text with "..." leaves m_sourcePath as chosen, while
    // a short path equals the chosen path anyway.
    m_controls.source->setText(shortenedPath(chosen));
}

// A typed path counts at once; a shortened one shown after Browse stands for the path chosen.
void TextImportWizard::sourceTyped(const QString &text)
{
    // Text holding "..." is taken for the shortened display and does not replace the path.
    if (!text.contains(QLatin1String("...")))
        m_sourcePath = text;
    pathCheck();
}

void TextImportWizard::pathCheck()
{
    const TextImportControls &c = m_controls;
    // An empty box blocks Next even while m_sourcePath still holds a path.
    const bool ready = existingFile(m_sourcePath) && existingFile(m_destinationPath) && !c.source->text().isEmpty();
    c.next->setEnabled(ready);
    if (!ready)
        c.finish->setEnabled(false);
}

bool TextImportWizard::eventFilter(QObject *watched, QEvent *event)
{
    // Applies the same rule as sourceTyped when the box loses focus; the event itself is not
    // consumed.
    if (watched == m_controls.source && event->type() == QEvent::FocusOut) {
        const QString text = m_controls.source->text();
        if (!text.contains(QLatin1String("...")))
            m_sourcePath = text;
    }
    return QWidget::eventFilter(watched, event);
}

void TextImportWizard::delimiterClicked(int index)
{
    const TextImportControls &c = m_controls;
    m_delimiterIndex = index;
    {
        // Blocked so that checking the button by code sends none of its signals.
        const QSignalBlocker quiet(c.delimiters[index]);
        c.delimiters[index]->setChecked(true);
    }
    // Other only focuses its box; the preview is rebuilt from its textChanged as the user types.
    if (index == OtherDelimiter) {
        c.other->setFocus();
        return;
    }
    rebuildPreview(QLatin1String(Delimiters[index]));
}

void TextImportWizard::rebuildPreview(const QString &delimiter)
{
    const TextImportControls &c = m_controls;
    m_fields.clear();
    m_delimiter = delimiter;
    m_currentColumn = -1;
    // clear removes the items, the heading row included.
    c.preview->clear();
    c.preview->setColumnCount(0);
    c.preview->setRowCount(1);
    // The source has gone: the path and box are cleared (the box quietly, so sourceTyped does not
    // run), page 1 is shown with Next off, and the user is told.
    if (!existingFile(m_sourcePath)) {
        m_sourcePath.clear();
        {
            const QSignalBlocker quiet(c.source);
            c.source->clear();
        }
        showPage(1);
        pathCheck();
        ui::Dialogs::instance().notice(this, BadFileName);
        return;
    }
    TextPreview preview;
    try {
        const ui::WaitCursor busy;
        preview = readTextPreview(m_sourcePath, TextSplitter(delimiter, c.qualifier->currentText()),
                                  c.firstRow->isChecked());
    } catch (const TextFileError &error) {
        // On a read error the preview and m_fields stay empty, and Finish keeps its state.
        ui::Dialogs::instance().notice(this, error.message());
        return;
    }
    const qsizetype n = preview.firstRecord.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Names come from the first record when it holds names, else Field1, Field2 and so on;
        // every type starts as TEXT.
        const QString name = c.firstRow->isChecked() ? preview.firstRecord[i] : QStringLiteral("Field%1").arg(i + 1);
        m_fields << TextImportField{name, QStringLiteral("TEXT")};
    }
    c.preview->setColumnCount(int(n));
    // One row more than the records, for the headings in row 0.
    c.preview->setRowCount(int(preview.rows.size()) + 1);
    for (int col = 0; col < n; ++col) {
        c.preview->setItem(0, col, cell(m_fields[col].name, true));
        for (int row = 0; row < preview.rows.size(); ++row)
            c.preview->setItem(row + 1, col, cell(preview.rows[row].value(col), false));
    }
    // Finish is enabled as soon as a preview exists.
    c.finish->setEnabled(true);
}

void TextImportWizard::columnClicked(int column)
{
    const TextImportControls &c = m_controls;
    // Any cell, the heading included, picks its whole column; clicks past the known fields are
    // ignored.
    if (column < 0 || column >= m_fields.size())
        return;
    c.preview->clearSelection();
    c.preview->setRangeSelected(QTableWidgetSelectionRange(0, column, c.preview->rowCount() - 1, column), true);
    m_currentColumn = column;
    {
        // Blocked so that loading the column into the boxes does not write the same values back.
        const QSignalBlocker quietName(c.fieldName);
        const QSignalBlocker quietType(c.fieldType);
        c.fieldName->setText(m_fields[column].name);
        c.fieldType->setCurrentText(m_fields[column].type);
    }
    c.fieldName->setFocus();
    c.fieldName->selectAll();
}

void TextImportWizard::fieldNameChanged(const QString &text)
{
    const TextImportControls &c = m_controls;
    if (m_currentColumn < 0 || m_currentColumn >= m_fields.size())
        return;
    // Updates the heading live as the name is typed.
    m_fields[m_currentColumn].name = text;
    if (QTableWidgetItem *heading = c.preview->item(0, m_currentColumn))
        heading->setText(text);
}

void TextImportWizard::fieldTypeChanged(const QString &text)
{
    // The type is stored as the box's text, one of TypeWords.
    if (m_currentColumn >= 0 && m_currentColumn < m_fields.size())
        m_fields[m_currentColumn].type = text;
}

void TextImportWizard::finishClicked()
{
    if (m_running)
        return;
    if (checkNames())
        runImport();
}

bool TextImportWizard::checkNames()
{
    const TextImportControls &c = m_controls;
    // The buttons are turned off while the names are checked and given back on a refusal.
    c.finish->setEnabled(false);
    c.previous->setEnabled(false);
    QStringList names;
    for (const TextImportField &field : m_fields)
        names << field.name;
    const NameCheck check = checkImportNames(names, m_tableName, c.fix->isChecked());
    if (check.refusal) {
        ui::Dialogs::instance().notice(this, *check.refusal);
        // Shows the page of the refused name without rebuilding, so edits stay; Next is enabled
        // only when that page is 2.
        showPage(check.refusalIsField ? 2 : 3, false);
        c.next->setEnabled(m_page.value() < LastPage);
        c.previous->setEnabled(true);
        c.finish->setEnabled(true);
        return false;
    }
    // Without a refusal, check.fields holds one name per field, in order.
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        m_fields[i].name = check.fields[i];
        if (QTableWidgetItem *heading = c.preview->item(0, int(i)))
            heading->setText(check.fields[i]);
    }
    // setText fires textChanged, which stores the fixed name in m_tableName before the plan reads
    // it.
    if (check.table != m_tableName)
        c.tableName->setText(check.table);
    return true;
}

void TextImportWizard::runImport()
{
    const TextImportControls &c = m_controls;
    // Both paths are checked again, as either file may have gone since page 1.
    if (!existingFile(m_destinationPath) || !existingFile(m_sourcePath)) {
        importFailed(QStringLiteral("Bad File Name"));
        return;
    }
    if (m_fields.isEmpty()) {
        importFailed(QStringLiteral("There are no fields to import."));
        return;
    }
    TextImportPlan plan;
    plan.sourcePath = m_sourcePath;
    plan.masterPath = m_destinationPath;
    plan.table = m_tableName;
    plan.fields = m_fields;
    plan.delimiter = m_delimiter;
    plan.qualifier = c.qualifier->currentText();
    plan.firstRowNames = c.firstRow->isChecked();

    // m_running makes Next, Previous and Finish do nothing, and makes Cancel and closing ask
    // instead.
    m_running = true;
    m_cancelRequested = false;
    c.next->setEnabled(false);
    c.percent->setText(percentComplete(0, 1));
    TextImportOutcome outcome;
    try {
        const ui::WaitCursor busy;
        // The callback runs inside runTextImport; processEvents lets Cancel clicks and close
        // requests arrive, and returning false tells the run to cancel.
        outcome = runTextImport(plan, [this](qint64 read, qint64 total) {
            m_controls.percent->setText(percentComplete(read, total));
            QApplication::processEvents();
            return !m_cancelRequested;
        });
    } catch (const db::EngineError &error) {
        // Either kind of error clears m_running and goes back to page 2 with the message.
        m_running = false;
        importFailed(error.description());
        return;
    } catch (const TextFileError &error) {
        m_running = false;
        importFailed(error.message());
        return;
    }
    m_running = false;
    if (outcome.cancelled || m_cancelRequested) {
        // Asked and answered Yes during the run; nothing was kept.
        m_done = true;
        close();
        return;
    }
    // Shows 100% once the run has finished.
    c.percent->setText(percentComplete(1, 1));
    emit imported(plan.table);
    // The window closes when the timer fires.
    c.unload->start();
}

void TextImportWizard::importFailed(const QString &message)
{
    const TextImportControls &c = m_controls;
    c.next->setEnabled(true);
    c.previous->setEnabled(true);
    c.finish->setEnabled(false);
    c.percent->clear();
    // Back to page 2 without rebuilding; Finish stays off until Next reaches the last page again.
    showPage(2, false);
    ui::Dialogs::instance().notice(this, message);
}

bool TextImportWizard::askCancel()
{
    // No is the default answer.
    return ui::Dialogs::instance().question(this, CancelQuestion, ui::Buttons::YesNo, ui::Answer::No) == ui::Answer::Yes;
}

void TextImportWizard::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // A close during a run is refused and only raises the cancel flag, leaving the run to stop
        // at its next progress call.
        event->ignore();
        m_cancelRequested = m_cancelRequested || askCancel();
        return;
    }
    // After a finished or cancelled run m_done skips the question; otherwise a No keeps the window
    // open.
    if (!m_done && !askCancel()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace transfer

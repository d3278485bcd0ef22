#include "exportwizard.h"

#include "exporttypes.h"

#include <controlsignals.h>
#include <dialogs.h>
#include <engine.h>
#include <engineerror.h>
#include <placement.h>
#include <waitcursor.h>
#include <widgetitems.h>
#include <wizardpanels.h>
#include <wizardsources.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

#include <initializer_list>
#include <iterator>

namespace transfer {

namespace {

const QString BrowseCaption = QStringLiteral("Browse for Export File Name");
const QString PathRefused =
    QStringLiteral("The file name cannot hold \";\" or \"]\".  Please choose another folder or file name.");

// When Next may be pressed on a step.
enum class NextWhen { SourceChosen, FieldsChosen, TypeChosen, FileNamed };

struct StepLook {
    const char *header; // nullptr: the header band is hidden
    const char *explanation;
    QWidget *ExportWizardControls::*panel;
    const char *nextCaption;
    NextWhen nextWhen;
};

// Step 4, the export itself, is shown by runExport.
const StepLook Steps[] = {
    {nullptr, nullptr, &ExportWizardControls::welcomePanel, "Next>>", NextWhen::SourceChosen},
    {"Select the fields you would like to export.",
     "Export wizard needs to know what fields you would like to export. Select the fields from the list on "
     "the left that you want to export. Hold in shift to select a group of fields, or control to add to "
     "selection. Then click > to add to the export table.",
     &ExportWizardControls::fieldPanel, "Next>>", NextWhen::FieldsChosen},
    {"Select the export file type.",
     "Export wizard needs to know what fields you would like to export. SelecSelect the file type by "
     "selecting it from the list.  If you are unsure try dBase,  it can be imported into most popular "
     "database applications.",
     &ExportWizardControls::typePanel, "Next>>", NextWhen::TypeChosen},
    {"Select file name.",
     "Export wizard needs to know the filename.  Click Browse... to browse the computer for folder and "
     "filename.",
     &ExportWizardControls::filePanel, "Finish", NextWhen::FileNamed},
};
constexpr int ExportStep = int(std::size(Steps));

void setShown(std::initializer_list<QWidget *> controls, bool shown)
{
    for (QWidget *control : controls)
        control->setVisible(shown);
}

void setResultLook(QLabel *detail, bool failed)
{
    QPalette palette = detail->palette();
    palette.setColor(QPalette::WindowText, failed ? Qt::red : Qt::black);
    detail->setPalette(palette);
    QFont font = detail->font();
    font.setBold(failed);
    detail->setFont(font);
}

} // namespace

ExportWizard::ExportWizard(const QString &masterPath, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_masterPath(masterPath)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Export Database Wizard"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildExportWizardControls(this);
    ui::centreOn(this, mainWindow);

    const ExportWizardControls &c = m_controls;
    connect(c.sources, &QListWidget::itemSelectionChanged, this, &ExportWizard::sourceChosen);
    connect(c.addChosen, &QPushButton::clicked, this, [this] { moveFields(true, false); });
    connect(c.addAll, &QPushButton::clicked, this, [this] { moveFields(true, true); });
    connect(c.removeChosen, &QPushButton::clicked, this, [this] { moveFields(false, false); });
    connect(c.removeAll, &QPushButton::clicked, this, [this] { moveFields(false, true); });
    connect(c.types, &QListWidget::itemSelectionChanged, this, &ExportWizard::typeChosen);
    connect(c.browse, &QPushButton::clicked, this, &ExportWizard::browse);
    connect(c.next, &QPushButton::clicked, this, &ExportWizard::nextClicked);
    connect(c.previous, &QPushButton::clicked, this, &ExportWizard::previousClicked);
    connect(c.cancel, &QPushButton::clicked, this, &QWidget::close);
}

ExportWizard::~ExportWizard()
{
    ui::disconnectControls(this);
}

void ExportWizard::load()
{
    m_database = query::openWizardSources(m_masterPath, m_controls.sources, this);
    restart();
}

void ExportWizard::restart()
{
    m_step.reset();
    showStep();
}

void ExportWizard::showStep()
{
    const ExportWizardControls &c = m_controls;
    if (m_step.value() >= ExportStep) {
        runExport();
        return;
    }
    const StepLook &look = Steps[m_step.value()];
    for (const StepLook &other : Steps)
        (c.*other.panel)->setVisible(&other == &look);
    c.headerBand->setVisible(look.header != nullptr);
    if (look.header) {
        c.header->setText(QLatin1String(look.header));
        c.explanation->setText(QLatin1String(look.explanation));
    }
    if (m_step.value() == 0) {
        setShown({c.status, c.detail, c.progress}, false);
        setShown({c.title, c.welcome, c.prompt, c.sources}, true);
        const QSignalBlocker quiet(c.sources);
        c.sources->clearSelection();
        c.sources->setCurrentItem(nullptr);
    }
    if (m_step.value() == 2) {
        // A fresh list: the type must be chosen again, though the earlier choice stays set meanwhile.
        const QSignalBlocker quiet(c.types);
        c.types->clear();
        for (const ExportType &type : exportTypes())
            c.types->addItem(QLatin1String(type.name));
    }
    c.next->setText(QLatin1String(look.nextCaption));
    c.previous->setEnabled(m_step.value() > 0);
    c.cancel->setEnabled(true);
    updateNext();
}

bool ExportWizard::nextAllowed() const
{
    const ExportWizardControls &c = m_controls;
    if (m_step.value() >= ExportStep)
        return !c.fileName->text().isEmpty();
    switch (Steps[m_step.value()].nextWhen) {
    case NextWhen::SourceChosen:
        // Showing the welcome step clears the choice: the source must be chosen again.
        return !m_source.isEmpty() && !c.sources->selectedItems().isEmpty();
    case NextWhen::FieldsChosen:
        return c.chosen->count() > 0;
    case NextWhen::TypeChosen:
        return !c.types->selectedItems().isEmpty();
    case NextWhen::FileNamed:
        return m_type && !c.fileName->text().isEmpty();
    }
    return false;
}

void ExportWizard::updateNext()
{
    m_controls.next->setEnabled(nextAllowed());
}

void ExportWizard::sourceChosen()
{
    const ExportWizardControls &c = m_controls;
    const QList<QListWidgetItem *> selected = c.sources->selectedItems();
    if (selected.isEmpty())
        return;
    const ui::WaitCursor busy;
    c.offered->clear();
    c.chosen->clear();
    c.next->setEnabled(false);
    m_source.clear();
    // A source that cannot be read, or has no rows, offers nothing to export.
    try {
        const QString source = selected.first()->text();
        if (m_database.openRecordset(source, db::RecordsetType::ForwardOnly).eof())
            return;
        c.offered->addItems(m_database.fieldNames(source));
        m_source = source;
        c.next->setEnabled(true);
    } catch (const std::exception &) {
        c.offered->clear();
    }
}

void ExportWizard::moveFields(bool toExport, bool all)
{
    const ExportWizardControls &c = m_controls;
    if (toExport)
        ui::moveListEntries(c.offered, c.chosen, all);
    else
        ui::moveListEntries(c.chosen, c.offered, all);
    c.next->setEnabled(c.chosen->count() > 0);
}

void ExportWizard::typeChosen()
{
    const ExportWizardControls &c = m_controls;
    const QList<QListWidgetItem *> selected = c.types->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = c.types->row(selected.first());
    // Another type addresses its target differently: the file must be browsed for again.
    c.fileName->clear();
    m_type = &exportTypes()[row];
    updateNext();
}

void ExportWizard::browse()
{
    const ExportWizardControls &c = m_controls;
    if (!m_type)
        return;
    const QString chosen = ui::Dialogs::instance().saveFile(this, BrowseCaption, QLatin1String(m_type->filter),
                                                            m_source);
    // Cancelled: the name and target shown before stay.
    if (!chosen.isEmpty()) {
        if (!fitsConnectText(chosen)) {
            ui::Dialogs::instance().notice(this, PathRefused);
        } else {
            c.fileName->setText(chosen);
            m_targetPath = exportTargetPath(chosen, m_type->fileIsDatabase);
        }
    }
    updateNext();
}

void ExportWizard::nextClicked()
{
    if (m_step.value() >= ExportStep) {
        close();
        return;
    }
    if (!nextAllowed())
        return;
    m_step.next();
    showStep();
}

void ExportWizard::previousClicked()
{
    if (m_step.value() == 0 || m_step.value() >= ExportStep)
        return;
    m_step.previous();
    showStep();
}

void ExportWizard::runExport()
{
    const ExportWizardControls &c = m_controls;
    c.next->setText(QStringLiteral("Close"));
    setShown({c.headerBand, c.fieldPanel, c.typePanel, c.filePanel}, false);
    setShown({c.title, c.welcome, c.prompt, c.sources}, false);
    c.previous->setEnabled(false);
    setShown({c.welcomePanel, c.status, c.detail, c.progress}, true);
    updateNext();
    c.detail->setText(QStringLiteral("Creating Table"));
    c.progress->setRange(0, 2);
    c.progress->setValue(0);
    repaint();

    const QString sql = exportStatement(m_source, ui::itemTexts(c.chosen), *m_type, m_targetPath);
    setResultLook(c.detail, false);
    c.status->setText(QStringLiteral("Please wait exporting data"));
    c.progress->setValue(1);
    c.detail->setText(QStringLiteral("Exporting records. . "));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    QString failure;
    bool failed = false;
    {
        const ui::WaitCursor busy;
        try {
            m_database.execute(sql);
        } catch (const db::EngineError &error) {
            failed = true;
            failure = error.description();
        } catch (const std::exception &error) {
            failed = true;
            failure = QString::fromLocal8Bit(error.what());
        }
    }
    c.progress->setValue(2);
    setResultLook(c.detail, failed);
    c.status->setText(failed ? QStringLiteral("ERROR!") : QStringLiteral("Finished!"));
    c.detail->setText(failed ? failure : QStringLiteral("Records exported Successfully"));
}

} // namespace transfer

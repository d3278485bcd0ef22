/*
 * Adapts the main window to the calls that retrieval and geocoding runs make: each method forwards
 * to the window's status window, to one of its controls, or to a method of the window itself. The
 * host holds only a reference to the window, so nothing is cached here, and each read returns what
 * the control shows at the moment of the call. One of the two progress bars is picked by a RunBar
 * value. Data view refreshes run inside guarded, so a failed refresh does not end the run.
 */
#include "mainrunhost.h"

#include "getnumbers.h"
#include <guarded.h>
#include "statuswindow.h"

#include <textholder.h>
#include <datagrid.h>
#include <datasource.h>
#include <dialogs.h>
#include <waitcursor.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextEdit>

namespace app {

using ui::guarded;


namespace {

// Upper gives the status window's upper bar, and any other RunBar value gives the lower bar.
QProgressBar *barOf(StatusWindow *status, retrieval::RunBar bar)
{
    return bar == retrieval::RunBar::Upper ? status->upperBar() : status->lowerBar();
}

} // namespace

// Stores a reference only, and no control is touched until a method is called.
MainRunHost::MainRunHost(GetNumbers &window)
    : m_window(window)
{
}

void MainRunHost::setStatusLine1(const QString &text)
{
    m_window.statusWindow()->setLine1(text);
}

void MainRunHost::setStatusLine2(const QString &text)
{
    m_window.statusWindow()->setLine2(text);
}

QString MainRunHost::statusLine2() const
{
    return m_window.statusWindow()->line2();
}

void MainRunHost::setBarRange(retrieval::RunBar bar, int minimum, int maximum)
{
    barOf(m_window.statusWindow(), bar)->setRange(minimum, maximum);
}

void MainRunHost::setBarValue(retrieval::RunBar bar, int value)
{
    barOf(m_window.statusWindow(), bar)->setValue(value);
}

void MainRunHost::setBarVisible(retrieval::RunBar bar, bool visible)
{
    barOf(m_window.statusWindow(), bar)->setVisible(visible);
}

void MainRunHost::setStopCaption(const QString &caption)
{
    m_window.statusWindow()->setButtonCaption(caption);
}

void MainRunHost::showStatusForRun()
{
    m_window.statusWindow()->showForRun();
}

void MainRunHost::hideStatusAfterRun()
{
    m_window.statusWindow()->hideAfterRun();
}

QString MainRunHost::areaCode() const
{
    return m_window.controls().areaCode->text();
}

QString MainRunHost::prefix() const
{
    return m_window.controls().prefix->text();
}

void MainRunHost::setAreaCode(const QString &text)
{
    m_window.controls().areaCode->setText(text);
}

void MainRunHost::setPrefix(const QString &text)
{
    m_window.controls().prefix->setText(text);
}

void MainRunHost::setSuffixText(const QString &text)
{
    m_window.controls().suffix->setText(text);
}

void MainRunHost::setPageText(const QString &text)
{
    m_window.controls().page->setText(text);
}

void MainRunHost::setRequestUrl(const QString &url)
{
    m_window.controls().requestUrl->setText(url);
}

QString MainRunHost::directoryUrl() const
{
    return m_window.controls().directoryUrl->text();
}

void MainRunHost::setListCountText(const QString &text)
{
    m_window.controls().recordCount->setText(text);
}

void MainRunHost::setRetrievedText(const QString &text)
{
    m_window.controls().runCounter->setText(text);
}

bool MainRunHost::busyMarkVisible() const
{
    // Shown to the user or not, the mark stays set while the main window is hidden in the tray.
    return !m_window.controls().busyMark->isHidden();
}

// Goes through the window's own method instead of setting the control directly, as the reading
// side does.
void MainRunHost::setBusyMarkVisible(bool visible)
{
    m_window.setBusyMarkVisible(visible);
}

// Read from the check box on each call, since nothing is remembered between calls.
bool MainRunHost::autoMode() const
{
    return m_window.controls().autoMode->isChecked();
}

bool MainRunHost::autoGeocode() const
{
    return m_window.controls().autoGeocode->isChecked();
}

QString MainRunHost::listTableName() const
{
    return m_window.controls().listPicker->currentText();
}

QString MainRunHost::prefixTableName() const
{
    return m_window.controls().prefixPicker->currentText();
}

QString MainRunHost::masterPath() const
{
    return m_window.masterPath();
}

void MainRunHost::notice(const QString &text)
{
    // After the window was closed the run only winds down: nobody is left to read its messages.
    if (m_window.closing())
        return;
    ui::Dialogs::instance().notice(&m_window, text);
}

void MainRunHost::firstUseStep()
{
    m_window.firstUseStep();
}

void MainRunHost::refreshPrefixView()
{
    // These are two separate guarded calls, so the grid is still refreshed when the data refresh
    // fails.
    const MainControls &c = m_window.controls();
    guarded([&] { c.data2->refresh(); });
    guarded([&] { c.grid2->refresh(); });
}

void MainRunHost::startGeocoding()
{
    m_window.startGeocoding();
}

// Hands out the window's own fetcher by reference, so a run uses the window's fetcher instead of
// owning one.
retrieval::PageFetcher &MainRunHost::fetcher()
{
    return m_window.pageFetcher();
}

void MainRunHost::setCounterLine(const QString &text)
{
    m_window.statusWindow()->setCounterLine(text);
}

void MainRunHost::setCounterVisible(bool visible)
{
    m_window.statusWindow()->setCounterVisible(visible);
}

void MainRunHost::setTransferText(const QString &text)
{
    m_window.setTransferText(text);
}

void MainRunHost::setTextBuffer(const QString &text)
{
    // Replaces the whole content of the text buffer as plain text.
    m_window.controls().textBuffer->setPlainText(text);
}

void MainRunHost::showListQuery(const QString &sql)
{
    const MainControls &c = m_window.controls();
    // The record source is set outside guarded, before the refresh that reads it.
    c.data1->setRecordSource(sql);
    // A query the engine cannot read leaves the view empty; the run goes on.
    guarded([&] { c.data1->refresh(); });
}

// True shows the busy pointer, and false shows the default pointer.
void MainRunHost::setBusyPointer(bool busy)
{
    if (busy)
        ui::setBusyPointer();
    else
        ui::setDefaultPointer();
}

QString MainRunHost::geocoderUrl() const
{
    return m_window.geocoderUrl();
}

} // namespace app

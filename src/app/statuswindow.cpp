/*
 * Builds the run progress window at a fixed size and gives runs setters for its lines, bars and
 * button. Each line setter changes its label and then emits a signal, so the main window can
 * mirror the text. showForRun and hideAfterRun bracket a run by setting and clearing the shared
 * statusInUse run flag. The Stop button sets the shared stop flag and closes the window, which
 * deletes itself on close. The "Hide Me" label only hides it, so the window lives on and a run can
 * keep driving it.
 */
#include "statuswindow.h"

#include "clickfilter.h"
#include <keyboard.h>
#include <placement.h>
#include <paintlimiter.h>
#include <runflags.h>

#include <twips.h>
#include <waitcursor.h>

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace app {

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text, QRect geometry, Qt::Alignment alignment)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(alignment);
    l->setGeometry(geometry);
    return l;
}

QProgressBar *bar(QWidget *parent, const char *name, QRect geometry)
{
    auto *b = new QProgressBar(parent);
    b->setObjectName(QLatin1String(name));
    b->setTextVisible(false);
    b->setGeometry(geometry);
    return b;
}

} // namespace

StatusWindow::StatusWindow(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Prospectra"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The window cannot be resized, so its resizeEvent comes from the window being laid out when
    // first shown, and that is what raises busyMarkWanted.
    setFixedSize(ui::twipsSize(3285, 2430));
    new ui::PaintLimiter(this);

    m_line1 = label(this, "Label1", QStringLiteral("Getting Census Data"), ui::twipsRect(120, 120, 2985, 255),
                    Qt::AlignCenter);
    m_line2 = label(this, "Label2", QStringLiteral("Please Wait"), ui::twipsRect(120, 420, 2985, 255),
                    Qt::AlignCenter);
    m_upperBar = bar(this, "ProgressBar2", ui::twipsRect(120, 780, 2985, 255));
    m_upperBar->hide();
    m_lowerBar = bar(this, "ProgressBar1", ui::twipsRect(120, 1140, 2985, 255));
    // The counter label shares the lower bar's rectangle and lies over it. It starts hidden, and
    // setCounterVisible decides whether the text or the bar shows.
    m_counter =
        label(this, "Label3", QStringLiteral("Label3"), ui::twipsRect(120, 1140, 2985, 255), Qt::AlignCenter);
    m_counter->hide();
    m_button = new QPushButton(QStringLiteral("Stop"), this);
    m_button->setObjectName(QStringLiteral("Command1"));
    m_button->setGeometry(ui::twipsRect(1095, 1560, 1095, 375));
    m_hideMe = label(this, "Label4", QStringLiteral("Hide Me"), ui::twipsRect(2280, 1620, 825, 255),
                     Qt::AlignRight | Qt::AlignVCenter);

    connect(m_button, &QPushButton::clicked, this, &StatusWindow::stop);
    // Hiding instead of closing skips closeEvent, so no closing signal is sent, the window is not
    // deleted and its lines keep being mirrored.
    connect(ClickFilter::install(m_hideMe), &ClickFilter::clicked, this, &QWidget::hide);
    ui::orderTabsByLayout(this);
}

void StatusWindow::setLine1(const QString &text)
{
    m_line1->setText(text);
    emit line1Changed(text);
}

void StatusWindow::setLine2(const QString &text)
{
    m_line2->setText(text);
    emit line2Changed(text);
}

void StatusWindow::setCounterLine(const QString &text)
{
    m_counter->setText(text);
    emit counterLineChanged(text);
}

void StatusWindow::setCounterVisible(bool visible)
{
    m_counter->setVisible(visible);
}

QString StatusWindow::line1() const
{
    return m_line1->text();
}

QString StatusWindow::line2() const
{
    return m_line2->text();
}

void StatusWindow::setButtonCaption(const QString &caption)
{
    m_button->setText(caption);
}

void StatusWindow::showForRun()
{
    ui::runFlags().statusInUse = true;
    // A window the last run left reading "OK" (a retrieval that went on to geocode) stops this one.
    m_button->setText(QStringLiteral("Stop"));
    ui::centreOn(this, m_mainWindow);
    show();
}

void StatusWindow::hideAfterRun()
{
    // The window is hidden rather than closed, so the next run can show it again. released lets
    // the main window empty its mirrors, while closing is never emitted here.
    ui::runFlags().statusInUse = false;
    hide();
    emit released();
}

void StatusWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit busyMarkWanted();
}

void StatusWindow::closeEvent(QCloseEvent *event)
{
    // This runs whether the close comes from Stop or from the title bar. The pointer is reset
    // before listeners hear closing, and WA_DeleteOnClose then deletes the window.
    ui::setDefaultPointer();
    emit closing();
    event->accept();
}

void StatusWindow::stop()
{
    // The stop flag is set before close(), so a run polling the flags sees the request even though
    // the window is gone afterwards.
    ui::runFlags().stop = true;
    close();
}

} // namespace app

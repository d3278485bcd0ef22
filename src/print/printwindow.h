#pragma once

#include "printsettings.h"
#include "printwindowcontrols.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace print {

// frmPrint, "Print Query": prints a table or saved query of the master database as a list of chosen
// fields, or hands it to the label design workspace. First the source is chosen ("Print List"), then
// the fields ("Finish"). Modeless, fixed, centred on the screen; deleted when closed.
class PrintWindow : public QWidget
{
    Q_OBJECT
public:
    // settings: read when the list prints, so the preferences in effect then apply.
    PrintWindow(const QString &masterPath, std::function<PrintSettings()> settings, QWidget *parent = nullptr);
    ~PrintWindow() override;

    const PrintWindowControls &controls() const { return m_controls; }

signals:
    // "Print Labels or Form letters": the chosen table or query, empty when none; the window hides.
    void labelsChosen(const QString &source);
    // "Finish" printed the list; the window closes.
    void listPrinted();

private:
    void loadSources();
    void chooseSource();
    void printListPressed();
    void showFieldChoice();
    void moveField(QListWidget *from, QListWidget *to);
    void showButtons();
    void printChosen();
    void labelsPressed();

    QString m_masterPath;
    std::function<PrintSettings()> m_settings;
    PrintWindowControls m_controls;
    QString m_source; // the table or query whose fields List2 holds
    bool m_choosingFields = false;
};

} // namespace print

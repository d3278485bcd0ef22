#pragma once

#include "textimportcontrols.h"
#include "textimportrun.h"

#include <wizardstep.h>

#include <QWidget>

namespace transfer {

// FrmImport, "Text Import Wizard": a delimited text file becomes a new table of the master database,
// its fields named and typed over a preview. Modeless, a separate window owned by the main window
// (deleted when closed).
class TextImportWizard : public QWidget
{
    Q_OBJECT
public:
    TextImportWizard(const QString &masterPath, QWidget *mainWindow);
    ~TextImportWizard() override;

    // The load steps: an empty preview, the qualifier and type lists, the welcome page.
    void load();

signals:
    // A run finished and its table is in the master file: lists showing its tables may refill.
    void imported(const QString &table);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // rebuild: showing the fields page rebuilds the preview (unless a name was edited); a failed Finish
    // goes back to it with the fields as they were.
    void showPage(int page, bool rebuild = true);
    void setHeaderTexts(bool rebuild);
    void nextClicked();
    void previousClicked();
    void browse();
    void sourceTyped(const QString &text);
    void pathCheck();
    void delimiterClicked(int index);
    void rebuildPreview(const QString &delimiter);
    void columnClicked(int column);
    void fieldNameChanged(const QString &text);
    void fieldTypeChanged(const QString &text);
    void finishClicked();
    bool checkNames();
    void runImport();
    void importFailed(const QString &message);
    bool askCancel();

    QString m_masterPath;
    TextImportControls m_controls;
    ui::WizardStep m_page;
    QString m_sourcePath;
    QString m_destinationPath;
    QString m_tableName;
    int m_delimiterIndex = 0;
    QString m_delimiter;
    QList<TextImportField> m_fields;
    int m_currentColumn = -1;
    bool m_fieldsEdited = false;
    bool m_done = false;
    bool m_running = false;
    bool m_cancelRequested = false;
};

} // namespace transfer

#pragma once

#include "labelrun.h"
#include "printsettings.h"

#include <QMainWindow>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QSpinBox;

namespace print {

class FieldPicker;
class LabelLayoutWindow;
class LabelOptions;
class PreviewWindow;
class StatusPanel;
class TextToolbox;

// MDIForm1, "Label Design": the label options, the label layout, its text toolbox and field picker, and
// the preview, as child windows; the tool bar aligns and styles the layout's text and prints the labels
// of the label source.
class LabelWorkspace : public QMainWindow
{
    Q_OBJECT
public:
    using SettingsSource = std::function<PrintSettings()>;

    LabelWorkspace(const QString &masterPath, const QString &programFolder, SettingsSource settings,
                   QWidget *parent = nullptr);
    ~LabelWorkspace() override;

    // Shows the workspace for a table or saved query of the master database (empty: none), the label
    // options on top.
    void showFor(const QString &labelSource);
    // Hides the workspace and its child windows; the template is emptied, the current stock kept.
    void endWorkspace();

    QString labelSource() const { return m_labelSource; }
    // The labels that print and preview would make now.
    LabelRun currentRun() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    QMdiSubWindow *addChild(QWidget *form, bool frameless);
    void showChild(QMdiSubWindow *child);
    void align(Qt::Alignment alignment);
    void showLabelOptions();
    void labelOptionsConfirmed();
    void stockChosen();
    void showToolbox();
    void showFieldPicker();
    void printLabelsNow();
    void showPreview();
    void previewClosed();

    QString m_masterPath;
    QString m_labelSource;
    SettingsSource m_settings;
    QMdiArea *m_area;
    StatusPanel *m_status;
    bool m_placed = false; // centred over the parent when first shown
    QSpinBox *m_start = nullptr;
    QSpinBox *m_copies = nullptr;
    LabelOptions *m_options;
    LabelLayoutWindow *m_layout;
    TextToolbox *m_toolbox;
    FieldPicker *m_picker;
    PreviewWindow *m_preview;
    QMdiSubWindow *m_optionsFrame;
    QMdiSubWindow *m_layoutFrame;
    QMdiSubWindow *m_toolboxFrame;
    QMdiSubWindow *m_pickerFrame;
    QMdiSubWindow *m_previewFrame;
};

} // namespace print

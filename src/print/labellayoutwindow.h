#pragma once

#include <QWidget>

class QMenu;
class QMenuBar;
class QTextDocument;
class QTextEdit;

namespace print {

class TextBoxEdit;

// Form15, "Label Layout": one label's template as rich text, in Text1, with [field] placeholders. Its
// File, Edit and Insert menus go on the workspace's menu bar.
class LabelLayoutWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LabelLayoutWindow(QWidget *parent = nullptr);

    // Puts the layout's menus on the bar.
    void addMenus(QMenuBar *bar);

    QTextEdit *textBox() const { return m_text; }
    TextBoxEdit *edit() const { return m_edit; }
    const QTextDocument *labelTemplate() const;

    // The text area as large as one label, 96 pixels to an inch (nothing below a usable minimum).
    void setLabelSize(double widthInches, double heightInches);

    void newTemplate();
    void openTemplate();
    void saveTemplate();

signals:
    void labelSetupChosen();
    void previewChosen();
    void closeChosen();
    void databaseFieldChosen();

private:
    void updateEditMenu();
    void useDocument(QTextDocument *document);

    QTextEdit *m_text;
    TextBoxEdit *m_edit;
    QMenu *m_editMenu = nullptr;
};

// The text of a rich text file into document; false, with the document untouched, when the file cannot
// be read or is no rich text this program can take.
bool loadRichText(const QString &path, QTextDocument &document);
// The document as a rich text file, written whole or not at all.
bool saveRichText(const QTextDocument &document, const QString &path);

} // namespace print

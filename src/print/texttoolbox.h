#pragma once

#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace print {

// What a selection's characters share: each item empty when they differ (or nothing is selected).
struct SelectionStyle {
    std::optional<QString> family;
    std::optional<double> size;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
};
SelectionStyle selectionStyle(const QTextCursor &selection);

// A size box's text as a point size: a number from 1 to 1638, else nothing.
std::optional<double> pointSizeOf(const QString &text);

// Form16, "Text ToolBox": font, size and style for the label layout's selection.
class TextToolbox : public QWidget
{
    Q_OBJECT
public:
    TextToolbox(QTextEdit *layoutText, QWidget *parent = nullptr);

    // The load steps: the lists filled, then the boxes set from the layout's selection.
    void load();
    void apply();

private:
    void updateSample();

    QPointer<QTextEdit> m_layoutText;
    QListWidget *m_fonts;
    QComboBox *m_sizes;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QCheckBox *m_underline;
    QLineEdit *m_sample;
};

} // namespace print

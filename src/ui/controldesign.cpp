#include "controldesign.h"

#include "checklist.h"
#include "datagrid.h"
#include "keyboard.h"
#include "datasource.h"
#include "twips.h"
#include "urllink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

namespace ui {

namespace {

QComboBox *newPicker(const QString &text, QWidget *parent)
{
    auto *picker = new QComboBox(parent);
    picker->setEditable(true);
    picker->setInsertPolicy(QComboBox::NoInsert);
    // Lists can hold thousands of entries: never measure them all for a size.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (!text.isEmpty())
        picker->setEditText(text);
    return picker;
}

} // namespace

QWidget *createControl(ControlKind kind, const QString &caption, QWidget *parent)
{
    switch (kind) {
    case ControlKind::Grid:
        return new DataGrid(parent);
    case ControlKind::Data: {
        auto *data = new DataSource(parent);
        if (!caption.isEmpty())
            data->setCaption(caption);
        return data;
    }
    case ControlKind::Frame:
        return new QGroupBox(caption, parent);
    case ControlKind::Picker:
        return newPicker(caption, parent);
    case ControlKind::Button:
        return new QPushButton(caption, parent);
    case ControlKind::Label:
        return new QLabel(caption, parent);
    case ControlKind::TextBox:
        return new QLineEdit(caption, parent);
    case ControlKind::TextArea: {
        // Tab leaves the box: its texts (SQL, notes) never need a tab character.
        auto *area = new QPlainTextEdit(caption, parent);
        area->setTabChangesFocus(true);
        return area;
    }
    case ControlKind::Option:
        return new QRadioButton(caption, parent);
    case ControlKind::Check:
        return new QCheckBox(caption, parent);
    case ControlKind::RichText: {
        auto *rich = new QTextEdit(parent);
        rich->setTabChangesFocus(true);
        if (!caption.isEmpty())
            rich->setText(caption);
        return rich;
    }
    case ControlKind::Link: {
        auto *link = new URLLink(parent);
        if (!caption.isEmpty())
            link->setText(caption);
        return link;
    }
    case ControlKind::List:
        return new QListWidget(parent);
    case ControlKind::CheckList:
        return new CheckList(parent);
    case ControlKind::MultiList: {
        auto *list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return list;
    }
    case ControlKind::ProgressBar: {
        auto *bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        return bar;
    }
    case ControlKind::Tree: {
        auto *tree = new QTreeWidget(parent);
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        return tree;
    }
    case ControlKind::Report: {
        auto *report = new QTreeWidget(parent);
        report->setRootIsDecorated(false);
        report->setUniformRowHeights(true);
        report->setHeaderLabels(caption.split(QLatin1Char('|')));
        return report;
    }
    case ControlKind::DropDown:
        return new QComboBox(parent);
    }
    return nullptr;
}

void buildControls(QWidget *window, std::span<const ControlDesign> design, const ControlFactory &factory)
{
    for (const ControlDesign &d : design) {
        QWidget *parent = d.parent ? control<QWidget>(window, d.parent) : window;
        Q_ASSERT_X(parent, d.name, "a control's frame must come earlier in the design");
        QWidget *made = factory ? factory(d, parent) : nullptr;
        if (!made)
            made = createControl(d.kind, QLatin1String(d.caption), parent);
        made->setObjectName(QLatin1String(d.name));
        // Every control has a tag, empty or not: anchoring follows it and scripts can read it.
        made->setProperty("tag", QString::fromLatin1(d.tag));
        if (*d.toolTip)
            made->setToolTip(QString::fromLatin1(d.toolTip));
        made->setGeometry(twipsRect(d.left, d.top, d.width, d.height));
        if (d.hidden)
            made->hide();
    }
    orderTabsByLayout(window);
}

} // namespace ui

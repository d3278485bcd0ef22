#include "anchoring.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

// Qt's composite controls build their own inner widgets, some of them only when first needed (a
// grid's cell editor, an MDI area's child windows); those parts are the control's, not the window's.
bool keepsOwnParts(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QTabBar *>(w) || qobject_cast<const QAbstractSlider *>(w) ||
           qobject_cast<const QProgressBar *>(w) || qobject_cast<const QMenuBar *>(w) ||
           qobject_cast<const QToolBar *>(w) || qobject_cast<const QStatusBar *>(w);
}

void collect(const QWidget *parent, QList<QWidget *> &controls)
{
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow()) // popups, menus and dialogs owned by the window are windows of their own
            continue;
        controls << w;
        if (!keepsOwnParts(w))
            collect(w, controls);
    }
}

enum class Edge { Left, Top, Width, Height };

struct TagRule {
    const char *code;
    QList<Edge> edges; // applied in this order
};

const QList<TagRule> &tagRules()
{
    static const QList<TagRule> rules = {
        {"rx", {Edge::Left}},
        {"ry", {Edge::Top}},
        {"rxy", {Edge::Left, Edge::Top}},
        {"sx", {Edge::Width}},
        {"sy", {Edge::Height}},
        {"sxy", {Edge::Width, Edge::Height}},
        {"syrx", {Edge::Height, Edge::Left}},
        {"rysx", {Edge::Top, Edge::Width}},
    };
    return rules;
}

const QList<Edge> *edgesFor(const QString &tag)
{
    const QString code = tag.toLower();
    for (const TagRule &rule : tagRules()) {
        if (code == QLatin1String(rule.code))
            return &rule.edges;
    }
    return nullptr;
}

// Makes one assignment; a size that would be negative is left as it is.
void assign(QWidget *control, Edge edge, QSize window, QPoint pair)
{
    QRect g = control->geometry();
    switch (edge) {
    case Edge::Left:
        g.moveLeft(window.width() - g.width() - pair.x());
        break;
    case Edge::Top:
        g.moveTop(window.height() - g.height() - pair.y());
        break;
    case Edge::Width: {
        const int width = window.width() - g.left() - pair.x();
        if (width < 0)
            return;
        g.setWidth(width);
        break;
    }
    case Edge::Height: {
        const int height = window.height() - g.top() - pair.y();
        if (height < 0)
            return;
        g.setHeight(height);
        break;
    }
    }
    control->setGeometry(g);
}

} // namespace

QList<QWidget *> anchorControls(QWidget *window)
{
    QList<QWidget *> controls;
    if (window)
        collect(window, controls);
    return controls;
}

AnchorRecord recordAnchors(QWidget *window, int width, int height)
{
    AnchorRecord record;
    for (const QWidget *control : anchorControls(window)) {
        const QRect g = control->geometry();
        record << QPoint(width - (g.left() + g.width()), height - (g.top() + g.height()));
    }
    return record;
}

void applyAnchors(QWidget *window, const AnchorRecord &record)
{
    if (!window)
        return;
    const QSize size = window->size();
    const QList<QWidget *> controls = anchorControls(window);
    for (qsizetype k = 0; k < controls.size() && k < record.size(); ++k) {
        const QList<Edge> *edges = edgesFor(controls[k]->property("tag").toString());
        if (!edges)
            continue;
        for (Edge edge : *edges)
            assign(controls[k], edge, size, record[k]);
    }
}

} // namespace ui

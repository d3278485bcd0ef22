#include "widgetproperties.h"

#include "widgetitems.h"
#include "widgetlocator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <functional>

namespace ui {

namespace {

using Reader = std::function<std::optional<QString>(const Located &)>;

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString itemText(const QModelIndex &index)
{
    return index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
}

std::optional<QString> controlText(const Located &t)
{
    const QObject *o = t.object;
    if (auto *w = qobject_cast<const QLabel *>(o))
        return w->text();
    if (auto *w = qobject_cast<const QLineEdit *>(o))
        return w->text();
    if (auto *w = qobject_cast<const QAbstractButton *>(o))
        return shownCaption(w->text());
    if (auto *w = qobject_cast<const QComboBox *>(o))
        return w->currentText();
    if (auto *w = qobject_cast<const QTextEdit *>(o))
        return w->toPlainText();
    if (auto *w = qobject_cast<const QPlainTextEdit *>(o))
        return w->toPlainText();
    if (auto *w = qobject_cast<const QGroupBox *>(o))
        return shownCaption(w->title());
    if (auto *w = qobject_cast<const QAbstractItemView *>(o))
        return itemText(w->currentIndex());
    if (const QVariant text = o->property("text"); text.isValid())
        return text.toString(); // controls of the program's own with a text
    return std::nullopt;
}

std::optional<QString> caption(const Located &t)
{
    if (t.isWindow())
        return t.window->windowTitle();
    return controlText(t);
}

std::optional<QString> enabled(const Located &t)
{
    if (const QWidget *w = t.widget())
        return boolText(w->isEnabled());
    return std::nullopt;
}

std::optional<QString> visible(const Located &t)
{
    if (t.isWindow())
        return boolText(windowShown(t.window));
    if (const QWidget *w = t.widget())
        return boolText(w->isVisible());
    return std::nullopt;
}

std::optional<QString> checked(const Located &t)
{
    if (auto *w = qobject_cast<const QAbstractButton *>(t.object))
        return boolText(w->isChecked());
    if (auto *w = qobject_cast<const QGroupBox *>(t.object))
        return boolText(w->isChecked());
    return std::nullopt;
}

std::optional<QString> count(const Located &t)
{
    if (auto *w = qobject_cast<const QComboBox *>(t.object))
        return QString::number(w->count());
    if (auto *w = qobject_cast<const QTabWidget *>(t.object))
        return QString::number(w->count());
    if (auto *w = qobject_cast<const QAbstractItemView *>(t.object))
        return QString::number(w->model() ? w->model()->rowCount(w->rootIndex()) : 0);
    return std::nullopt;
}

std::optional<QString> index(const Located &t)
{
    if (auto *w = qobject_cast<const QComboBox *>(t.object))
        return QString::number(w->currentIndex());
    if (auto *w = qobject_cast<const QTabWidget *>(t.object))
        return QString::number(w->currentIndex());
    if (auto *w = qobject_cast<const QAbstractItemView *>(t.object))
        return QString::number(w->currentIndex().row());
    return std::nullopt;
}

std::optional<QString> current(const Located &t)
{
    if (auto *w = qobject_cast<const QComboBox *>(t.object))
        return w->currentText();
    if (auto *w = qobject_cast<const QAbstractItemView *>(t.object))
        return itemText(w->currentIndex());
    return std::nullopt;
}

std::optional<QString> selected(const Located &t)
{
    auto *w = qobject_cast<const QAbstractItemView *>(t.object);
    if (!w || !w->selectionModel())
        return std::nullopt;
    QModelIndexList rows = w->selectionModel()->selectedIndexes();
    std::sort(rows.begin(), rows.end());
    QStringList texts;
    for (const QModelIndex &i : rows)
        texts << itemText(i);
    return texts.join(QLatin1Char('|'));
}

std::optional<QString> ticked(const Located &t)
{
    if (!itemModelOf(t.object))
        return std::nullopt;
    return tickedItems(t.object).join(QLatin1Char('|'));
}

std::optional<QString> items(const Located &t)
{
    if (!itemModelOf(t.object))
        return std::nullopt;
    return itemRows(t.object).join(QLatin1Char('|'));
}

std::optional<QString> keys(const Located &t)
{
    if (!itemModelOf(t.object))
        return std::nullopt;
    return itemKeys(t.object).join(QLatin1Char('|'));
}

// Place and size in pixels, in the coordinates of the control's container.
std::optional<QString> geometryPart(const Located &t, int (QRect::*part)() const)
{
    auto *w = qobject_cast<const QWidget *>(t.object);
    if (!w)
        return std::nullopt;
    return QString::number((w->geometry().*part)());
}
std::optional<QString> left(const Located &t) { return geometryPart(t, &QRect::x); }
std::optional<QString> top(const Located &t) { return geometryPart(t, &QRect::y); }
std::optional<QString> width(const Located &t) { return geometryPart(t, &QRect::width); }
std::optional<QString> height(const Located &t) { return geometryPart(t, &QRect::height); }

struct KnownProperty {
    const char *name;
    Reader read;
};

const QList<KnownProperty> &knownProperties()
{
    static const QList<KnownProperty> known = {
        {"text", controlText}, {"caption", caption}, {"enabled", enabled}, {"visible", visible},
        {"checked", checked},  {"count", count},     {"index", index},     {"current", current},
        {"selected", selected}, {"ticked", ticked},  {"items", items},     {"left", left},       {"top", top},
        {"width", width},       {"height", height},    {"keys", keys},
    };
    return known;
}

QString variantText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return boolText(value.toBool());
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char('|'));
    return value.toString();
}

std::optional<QString> qtProperty(const QObject *o, const QString &name)
{
    QVariant value = o->property(name.toUtf8().constData());
    if (!value.isValid()) {
        // Design names are often written capitalised ("Caption", "ListCount").
        const QMetaObject *meta = o->metaObject();
        for (int i = 0; i < meta->propertyCount() && !value.isValid(); ++i) {
            if (QString::fromLatin1(meta->property(i).name()).compare(name, Qt::CaseInsensitive) == 0)
                value = meta->property(i).read(o);
        }
        for (const QByteArray &dynamic : o->dynamicPropertyNames()) {
            if (!value.isValid() && QString::fromUtf8(dynamic).compare(name, Qt::CaseInsensitive) == 0)
                value = o->property(dynamic.constData());
        }
    }
    if (!value.isValid())
        return std::nullopt;
    return variantText(value);
}

} // namespace

std::optional<QString> readProperty(const Located &target, const QString &name)
{
    if (!target.object)
        return std::nullopt;
    for (const KnownProperty &p : knownProperties()) {
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            if (std::optional<QString> value = p.read(target))
                return value;
            break; // "text" of a plain widget and the like: the object may still have it
        }
    }
    return qtProperty(target.object, name);
}

QStringList dumpProperties(const Located &target)
{
    QStringList lines;
    if (!target.object)
        return lines;
    lines << QStringLiteral("class = %1").arg(QLatin1String(target.object->metaObject()->className()));
    for (const KnownProperty &p : knownProperties()) {
        if (std::optional<QString> value = p.read(target))
            lines << QStringLiteral("%1 = %2").arg(QLatin1String(p.name), *value);
    }
    for (const QByteArray &dynamic : target.object->dynamicPropertyNames()) {
        if (dynamic.startsWith("_q_"))
            continue; // Qt's own bookkeeping
        lines << QStringLiteral("%1 = %2").arg(QString::fromUtf8(dynamic),
                                               variantText(target.object->property(dynamic)));
    }
    if (target.isWindow()) {
        QStringList names;
        for (const QWidget *w : target.window->findChildren<QWidget *>()) {
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                names << w->objectName();
        }
        lines << QStringLiteral("controls = %1").arg(names.join(QLatin1String(", ")));
    }
    return lines;
}

bool valueMatches(const QString &actual, const QString &expected)
{
    const bool boolean = actual == QLatin1String("true") || actual == QLatin1String("false");
    if (boolean)
        return actual.compare(expected, Qt::CaseInsensitive) == 0;
    return actual == expected;
}

// A caption as shown: a single '&' marks the access key and is not shown, "&&" shows one '&'.
QString shownCaption(const QString &caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

} // namespace ui

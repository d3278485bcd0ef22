/*
 * Defines the verbs a driver script can use and turns each step into a StepOutcome. A table pairs
 * each verb with its argument bounds, a usage line and a function. findStepKind finds the entry
 * for a verb, and the handlers index their arguments without checks, so they rely on the count
 * lying within the entry's bounds. Most steps act at once and return Done or Failed. expect and
 * expect-message return a Poll whose check closure the runner repeats, and wait returns Sleep.
 * Resizes are queued to the event loop, and relative file arguments go through scriptPath.
 */
#include "scriptsteps.h"

#include "consoleline.h"
#include "dialogs.h"
#include "menuchoice.h"
#include "pickchoice.h"
#include "widgetactions.h"
#include "widgetlocator.h"
#include "widgetproperties.h"

#include <engine.h>
#include <engineerror.h>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

using Args = QStringList;
using Options = ScriptRunner::Options;

// Runs action on the control PATH names, or fails naming what is missing.
template <typename F>
StepOutcome onControl(const QString &path, F action)
{
    // locate gives either an object or a reason in why. The action returns an empty string for
    // success, which failedIf turns into Done.
    const Located target = locate(path);
    if (!target.object)
        return StepOutcome::failed(target.why);
    return StepOutcome::failedIf(action(target.object));
}

StepOutcome mouseStep(const Args &args, MouseAction action)
{
    // value(1) yields an empty string when the optional ITEM is absent, where args[1] would be out
    // of range.
    const QString item = args.value(1);
    return onControl(args[0], [&](QObject *control) { return mouseOn(control, action, item); });
}

StepOutcome tickStep(const Args &args, bool ticked)
{
    const QString item = args.value(1);
    return onControl(args[0], [&](QObject *control) { return tickItem(control, item, ticked); });
}

StepOutcome selectStep(const Args &args)
{
    const Located target = locate(args[0]);
    if (!target.object)
        return StepOutcome::failed(target.why);
    // A combo box is picked by opening its list as a person would; any other control goes through
    // selectInView.
    if (auto *combo = qobject_cast<QComboBox *>(target.object)) {
        if (!combo->isVisible())
            return StepOutcome::failed(QStringLiteral("not visible"));
        if (!combo->isEnabled())
            return StepOutcome::failed(QStringLiteral("disabled"));
        return pickFromCombo(combo, args[1]);
    }
    return StepOutcome::failedIf(selectInView(target.object, args[1]));
}

StepOutcome menuStep(const Args &args)
{
    // Menus are found on a named window, not a control path, and the Top>Entry text is passed on
    // as written.
    QWidget *window = findWindow(args[0]);
    if (!window)
        return StepOutcome::failed(QStringLiteral("no window %1").arg(args[0]));
    return chooseMenu(window, args[1]);
}

StepOutcome closeStep(const Args &args)
{
    QWidget *window = findWindow(args[0]);
    if (!window)
        return StepOutcome::failed(QStringLiteral("no window %1").arg(args[0]));
    return StepOutcome::failedIf(closeWindow(window));
}

StepOutcome answerStep(const Args &args)
{
    const std::optional<Answer> answer = answerFromText(args[0]);
    // An unrecognised word fails before anything is queued.
    if (!answer)
        return StepOutcome::failed(QStringLiteral("answer is Yes, No, OK or Cancel"));
    // The step finishes at once; it does not wait for a dialog to appear.
    Dialogs::instance().queueAnswer(*answer);
    return StepOutcome::done();
}

StepOutcome expectStep(const Args &args)
{
    const QString path = args[0];
    const QString property = args[1];
    const QString expected = args[2];
    StepOutcome outcome;
    outcome.kind = StepOutcome::Poll;
    // The arguments are captured by value because the closure outlives args and runs on every
    // poll. The control is located again each time, so it may appear later.
    outcome.check = [path, property, expected]() -> StepCheck {
        const Located target = locate(path);
        std::optional<QString> actual;
        if (target.object)
            actual = readProperty(target, property);
        else if (property.compare(QLatin1String("visible"), Qt::CaseInsensitive) == 0 && !target.window)
            actual = QStringLiteral("false"); // a window that does not exist is not shown
        if (!actual)
            return {StepCheck::Waiting,
                    target.object ? QStringLiteral("no property %1").arg(property) : target.why};
        if (valueMatches(*actual, expected))
            return {StepCheck::Holds, QString()};
        return {StepCheck::Waiting,
                QStringLiteral("%1 is \"%2\", expected \"%3\"").arg(property, *actual, expected)};
    };
    return outcome;
}

StepOutcome expectMessageStep(const Args &args)
{
    const QString expected = args[0];
    StepOutcome outcome;
    outcome.kind = StepOutcome::Poll;
    outcome.check = [expected]() -> StepCheck {
        // Each poll takes one message off the queue. A message that differs fails at once instead
        // of waiting for another, while no message at all keeps waiting.
        const std::optional<ShownDialog> message = Dialogs::instance().takeNextMessage();
        if (!message)
            return {StepCheck::Waiting, QStringLiteral("no message was shown")};
        if (message->text == expected)
            return {StepCheck::Holds, QString()};
        return {StepCheck::Fails, QStringLiteral("the message was \"%1\"").arg(message->text)};
    };
    return outcome;
}

// A first cell as the script writes it: Null as empty, Yes/No as true/false, dates without a zone.
QString cellForScript(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime when = value.toDateTime();
        // A date-time at exactly midnight prints only the date; any other time adds hours, minutes
        // and seconds.
        return when.time() == QTime(0, 0) ? when.toString(QStringLiteral("yyyy-MM-dd"))
                                          : when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return value.toString();
}

// The first cell of a query's result, or the records an action changed.
QString runSql(db::Database &database, const QString &sql)
{
    // Only text starting with SELECT is tried as a query. Everything else goes to execute, and the
    // count it returns is given as text.
    if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
        try {
            db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot);
            // An empty result, or one with no columns, gives an empty string.
            return rs.eof() || rs.fieldCount() == 0 ? QString() : cellForScript(rs.value(0));
        } catch (const db::EngineError &e) {
            if (e.number() != db::Err::InvalidOperation) // SELECT ... INTO is an action
                throw;
        }
    }
    return QString::number(database.execute(sql));
}

StepOutcome sqlStep(const Options &options, const Args &args)
{
    // A relative FILE is taken from the base folder.
    const QString file = scriptPath(options, args[0]);
    const QString &sql = args[1];
    QString actual;
    try {
        db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(file);
        actual = runSql(database, sql);
        database.close();
    } catch (const db::EngineError &e) {
        // Engine errors, including the ones rethrown by runSql, end the step with their number and
        // description.
        return StepOutcome::failed(QStringLiteral("Error %1: %2").arg(e.number()).arg(e.description()));
    }
    // The value is printed whether or not it matches, so a failing run shows what was read.
    printLine(QStringLiteral("sql: %1").arg(actual));
    // The comparison is exact text: a count of 3 needs EXPECTED to be 3.
    if (actual != args[2])
        return StepOutcome::failed(QStringLiteral("got \"%1\", expected \"%2\"").arg(actual, args[2]));
    return StepOutcome::done();
}

StepOutcome waitStep(const Args &args)
{
    bool ok = false;
    // Text that is not a number, or a negative one, fails; zero is accepted.
    const int ms = args[0].toInt(&ok);
    if (!ok || ms < 0)
        return StepOutcome::failed(QStringLiteral("wait takes milliseconds"));
    StepOutcome outcome;
    // The runner does the waiting; the step itself returns at once.
    outcome.kind = StepOutcome::Sleep;
    outcome.sleepMs = ms;
    return outcome;
}

StepOutcome screenshotStep(const Options &options, const Args &args)
{
    QWidget *window = findWindow(args[0]);
    if (!window)
        return StepOutcome::failed(QStringLiteral("no window %1").arg(args[0]));
    const QString file = scriptPath(options, args[1]);
    // Missing folders are created first. A failure there shows up as the save failing.
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!window->grab().save(file, "PNG"))
        return StepOutcome::failed(QStringLiteral("cannot write %1").arg(file));
    return StepOutcome::done();
}

// A size in pixels from a step's arguments; why not when they are no such size.
QString sizeFromArgs(const Args &args, QSize *size)
{
    bool okWidth = false;
    bool okHeight = false;
    *size = QSize(args[1].toInt(&okWidth), args[2].toInt(&okHeight));
    if (!okWidth || !okHeight || size->width() <= 0 || size->height() <= 0)
        return QStringLiteral("takes a width and a height in pixels");
    return QString();
}

// Sets a window's size in pixels, as dragging its border would: only within the sizes its border allows.
StepOutcome resizeStep(const Args &args)
{
    QWidget *window = findWindow(args[0]);
    if (!window)
        return StepOutcome::failed(QStringLiteral("no window %1").arg(args[0]));
    QSize size;
    if (QString why = sizeFromArgs(args, &size); !why.isEmpty())
        return StepOutcome::failed(QStringLiteral("resize ") + why);
    // A window that is not shown has no border to drag.
    if (!windowShown(window))
        return StepOutcome::failed(QStringLiteral("window %1 is not shown").arg(args[0]));
    // Equal minimum and maximum sizes mean a fixed-size window, which a border drag cannot change.
    if (window->minimumSize() == window->maximumSize())
        return StepOutcome::failed(QStringLiteral("window %1 has a fixed size").arg(args[0]));
    // Clamping changes a size that is out of range, so the two differ. For 100x50 with a minimum
    // of 200x100 the clamped size is 200x100, and the step fails.
    if (size != size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize()))
        return StepOutcome::failed(QStringLiteral("window %1 takes sizes from %2x%3 to %4x%5")
                                       .arg(args[0])
                                       .arg(window->minimumWidth())
                                       .arg(window->minimumHeight())
                                       .arg(window->maximumWidth())
                                       .arg(window->maximumHeight()));
    // The resize is queued to run after the step returns. The QPointer skips it if the window is
    // destroyed before then.
    QPointer<QWidget> guard(window);
    QMetaObject::invokeMethod(
        window,
        [guard, size] {
            if (guard)
                guard->resize(size);
        },
        Qt::QueuedConnection);
    return StepOutcome::done();
}

// Sets a window's size as the program itself could, past a fixed size: no person can do this.
StepOutcome forceSizeStep(const Args &args)
{
    QWidget *window = findWindow(args[0]);
    if (!window)
        return StepOutcome::failed(QStringLiteral("no window %1").arg(args[0]));
    QSize size;
    if (QString why = sizeFromArgs(args, &size); !why.isEmpty())
        return StepOutcome::failed(QStringLiteral("force-size ") + why);
    // Unlike resize, this step neither checks that the window is shown nor checks the window's
    // limits.
    QPointer<QWidget> guard(window);
    QMetaObject::invokeMethod(
        window,
        [guard, size] {
            if (!guard)
                return;
            // The limits are lifted first because resize clamps to them; the window keeps no
            // minimum or maximum afterwards.
            guard->setMinimumSize(0, 0);
            guard->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            guard->resize(size);
        },
        Qt::QueuedConnection);
    return StepOutcome::done();
}

StepOutcome dumpStep(const Args &args)
{
    const Located target = locate(args[0]);
    if (!target.object)
        return StepOutcome::failed(target.why);
    // Each property line is printed indented by two spaces.
    for (const QString &line : dumpProperties(target))
        printLine(QStringLiteral("  %1").arg(line));
    return StepOutcome::done();
}

const QList<StepKind> &stepKinds()
{
    // Each entry holds the verb, the minimum and maximum argument counts, the usage text and the
    // function. findStepKind matches verbs exactly, so all of them are lower case, as parseScript
    // makes them.
    static const QList<StepKind> kinds = {
        {"click", 1, 2, "click PATH [ITEM]",
         [](const Options &, const Args &a) { return mouseStep(a, MouseAction::Click); }},
        {"dblclick", 1, 2, "dblclick PATH [ITEM]",
         [](const Options &, const Args &a) { return mouseStep(a, MouseAction::DoubleClick); }},
        {"rclick", 1, 2, "rclick PATH [ITEM]",
         [](const Options &, const Args &a) { return mouseStep(a, MouseAction::RightClick); }},
        {"type", 2, 2, "type PATH TEXT",
         [](const Options &, const Args &a) {
             // TEXT is passed whole; quoting it in the script keeps its blanks.
             return onControl(a[0], [&](QObject *control) { return typeInto(control, a[1]); });
         }},
        {"select", 2, 2, "select PATH ITEM", [](const Options &, const Args &a) { return selectStep(a); }},
        {"tick", 1, 2, "tick PATH [ITEM]", [](const Options &, const Args &a) { return tickStep(a, true); }},
        {"untick", 1, 2, "untick PATH [ITEM]",
         [](const Options &, const Args &a) { return tickStep(a, false); }},
        {"menu", 2, 2, "menu WINDOW \"Top>Entry\"",
         [](const Options &, const Args &a) { return menuStep(a); }},
        {"key", 2, 2, "key PATH KEYS",
         [](const Options &, const Args &a) {
             return onControl(a[0], [&](QObject *target) { return pressKeysOn(target, a[1]); });
         }},
        {"expand", 2, 2, "expand PATH ITEM",
         [](const Options &, const Args &a) {
             return onControl(a[0], [&](QObject *target) { return expandItem(target, a[1], true); });
         }},
        {"collapse", 2, 2, "collapse PATH ITEM",
         [](const Options &, const Args &a) {
             return onControl(a[0], [&](QObject *target) { return expandItem(target, a[1], false); });
         }},
        {"edit", 3, 3, "edit PATH ITEM TEXT",
         [](const Options &, const Args &a) {
             return onControl(a[0], [&](QObject *target) { return editItem(target, a[1], a[2]); });
         }},
        {"drop", 2, 2, "drop PATH TEXT",
         [](const Options &, const Args &a) {
             return onControl(a[0], [&](QObject *target) { return dropText(target, a[1]); });
         }},
        {"close", 1, 1, "close WINDOW", [](const Options &, const Args &a) { return closeStep(a); }},
        {"answer", 1, 1, "answer Yes|No|OK|Cancel",
         [](const Options &, const Args &a) { return answerStep(a); }},
        {"input", 1, 1, "input TEXT",
         [](const Options &, const Args &a) {
             // The text is queued for a later input box; the step finishes at once.
             Dialogs::instance().queueInput(a[0]);
             return StepOutcome::done();
         }},
        {"file", 1, 1, "file PATH",
         [](const Options &o, const Args &a) {
             // The path is resolved now, so the dialog that takes it later gets the full path.
             Dialogs::instance().queueFile(scriptPath(o, a[0]));
             return StepOutcome::done();
         }},
        {"expect", 3, 3, "expect PATH PROPERTY VALUE",
         [](const Options &, const Args &a) { return expectStep(a); }},
        {"expect-message", 1, 1, "expect-message TEXT",
         [](const Options &, const Args &a) { return expectMessageStep(a); }},
        {"sql", 3, 3, "sql FILE \"SQL\" EXPECTED", sqlStep},
        {"remove", 1, 1, "remove FILE",
         [](const Options &o, const Args &a) {
             // What another program (a file manager) does to a file a window has chosen.
             const QString file = scriptPath(o, a[0]);
             // Fails when the file is missing or cannot be removed.
             if (!QFile::remove(file))
                 return StepOutcome::failed(QStringLiteral("cannot remove %1").arg(file));
             return StepOutcome::done();
         }},
        {"wait", 1, 1, "wait MS", [](const Options &, const Args &a) { return waitStep(a); }},
        {"screenshot", 2, 2, "screenshot WINDOW FILE.png", screenshotStep},
        {"resize", 3, 3, "resize WINDOW WIDTH HEIGHT",
         [](const Options &, const Args &a) { return resizeStep(a); }},
        {"force-size", 3, 3, "force-size WINDOW WIDTH HEIGHT",
         [](const Options &, const Args &a) { return forceSizeStep(a); }},
        {"dump", 1, 1, "dump PATH", [](const Options &, const Args &a) { return dumpStep(a); }},
    };
    return kinds;
}

} // namespace

StepCheck failClosing(const QString &why)
{
    // Popups are closed before failing, so a failed step leaves no menu or list open over the next
    // one.
    dismissPopups();
    return {StepCheck::Fails, why};
}

const StepKind *findStepKind(const QString &verb)
{
    // A linear, case-sensitive search over the 26 entries; a verb not in the table gives null.
    for (const StepKind &kind : stepKinds()) {
        if (verb == QLatin1String(kind.verb))
            return &kind;
    }
    return nullptr;
}

QString scriptPath(const ScriptRunner::Options &options, const QString &path)
{
    // An empty or absolute path, or one with no base folder set, comes back unchanged. With base
    // /tmp/run, out/a.png becomes /tmp/run/out/a.png.
    if (path.isEmpty() || QDir::isAbsolutePath(path) || options.baseFolder.isEmpty())
        return path;
    return QDir(options.baseFolder).filePath(path);
}

} // namespace ui

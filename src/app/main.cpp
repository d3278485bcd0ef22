// prospectra: the program. "autostart" is accepted; "--script FILE" (or "-") drives the windows from a
// script of UI steps and ends with its outcome; "--step-timeout S" sets how long a step may wait. The
// compact program starts it again with the outcome of a compact-and-repair, which is then shown.
#include "getnumbers.h"
#include "programfolder.h"

#include <compactoutcome.h>

#include <automation.h>
#include <dialogs.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

// What the command line asked for; a non-empty error makes main print it with the usage line and
// return 2.
struct Arguments {
    bool autostart = false;
    QString script;
    int stepTimeoutSeconds = 0;
    std::optional<compact::CompactOutcome> compacted;
    QString error;
};

// Walks the arguments once, left to right, trying CompactOutcome::parse first at each place. A
// positive count means it took that many arguments, so i skips past them, minus one for the loop's
// own ++i: taking 3 at i = 0 leaves i = 2, and the next pass reads args[3]. A negative count marks
// a malformed outcome and stops the walk.
Arguments parseArguments(const QStringList &args)
{
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        compact::CompactOutcome outcome;
        if (const int taken = compact::CompactOutcome::parse(args, i, &outcome)) {
            if (taken < 0) {
                parsed.error = QStringLiteral("malformed compact outcome: ") + args.mid(i).join(QLatin1Char(' '));
                break;
            }
            parsed.compacted = outcome;
            i += taken - 1;
        } else if (arg.toLower() == QLatin1String("autostart")) {
            parsed.autostart = true;
        } else if (arg == QLatin1String("--script") && i + 1 < args.size()) {
            parsed.script = args[++i];
        } else if (arg == QLatin1String("--step-timeout") && i + 1 < args.size()) {
            bool ok = false;
            parsed.stepTimeoutSeconds = args[++i].toInt(&ok);
            // A later error replaces an earlier one, so only the last is printed.
            if (!ok || parsed.stepTimeoutSeconds <= 0)
                parsed.error = QStringLiteral("--step-timeout takes a number of seconds");
        } else {
            parsed.error = QStringLiteral("unknown argument: ") + arg;
        }
    }
    return parsed;
}

void printError(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Prospectra"));
    const Arguments args = parseArguments(QApplication::arguments().mid(1));
    if (!args.error.isEmpty()) {
        printError(args.error);
        printError(QStringLiteral("usage: prospectra [autostart] [--script FILE|-] [--step-timeout S]"));
        return 2;
    }

    const app::ProgramFolder folder = app::ProgramFolder::locate();
    folder.seed(app::ProgramFolder::templatesFolder());

    std::unique_ptr<ui::ScriptRunner> runner;
    if (!args.script.isEmpty()) {
        ui::ScriptRunner::Options options;
        options.baseFolder = folder.path();
        // Seconds become milliseconds: --step-timeout 5 gives 5000. Left unset, the runner's own
        // default stays.
        if (args.stepTimeoutSeconds > 0)
            options.stepTimeoutMs = args.stepTimeoutSeconds * 1000;
        QString error;
        runner = ui::ScriptRunner::fromFile(args.script, options, &error);
        if (!runner) {
            printError(error);
            return 2;
        }
        ui::Dialogs::instance().setScripted(true);
    }

    app::GetNumbers window(folder, args.autostart);
    // load has already shown the engine's error; exit code 1 keeps this apart from the usage error
    // 2.
    if (!window.load())
        return 1;
    window.show();
    if (args.compacted) {
        // Said once the window is up, as the program's first message.
        QTimer::singleShot(0, &window, [&window, message = args.compacted->message()] {
            ui::Dialogs::instance().notice(&window, message);
        });
    }
    if (!runner)
        return QApplication::exec();

    std::optional<int> outcome;
    // The script's exit code is recorded here. If exec returns with none recorded, the window
    // ended first and main returns 1.
    QObject::connect(runner.get(), &ui::ScriptRunner::finished, &application, [&](int exitCode) {
        outcome = exitCode;
        QApplication::exit(exitCode);
    });
    runner->start();
    QApplication::exec();
    if (!outcome) {
        printError(QStringLiteral("The program ended before the script finished."));
        return 1;
    }
    return *outcome;
}

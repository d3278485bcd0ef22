// prospectra-simulator: runs the sample site alone until killed and prints its base address.
#include "directoryshape.h"
#include "server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // No overview-level state is kept here. The simulator's settings come only from the three
    // options below, and each bad value stops start-up with exit code 2.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("prospectra-simulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The sample directory site on 127.0.0.1."));
    parser.addHelpOption();
    // The default port is 0, so the system picks a free port, and the chosen one appears in the
    // printed base address.
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: any free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption shapeOption(
        QStringLiteral("shape"),
        QStringLiteral("Pages per suffix: synthetic, empty, N or N/L (N pages, "
                       "L listings on the last)."),
        QStringLiteral("shape"), QStringLiteral("synthetic"));
    const QCommandLineOption delayOption(QStringLiteral("delay"),
                                         QStringLiteral("Pause before every body, in ms."),
                                         QStringLiteral("MS"), QStringLiteral("0"));
    parser.addOptions({portOption, shapeOption, delayOption});
    parser.process(app);

    QTextStream err(stderr);
    bool portOk = false;
    // toUInt rejects text and negative numbers. The upper bound is checked separately because the
    // value is later cast to quint16.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        err << "prospectra-simulator: --port wants a number from 0 to 65535\n";
        return 2;
    }
    const std::optional<simulator::DirectoryShape> shape =
        simulator::DirectoryShape::parse(parser.value(shapeOption));
    if (!shape) {
        err << "prospectra-simulator: --shape wants synthetic, empty, N or N/L (L from 1 to 10)\n";
        return 2;
    }
    bool delayOk = false;
    // A delay of 0 means no pause. Negative values are refused, not clamped.
    const int delay = parser.value(delayOption).toInt(&delayOk);
    if (!delayOk || delay < 0) {
        err << "prospectra-simulator: --delay wants a number of milliseconds\n";
        return 2;
    }

    simulator::Server server;
    server.setShape(*shape);
    // Only the delay is set. The transport fault, page fault and failFirst keep their defaults, so
    // no other misbehaviour applies unless a request asks for one.
    simulator::Misbehaviour misbehaviour;
    misbehaviour.delayMs = delay;
    server.setMisbehaviour(misbehaviour);
    // A failure to listen exits with 1, which keeps it apart from the exit code 2 used for bad
    // options.
    if (!server.listen(static_cast<quint16>(port))) {
        err << "prospectra-simulator: cannot listen on port " << port << ": " << server.errorString() << '\n';
        return 1;
    }
    // Qt::endl flushes, so a process reading stdout gets the address before the event loop starts.
    QTextStream(stdout) << server.baseUrl() << Qt::endl;
    return app.exec();
}

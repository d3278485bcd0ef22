/*
 * Builds a host lookup from an environment variable that makes the listed names resolve to no
 * addresses at once and leaves every other name to the usual lookup.
 */
#include "testhosts.h"

namespace app {

QStringList parseHostList(const QString &text)
{
    QStringList hosts;
    for (const QString &entry : text.split(QLatin1Char(','))) {
        const QString host = entry.trimmed().toLower();
        if (!host.isEmpty())
            hosts << host;
    }
    return hosts;
}

retrieval::HttpTransfer::HostLookup unresolvableTestHosts()
{
    const QStringList hosts = parseHostList(qEnvironmentVariable("PROSPECTRA_TEST_UNRESOLVABLE_HOSTS"));
    if (hosts.isEmpty())
        return {};
    // Both sides are compared in lower case. An empty address list reports the name as
    // unresolvable, and nullopt hands the name back to the normal lookup.
    return [hosts](const QString &host) -> std::optional<QList<QHostAddress>> {
        if (hosts.contains(host.toLower()))
            return QList<QHostAddress>();
        return std::nullopt;
    };
}

} // namespace app

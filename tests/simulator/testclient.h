#pragma once

#include "directorydata.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;

// What Qt's HTTP client got for one GET.
struct Fetched {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    qint64 elapsedMs = 0;
};

// Runs a GET in a local event loop. `url` is sent as written (its %20 stays %20).
Fetched fetch(QNetworkAccessManager &manager, const QString &url);

// What a raw socket got for one request text, read until the server closed.
struct RawAnswer {
    QByteArray head; // up to the blank line
    QByteArray body; // everything after it
    int status = 0;
    qint64 contentLength = -1;
    qint64 firstBytesMs = -1; // since the request was written
    qint64 closedMs = -1;
};

RawAnswer exchange(quint16 port, const QByteArray &request);
RawAnswer rawGet(quint16 port, const QString &target);

// The address of one result page as the program builds it: the results address, then the area code,
// the five digits and the page with its leading blank sent as %20.
QString pageUrl(const QString &directoryUrl, const QString &areaCode, const QString &prefix5, int page);
QString pageTarget(const QString &areaCode, const QString &prefix5, int page);

// The page split as the program's reader splits it: items end at commas and line ends. Fails the test
// (an empty list and a failure) when an item starts with a double quote, which would change the split.
QList<QByteArray> pageItems(const QByteArray &page);

// The values of every well-formed listing link of `page` (marker, sixteen name=value pairs in the
// listing order, '">'), percent-decoded, in page order.
QList<QStringList> listingLinks(const QByteArray &page);

QList<QStringList> valuesOf(const QList<simulator::Listing> &listings);

// The first five digits of a suffix of `areaCode` whose page count is at least `minPages` (and at most
// `maxPages`), searched from 55500 upwards.
QString findPrefix(const simulator::DirectoryData &data, const QString &areaCode, int minPages,
                   int maxPages = 99);

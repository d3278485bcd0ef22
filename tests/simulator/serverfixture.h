#pragma once

#include "server.h"
#include "testclient.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

// A real server on a free loopback port and Qt's HTTP client, both on the test's thread.
class ServerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.listen()) << qPrintable(m_server.errorString()); }

    Fetched get(const QString &areaCode, const QString &prefix5, int page)
    {
        return fetch(m_client, pageUrl(m_server.directoryUrl(), areaCode, prefix5, page));
    }
    QList<simulator::Listing> expected(const QString &areaCode, const QString &prefix5, int page) const
    {
        return m_server.directoryData().listings(areaCode, prefix5, page);
    }

    simulator::Server m_server;
    QNetworkAccessManager m_client;
};

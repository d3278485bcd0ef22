#pragma once

#include "httpmessage.h"

#include <QObject>

#include <functional>

class QTcpSocket;

namespace simulator
{

// One client connection: reads one request head, asks the responder for the answer, sends it (pausing
// before the body when asked, by a timer, never by blocking) and closes. Deletes itself when the
// socket is gone.
class Connection : public QObject
{
    Q_OBJECT

public:
    using Responder = std::function<HttpResponse(const HttpRequest &)>;

    Connection(QTcpSocket *socket, Responder responder, QObject *parent);

private:
    void readRequest();
    void send(const HttpResponse &response);
    void sendBody(const QByteArray &body);

    QTcpSocket *m_socket;
    Responder m_responder;
    QByteArray m_head;
    bool m_answered = false;
};

} // namespace simulator

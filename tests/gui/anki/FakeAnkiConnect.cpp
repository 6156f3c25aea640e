/*
 * Plays the server side of AnkiConnect's HTTP protocol for the tests. Each new connection hands
 * its incoming data to Serve, which gathers it on the socket until the request is complete, stores
 * the JSON in Requests, and sends back what Answer makes of it. Tests set the public result and
 * error members before the client calls, and read Requests or Actions afterwards. It works through
 * signals, so an event loop has to run while the client waits.
 */
#include "FakeAnkiConnect.h"

#include <QJsonDocument>
#include <QTcpSocket>

FakeAnkiConnect::FakeAnkiConnect() {
    // No port is given, so the system picks a free one and Port() reports it.
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QStringList FakeAnkiConnect::Actions() const {
    QStringList actions;
    for (const QJsonObject& request : Requests)
        actions << request.value("action").toString();
    return actions;
}

// One request a connection: headers, then a body of Content-Length bytes.
void FakeAnkiConnect::Serve(QTcpSocket* socket) {
    // A request may arrive in several pieces, so the bytes so far are kept as a property of their
    // own socket.
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    socket->setProperty("received", received);
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    qsizetype length = 0;
    // The header name with its colon is 15 characters long; what follows is the number.
    for (const QByteArray& line : received.left(headerEnd).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    const QByteArray body = received.mid(headerEnd + 4);
    if (body.size() < length)
        return;
    const QJsonObject request = QJsonDocument::fromJson(body).object();
    Requests << request;
    const QByteArray answer = QJsonDocument(Answer(request)).toJson(QJsonDocument::Compact);
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                  "Content-Length: " +
                  QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
    socket->disconnectFromHost();
}

QJsonObject FakeAnkiConnect::Answer(const QJsonObject& request) const {
    const QString action = request.value("action").toString();
    if (Errors.contains(action))
        return {{"result", QJsonValue::Null}, {"error", Errors.value(action)}};
    QJsonValue result;
    if (action == "version")
        result = 6;
    else if (action == "modelNames")
        result = QJsonArray::fromStringList(ModelNames);
    else if (action == "createDeck")
        result = qint64(1700000000000);
    else if (action == "storeMediaFile")
        result = request.value("params").toObject().value("filename");
    else if (action == "addNotes") {
        QJsonArray ids = AddNotesResult;
        const qsizetype notes = request.value("params").toObject().value("notes").toArray().size();
        // Ids are made up only when the test set no result.
        for (qsizetype i = 0; AddNotesResult.isEmpty() && i < notes; ++i)
            ids.append(qint64(1700000000001) + i);
        result = ids;
    } else if (action == "createModel")
        result = QJsonObject{{"id", qint64(1700000000002)}};
    return {{"result", result}, {"error", QJsonValue::Null}};
}

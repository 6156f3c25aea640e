#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QTcpServer>

// A stand-in for Anki's AnkiConnect add-on on 127.0.0.1: it keeps every request (the JSON posted)
// and answers each action as AnkiConnect does, or with the error set for it.
class FakeAnkiConnect : public QObject {
    Q_OBJECT
public:
    FakeAnkiConnect();
    quint16 Port() const { return server_.serverPort(); }

    QList<QJsonObject> Requests;
    QStringList ModelNames;        // what "modelNames" answers
    QMap<QString, QString> Errors; // action → the error Anki gives for it
    QJsonArray AddNotesResult;     // what "addNotes" answers; ids for all when empty

    QStringList Actions() const;

private:
    void Serve(class QTcpSocket* socket);
    QJsonObject Answer(const QJsonObject& request) const;

    QTcpServer server_;
};

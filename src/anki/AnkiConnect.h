#pragma once

#include "anki/AnkiNote.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrl>
#include <stdexcept>
#include <vector>

namespace tavora {

// What AnkiConnect could not do; NotRunning when nothing answers on its port (Anki is closed or
// has no AnkiConnect), Failed when Anki answered with an error (the text gives it).
class AnkiConnectError : public std::runtime_error {
public:
    enum Kind { NotRunning, Failed };
    AnkiConnectError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Adds notes to the Anki running on this computer through its AnkiConnect add-on (JSON over HTTP
// on 127.0.0.1, API version 6). Only 127.0.0.1 is ever asked. Each call waits for its answer in a
// local event loop, so use it from the interface thread.
class AnkiConnect {
public:
    static constexpr quint16 DefaultPort = 8765;
    // Another port is for tests only.
    explicit AnkiConnect(quint16 port = DefaultPort);

    // Asks for AnkiConnect's version; throws AnkiConnectError when it does not answer.
    void CheckRunning();
    // Makes the deck and, when Anki lacks it, the note type, stores the media and adds the notes.
    // Gives how many were added (Anki refuses a note already in the deck). Throws
    // AnkiConnectError.
    int AddNotes(const QString& deckName, const std::vector<AnkiNote>& notes);

private:
    QJsonValue Call(const QString& action, const QJsonObject& params = {});
    void EnsureNoteType();
    void StoreMedia(const QString& name, const QByteArray& bytes);

    QNetworkAccessManager network_;
    QUrl url_;
};

} // namespace tavora

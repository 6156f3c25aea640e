/*
 * Turns notes into JSON requests to the local Anki, and its replies into values or an
 * AnkiConnectError. Each action goes through Call, which blocks in a nested event loop until the
 * reply is finished. AddNotes sends the deck, the note type and the media first, because the notes
 * sent last refer to them. A throw midway does not undo what Anki has already stored.
 */
#include "anki/AnkiConnect.h"

#include "anki/AnkiLog.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSet>

namespace tavora {

namespace {

// With this version AnkiConnect wraps its answer in an object with "result" and "error", which
// Call relies on.
constexpr int ApiVersion = 6;
constexpr int AnswerTimeoutMs = 60000;

QJsonObject NoteJson(const QString& deckName, const AnkiNote& note) {
    QJsonObject fields;
    // Names and values are paired by position; value() gives an empty string where a note has
    // fewer fields.
    for (qsizetype i = 0; i < AnkiNoteType::FieldNames.size(); ++i)
        fields.insert(AnkiNoteType::FieldNames[i], note.Fields.value(i));
    return {{"deckName", deckName},
            {"modelName", AnkiNoteType::Name},
            {"fields", fields},
            {"tags", QJsonArray{"tavora"}},
            {"options", QJsonObject{{"allowDuplicate", false}, {"duplicateScope", "deck"}}}};
}

} // namespace

AnkiConnect::AnkiConnect(quint16 port) {
    url_.setScheme(QStringLiteral("http"));
    url_.setHost(QStringLiteral("127.0.0.1"));
    url_.setPort(port);
    // No proxy setting of the desktop may send the notes elsewhere.
    network_.setProxy(QNetworkProxy::NoProxy);
}

QJsonValue AnkiConnect::Call(const QString& action, const QJsonObject& params) {
    QJsonObject request{{"action", action}, {"version", ApiVersion}};
    // Actions such as "version" and "modelNames" take no parameters, so the key is left out.
    if (!params.isEmpty())
        request.insert(QStringLiteral("params"), params);
    QNetworkRequest post(url_);
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Without this limit a silent Anki would keep the loop below waiting forever; a timeout also
    // ends in finished, with an error.
    post.setTransferTimeout(AnswerTimeoutMs);
    QNetworkReply* reply = network_.post(post, QJsonDocument(request).toJson());
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    wait.exec();
    // Deletion waits for an event loop to run again, so the reply can still be read below and is
    // released on the throwing paths too.
    reply->deleteLater();
    if (reply->error() == QNetworkReply::ConnectionRefusedError)
        throw AnkiConnectError(AnkiConnectError::NotRunning, reply->errorString());
    if (reply->error() != QNetworkReply::NoError)
        throw AnkiConnectError(AnkiConnectError::Failed, reply->errorString());
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    // A body that is not a JSON object parses to an empty one and ends here. A null result passes,
    // since only the key is looked for.
    if (!answer.contains(QStringLiteral("result")))
        throw AnkiConnectError(AnkiConnectError::Failed,
                               QStringLiteral("AnkiConnect 的回答看不懂（%1）").arg(action));
    // Anki reports its own failures here although the HTTP request succeeded.
    if (const QJsonValue error = answer.value(QStringLiteral("error")); !error.isNull())
        throw AnkiConnectError(AnkiConnectError::Failed,
                               QStringLiteral("Anki：%1").arg(error.toString()));
    qCDebug(lcAnki) << "AnkiConnect" << action << "answered";
    return answer.value(QStringLiteral("result"));
}

void AnkiConnect::CheckRunning() {
    Call(QStringLiteral("version"));
}

void AnkiConnect::EnsureNoteType() {
    // The type is looked up by name alone, so an existing one keeps its templates and CSS even
    // when AnkiNoteType has changed.
    if (Call(QStringLiteral("modelNames")).toArray().contains(AnkiNoteType::Name))
        return;
    const QJsonObject card{
        {"Name", "Card 1"}, {"Front", AnkiNoteType::Front}, {"Back", AnkiNoteType::Back}};
    Call(QStringLiteral("createModel"),
         {{"modelName", AnkiNoteType::Name},
          {"inOrderFields", QJsonArray::fromStringList(AnkiNoteType::FieldNames)},
          {"css", AnkiNoteType::Css},
          {"isCloze", false},
          {"cardTemplates", QJsonArray{card}}});
}

void AnkiConnect::StoreMedia(const QString& name, const QByteArray& bytes) {
    Call(QStringLiteral("storeMediaFile"),
         {{"filename", name}, {"data", QString::fromLatin1(bytes.toBase64())}});
}

int AnkiConnect::AddNotes(const QString& deckName, const std::vector<AnkiNote>& notes) {
    Call(QStringLiteral("createDeck"), {{"deck", deckName}});
    EnsureNoteType();
    QSet<QString> stored;
    QJsonArray added;
    for (const AnkiNote& note : notes) {
        for (const auto& [name, bytes] :
             {std::pair{note.SoundFile, note.Sound}, std::pair{note.PictureFile, note.Picture}}) {
            // Notes from one sentence share clip names, so each clip is sent once per call.
            if (!name.isEmpty() && !stored.contains(name)) {
                StoreMedia(name, bytes);
                stored.insert(name);
            }
        }
        added.append(NoteJson(deckName, note));
    }
    const QJsonArray ids = Call(QStringLiteral("addNotes"), {{"notes", added}}).toArray();
    // A refused note has null in place of an id: [17, null, 18] counts as 2.
    return static_cast<int>(
        std::count_if(ids.begin(), ids.end(), [](const QJsonValue& id) { return !id.isNull(); }));
}

} // namespace tavora

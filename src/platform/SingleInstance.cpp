#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace tavora {
namespace {
constexpr int kConnectTimeoutMs = 1000;
} // namespace

QString SingleInstance::ServerName(const QString& windowClass, const QString& caption) {
    // A digest keeps any caption within the length a socket path may have.
    const QByteArray digest =
        QCryptographicHash::hash((windowClass + '\n' + caption).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(20);
    const QString name =
        QStringLiteral("tavora-%1-%2").arg(QString::number(getuid()), QString::fromLatin1(digest));
    // The runtime folder belongs to the user alone, so nobody else can take the name there.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return QDir(folder).filePath(name);
}

bool SingleInstance::IsRunning(const QString& windowClass, const QString& caption) {
    QLocalSocket socket;
    socket.connectToServer(ServerName(windowClass, caption));
    const bool answered = socket.waitForConnected(kConnectTimeoutMs);
    socket.abort();
    return answered;
}

SingleInstance::SingleInstance(const QString& windowClass, const QString& caption)
    : server_(std::make_unique<QLocalServer>()) {
    const QString name = ServerName(windowClass, caption);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A test of IsRunning only connects; close each connection at once.
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            peer->abort();
            peer->deleteLater();
        }
    });
    // Listening would replace a live holder's socket, so ask first. A socket nobody answers was
    // left behind by a run that crashed.
    if (IsRunning(windowClass, caption))
        return;
    QLocalServer::removeServer(name);
    server_->listen(name);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::IsHeld() const {
    return server_->isListening();
}

} // namespace tavora

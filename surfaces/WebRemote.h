// The browser remote's server: one page and a WebSocket on one port, every
// request and socket checked against the access key. It runs on the window
// thread, off the output tick: it only sets controls through the registry,
// as a click does, and sends every change back to each open page.
#pragma once

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "controls/ControlRegistry.h"
#include "surfaces/PadHolds.h"
#include "surfaces/RemoteStatus.h"

class QUrlQuery;
class QWebSocket;

inline constexpr int MaxRemoteClients = 16;
// A page answers the server's pings; one silent this long is gone, and its
// held pads are let go.
inline constexpr int RemoteSilenceMs = 700;
inline constexpr int RemotePingMs = 200;
inline constexpr int RemoteStatusMs = 50;

class WebRemote : public QAbstractHttpServer {
    Q_OBJECT
public:
    WebRemote(orv::ControlRegistry& registry, std::function<orv::RemoteStatus()> status, QString key,
              QObject* parent = nullptr);
    ~WebRemote() override;

    // Listens on every interface; false when the port cannot be had.
    bool start(quint16 port);
    int clientCount() const { return static_cast<int>(clients_.size()); }

signals:
    void clientsChanged(int count);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Client;
    bool keyAccepted(const QUrlQuery& query, const QByteArray& cookies) const;
    void takeSocket();
    void received(Client& client, const QString& message);
    void drop(QWebSocket* socket);
    void beat();
    void sendStatusIfChanged();
    void broadcast(const QByteArray& json);
    QByteArray snapshot() const;
    QByteArray statusJson() const;

    orv::ControlRegistry& registry_;
    std::function<orv::RemoteStatus()> status_;
    QString key_;
    std::vector<std::unique_ptr<Client>> clients_;
    orv::ControlRegistry::ListenerId listener_ = 0;
    orv::RemoteStatus lastStatus_;
    QTimer heartbeat_;
    QTimer statusTimer_;
};

// The browser remote's server: one page and a WebSocket on one port. It
// reads every connection itself, so that nothing a stranger sends costs more
// than a fixed budget before the key is looked at: connections in total and
// per source (ConnectionBudget), RequestHeadMs to send a request head of at
// most MaxRequestHead bytes, no request body, one request a connection. The
// socket is upgraded only on /socket, from the page's own origin, with the
// key or the session cookie the key was traded for; client frames must be
// masked and at most MaxRemoteMessage long.
// Thread: the window thread only (Qt's sockets and timers); it sets controls
// through the registry, as a click does, and sends every change to each page.
#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <optional>
#include <QString>
#include <QTcpServer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "output/OutputFrame.h"
#include "controls/ControlRegistry.h"
#include "surfaces/ConnectionBudget.h"
#include "surfaces/HttpRequest.h"
#include "surfaces/PadHolds.h"
#include "surfaces/RemoteStatus.h"
#include "surfaces/WebSocketFrames.h"

class QTcpSocket;

inline constexpr int MaxRemoteClients = 16;
// A page answers the server's pings; one that leaves a ping unanswered this
// long is gone, and its held pads are let go (within a second of a phone's
// going, whatever the phase of the pings).
inline constexpr int RemoteSilenceMs = 500;
inline constexpr int RemotePingMs = 200;
// A connection has this long to send its request head.
inline constexpr int RequestHeadMs = 3000;
// An answered connection that does not close is cut after this.
inline constexpr int AnsweredLingerMs = 2000;
// An answered caller that goes on sending is cut after this much.
inline constexpr qint64 MaxDiscardedBytes = 256 * 1024;
// A page that stops reading is dropped before its unsent frames pass this.
inline constexpr qint64 MaxUnsentBytes = 256 * 1024;

class WebRemote : public QObject {
    Q_OBJECT
public:
    // The pages' status is read from the registry's status readings.
    WebRemote(orv::ControlRegistry& registry, QString key, QObject* parent = nullptr, orv::ConnectionLimits limits = {});
    ~WebRemote() override;

    // Listens on every interface; false when the port cannot be had.
    bool start(quint16 port);
    int clientCount() const;
    // Connections not yet upgraded, counted against the budget.
    std::size_t openConnections() const { return budget_.open(); }
    // The session cookie's name for this port: a page of another port of the
    // same host never receives a cookie that opens this one.
    QByteArray cookieName() const;
    // The frame the interface is sent, for the pages' "Монитор" (channels
    // 1..255, to a page that asked for it with "monitor on", at most ten
    // times a second and only when a level moved); none, no monitor.
    void setMonitorFrame(const orv::SharedFrame* frame) { monitorFrame_ = frame; }
signals:
    void clientsChanged(int count);

private:
    struct Connection;
    using Id = orv::ConnectionBudget::Id;

    void accept();
    void settle(Connection& c, bool withKey);
    void readSome(Connection& c);
    void answer(Connection& c, const orv::HttpRequest& request);
    void upgrade(Connection& c, const orv::HttpRequest& request);
    void reply(Connection& c, int status, const QByteArray& contentType, const QByteArray& body,
               const QList<QPair<QByteArray, QByteArray>>& extra = {});
    void readFrames(Connection& c);
    void received(Connection& c, const std::string& message);
    void sendFrame(Connection& c, const std::string& frame);
    void closeSocket(Connection& c, int code, const QByteArray& reason);
    void drop(Id id);
    void dropLater(Id id);
    void beat();
    // A reading of the status changed: the pages are sent the status,
    // once for many changes in one turn of the event loop.
    void statusMayHaveChanged();
    void sendStatusIfChanged();
    // To every page; `own` (if any) is not sent its own change back.
    void broadcast(const QByteArray& json, std::optional<Id> own = std::nullopt);
    QByteArray snapshot() const;
    QByteArray statusJson() const;
    bool keyAccepted(const orv::HttpRequest& request, const QString& source) const;
    std::string sessionToken(const QString& source) const;

    orv::ControlRegistry& registry_;
    QString key_;
    quint16 port_ = 0;
    QTcpServer server_;
    orv::ConnectionBudget budget_;
    std::map<Id, std::unique_ptr<Connection>> connections_;
    Id nextId_ = 1;
    orv::ControlRegistry::ListenerId listener_ = 0;
    orv::ControlRegistry::ListenerId textListener_ = 0;
    orv::RemoteStatus lastStatus_;
    QTimer heartbeat_;
    bool statusPending_ = false;  // a look at the status is already queued
    void sendMonitor();
    const orv::SharedFrame* monitorFrame_ = nullptr;
    QTimer monitorTimer_;           // runs while a page watches
    QByteArray lastMonitor_;        // the levels last sent
};

#include "surfaces/WebRemote.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>

#include "surfaces/AccessKey.h"
#include "surfaces/RemoteProtocol.h"

// The page lives in the program (a static library's resources are brought in by hand).
static void bringInPage() { Q_INIT_RESOURCE(remote); }

namespace {

struct Page {
    const char* path;
    const char* resource;
    const char* mime;
};
constexpr Page Pages[] = {
    {"/", ":/remote/index.html", "text/html; charset=utf-8"},
    {"/remote.js", ":/remote/remote.js", "text/javascript; charset=utf-8"},
    {"/remote.css", ":/remote/remote.css", "text/css; charset=utf-8"},
};

void addSafetyHeaders(QHttpServerResponse& response) {
    response.addHeader("Cache-Control", "no-store");
    response.addHeader("X-Content-Type-Options", "nosniff");
    response.addHeader("X-Frame-Options", "DENY");
    response.addHeader("Referrer-Policy", "no-referrer");
    response.addHeader("Content-Security-Policy",
                       "default-src 'self'; connect-src 'self'; img-src 'self' data:; frame-ancestors 'none'");
}

QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

}  // namespace

struct WebRemote::Client {
    Client(std::unique_ptr<QWebSocket> s, orv::ControlRegistry& registry) : socket(std::move(s)), holds(registry) {}
    std::unique_ptr<QWebSocket> socket;
    orv::PadHolds holds;
    QElapsedTimer heard;
};

WebRemote::WebRemote(orv::ControlRegistry& registry, std::function<orv::RemoteStatus()> status, QString key,
                     QObject* parent)
    : QAbstractHttpServer(parent), registry_(registry), status_(std::move(status)), key_(std::move(key)) {
    bringInPage();
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &WebRemote::takeSocket);
    listener_ = registry_.listen([this](const orv::ControlInfo& control, int value) {
        broadcast(json({{QStringLiteral("c"), QString::fromStdString(control.name)}, {QStringLiteral("v"), value}}));
    });
    heartbeat_.setInterval(RemotePingMs);
    connect(&heartbeat_, &QTimer::timeout, this, &WebRemote::beat);
    heartbeat_.start();
    // The scene, tempo and captions are looked at often enough that a page
    // shows their change within 100 ms.
    statusTimer_.setInterval(RemoteStatusMs);
    connect(&statusTimer_, &QTimer::timeout, this, &WebRemote::sendStatusIfChanged);
    statusTimer_.start();
    lastStatus_ = status_();
}

WebRemote::~WebRemote() {
    registry_.forget(listener_);
    // Every pad a page holds is let go with the server.
    for (auto& client : clients_) {
        client->socket->disconnect(this);
        client->holds.releaseAll();
        client->socket->abort();
    }
}

bool WebRemote::start(quint16 port) { return listen(QHostAddress::Any, port) == port; }

// The key from the address when it carries one, else from the cookie.
bool WebRemote::keyAccepted(const QUrlQuery& query, const QByteArray& cookies) const {
    const QString fromQuery = query.queryItemValue(QStringLiteral("key"));
    if (!fromQuery.isEmpty()) return orv::keysMatch(fromQuery.toStdString(), key_.toStdString());
    const auto fromCookie = orv::keyFromCookies(std::string_view(cookies.constData(), static_cast<std::size_t>(cookies.size())));
    return fromCookie && orv::keysMatch(*fromCookie, key_.toStdString());
}

namespace {
bool isUpgrade(const QHttpServerRequest& request) {
    return request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}
}  // namespace

bool WebRemote::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // A socket's upgrade goes to the WebSocket server only when this answers
    // true and writes nothing; without the key it is refused with 403 by
    // missingHandler, and the connection is closed.
    if (isUpgrade(request)) return keyAccepted(request.query(), request.value("Cookie"));
    auto reply = [&](QHttpServerResponse response) {
        addSafetyHeaders(response);
        response.write(makeResponder(request, socket));
    };
    if (!keyAccepted(request.query(), request.value("Cookie"))) {
        reply(QHttpServerResponse("text/plain; charset=utf-8", QByteArrayLiteral("Доступ запрещён: нужен ключ пульта\n"),
                                  QHttpServerResponse::StatusCode::Forbidden));
        return true;
    }
    if (request.method() != QHttpServerRequest::Method::Get) {
        reply(QHttpServerResponse(QHttpServerResponse::StatusCode::MethodNotAllowed));
        return true;
    }
    const QString path = request.url().path();
    // The key given in the address goes into a cookie, and the address loses it.
    if (request.query().hasQueryItem(QStringLiteral("key"))) {
        QHttpServerResponse response(QHttpServerResponse::StatusCode::SeeOther);
        response.addHeader("Location", path.toUtf8());
        response.addHeader("Set-Cookie", QByteArray(orv::AccessKeyCookie.data(), orv::AccessKeyCookie.size()) + '=' +
                                             key_.toLatin1() + "; Path=/; HttpOnly; SameSite=Strict");
        reply(std::move(response));
        return true;
    }
    for (const Page& page : Pages) {
        if (path != QLatin1String(page.path)) continue;
        QFile file(QString::fromLatin1(page.resource));
        if (!file.open(QIODevice::ReadOnly)) break;
        reply(QHttpServerResponse(page.mime, file.readAll()));
        return true;
    }
    reply(QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound));
    return true;
}

void WebRemote::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket)
        .write(isUpgrade(request) ? QHttpServerResponder::StatusCode::Forbidden : QHttpServerResponder::StatusCode::NotFound);
}

void WebRemote::takeSocket() {
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        if (!socket) continue;
        socket->setMaxAllowedIncomingMessageSize(orv::MaxRemoteMessage);
        socket->setMaxAllowedIncomingFrameSize(orv::MaxRemoteMessage);
        // The upgrade carries the key as a page request does: in its cookie
        // (or its address). A socket without it is closed before it is read.
        const bool keyed = keyAccepted(QUrlQuery(socket->requestUrl()), socket->request().rawHeader("Cookie"));
        if (!keyed) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("403: нужен ключ пульта"));
            socket.release()->deleteLater();
            continue;
        }
        if (clients_.size() >= MaxRemoteClients) {
            socket->sendTextMessage(QString::fromUtf8(
                json({{QStringLiteral("refused"), QStringLiteral("Пультов уже %1: больше не принимается").arg(MaxRemoteClients)}})));
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many remotes"));
            socket.release()->deleteLater();
            continue;
        }
        QWebSocket* raw = socket.get();
        auto client = std::make_unique<Client>(std::move(socket), registry_);
        client->heard.start();
        Client& c = *client;
        clients_.push_back(std::move(client));
        connect(raw, &QWebSocket::textMessageReceived, this, [this, &c](const QString& m) { received(c, m); });
        connect(raw, &QWebSocket::binaryMessageReceived, this, [&c](const QByteArray&) { c.heard.restart(); });
        connect(raw, &QWebSocket::pong, this, [&c](quint64, const QByteArray&) { c.heard.restart(); });
        // Queued: a socket may go while a change is being sent to all.
        connect(raw, &QWebSocket::disconnected, this, [this, raw] { drop(raw); }, Qt::QueuedConnection);
        lastStatus_ = status_();
        raw->sendTextMessage(QString::fromUtf8(snapshot()));
        emit clientsChanged(clientCount());
    }
}

void WebRemote::received(Client& client, const QString& message) {
    client.heard.restart();
    const QByteArray bytes = message.toUtf8();
    const auto command = orv::parseRemoteCommand(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const orv::RemoteResult result = command ? client.holds.apply(*command) : orv::RemoteResult::UnknownControl;
    if (!command || result != orv::RemoteResult::Applied)
        client.socket->sendTextMessage(QString::fromUtf8(json({{QStringLiteral("error"), QStringLiteral("отклонено")}})));
}

void WebRemote::drop(QWebSocket* socket) {
    for (auto it = clients_.begin(); it != clients_.end(); ++it) {
        if ((*it)->socket.get() != socket) continue;
        std::unique_ptr<Client> gone = std::move(*it);
        clients_.erase(it);
        gone->socket->disconnect(this);
        gone->holds.releaseAll();
        gone->socket->abort();
        gone->socket.release()->deleteLater();  // it may be inside its own signal
        emit clientsChanged(clientCount());
        return;
    }
}

// Pings every page; one that has not answered for RemoteSilenceMs is gone.
void WebRemote::beat() {
    std::vector<QWebSocket*> silent;
    for (auto& client : clients_) {
        if (client->heard.elapsed() > RemoteSilenceMs) silent.push_back(client->socket.get());
        else client->socket->ping();
    }
    for (QWebSocket* socket : silent) drop(socket);
}

void WebRemote::sendStatusIfChanged() {
    if (clients_.empty()) return;
    const orv::RemoteStatus now = status_();
    if (now == lastStatus_) return;
    lastStatus_ = now;
    broadcast(statusJson());
}

void WebRemote::broadcast(const QByteArray& message) {
    const QString text = QString::fromUtf8(message);
    for (auto& client : clients_) client->socket->sendTextMessage(text);
}

QByteArray WebRemote::statusJson() const {
    QJsonArray captions;
    for (const std::string& caption : lastStatus_.captions) captions.append(QString::fromStdString(caption));
    return json({{QStringLiteral("status"),
                  QJsonObject{{QStringLiteral("scene"), lastStatus_.scene},
                              {QStringLiteral("scenes"), lastStatus_.scenes},
                              {QStringLiteral("tempo"), QString::fromStdString(lastStatus_.tempo)},
                              {QStringLiteral("captions"), captions}}}});
}

QByteArray WebRemote::snapshot() const {
    QJsonObject values;
    for (const orv::ControlInfo& control : registry_.controls())
        values.insert(QString::fromStdString(control.name), registry_.value(control.name).value_or(0));
    QJsonObject all = QJsonDocument::fromJson(statusJson()).object();
    all.insert(QStringLiteral("controls"), values);
    return json(all);
}

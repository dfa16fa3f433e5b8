#include "surfaces/WebRemote.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QTcpSocket>

#include <sys/socket.h>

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

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 303: return "See Other";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 413: return "Content Too Large";
        case 431: return "Request Header Fields Too Large";
        default: return "Error";
    }
}

QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// One address however it arrived: an IPv4 caller on the dual-stack socket
// is the same caller as on an IPv4 one.
QString sourceOf(const QHostAddress& peer) {
    bool v4 = false;
    const quint32 address = peer.toIPv4Address(&v4);
    return v4 ? QHostAddress(address).toString() : peer.toString();
}

// The WebSocket handshake's answer to the client's nonce.
QByteArray acceptFor(const std::string& nonce) {
    static constexpr char Guid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    return QCryptographicHash::hash(QByteArray::fromStdString(nonce) + Guid, QCryptographicHash::Sha1).toBase64();
}

bool isNonce(const std::string& nonce) {
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(nonce),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() == 16;
}

}  // namespace

struct WebRemote::Connection {
    enum class Phase { Request, Answered, Socket };
    Id id = 0;
    QString source;
    QTcpSocket* socket = nullptr;  // owned; deleted later, as it may be inside its own signal
    Phase phase = Phase::Request;
    orv::HttpRequestReader request;
    orv::WebSocketReader frames{orv::MaxRemoteMessage};
    std::unique_ptr<orv::PadHolds> holds;  // a counted remote's
    bool watching = false;                  // its "Монитор" is open
    // Since the oldest ping not answered yet; not running when every ping
    // was answered. Silence is judged from the pings, not from the clock, so
    // a console that was itself busy for a while does not drop a phone that
    // had no ping to answer meanwhile.
    QElapsedTimer unanswered;
    QTimer deadline;
    qint64 discarded = 0;  // bytes read and dropped after the answer
    bool closing = false;

    ~Connection() {
        if (!socket) return;
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
};

WebRemote::WebRemote(orv::ControlRegistry& registry, QString key, QObject* parent, orv::ConnectionLimits limits)
    : QObject(parent), registry_(registry), key_(std::move(key)), budget_(limits) {
    bringInPage();
    connect(&server_, &QTcpServer::newConnection, this, &WebRemote::accept);
    // Out of files for a moment: Qt stops accepting; take up again shortly.
    connect(&server_, &QTcpServer::acceptError, this, [this] {
        server_.pauseAccepting();
        QTimer::singleShot(100, this, [this] { server_.resumeAccepting(); });
    });
    listener_ = registry_.listen([this](const orv::ControlInfo& control, int value) {
        broadcast(json({{QStringLiteral("c"), QString::fromStdString(control.name)}, {QStringLiteral("v"), value}}),
                  registry_.echoOf(orv::ChangeSource::Remote, control, value));
        if (control.readOnly) statusMayHaveChanged();
    });
    textListener_ = registry_.listenTexts([this](const orv::ControlInfo&, const std::string&) { statusMayHaveChanged(); });
    monitorTimer_.setInterval(100);  // ten times a second at most
    connect(&monitorTimer_, &QTimer::timeout, this, &WebRemote::sendMonitor);
    heartbeat_.setInterval(RemotePingMs);
    connect(&heartbeat_, &QTimer::timeout, this, &WebRemote::beat);
    heartbeat_.start();
    lastStatus_ = orv::statusOf(registry_);
}

WebRemote::~WebRemote() {
    registry_.forget(listener_);
    registry_.forget(textListener_);
    server_.close();
    // Every pad a page holds is let go with the server.
    for (auto& [id, c] : connections_)
        if (c->holds) c->holds->releaseAll();
    connections_.clear();
}

bool WebRemote::start(quint16 port) {
    if (!server_.listen(QHostAddress::Any, port)) return false;
    port_ = server_.serverPort();
    return true;
}

int WebRemote::clientCount() const {
    int n = 0;
    for (const auto& [id, c] : connections_) n += c->holds ? 1 : 0;
    return n;
}

QByteArray WebRemote::cookieName() const { return "orvantis_" + QByteArray::number(port_); }

void WebRemote::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(nullptr);
        const Id id = nextId_++;
        const QString source = sourceOf(socket->peerAddress());
        const auto admission = budget_.arrive(id, source.toStdString());
        for (const Id old : admission.close) drop(old);
        if (!admission.accepted) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto c = std::make_unique<Connection>();
        c->id = id;
        c->source = source;
        c->socket = socket;
        // Never more than a request head waits in the socket's buffer; the
        // kernel holds the rest and the sender waits.
        socket->setReadBufferSize(orv::MaxRequestHead);
        connect(socket, &QTcpSocket::readyRead, this, [this, id] {
            if (const auto it = connections_.find(id); it != connections_.end()) readSome(*it->second);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { drop(id); }, Qt::QueuedConnection);
        c->deadline.setSingleShot(true);
        connect(&c->deadline, &QTimer::timeout, this, [this, id] { drop(id); }, Qt::QueuedConnection);
        c->deadline.start(RequestHeadMs);
        Connection& ref = *c;
        connections_.emplace(id, std::move(c));
        if (socket->bytesAvailable() > 0) readSome(ref);
    }
}

// What arrived on a connection, taken as its phase wants it.
void WebRemote::readSome(Connection& c) {
    switch (c.phase) {
        case Connection::Phase::Answered:
            // One request a connection: what follows is dropped, up to a point.
            c.discarded += c.socket->readAll().size();
            if (c.discarded > MaxDiscardedBytes) dropLater(c.id);
            return;
        case Connection::Phase::Socket: readFrames(c); return;
        case Connection::Phase::Request: break;
    }
    const QByteArray bytes = c.socket->readAll();
    switch (c.request.feed(view(bytes))) {
        case orv::HttpRequestReader::State::Reading: return;
        case orv::HttpRequestReader::State::TooLarge:
            settle(c, false);
            reply(c, 431, "text/plain; charset=utf-8", "request head too large\n");
            return;
        case orv::HttpRequestReader::State::Malformed:
            settle(c, false);
            reply(c, 400, "text/plain; charset=utf-8", "bad request\n");
            return;
        case orv::HttpRequestReader::State::Complete: {
            c.deadline.stop();
            const orv::HttpRequest& request = c.request.request();
            settle(c, !request.hasBody && keyAccepted(request, c.source));
            answer(c, request);
            return;
        }
    }
}

// The request was read whole: the budget knows whose it is, and refused
// connections beyond their share make room (the oldest first).
void WebRemote::settle(Connection& c, bool withKey) {
    for (const Id old : budget_.answered(c.id, withKey)) dropLater(old);
}

std::string WebRemote::sessionToken(const QString& source) const {
    const QByteArray message = "orvantis-remote-session:" + QByteArray::number(port_) + ':' + source.toUtf8();
    return QMessageAuthenticationCode::hash(message, key_.toLatin1(), QCryptographicHash::Sha256).toHex().toStdString();
}

// The key from the address when it carries one, else the session cookie of
// this port, made for this caller's address.
bool WebRemote::keyAccepted(const orv::HttpRequest& request, const QString& source) const {
    if (const auto given = orv::queryValue(request.query, "key")) return orv::keysMatch(*given, key_.toStdString());
    const QByteArray name = cookieName();
    const auto cookie = orv::cookieValue(request.cookie, view(name));
    return cookie && orv::isAccessKey(key_.toStdString()) && orv::secretsMatch(*cookie, sessionToken(source));
}

void WebRemote::answer(Connection& c, const orv::HttpRequest& request) {
    if (request.hasBody) return reply(c, 413, "text/plain; charset=utf-8", "no body is taken\n");
    if (QByteArray::fromStdString(request.upgrade).compare("websocket", Qt::CaseInsensitive) == 0)
        return upgrade(c, request);
    if (!keyAccepted(request, c.source))
        return reply(c, 403, "text/plain; charset=utf-8", QByteArrayLiteral("Доступ запрещён: нужен ключ пульта\n"));
    if (request.method != "GET") return reply(c, 405, "text/plain; charset=utf-8", "GET only\n");
    // The key given in the address is traded for a session cookie, and the address loses it.
    if (orv::queryValue(request.query, "key")) {
        return reply(c, 303, "text/plain; charset=utf-8", {},
                     {{"Location", QByteArray::fromStdString(request.path)},
                      {"Set-Cookie", cookieName() + '=' + QByteArray::fromStdString(sessionToken(c.source)) +
                                         "; Path=/; HttpOnly; SameSite=Strict"}});
    }
    for (const Page& page : Pages) {
        if (request.path != page.path) continue;
        QFile file(QString::fromLatin1(page.resource));
        if (!file.open(QIODevice::ReadOnly)) break;
        return reply(c, 200, page.mime, file.readAll());
    }
    reply(c, 404, "text/plain; charset=utf-8", "not found\n");
}

void WebRemote::reply(Connection& c, int status, const QByteArray& contentType, const QByteArray& body,
                      const QList<QPair<QByteArray, QByteArray>>& extra) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n";
    head += "Cache-Control: no-store\r\n";
    head += "X-Content-Type-Options: nosniff\r\n";
    head += "X-Frame-Options: DENY\r\n";
    head += "Referrer-Policy: no-referrer\r\n";
    head += "Content-Security-Policy: default-src 'self'; connect-src 'self'; img-src 'self' data:; "
            "frame-ancestors 'none'\r\n";
    for (const auto& [name, value] : extra) head += name + ": " + value + "\r\n";
    c.socket->write(head + "\r\n" + body);
    c.phase = Connection::Phase::Answered;
    // A lingering close: the answer goes, then our side ends while what the
    // caller still sends is read and dropped, so that closing on unread
    // bytes never resets the connection before the answer is read. The
    // caller who does not close is cut at the deadline.
    const auto endOurSide = [socket = c.socket] {
        if (socket->bytesToWrite() == 0 && socket->socketDescriptor() >= 0)
            ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
    };
    c.socket->flush();
    if (c.socket->bytesToWrite() == 0) endOurSide();
    else connect(c.socket, &QTcpSocket::bytesWritten, this, endOurSide);
    c.deadline.start(AnsweredLingerMs);
}

void WebRemote::upgrade(Connection& c, const orv::HttpRequest& request) {
    if (request.path != "/socket") return reply(c, 404, "text/plain; charset=utf-8", "not found\n");
    if (request.method != "GET") return reply(c, 405, "text/plain; charset=utf-8", "GET only\n");
    // A page of another site, or another port of this host, may not use the
    // operator's cookie to reach the desk.
    if (!orv::isOwnOrigin(request.origin, request.host, port_))
        return reply(c, 403, "text/plain; charset=utf-8", "foreign origin\n");
    if (!keyAccepted(request, c.source))
        return reply(c, 403, "text/plain; charset=utf-8", QByteArrayLiteral("Доступ запрещён: нужен ключ пульта\n"));
    if (request.webSocketVersion != "13" || !isNonce(request.webSocketKey))
        return reply(c, 400, "text/plain; charset=utf-8", "bad upgrade\n");
    c.socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Accept: " +
                    acceptFor(request.webSocketKey) + "\r\n\r\n");
    c.phase = Connection::Phase::Socket;
    c.socket->setReadBufferSize(4 * (orv::MaxRemoteMessage + 14));
    if (clientCount() >= MaxRemoteClients) {
        sendFrame(c, orv::webSocketFrame(orv::WsOpcode::Text,
                                         view(json({{QStringLiteral("refused"),
                                                     QStringLiteral("Пультов уже %1: больше не принимается").arg(MaxRemoteClients)}}))));
        closeSocket(c, orv::WsClose::PolicyViolation, "too many remotes");
        return;
    }
    c.holds = std::make_unique<orv::PadHolds>(registry_, orv::ChangeOrigin{orv::ChangeSource::Remote, c.id});
    lastStatus_ = orv::statusOf(registry_);
    sendFrame(c, orv::webSocketFrame(orv::WsOpcode::Text, view(snapshot())));
    emit clientsChanged(clientCount());
}

void WebRemote::readFrames(Connection& c) {
    const QByteArray bytes = c.socket->readAll();
    if (c.closing || !c.holds) return;  // a refused or closing socket is not listened to
    std::vector<orv::WsMessage> messages;
    c.frames.feed(view(bytes), messages);
    for (orv::WsMessage& m : messages) {
        c.unanswered.invalidate();
        switch (m.opcode) {
            case orv::WsOpcode::Text: received(c, m.payload); break;
            case orv::WsOpcode::Ping: sendFrame(c, orv::webSocketFrame(orv::WsOpcode::Pong, m.payload)); break;
            case orv::WsOpcode::Close: closeSocket(c, orv::WsClose::Normal, {}); return;
            default: break;
        }
        if (c.closing) return;
    }
    if (c.frames.failed()) closeSocket(c, c.frames.failure(), "refused frame");
}

void WebRemote::received(Connection& c, const std::string& message) {
    // The monitor's view, opened and closed: it reads, it sets nothing.
    if ((message == "monitor on" || message == "monitor off") && monitorFrame_) {
        c.watching = message == "monitor on";
        if (c.watching) {
            lastMonitor_.clear();  // the page gets the levels at once
            if (!monitorTimer_.isActive()) monitorTimer_.start();
            sendMonitor();
        }
        return;
    }
    const auto command = orv::parseRemoteCommand(message);
    const orv::RemoteResult result = command ? c.holds->apply(*command) : orv::RemoteResult::UnknownControl;
    if (!command || result != orv::RemoteResult::Applied)
        sendFrame(c, orv::webSocketFrame(orv::WsOpcode::Text,
                                         view(json({{QStringLiteral("error"), QStringLiteral("отклонено")}}))));
}

void WebRemote::sendFrame(Connection& c, const std::string& frame) {
    if (c.closing) return;
    // A page that stopped reading is not given the console's memory.
    if (c.socket->bytesToWrite() > MaxUnsentBytes) {
        c.closing = true;
        dropLater(c.id);
        return;
    }
    c.socket->write(frame.data(), static_cast<qint64>(frame.size()));
}

void WebRemote::closeSocket(Connection& c, int code, const QByteArray& why) {
    sendFrame(c, orv::webSocketClose(code, view(why)));
    c.closing = true;
    if (c.holds) {
        c.holds->releaseAll();
        c.holds.reset();
        emit clientsChanged(clientCount());
    }
    c.socket->disconnectFromHost();
    c.deadline.start(AnsweredLingerMs);
}

// Out of the signal being handled: a connection may be inside its own.
void WebRemote::dropLater(Id id) {
    QMetaObject::invokeMethod(this, [this, id] { drop(id); }, Qt::QueuedConnection);
}

void WebRemote::drop(Id id) {
    const auto it = connections_.find(id);
    if (it == connections_.end()) return;
    std::unique_ptr<Connection> gone = std::move(it->second);
    connections_.erase(it);
    budget_.leave(id);
    if (gone->holds) {
        gone->holds->releaseAll();
        gone->holds.reset();
        emit clientsChanged(clientCount());
    }
}

// Pings every page; one that has left a ping unanswered for RemoteSilenceMs
// is gone. What arrived while the console was busy is read first.
void WebRemote::beat() {
    std::vector<Id> remotes;
    for (const auto& [id, c] : connections_)
        if (c->holds) remotes.push_back(id);
    for (const Id id : remotes)
        if (const auto it = connections_.find(id); it != connections_.end()) it->second->socket->waitForReadyRead(0);
    for (const Id id : remotes) {
        const auto it = connections_.find(id);
        if (it == connections_.end() || !it->second->holds) continue;
        Connection& c = *it->second;
        if (c.unanswered.isValid() && c.unanswered.elapsed() > RemoteSilenceMs) {
            drop(id);
            continue;
        }
        if (!c.unanswered.isValid()) c.unanswered.start();
        sendFrame(c, orv::webSocketFrame(orv::WsOpcode::Ping, {}));
    }
}

void WebRemote::statusMayHaveChanged() {
    // Many changes in one turn of the event loop make one look.
    if (std::exchange(statusPending_, true)) return;
    QTimer::singleShot(0, this, [this] {
        statusPending_ = false;
        sendStatusIfChanged();
    });
}

void WebRemote::sendStatusIfChanged() {
    if (clientCount() == 0) return;
    const orv::RemoteStatus now = orv::statusOf(registry_);
    if (now == lastStatus_) return;
    lastStatus_ = now;
    broadcast(statusJson());
}

void WebRemote::sendMonitor() {
    bool anyone = false;
    for (const auto& [id, c] : connections_) anyone = anyone || (c->holds && c->watching);
    if (!anyone || !monitorFrame_) {
        monitorTimer_.stop();
        return;
    }
    QByteArray levels;
    levels.reserve(255 * 4);
    for (std::size_t slot = 1; slot <= 255; ++slot) {
        if (slot > 1) levels += ',';
        levels += QByteArray::number(monitorFrame_->get(slot));
    }
    if (levels == lastMonitor_) return;
    lastMonitor_ = levels;
    const std::string frame = orv::webSocketFrame(orv::WsOpcode::Text, view("{\"monitor\":[" + levels + "]}"));
    for (auto& [id, c] : connections_)
        if (c->holds && c->watching) sendFrame(*c, frame);
}

void WebRemote::broadcast(const QByteArray& message, std::optional<Id> own) {
    const std::string frame = orv::webSocketFrame(orv::WsOpcode::Text, view(message));
    for (auto& [id, c] : connections_)
        if (c->holds && id != own) sendFrame(*c, frame);
}

QByteArray WebRemote::statusJson() const {
    QJsonArray captions;
    for (const std::string& caption : lastStatus_.captions) captions.append(QString::fromStdString(caption));
    return json({{QStringLiteral("status"),
                  QJsonObject{{QStringLiteral("scene"), lastStatus_.scene},
                              {QStringLiteral("scenes"), lastStatus_.scenes},
                              {QStringLiteral("tempo"), QString::fromStdString(lastStatus_.tempo)},
                              {QStringLiteral("sync"), QString::fromStdString(lastStatus_.sync)},
                              {QStringLiteral("captions"), captions}}}});
}

QByteArray WebRemote::snapshot() const {
    QJsonObject values;
    for (const orv::ControlInfo& control : registry_.controls())
        if (const auto value = registry_.value(control.name)) values.insert(QString::fromStdString(control.name), *value);
    // The names by meaning a page may use, each with the name its changes come under.
    QJsonObject aliases;
    for (const orv::ControlInfo& control : registry_.controls())
        for (const std::string& alias : registry_.aliasesOf(control.name))
            aliases.insert(QString::fromStdString(alias), QString::fromStdString(control.name));
    QJsonObject all = QJsonDocument::fromJson(statusJson()).object();
    all.insert(QStringLiteral("controls"), values);
    all.insert(QStringLiteral("aliases"), aliases);
    return json(all);
}

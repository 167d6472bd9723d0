/*
 * Runs one TCP link to a peer that speaks framed RPC messages. The socket's readyRead drives
 * socketRead(), which fills the parser; the parser's parserReady() and parserFailed() callbacks
 * decode frames and route them by type. asyncCall() keeps each sent request in m_pendingCalls by
 * id until one of these finishes it and emits messageCompleted: handleReply(), handleErrorReply(),
 * the tick timer's expireCalls(), or a cancellation. While calls are pending and deferral is on,
 * incoming signals queue under a byte cap, and notifyDeferredSignals() delivers them once no call
 * is pending. Leaving Connected, or calling disconnect(), drops the queue and cancels every
 * pending call.
 */
#include "link/rpcconnection.h"

#include "link/levelframelog.h"
#include "link/logtext.h"
#include "link/rpcasynccalldata.h"
#include "link/rpcasynccallwatcher.h"
#include "link/rpcframe.h"

#include <QMetaMethod>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr int kDefaultTickMs = 1000;
const std::string kReturnKey = "return";
const std::string kReturnFmtKey = "returnFmt";
const std::string kNotSet = "101-parameter not set";

void registerMetaTypes()
{
    // The static local runs the lambda once per process, so many connections register these types
    // only once; registration lets them travel through queued signal connections.
    static const bool registered = [] {
        qRegisterMetaType<RpcMessage>();
        qRegisterMetaType<RpcConnection::ConnectionState>();
        qRegisterMetaType<RpcConnection::ConnectionError>();
        qRegisterMetaType<RpcAsyncCallWatcher *>();
        return true;
    }();
    Q_UNUSED(registered)
}

// The body's text as a frame carries it, with secret values masked and long texts cut. A body of
// type 0 travels as no text at all, so it logs as none.
QString logText(const ksm::CMsg &body)
{
    if (body.type() == ksm::CMsg::None)
        return {};
    std::size_t wholeSize = 0;
    // One byte beyond the cap is asked for, so logBody() can look at the byte at the cut and step
    // back off a continuation byte.
    const std::string start = body.toLogString(kMaxLoggedBodyBytes + 1, wholeSize);
    return logBody(start, wholeSize);
}

// The message without the reply bookkeeping keys of a part.
ksm::CMsg &&withoutReturnKeys(ksm::CMsg &body)
{
    // Progress parts go through this before merging, so they add no return keys to the reply; the
    // final part is merged with its keys as they are.
    body.eraseParam(kReturnKey);
    body.eraseParam(kReturnFmtKey);
    // Returns an rvalue reference to the caller's object, so merge() may move its values out; the
    // caller's body must not be read afterwards.
    return std::move(body);
}

// Reads the body of a frame of size bytes into body: CMsg::parse()'s result, -1 when the frame
// carries no body.
int parseBody(const char *frame, quint32 size, ksm::CMsg &body)
{
    // A frame no longer than its header has no body, and -1 is returned without calling parse().
    if (size <= RpcFrame::kHeaderSize)
        return -1;
    return ksm::CMsg::parse(
        std::string_view(frame + RpcFrame::kHeaderSize, size - RpcFrame::kHeaderSize), body);
}

// A message the unit sent and the link could not take is dropped (or fails its call): a warning
// says so whatever the log level, with the cause.
void warnRefused(
    const QString &address, quint16 port, qint32 id, qint32 type, quint32 size, int parsed)
{
    // Only TooManyEntries gets a specific cause; any other result, including -1 for a frame
    // without body, reads as no readable message.
    const QString cause
        = parsed == ksm::CMsg::TooManyEntries
              ? QStringLiteral("more than %1 entries").arg(QString::number(ksm::CMsg::kMaxEntries))
              : QStringLiteral("no readable message");
    logWarning(QStringLiteral("RpcConnection::parserReady(address=%1:%2) message %3 of type %4 "
                              "and %5 bytes refused: %6")
                   .arg(address,
                        QString::number(port),
                        QString::number(id),
                        QString::number(type),
                        QString::number(size),
                        cause));
}

RpcConnection::ConnectionState fromSocketState(QAbstractSocket::SocketState socketState)
{
    // ConnectedState falls through to Unconnected here; m_state becomes Connected only in
    // socketConnected().
    switch (socketState) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return RpcConnection::Connecting;
    case QAbstractSocket::ClosingState:
        return RpcConnection::Closing;
    case QAbstractSocket::UnconnectedState:
    case QAbstractSocket::BoundState:
    case QAbstractSocket::ListeningState:
    case QAbstractSocket::ConnectedState:
        break;
    }
    return RpcConnection::Unconnected;
}

} // namespace

RpcConnection::RpcConnection(QObject *parent)
    : QObject(parent)
    , m_parser(this)
    , m_timer(new QTimer(this))
    , m_socket(new QTcpSocket(this))
{
    registerMetaTypes();
    m_timer->setInterval(kDefaultTickMs);
    // Direct connections run each handler inside the emitting call of the timer or socket, before
    // control returns to it.
    QObject::connect(m_timer,
                     &QTimer::timeout,
                     this,
                     qOverload<>(&RpcConnection::timerEvent),
                     Qt::DirectConnection);
    QObject::connect(
        m_socket, &QTcpSocket::readyRead, this, &RpcConnection::socketRead, Qt::DirectConnection);
    QObject::connect(m_socket,
                     &QTcpSocket::connected,
                     this,
                     &RpcConnection::socketConnected,
                     Qt::DirectConnection);
    QObject::connect(m_socket,
                     &QTcpSocket::stateChanged,
                     this,
                     &RpcConnection::socketChanged,
                     Qt::DirectConnection);
    QObject::connect(m_socket,
                     &QTcpSocket::errorOccurred,
                     this,
                     &RpcConnection::socketError,
                     Qt::DirectConnection);
}

RpcConnection::~RpcConnection()
{
    // The socket and timer are cut off first, so signals raised while disconnect() aborts or
    // closes the socket below reach no handler of an object being destroyed.
    QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
    QObject::disconnect(m_timer, nullptr, nullptr, nullptr);
    disconnect();
}

int RpcConnection::tickInterval() const
{
    return m_timer->interval();
}

void RpcConnection::setTickInterval(int milliseconds)
{
    // A value of zero or below falls back to 1000 ms.
    m_timer->setInterval(milliseconds > 0 ? milliseconds : kDefaultTickMs);
}

void RpcConnection::setPeer(const QString &address, quint16 port)
{
    m_address = address;
    m_port = port;
}

void RpcConnection::logLine(const char *className,
                            const char *operation,
                            const QString &details) const
{
    // This is checked before formatting, so no string is built while debug output is off.
    if (!logDebugEnabled())
        return;
    logDebug(QStringLiteral("%1::%2(address=%3:%4%5)")
                 .arg(QLatin1String(className),
                      QLatin1String(operation),
                      m_address,
                      QString::number(m_port),
                      details));
}

void RpcConnection::disconnect()
{
    // Only an engaged connection is torn down, so a second call returns at once; socketRead() also
    // drops bytes while m_engaged is false.
    if (!m_engaged)
        return;
    m_engaged = false;
    logLine("RpcClientConnection", "disconnect", QStringLiteral(", disconnecting from host"));
    logLevelLine("disconnect", m_levelLog.linkEnded());
    m_timer->stop();
    m_parser.reset();
    // The queue is cleared before the calls are cancelled because cancelPendingCalls() ends with
    // notifyDeferredSignals(), which would otherwise deliver the queued signals once the map is
    // empty.
    clearDeferredSignals();
    cancelPendingCalls();
    // A connection still being set up is aborted at once, and an established one is closed with
    // disconnectFromHost(); other states need nothing.
    switch (m_socket->state()) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        m_socket->abort();
        break;
    case QAbstractSocket::ConnectedState:
        m_socket->disconnectFromHost();
        break;
    default:
        break;
    }
}

bool RpcConnection::send(const RpcMessage &message)
{
    // Outside Connected, and for a None message, nothing is written and false is returned.
    if (m_state != Connected || message.type() == RpcMessage::None)
        return false;
    const QByteArray frame = message.encode();
    if (frame.isEmpty())
        return false;
    if (logDebugEnabled()) {
        logLine("RpcConnection",
                "send",
                QStringLiteral(", header=%1/%2/%3, message=%4")
                    .arg(QString::number(message.id()),
                         QString::number(message.type()),
                         QString::number(message.code()),
                         logText(message.body())));
    }
    // True means the socket accepted the bytes into its buffer, not that the peer received them.
    return m_socket->write(frame) != -1;
}

RpcAsyncCall RpcConnection::asyncCall(const RpcMessage &request, int timeoutSeconds)
{
    // Ids count up and restart at 0 after the int maximum, or when m_lastId is negative; for
    // example, m_lastId 2147483647 gives id 0. An id is used up even when the call is refused
    // below.
    const int id = m_lastId >= 0 && m_lastId < std::numeric_limits<int>::max() ? m_lastId + 1 : 0;
    m_lastId = id;
    RpcAsyncCall call(id);

    // Refused calls go through refuse(), not finish(), so no watcher or messageCompleted fires,
    // and they never enter m_pendingCalls.
    if (m_state != Connected) {
        call.refuse(RpcAsyncCall::NotConnected);
        return call;
    }
    if (request.type() != RpcMessage::Request) {
        call.refuse(RpcAsyncCall::NotARequest);
        return call;
    }
    const ksm::CMsg &body = request.body();
    // A body of type None produces an empty frame and so is refused as EncodeError, as is a body
    // that fails to encode.
    const QByteArray frame = body.type() == ksm::CMsg::None
                                 ? QByteArray()
                                 : RpcMessage::encodeFrame(id, RpcMessage::Request, 0, body);
    if (frame.isEmpty()) {
        call.refuse(RpcAsyncCall::EncodeError);
        return call;
    }

    if (logDebugEnabled()) {
        logLine("RpcConnection",
                "asyncCall",
                QStringLiteral(", header=%1/%2/0, message=%3, timeout=%4")
                    .arg(QString::number(id),
                         QString::number(int(RpcMessage::Request)),
                         logText(body),
                         QString::number(timeoutSeconds)));
    }
    if (m_socket->write(frame) == -1) {
        call.refuse(RpcAsyncCall::WriteFailed);
        return call;
    }

    // This is recorded so handleReply() merges the reply's parts with Append instead of KeepFirst.
    call.data()->listRequest = body.type() == ksm::CMsg::Param && !body.lists().empty();
    // With timeoutSeconds at zero or below, no time-out is set, and the call waits for an answer
    // or a cancellation.
    call.startTimeout(timeoutSeconds);
    m_pendingCalls[quint32(id)] = call;
    return call;
}

void RpcConnection::cancelPendingCall(RpcAsyncCall &call)
{
    // The call is looked up by id and then the record is compared, so a handle that is already
    // finished and removed, or whose id now belongs to another record, is left alone.
    const auto it = call.isNull() ? m_pendingCalls.end() : m_pendingCalls.find(quint32(call.id()));
    if (it != m_pendingCalls.end() && it->second == call) {
        logLine("RpcConnection",
                "cancelPendingCall",
                QStringLiteral(", canceling message %1").arg(call.id()));
        m_pendingCalls.erase(it);
        failCall(call, RpcAsyncCall::Cancelled);
    }
    // This runs even when nothing was cancelled, so queued signals flow once the last call is
    // gone.
    notifyDeferredSignals();
}

void RpcConnection::cancelPendingCalls()
{
    logLine("RpcConnection", "cancelPendingCalls");
    std::map<quint32, RpcAsyncCall> calls;
    // The map is swapped out first, so slots reached through failCall() see an empty
    // m_pendingCalls; calls they start land in the new map and are not cancelled by this loop.
    calls.swap(m_pendingCalls);
    for (auto &[id, call] : calls) {
        logLine("RpcConnection",
                "cancelPendingCalls",
                QStringLiteral(", canceling message %1").arg(qint32(id)));
        failCall(call, RpcAsyncCall::Cancelled);
    }
    notifyDeferredSignals();
}

void RpcConnection::setReplyLimits(int parts, qint64 bytes)
{
    // A value of zero or below restores the default for that limit.
    m_replyPartLimit = parts > 0 ? parts : kDefaultReplyPartLimit;
    m_replyByteLimit = bytes > 0 ? bytes : kDefaultReplyByteLimit;
}

void RpcConnection::setDeferredSignalLimit(qint64 bytes)
{
    m_deferredSignalLimit = bytes > 0 ? bytes : kDefaultDeferredSignalLimit;
}

qint64 RpcConnection::footprint(const ksm::CMsg &body)
{
    // A map node and two short strings cost about this much besides the characters.
    constexpr qint64 kPerParam = 128;
    constexpr qint64 kPerName = 32;
    // This is an estimate of memory held, not the encoded size. For example, one param "a"="bc"
    // plus one get "x" costs sizeof(CMsg) + 128 + 1 + 2 + 32 + 1.
    qint64 bytes = qint64(sizeof(ksm::CMsg));
    for (const auto &[key, value] : body.params())
        bytes += kPerParam + qint64(key.size()) + qint64(value.size());
    for (const std::string &name : body.gets())
        bytes += kPerName + qint64(name.size());
    for (const std::string &name : body.lists())
        bytes += kPerName + qint64(name.size());
    return bytes;
}

void RpcConnection::deferSignal(const RpcMessage &message, qint64 arrival)
{
    const qint64 size = footprint(message.body());
    m_deferredSignals.append(message);
    m_deferredSizes.append(size);
    m_deferredArrivals.append(arrival);
    m_deferredBytes += size;
    // The newest stays even when it alone is past the cap: it is already in memory.
    int dropped = 0;
    // Oldest entries go first. For example, with a 1000-byte cap, a queued 600-byte entry plus a
    // new 500-byte one sum to 1100, so the 600 is dropped, leaving 500.
    while (m_deferredBytes > m_deferredSignalLimit && m_deferredSignals.size() > 1) {
        m_deferredBytes -= m_deferredSizes.takeFirst();
        m_deferredSignals.removeFirst();
        m_deferredArrivals.removeFirst();
        ++dropped;
    }
    // The warning appears once per overflow episode; the flag resets when the queue is cleared or
    // its last entry is taken.
    if (dropped > 0 && !m_deferredOverflowReported) {
        m_deferredOverflowReported = true;
        logWarning(
            QStringLiteral("RpcConnection::parserReady(address=%1:%2) held-back signals "
                           "exceed %3 bytes, dropping the oldest")
                .arg(m_address, QString::number(m_port), QString::number(m_deferredSignalLimit)));
    }
}

RpcMessage RpcConnection::takeDeferredSignal(const char *operation, qint64 *arrival)
{
    m_deferredBytes -= m_deferredSizes.takeFirst();
    const qint64 number = m_deferredArrivals.takeFirst();
    if (arrival)
        *arrival = number;
    // Taking the last queued signal ends the episode, so a later overflow warns again.
    if (m_deferredSignals.size() == 1)
        m_deferredOverflowReported = false;
    const RpcMessage message = m_deferredSignals.takeFirst();
    // Level frames get no line here, just as parserReady() gives them the m_levelLog summary
    // instead of per-frame lines.
    if (!LevelFrameLog::isLevelFrame(message.body())) {
        logLine("RpcConnection",
                operation,
                QStringLiteral(", dequeue message id=%1").arg(message.id()));
    }
    return message;
}

void RpcConnection::clearDeferredSignals()
{
    m_deferredSignals.clear();
    m_deferredSizes.clear();
    m_deferredArrivals.clear();
    m_deferredBytes = 0;
    m_deferredOverflowReported = false;
}

// For callers that pull queued signals themselves; returns an empty RpcMessage when nothing is
// queued.
RpcMessage RpcConnection::dequeueSignal()
{
    if (m_deferredSignals.isEmpty())
        return {};
    return takeDeferredSignal("dequeueSignal");
}

void RpcConnection::notifyDeferredSignals()
{
    // Queued signals stay queued while any call is pending; a timer tick, a finished reply or a
    // cancellation calls this again.
    if (!m_pendingCalls.empty())
        return;
    // The queue is re-read on each pass because a slot run by deliver() may add to it or clear it.
    while (!m_deferredSignals.isEmpty()) {
        qint64 arrival = 0;
        const RpcMessage message = takeDeferredSignal("notifyDeferredSignals", &arrival);
        deliver(message, arrival);
    }
}

void RpcConnection::deliver(const RpcMessage &message, qint64 arrival)
{
    // A slot may run the event loop, and a message delivered there has its own number.
    const qint64 outer = m_deliveredSignal;
    // m_deliveredSignal holds the arrival number of the signal being delivered; the outer value is
    // restored after nested delivery.
    m_deliveredSignal = arrival;
    // A slot may delete this connection, so the member is restored only if the object still
    // exists.
    const QPointer<RpcConnection> self(this);
    emit messageReceived(message);
    if (self)
        m_deliveredSignal = outer;
}

void RpcConnection::notifyStateChanged(RpcConnection::ConnectionState state)
{
    logLine("RpcConnection", "notifyStateChanged", QStringLiteral(", state=%1").arg(int(state)));
    emit stateChanged(state);
}

void RpcConnection::notifyErrorOccurred(RpcConnection::ConnectionError error)
{
    logLine("RpcConnection", "notifyErrorOccurred", QStringLiteral(", error=%1").arg(int(error)));
    emit errorOccurred(error);
}

void RpcConnection::timerEvent()
{
    // Each tick fails expired calls first, then logs the level summary, then delivers the signals
    // those expiries freed.
    expireCalls();
    logLevelLine("timerEvent", m_levelLog.tick(m_timer->interval()));
    notifyDeferredSignals();
}

void RpcConnection::logLevelLine(const char *operation, const QString &details) const
{
    if (!details.isEmpty())
        logLine("RpcConnection", operation, details);
}

void RpcConnection::expireCalls()
{
    // Expiry is checked only on a tick, so a 5 s time-out with 1000 ms ticks fails between 5.001 s
    // and about 6 s. Calls are failed after the loop so slots reached through failCall() cannot
    // invalidate the iterator.
    QList<RpcAsyncCall> expired;
    for (auto it = m_pendingCalls.begin(); it != m_pendingCalls.end();) {
        if (it->second.isNull()) {
            it = m_pendingCalls.erase(it);
        } else if (it->second.hasExpired()) {
            expired.append(it->second);
            it = m_pendingCalls.erase(it);
        } else {
            ++it;
        }
    }
    for (const RpcAsyncCall &call : std::as_const(expired)) {
        logLine("RpcConnection",
                "timerEvent",
                QStringLiteral(", time out on message %1").arg(call.id()));
        failCall(call, RpcAsyncCall::Timeout);
    }
}

void RpcConnection::socketConnected()
{
    // A successful connect forgets the previous socket error.
    m_lastSocketError = QAbstractSocket::UnknownSocketError;
    m_state = Connected;
    notifyStateChanged(Connected);
}

void RpcConnection::socketChanged(QAbstractSocket::SocketState socketState)
{
    const ConnectionState mapped = fromSocketState(socketState);
    // States that map alike are reported once; for example, HostLookup followed by Connecting
    // yields a single Connecting.
    if (mapped == m_state)
        return;
    m_state = mapped;
    notifyStateChanged(mapped);
    // A slot may have changed the state while it was being reported.
    if (m_state != Connected) {
        logLevelLine("socketChanged", m_levelLog.linkEnded());
        clearDeferredSignals();
        cancelPendingCalls();
    }
}

void RpcConnection::socketError(QAbstractSocket::SocketError socketError)
{
    logLine("RpcConnection", "socketError", QStringLiteral(", error=%1").arg(int(socketError)));
    // The socket's own error is stored before a generic SocketError is reported.
    m_lastSocketError = socketError;
    notifyErrorOccurred(SocketError);
}

void RpcConnection::socketRead()
{
    // The rest of a long frame's body is read straight into the parser's buffer rather than
    // copied through one of its own: a frame may carry megabytes.
    quint32 room = 0;
    // Each pass reads at most min(room, available) bytes into the parser; an empty or failed read
    // returns, leaving the rest for the next readyRead.
    while (char *space = m_engaged ? m_parser.bodyRoom(room) : nullptr) {
        const qint64 got
            = m_socket->read(space, std::min<qint64>(room, m_socket->bytesAvailable()));
        if (got <= 0)
            return;
        // The owner reset the stream while the frame was handed over: what is left belongs to
        // the old one.
        if (!m_parser.bodyFilled(quint32(got))) {
            (void)m_socket->readAll();
            return;
        }
    }
    // The remainder is read even when disengaged, so the socket buffer is drained rather than left
    // to pile up.
    const QByteArray bytes = m_socket->readAll();
    // Bytes that arrive after disconnect() belong to a session the owner has left.
    if (!m_engaged)
        return;
    m_parser.feed(bytes.constData(), bytes.size());
}

void RpcConnection::parserFailed()
{
    notifyErrorOccurred(FramingError);
}

void RpcConnection::parserReady(const char *frame, quint32 size)
{
    const qint32 id = RpcFrame::id(frame);
    const qint32 type = RpcFrame::type(frame);
    const qint32 code = RpcFrame::code(frame);
    ksm::CMsg body;
    // Only Request and Signal bodies are parsed here. Reply bodies are parsed in handleReply()
    // only when a call waits for them, and every other type gets -1.
    const bool carriesBody = type == RpcMessage::Request || type == RpcMessage::Signal;
    const int parseResult = carriesBody ? parseBody(frame, size, body) : -1;
    const bool parsed = carriesBody && parseResult == 0;
    // A parsed level signal is logged through the m_levelLog summary instead of per-frame header
    // lines.
    const bool level = parsed && type == RpcMessage::Signal && LevelFrameLog::isLevelFrame(body);
    if (level) {
        logLevelLine("parserReady", m_levelLog.frameArrived());
    } else if (logDebugEnabled()) {
        logLine("RpcConnection",
                "parserReady",
                QStringLiteral(", header=%1/%2/%3")
                    .arg(QString::number(id), QString::number(type), QString::number(code)));
    }

    switch (type) {
    case RpcMessage::Request:
    case RpcMessage::Signal: {
        if (!parsed) {
            warnRefused(m_address, m_port, id, type, size, parseResult);
            notifyErrorOccurred(MessageParseError);
            break;
        }
        if (!level && logDebugEnabled())
            logLine("RpcConnection", "parserReady", QStringLiteral(", message=") + logText(body));
        const RpcMessage message = type == RpcMessage::Request ? RpcMessage::request(id, body)
                                                               : RpcMessage::signal(id, body);
        // Only signals get an arrival number; m_signalsArrived counts every signal, whether queued
        // or delivered, and the first one gets 1.
        const qint64 arrival = type == RpcMessage::Signal ? ++m_signalsArrived : 0;
        // A signal is queued only while deferral is on and a call is pending; requests are always
        // delivered at once.
        if (type == RpcMessage::Signal && m_deferSignals && !m_pendingCalls.empty()) {
            if (!level) {
                logLine("RpcConnection",
                        "parserReady",
                        QStringLiteral(", enqueue message id=%1").arg(id));
            }
            deferSignal(message, arrival);
        } else {
            deliver(message, arrival);
        }
        break;
    }
    case RpcMessage::Reply:
        handleReply(id, frame, size);
        break;
    case RpcMessage::ErrorReply:
        handleErrorReply(id, code);
        break;
    default:
        notifyErrorOccurred(UnknownMessageType);
        break;
    }
    // After every frame, queued signals flow if this frame finished the last pending call.
    notifyDeferredSignals();
}

void RpcConnection::handleErrorReply(qint32 id, qint32 code)
{
    // An error answer with an unknown id, such as a late one, is ignored.
    const auto it = m_pendingCalls.find(quint32(id));
    if (it == m_pendingCalls.end())
        return;
    const RpcAsyncCall call = it->second;
    m_pendingCalls.erase(it);
    // A null handle in the map is taken out and reported as InternalError.
    if (call.isNull()) {
        notifyErrorOccurred(InternalError);
        return;
    }
    // Code 0 would read as success: an error answer that names no failure is a bad answer.
    if (code == RpcAsyncCall::NoError) {
        failCall(call, RpcAsyncCall::BadReply);
        notifyErrorOccurred(MessageParseError);
        return;
    }
    failCall(call, code);
}

void RpcConnection::handleReply(qint32 id, const char *frame, quint32 size)
{
    // Late answers (after a time-out or cancellation) and answers to one-way requests end here.
    const auto it = m_pendingCalls.find(quint32(id));
    if (it == m_pendingCalls.end())
        return;
    const RpcAsyncCall call = it->second;
    if (call.isNull()) {
        m_pendingCalls.erase(it);
        notifyErrorOccurred(InternalError);
        return;
    }

    ksm::CMsg body;
    // A reply without body or with an unreadable one fails the call with BadReply and removes it.
    if (const int parseResult = parseBody(frame, size, body); parseResult != 0) {
        warnRefused(m_address, m_port, id, RpcMessage::Reply, size, parseResult);
        m_pendingCalls.erase(it);
        failCall(call, RpcAsyncCall::BadReply);
        notifyErrorOccurred(MessageParseError);
        return;
    }
    if (logDebugEnabled())
        logLine("RpcConnection", "parserReady", QStringLiteral(", message=") + logText(body));

    // The values are moved, not copied, from the parsed body into the call's reply: a value the
    // unit sends may be megabytes long.
    RpcAsyncCallData *record = call.data();
    const std::string returned = *body.param(kReturnKey);
    // The merge mode is Append for list requests and KeepFirst otherwise; a "returnFmt" of "EXT"
    // selects '\x1d' as the separator instead of ','.
    const int mergeMode = record->listRequest ? ksm::CMsg::Append : ksm::CMsg::KeepFirst;
    const char separator = *body.param(kReturnFmtKey) == "EXT" ? '\x1d' : ',';

    // A PROGRESS part leaves the call in m_pendingCalls and finishes nothing.
    if (returned == "PROGRESS") {
        // One part of the answer; the call's time-out keeps running from the request. A unit
        // that never ends its answer must not fill the memory before the time-out.
        record->partBytes += footprint(body);
        // Both limits count the parts received so far. For example, with a part limit of 100 the
        // 101st part fails the call; the byte count sums footprint() estimates.
        if (++record->partCount > m_replyPartLimit || record->partBytes > m_replyByteLimit) {
            m_pendingCalls.erase(it);
            logWarning(QStringLiteral("RpcConnection::parserReady(address=%1:%2) reply to message "
                                      "%3 exceeds %4 parts or %5 bytes")
                           .arg(m_address,
                                QString::number(m_port),
                                QString::number(id),
                                QString::number(m_replyPartLimit),
                                QString::number(m_replyByteLimit)));
            // The partial reply is dropped before failing, so the failed call holds none of it.
            record->reply.clear();
            failCall(call, RpcAsyncCall::BadReply);
            notifyErrorOccurred(MessageParseError);
            return;
        }
        record->reply.merge(withoutReturnKeys(body), mergeMode, separator);
        return;
    }

    m_pendingCalls.erase(it);
    // On OK, the final part is merged with its keys and the call completes.
    if (returned == "OK") {
        record->reply.setType(body.type());
        record->reply.merge(std::move(body), mergeMode, separator);
        completeCall(call, RpcAsyncCall::NoError);
    } else if (returned == "ERROR") {
        record->reply.setType(body.type());
        bool anyParameter = false;
        bool anyFailure = false;
        for (const auto &[key, value] : body.params()) {
            if (key == kReturnKey)
                continue;
            anyParameter = true;
            if (value == kNotSet) {
                record->reply.setParam(key, std::string());
            } else {
                anyFailure = true;
                record->reply.setParam(key, value);
            }
        }
        // Parameters that are merely not set make a successful answer; a bare "ERROR" stays one.
        record->reply.setParam(
            kReturnKey, anyFailure || !anyParameter ? "ERROR" : "OK", ksm::CMsg::Replace);
        completeCall(call, RpcAsyncCall::NoError);
    } else {
        // Any other "return" value, including none, fails the call as BadReply.
        failCall(call, RpcAsyncCall::BadReply);
        notifyErrorOccurred(MessageParseError);
    }
}

// finish() returns false for a call that is already finished, so each call is reported at most
// once.
void RpcConnection::completeCall(RpcAsyncCall call, int result)
{
    // The message copies the whole reply, which may hold megabytes: built only for a listener.
    if (call.finish(RpcAsyncCallData::Replied, result) && isSignalConnected(completedSignal()))
        emit messageCompleted(call.toMessage());
}

void RpcConnection::failCall(RpcAsyncCall call, int result)
{
    // As with completeCall(), the message is built only when messageCompleted has a receiver.
    if (call.finish(RpcAsyncCallData::Failed, result) && isSignalConnected(completedSignal()))
        emit messageCompleted(call.toMessage());
}

bool RpcConnection::handsOnReplies() const
{
    // This is the same test completeCall() and failCall() use to decide whether the reply is
    // handed on in messageCompleted.
    return isSignalConnected(completedSignal());
}

QMetaMethod RpcConnection::completedSignal()
{
    // The static local caches the meta-method lookup after its first use.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&RpcConnection::messageCompleted);
    return signal;
}

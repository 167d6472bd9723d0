/*
 * Implements the call handle. Each RpcAsyncCall points to a shared RpcAsyncCallData record or to
 * none, and every accessor has a fixed answer for the empty handle. A record leaves Pending
 * through finish(), which announces through the record's watcher helper, or through refuse(),
 * which stays silent. failed() and replied() build records that start out finished.
 */
#include "link/rpcasynccall.h"

#include "link/rpcasynccalldata.h"
#include "link/rpcasynccallwatcherhelper.h"

RpcAsyncCallData::RpcAsyncCallData(int callId)
    : id(callId)
{}

RpcAsyncCallData::~RpcAsyncCallData() = default;

RpcAsyncCall::RpcAsyncCall() = default;

RpcAsyncCall::RpcAsyncCall(int id)
    : d(new RpcAsyncCallData(id))
{}

RpcAsyncCall::RpcAsyncCall(const RpcAsyncCall &other) = default;
RpcAsyncCall::RpcAsyncCall(RpcAsyncCall &&other) noexcept = default;
RpcAsyncCall &RpcAsyncCall::operator=(const RpcAsyncCall &other) = default;
RpcAsyncCall &RpcAsyncCall::operator=(RpcAsyncCall &&other) noexcept = default;
RpcAsyncCall::~RpcAsyncCall() = default;

RpcAsyncCall RpcAsyncCall::failed(int result)
{
    // The record exists with id -1, so isNull() is false while isFailed() or isReplied() reports
    // the given outcome.
    RpcAsyncCall call(-1);
    call.d->state = RpcAsyncCallData::Failed;
    call.d->result = result;
    return call;
}

RpcAsyncCall RpcAsyncCall::replied(const ksm::CMsg &reply)
{
    RpcAsyncCall call(-1);
    call.d->state = RpcAsyncCallData::Replied;
    call.d->reply = reply;
    return call;
}

int RpcAsyncCall::id() const
{
    return d ? d->id : -1;
}

int RpcAsyncCall::result() const
{
    return d ? d->result : NoCall;
}

bool RpcAsyncCall::isFinished() const
{
    return !d || d->state != RpcAsyncCallData::Pending;
}

bool RpcAsyncCall::isReplied() const
{
    return d && d->state == RpcAsyncCallData::Replied;
}

bool RpcAsyncCall::isFailed() const
{
    return !d || d->state == RpcAsyncCallData::Failed;
}

ksm::CMsg RpcAsyncCall::reply() const
{
    return d ? d->reply : ksm::CMsg();
}

const ksm::CMsg &RpcAsyncCall::replyRef() const
{
    // A function-local static keeps the returned reference valid for the empty handle, which has
    // no record to refer into.
    static const ksm::CMsg kNoReply;
    return d ? d->reply : kNoReply;
}

ksm::CMsg RpcAsyncCall::takeReply()
{
    if (!d)
        return ksm::CMsg();
    ksm::CMsg taken = std::move(d->reply);
    // clear() leaves the record with a known empty reply, whatever the move left behind.
    d->reply.clear();
    return taken;
}

RpcMessage RpcAsyncCall::toMessage() const
{
    RpcMessage message;
    message.setType(RpcMessage::ErrorReply);
    // These defaults cover both the empty handle and a Pending call; only Replied and Failed
    // overwrite them.
    message.setCode(NoCall);
    if (!d)
        return message;
    message.setId(d->id);
    switch (d->state) {
    case RpcAsyncCallData::Replied:
        message.setType(RpcMessage::Reply);
        message.setCode(0);
        message.setBody(d->reply);
        break;
    case RpcAsyncCallData::Failed:
        message.setCode(d->result);
        break;
    case RpcAsyncCallData::Pending:
        break;
    }
    return message;
}

QString RpcAsyncCall::errorText() const
{
    return QStringLiteral("errorCode ") + QString::number(result());
}

void RpcAsyncCall::startTimeout(int seconds)
{
    if (!d || seconds <= 0)
        return;
    // qint64 keeps the product from overflowing int; for example, 3 000 000 s becomes 3 000 000
    // 000 ms.
    d->timeoutMs = qint64(seconds) * 1000;
    d->elapsed.start();
}

bool RpcAsyncCall::hasExpired() const
{
    // The comparison is strict, so a 5 s time-out expires only once 5001 ms have passed.
    return d && d->timeoutMs > 0 && d->elapsed.isValid() && d->elapsed.elapsed() > d->timeoutMs;
}

bool RpcAsyncCall::finish(int state, int result)
{
    // Finishing happens once: a second finish() returns false, so watchers and messageCompleted
    // fire at most once per call.
    if (!d || d->state != RpcAsyncCallData::Pending)
        return false;
    // Hold the record while the watchers run: one of them may drop the last other handle.
    const QExplicitlySharedDataPointer<RpcAsyncCallData> keep = d;
    keep->state = RpcAsyncCallData::State(state);
    keep->result = result;
    if (keep->watcherHelper)
        emit keep->watcherHelper->finished();
    return true;
}

void RpcAsyncCall::refuse(int result)
{
    if (!d || d->state != RpcAsyncCallData::Pending)
        return;
    d->state = RpcAsyncCallData::Failed;
    d->result = result;
}

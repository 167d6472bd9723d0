// Behaviours of a unit that the demo does not show by default, switched on by environment
// variables so that they can be tried by hand:
// - FAKE_QUORIX_SET: values the unit reports in place of the demo's, as a ";" list of
//   "target/name=value" or "target/network/name=value", for example
//   "audio/abr_profile=turbo;audio/rav_stream_in1=102/8/Studio B".
// - FAKE_QUORIX_REFUSE: a "," list of setting names whose writes the unit refuses, each with
//   "015-not allowed" or the cause given after a ":" ("matrix_in5,pin:124-puk required").
// - FAKE_QUORIX_REFUSE_BOOK: a "," list of the Book's commands ("create", "load", "update",
//   "delete") that the unit refuses for every stored kind, each with "015-not allowed" or the
//   cause given after a ":" ("update:200-unknown error"); a refused command changes nothing.
// - FAKE_QUORIX_SLOW_READ: a "," list of setting names; the first read asking for one of them
//   is never answered (the program gives up after its time-out), later reads are.
// - FAKE_QUORIX_HANG_AFTER: milliseconds, 1 to 600000: each connection is answered that long,
//   then the unit answers nothing more on it and keeps it open, as a unit that hangs (the
//   keep-alive's probe is then given up on, and the program connects again); a new connection is
//   answered again for as long.
// - FAKE_QUORIX_READ_DELAY: milliseconds, 1 to 60000; every read is answered that late, as a
//   busy unit's (the program's reads give up after 5 seconds), the DO "open" of a stored item
//   too (the Call Profiles list sends one per profile).
// - FAKE_QUORIX_LIST_DELAY: milliseconds, 1 to 60000; every read with LIST entries is answered
//   that late (or as late as FAKE_QUORIX_READ_DELAY says, when that is later).
// - FAKE_QUORIX_WRITE_DELAY: milliseconds, 1 to 60000; every write is answered that late, as a
//   busy unit's, though it takes effect at once (the program's writes give up after 5 seconds),
//   and so are the Book's DO "create", "update", "delete" and "rename", carried out at once too.
// - FAKE_QUORIX_VALUES: a "," list of "name=value"; wherever an answer carries one of the names,
//   in any scope and in list answers too, it carries that value, so that values out of their
//   range can be tried ("drc_lim_threshold=2147483647,rav_stream_in=101/2147483647/Studio A").
//   A part without "=" belongs to the value before it, comma and all, so that a value may hold
//   commas ("matrix_in1=0020,Studio B " is input 1's row, named "Studio B ").
// - FAKE_QUORIX_VALUES_REPEAT: a count, 1 to 1048576: each value of FAKE_QUORIX_VALUES is
//   repeated this many times, so that texts longer than an environment variable may hold can be
//   tried ("Studio B " and 131072 make a megabyte).
// - FAKE_QUORIX_LONG_TEXTS: a count of characters, 1 to 4194304: every text the unit reports
//   (everyTextValues(): names, labels and addresses, the matrix inputs' names, the RAVENNA
//   streams' and the Book's items' names) is "Studio Studio ..." that long, as a crawl that
//   fills every text key; FAKE_QUORIX_VALUES still wins where it names a key.
// - FAKE_QUORIX_DENSE_INFO: a count of settings, 1 to 1000000; every time the program subscribes
//   to INFO "audio_changeset" the unit then sends one such INFO carrying that many settings more
//   ("dense1" ... all empty), as a unit that sends more entries than any message may hold.
// - FAKE_QUORIX_CONFIG_EVENT: milliseconds, 100 to 60000, optionally followed by a ";" list of
//   "name=value" ("3000;dns1=10.0.0.53;dns2=10.0.0.54"): every that many milliseconds the unit
//   takes these settings of its second Ethernet interface (eth.1, "LAN2"), as though someone
//   set them at the unit, and sends the "config info" EVENT of eth.1 with its mode, addresses,
//   name servers and cable state as it now holds them. Without a list it takes
//   "gateway=10.0.0.99;dns2=10.0.0.98", so that an operator who edits the Default Gateway sees
//   an event for the row being edited and one for a row left alone. "write" in place of the
//   milliseconds does the same just before the unit takes each write of eth.1, so that the
//   event, carrying the values the write replaces, arrives before the write's answer. "read"
//   does it the other way round just before the unit answers each read of eth.1: the event
//   carries what the unit holds, then the unit takes these settings without a word, so that the
//   read's answer is newer than the event that came before it.
// - FAKE_QUORIX_CONFIG_EVENT_KEYS: a "," list of the names the "config info" event of
//   FAKE_QUORIX_CONFIG_EVENT carries ("gateway"), as a unit that names only what changed; by
//   default all of them.
// - FAKE_QUORIX_AUDIO_EVENT: "write": just before the unit takes each write of its audio
//   settings (target "audio": gains, levels, the matrix rows), it sends the INFO
//   "audio_changeset" from "aic" with what it holds of the names written, the values the write
//   replaces, so that the report arrives before the write's answer.
// - FAKE_QUORIX_NETWORK_EVENT: milliseconds, 100 to 60000: every that many milliseconds the unit
//   sends its "default_network" EVENT naming the network it calls on, as a unit whose network
//   settles again and again.
// - FAKE_QUORIX_EVENT_FLOOD: messages a second, 1 to 5000: the unit sends that many of its
//   reports, in turn the default network, LAN2's "config info", the battery level, an audio
//   change set of input 1's gain and a time stamp, each with what it holds, as a unit that
//   reports more than any program can follow.
// - FAKE_QUORIX_EVENT_MIX: milliseconds, 100 to 60000: about every that many milliseconds (a
//   fifth more or less, in turn) the unit sends the next of its everyday reports, as a unit in
//   use sends them: LAN2's "config info" with a new local address and default gateway, LAN2's
//   "config info" naming nothing new, LAN1's "config info" with its cable plugged, the battery
//   level, the default network, the mobile network's "network_info" with a new signal quality
//   and an audio change set of input 1's gain.
// The refusals, the slow read and the hang come before every other answer of the demo.

#include "demoarea.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace {

const QString kDefaultCause = QStringLiteral("015-not allowed");

QString fromEnvironment(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// The names of a "," list of "name" or "name:cause", each with its cause ("015-not allowed"
// when none is given).
QHash<QString, QString> refusals(const QString &list)
{
    QHash<QString, QString> causes;
    for (const QString &entry : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        const QString name = (colon < 0 ? entry : entry.left(colon)).trimmed();
        if (!name.isEmpty())
            causes.insert(name, colon < 0 ? kDefaultCause : entry.mid(colon + 1));
    }
    return causes;
}

// Stores the values of a FAKE_QUORIX_SET list; entries without "=" or a name are skipped.
void setValues(FakeQuorix &fake, const QString &list)
{
    for (const QString &entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QStringList scope = entry.left(equals).trimmed().split(QLatin1Char('/'));
        const QString value = entry.mid(equals + 1);
        if (scope.size() == 2 && !scope[1].isEmpty())
            fake.setValue(scope[1], value, scope[0]);
        else if (scope.size() == 3 && !scope[2].isEmpty())
            fake.setValue(scope[2], value, scope[0], scope[1]);
    }
}

// Writes of the names are refused with their causes; the rest of the request is answered as
// the unit would, so a write of several settings keeps the ones not refused.
FakeReplyHook refuseWrites(FakeQuorix &fake, const QHash<QString, QString> &causes)
{
    return [&fake, causes](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        if (request.message.type != FakeMessage::Param || !request.gets().isEmpty()
            || !request.lists().isEmpty()) {
            return std::nullopt;
        }
        QStringList refused;
        for (const auto &pair : request.message.params) {
            const auto cause = causes.constFind(pair.first);
            if (cause != causes.constEnd()) {
                fake.refuseKey(pair.first, cause.value());
                refused << pair.first;
            }
        }
        if (refused.isEmpty())
            return std::nullopt;
        QList<FakeReply> replies = fake.defaultReplies(request);
        for (const QString &key : std::as_const(refused))
            fake.acceptKey(key);
        return replies;
    };
}

// The Book's commands named are refused with their causes, for every stored kind. They are
// answered as late as FAKE_QUORIX_WRITE_DELAY says, as the commands the unit carries out.
FakeReplyHook refuseBookCommands(const QHash<QString, QString> &causes)
{
    return [causes](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        static const QStringList kinds = {QStringLiteral("local_profile"),
                                          QStringLiteral("sip_profile"),
                                          QStringLiteral("snapshot"),
                                          QStringLiteral("remote_profile")};
        if (!request.isRequest() || request.message.type != FakeMessage::Do
            || request.target() != QLatin1String("general")
            || !kinds.contains(request.value(QStringLiteral("type")))) {
            return std::nullopt;
        }
        const auto cause = causes.constFind(request.action());
        if (cause == causes.constEnd())
            return std::nullopt;
        FakeMessage answer(FakeMessage::Do);
        answer.set(QStringLiteral("return"), QStringLiteral("ERROR"));
        answer.set(QStringLiteral("cause"), cause.value());
        return QList<FakeReply>{FakeReply::reply(answer)};
    };
}

// The first read asking for one of the names goes unanswered; each name is slow once.
FakeReplyHook slowFirstRead(const QStringList &names)
{
    auto pending = std::make_shared<QSet<QString>>(names.cbegin(), names.cend());
    return [pending](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        bool slow = false;
        for (const QString &name : request.gets()) {
            if (pending->remove(name))
                slow = true;
        }
        if (!slow)
            return std::nullopt;
        return QList<FakeReply>{};
    };
}

// From periodMs after the last connection was accepted, nothing is answered.
FakeReplyHook hangAfter(DemoUnit &demo, int periodMs)
{
    auto sinceConnected = std::make_shared<QElapsedTimer>();
    sinceConnected->start();
    QObject::connect(&demo.fake(), &FakeQuorix::clientConnected, &demo, [sinceConnected] {
        sinceConnected->restart();
    });
    return [sinceConnected, periodMs](const FakeRequest &) -> std::optional<QList<FakeReply>> {
        if (sinceConnected->elapsed() < periodMs)
            return std::nullopt;
        return QList<FakeReply>{};
    };
}

// Answers nothing itself: a subscription to "audio_changeset" is answered as usual and then
// followed by one INFO of that type with count settings.
FakeReplyHook denseInfoAfterSubscribe(DemoUnit &demo, int count)
{
    return [&demo, count](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        const QString changes = QStringLiteral("audio_changeset");
        if (!request.isCommand(QStringLiteral("subscribe"))
            || request.value(QStringLiteral("info")) != changes) {
            return std::nullopt;
        }
        QTimer::singleShot(0, &demo, [&demo, count, changes] {
            FakePairs pairs;
            pairs.reserve(count);
            for (int i = 1; i <= count; ++i)
                pairs.append({QStringLiteral("dense%1").arg(i), QString()});
            (void)demo.fake().pushInfo(changes, pairs);
        });
        return std::nullopt;
    };
}

const QString kEventEthernet = QStringLiteral("eth.1");

// The unit takes the values given for eth.1 and sends that interface's "config info" event,
// carrying what it holds then of the keys named (all of them when none is).
void sendConfigEvent(FakeQuorix &fake, const FakePairs &values, const QStringList &keys)
{
    const QString network = QStringLiteral("network");
    for (const auto &[name, value] : values)
        fake.setValue(name, value, network, kEventEthernet);
    FakePairs pairs = {{network, kEventEthernet}};
    for (const char *name : {"mode", "local_addr", "subnet", "gateway", "dns1", "dns2", "cable"}) {
        const QString key = QLatin1String(name);
        if (keys.isEmpty() || keys.contains(key))
            pairs.append({key, fake.value(key, network, kEventEthernet)});
    }
    (void)fake.pushEvent(QStringLiteral("config info"), pairs);
}

// Every periodMs, the event of sendConfigEvent().
void sendConfigEvents(DemoUnit &demo,
                      int periodMs,
                      const FakePairs &values,
                      const QStringList &keys)
{
    auto *timer = new QTimer(&demo);
    timer->setInterval(periodMs);
    QObject::connect(timer, &QTimer::timeout, &demo, [&demo, values, keys] {
        sendConfigEvent(demo.fake(), values, keys);
    });
    timer->start();
}

// Answers nothing itself: before a write of eth.1 is taken, the event of sendConfigEvent().
FakeReplyHook
configEventBeforeWrites(FakeQuorix &fake, const FakePairs &values, const QStringList &keys)
{
    return [&fake, values, keys](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        if (request.message.type == FakeMessage::Param && request.gets().isEmpty()
            && request.lists().isEmpty() && request.network() == kEventEthernet) {
            sendConfigEvent(fake, values, keys);
        }
        return std::nullopt;
    };
}

// Answers nothing itself: before a read of eth.1 is answered, the event of what the unit holds,
// then the values taken unsaid.
FakeReplyHook
configEventBeforeReads(FakeQuorix &fake, const FakePairs &values, const QStringList &keys)
{
    return [&fake, values, keys](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        if (request.message.type == FakeMessage::Param && !request.gets().isEmpty()
            && request.network() == kEventEthernet) {
            sendConfigEvent(fake, {}, keys);
            for (const auto &[name, value] : values)
                fake.setValue(name, value, QStringLiteral("network"), kEventEthernet);
        }
        return std::nullopt;
    };
}

// Answers nothing itself: before a write of the audio settings is taken, the unit's report of
// the values it replaces.
FakeReplyHook audioEventBeforeWrites(FakeQuorix &fake)
{
    return [&fake](const FakeRequest &request) -> std::optional<QList<FakeReply>> {
        const QString audio = QStringLiteral("audio");
        if (request.message.type != FakeMessage::Param || !request.gets().isEmpty()
            || !request.lists().isEmpty() || request.target() != audio) {
            return std::nullopt;
        }
        FakePairs pairs = {{QStringLiteral("info_source"), QStringLiteral("aic")}};
        for (const auto &pair : request.message.params) {
            if (pair.first != QLatin1String("target") && fake.hasValue(pair.first, audio))
                pairs.append({pair.first, fake.value(pair.first, audio)});
        }
        if (pairs.size() > 1)
            (void)fake.pushInfo(QStringLiteral("audio_changeset"), pairs);
        return std::nullopt;
    };
}

// The unit's "default_network" EVENT, naming the network it holds as its default.
void sendDefaultNetwork(FakeQuorix &fake)
{
    const QString network = QStringLiteral("network");
    (void)fake.pushEvent(QStringLiteral("default_network"),
                         {{network, fake.value(QStringLiteral("default_network"), network)}});
}

// Every periodMs, sendDefaultNetwork().
void sendNetworkEvents(DemoUnit &demo, int periodMs)
{
    auto *timer = new QTimer(&demo);
    timer->setInterval(periodMs);
    QObject::connect(timer, &QTimer::timeout, &demo, [&demo] { sendDefaultNetwork(demo.fake()); });
    timer->start();
}

// perSecond of the unit's reports, in turn, sent in bursts every 10 milliseconds.
void sendReportFlood(DemoUnit &demo, int perSecond)
{
    auto *timer = new QTimer(&demo);
    timer->setInterval(10);
    auto sent = std::make_shared<qint64>(0);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, &demo, [&demo, perSecond, sent, started] {
        FakeQuorix &fake = demo.fake();
        const QString audio = QStringLiteral("audio");
        const qint64 due = started->elapsed() * perSecond / 1000;
        for (; *sent < due; ++*sent) {
            switch (*sent % 5) {
            case 0:
                sendDefaultNetwork(fake);
                break;
            case 1:
                sendConfigEvent(fake, {}, {});
                break;
            case 2:
                (void)fake.pushInfo(QStringLiteral("battery_level"),
                                    {{QStringLiteral("level"), QStringLiteral("80")}});
                break;
            case 3:
                (void)fake.pushInfo(QStringLiteral("audio_changeset"),
                                    {{QStringLiteral("info_source"), QStringLiteral("aic")},
                                     {QStringLiteral("input1_gain"),
                                      fake.value(QStringLiteral("input1_gain"), audio)}});
                break;
            default:
                (void)fake.pushEvent(QStringLiteral("time_stamp"),
                                     {{QStringLiteral("time"), QString::number(*sent)}});
                break;
            }
        }
    });
    timer->start();
}

// Every periodMs, give or take a fifth, the next of the unit's everyday reports.
void sendEventMix(DemoUnit &demo, int periodMs)
{
    auto *timer = new QTimer(&demo);
    timer->setSingleShot(true);
    auto sent = std::make_shared<int>(0);
    const auto nextInterval = [periodMs, sent] {
        // -20%, 0, +20% in turn: reports of a unit in use do not come on the beat.
        return periodMs + (*sent % 3 - 1) * periodMs / 5;
    };
    timer->setInterval(nextInterval());
    QObject::connect(timer, &QTimer::timeout, &demo, [&demo, timer, sent, nextInterval] {
        FakeQuorix &fake = demo.fake();
        const QString network = QStringLiteral("network");
        const QString config = QStringLiteral("config info");
        const int step = (*sent)++;
        switch (step % 7) {
        case 0: {
            const QString host = QString::number(10 + step % 200);
            sendConfigEvent(fake,
                            {{QStringLiteral("local_addr"), QStringLiteral("10.0.1.") + host},
                             {QStringLiteral("gateway"), QStringLiteral("10.0.1.1")}},
                            {});
            break;
        }
        case 1:
            (void)fake.pushEvent(config, {{network, kEventEthernet}});
            break;
        case 2:
            (void)fake.pushEvent(config,
                                 {{network, QStringLiteral("eth.0")},
                                  {QStringLiteral("cable"), QStringLiteral("plugged")}});
            break;
        case 3:
            (void)fake.pushInfo(QStringLiteral("battery_level"),
                                {{QStringLiteral("level"), QString::number(60 + step % 40)}});
            break;
        case 4:
            sendDefaultNetwork(fake);
            break;
        case 5:
            (void)fake.pushInfo(QStringLiteral("network_info"),
                                {{QStringLiteral("info_source"), QStringLiteral("mobile.0")},
                                 {QStringLiteral("signal_quality"), QString::number(step % 32)}});
            break;
        default:
            (void)fake.pushInfo(
                QStringLiteral("audio_changeset"),
                {{QStringLiteral("info_source"), QStringLiteral("aic")},
                 {QStringLiteral("input1_gain"),
                  fake.value(QStringLiteral("input1_gain"), QStringLiteral("audio"))}});
            break;
        }
        timer->setInterval(nextInterval());
        timer->start();
    });
    timer->start();
}

} // namespace

QHash<QString, QString> everyTextValues(const QString &text)
{
    // The keys whose whole value is a text, separated by blanks.
    static const char kTextKeys[]
        = "info_label1 info_label2 contact_label1 contact_label2 name tabname builddate serialno "
          "codec_id log_addr ntp_addr ntp_addr_custom remote_aoip1 remote_aoip2 remote_isdn1 "
          "remote_isdn2 remote_voice remote_addr remote_access_server local_addr subnet gateway "
          "dns1 dns2 hw_addr public_addr stun_server stun_nat_type sip_registrar sip_user "
          "sip_display_name sip_auth_user sip_registrar2 sip_user2 sip_display_name2 "
          "sip_auth_user2 sip_proxy SIP_KA_TARGET aoip_version ssid ssid_custom apn plmn "
          "operator_long manufacturer model revision imei imsi msisdn username addr_sb0_ch0 "
          "addr_sb0_ch1 subaddr_sb0_ch0 subaddr_sb0_ch1 spid rav_device_name rav_hardware_name "
          "rav_manufacturer rav_name_ou rav_ip_addr rav_ip_addr1 rav_subnet rav_subnet1 "
          "rav_gateway rav_gateway1 rav_hw_addr rav_hw_addr1 rav_mc_addr_ou rav_mc_addr_ou1 "
          "rav_hardware_rev rav_firmware_rev rav_rescueos_rev";
    QHash<QString, QString> values;
    if (text.isEmpty())
        return values;
    for (const QString &key : QString::fromLatin1(kTextKeys).split(QLatin1Char(' ')))
        values.insert(key, text);
    // The input rows keep their word (gain 0 dB, no routing), the receive slots their stream,
    // the first one on stream 101 of the module's list.
    for (int n = 1; n <= 19; ++n)
        values.insert(QStringLiteral("matrix_in%1").arg(n), QStringLiteral("0020,") + text);
    values.insert(QStringLiteral("rav_stream_in0"), QStringLiteral("101/0/") + text);
    for (int n = 1; n <= 5; ++n)
        values.insert(QStringLiteral("rav_stream_in%1").arg(n), QStringLiteral("65535/0/") + text);
    values.insert(QStringLiteral("rav_stream_in"),
                  QStringLiteral("101/2/%1,102/8/B%1,103/1/C%1").arg(text));
    for (const char *key : {"local_profile", "remote_profile", "sip_profile", "snapshot"})
        values.insert(QLatin1String(key), QStringLiteral("1/%1,2/B%1").arg(text));
    return values;
}

FakeReplyFilter overrideValues(const QHash<QString, QString> &values)
{
    return [values](const FakeRequest &, QList<FakeReply> &replies) {
        // An answer stays a frame the link takes (16 MiB at most): past this much text put in,
        // keys keep what the unit holds.
        constexpr qsizetype kMostPutIn = 12 * 1024 * 1024;
        for (FakeReply &reply : replies) {
            if (reply.kind != FakeReply::Kind::Reply && reply.kind != FakeReply::Kind::Signal)
                continue;
            qsizetype putIn = 0;
            for (auto &[key, value] : reply.body.params) {
                const auto found = values.constFind(key);
                if (found == values.constEnd() || putIn + found->size() > kMostPutIn)
                    continue;
                putIn += found->size();
                value = *found;
            }
        }
    };
}

void installDemoSwitches(DemoUnit &demo)
{
    FakeQuorix &fake = demo.fake();
    setValues(fake, fromEnvironment("FAKE_QUORIX_SET"));

    const QHash<QString, QString> causes = refusals(fromEnvironment("FAKE_QUORIX_REFUSE"));
    if (!causes.isEmpty())
        demo.addFirstHandler(refuseWrites(fake, causes));
    const QHash<QString, QString> bookCauses = refusals(fromEnvironment("FAKE_QUORIX_REFUSE_BOOK"));
    if (!bookCauses.isEmpty())
        demo.addFirstHandler(refuseBookCommands(bookCauses));

    QStringList slow;
    for (const QString &name :
         fromEnvironment("FAKE_QUORIX_SLOW_READ").split(QLatin1Char(','), Qt::SkipEmptyParts))
        slow << name.trimmed();
    if (!slow.isEmpty())
        demo.addFirstHandler(slowFirstRead(slow));
    constexpr int kMostHangAfterMs = 600000;
    const int hangAfterMs = qEnvironmentVariableIntValue("FAKE_QUORIX_HANG_AFTER");
    if (hangAfterMs >= 1 && hangAfterMs <= kMostHangAfterMs)
        demo.addFirstHandler(hangAfter(demo, hangAfterMs));

    constexpr int kMostTextChars = 4 * 1024 * 1024;
    const int textChars = qEnvironmentVariableIntValue("FAKE_QUORIX_LONG_TEXTS");
    if (textChars >= 1 && textChars <= kMostTextChars) {
        const QString word = QStringLiteral("Studio ");
        demo.addFilter(overrideValues(
            everyTextValues(word.repeated(textChars / word.size() + 1).left(textChars))));
    }

    QHash<QString, QString> values;
    QString *last = nullptr;
    for (const QString &entry :
         fromEnvironment("FAKE_QUORIX_VALUES").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0) {
            if (last)
                *last += QLatin1Char(',') + entry;
            continue;
        }
        last = nullptr;
        if (equals > 0)
            last = &values.insert(entry.left(equals).trimmed(), entry.mid(equals + 1)).value();
    }
    constexpr int kMostRepeats = 1024 * 1024;
    const int repeats = qEnvironmentVariableIntValue("FAKE_QUORIX_VALUES_REPEAT");
    if (repeats > 1 && repeats <= kMostRepeats) {
        for (QString &value : values)
            value = value.repeated(repeats);
    }
    if (!values.isEmpty())
        demo.addFilter(overrideValues(values));

    constexpr int kMostDelayMs = 60000;
    const int readDelay = qEnvironmentVariableIntValue("FAKE_QUORIX_READ_DELAY");
    if (readDelay >= 1 && readDelay <= kMostDelayMs)
        fake.setReadDelay(readDelay);
    const int listDelay = qEnvironmentVariableIntValue("FAKE_QUORIX_LIST_DELAY");
    if (listDelay >= 1 && listDelay <= kMostDelayMs)
        fake.setListDelay(listDelay);
    const int writeDelay = qEnvironmentVariableIntValue("FAKE_QUORIX_WRITE_DELAY");
    if (writeDelay >= 1 && writeDelay <= kMostDelayMs)
        fake.setWriteDelay(writeDelay);

    // FAKE_QUORIX_CONFIG_EVENT: the period, then the settings eth.1 takes before each event.
    const QStringList configEvent
        = fromEnvironment("FAKE_QUORIX_CONFIG_EVENT").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    bool periodOk = false;
    const QString when = configEvent.isEmpty() ? QString() : configEvent.first().trimmed();
    const bool beforeWrites = when == QLatin1String("write");
    const bool beforeReads = when == QLatin1String("read");
    const int eventPeriod = when.toInt(&periodOk);
    constexpr int kFewestEventMs = 100;
    if (beforeWrites || beforeReads
        || (periodOk && eventPeriod >= kFewestEventMs && eventPeriod <= kMostDelayMs)) {
        FakePairs taken;
        for (const QString &entry : configEvent.mid(1)) {
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            if (equals > 0)
                taken.append({entry.left(equals).trimmed(), entry.mid(equals + 1)});
        }
        if (configEvent.size() == 1)
            taken = {{QStringLiteral("gateway"), QStringLiteral("10.0.0.99")},
                     {QStringLiteral("dns2"), QStringLiteral("10.0.0.98")}};
        QStringList keys;
        for (const QString &key : fromEnvironment("FAKE_QUORIX_CONFIG_EVENT_KEYS")
                                      .split(QLatin1Char(','), Qt::SkipEmptyParts))
            keys << key.trimmed();
        if (beforeWrites)
            demo.addFirstHandler(configEventBeforeWrites(fake, taken, keys));
        else if (beforeReads)
            demo.addFirstHandler(configEventBeforeReads(fake, taken, keys));
        else
            sendConfigEvents(demo, eventPeriod, taken, keys);
    }

    if (fromEnvironment("FAKE_QUORIX_AUDIO_EVENT").trimmed() == QLatin1String("write"))
        demo.addFirstHandler(audioEventBeforeWrites(fake));
    const int networkPeriod = qEnvironmentVariableIntValue("FAKE_QUORIX_NETWORK_EVENT");
    if (networkPeriod >= kFewestEventMs && networkPeriod <= kMostDelayMs)
        sendNetworkEvents(demo, networkPeriod);
    constexpr int kMostReportsPerSecond = 5000;
    const int flood = qEnvironmentVariableIntValue("FAKE_QUORIX_EVENT_FLOOD");
    if (flood >= 1 && flood <= kMostReportsPerSecond)
        sendReportFlood(demo, flood);

    const int mixPeriod = qEnvironmentVariableIntValue("FAKE_QUORIX_EVENT_MIX");
    if (mixPeriod >= kFewestEventMs && mixPeriod <= kMostDelayMs)
        sendEventMix(demo, mixPeriod);

    constexpr int kMostDenseSettings = 1000000;
    const int dense = qEnvironmentVariableIntValue("FAKE_QUORIX_DENSE_INFO");
    if (dense >= 1 && dense <= kMostDenseSettings)
        demo.addFirstHandler(denseInfoAfterSubscribe(demo, dense));
}

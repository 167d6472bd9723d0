/*
 * Keeps the status panel, the connection page and the main page's banner in step with the device
 * model. refreshCurrentPage and refreshLinkStatus rebuild the shown state from the device as a
 * whole, while the audio*Changed handlers patch single links as connection events arrive. Each
 * handler also passes its event on to the settings page when one exists. Two pieces of window
 * state are shared with the session code: m_cachedLevels, which pushCachedLevels replays, and
 * m_soundIdPlayerState, which frontPanelSetup sets from the recorder and stateChanged clears to
 * -1.
 */
#include "frontpanel/qvantelwindow.h"

#include "frontpanel/ivantelheadphonepage.h"
#include "frontpanel/ivantelmeterpage.h"
#include "frontpanel/ivantelsettingspage.h"
#include "frontpanel/qvantelbanner.h"
#include "frontpanel/qvantelconnectionpage.h"
#include "frontpanel/qvantelmainpage.h"
#include "model/audiosettings.h"
#include "model/comaudioconnection.h"
#include "model/comdataconnection.h"
#include "model/comdevice.h"
#include "model/matrixsettings.h"
#include "model/textconversions.h"
#include "widgets/ivantelstatuspanel.h"
#include "widgets/qvantelconnpanel.h"
#include "widgets/qvantellinkstatecolour.h"
#include "widgets/qvantellocalize.h"
#include "widgets/qvantelmenuitem.h"

#include <string>

namespace {

// The call link of an audio connection: 1 for "audio", 2 for "audio2" and "coord_line".
int linkOf(const TComAudioConnection *connection)
{
    // Every connection type other than AudioLink1 counts as link 2. Callers use the result as the
    // row index on the connection page, banner and status panel.
    return connection->type() == TComBaseConnection::AudioLink1 ? 1 : 2;
}

// The idle texts of a link: the network the unit calls on and the coding of the link's coder.
// What the unit has not sent says so rather than naming an interface or coding it may not hold:
// the coding is read with the device, so without the device read there is none.
QString idleInterfaceText(const TComDevice *device)
{
    if (!device->defaultNetworkKnown())
        return QVantelWindow::tr("Unknown");
    // The device's default network string is turned into a family first, and that family is
    // localised. Once the network is known, the text never falls back to "Unknown".
    return QVantelLocalize::interfaceName(TComDevice::networkFromString(device->defaultNetwork()));
}

QString idleCodingText(const TComDevice *device, int link)
{
    if (!device->loaded())
        return QVantelWindow::tr("Unknown");
    // Link 1 reads coder1, and any other link number reads coder2.
    return QVantelLocalize::codingSummary(link == 1 ? device->coder1() : device->coder2());
}

} // namespace

// Status refresh.

int QVantelWindow::soundIdState(int page) const
{
    // Player state 0 is what frontPanelSetup stores when the recorder reports playing, and it
    // takes precedence over everything else. Otherwise 2 is returned only on the main page with
    // waveScut set. For example, with waveScut on, the audio page gets 0 and the main page gets 2.
    if (m_soundIdPlayerState == 0)
        return 1;
    if (audioSettings()->waveScut() && page == QVantel::MainPage)
        return 2;
    return 0;
}

// Replays the last levels received, so a page that has just been shown does not stay blank until
// the next report. stateChanged fills the cache with kNoLevel and calls this with immediate set,
// which clears the meters at once when the link ends.
void QVantelWindow::pushCachedLevels(int page, bool immediate)
{
    IVantelStatusPanel *panel = currentStatusPanel();
    if (!panel)
        return;
    panel->setAudioLevels(m_cachedLevels[TxLeft],
                          m_cachedLevels[TxRight],
                          m_cachedLevels[RxLeft],
                          m_cachedLevels[RxRight],
                          m_cachedLevels[Output1],
                          m_cachedLevels[Output2],
                          immediate);
    // The audio page's meters read 11 consecutive cache entries starting at Input1, so the level
    // enum must keep those entries adjacent.
    if (page == QVantel::AudioPage) {
        if (auto *meters = dynamic_cast<IVantelMeterPage *>(this->page(QVantel::AudioPage)))
            meters->setMeterLevels(&m_cachedLevels[Input1], 11, immediate);
    }
}

// Full redraw of the status panel from the model. It runs after a disconnect and on page changes,
// so it must not depend on any earlier partial update.
void QVantelWindow::refreshCurrentPage(int page)
{
    IVantelStatusPanel *panel = currentStatusPanel();
    if (!panel)
        return;
    TComDevice *device = comDevice();
    panel->setSoundIdState(soundIdState(page));
    panel->setBatteryLevel(device->batteryLevel());

    const std::string &network = device->defaultNetwork();
    const int family = TComDevice::networkFamily(network);
    // Data is reported as active only if a data connection exists on the default network and its
    // state is 2. The lambda holds a reference to the device's network string and is called at
    // once, before that string can change.
    const auto dataActive = [device, &network] {
        const TComBaseConnection *data
            = device->findConnection(TComBaseConnection::DataLink, network);
        return data && data->state() == 2;
    };
    switch (family) {
    // Each family reads its own controller. 0x100 takes the data flag from the Ethernet cable.
    // 0x300 and 0x400 take it from the data connection and also set the signal bars. Any other
    // family shows no data.
    case 0x100:
        panel->setNetworkType(0x100, 0);
        panel->setDataActive(device->ethernetController()->cable());
        break;
    case 0x300:
        // The technology value is shifted up by one before it reaches the panel.
        panel->setNetworkType(0x300, device->mobileController()->technology() + 1);
        panel->setDataActive(dataActive());
        panel->setSignalQuality(device->mobileController()->state(), device->mobileSignalBars());
        break;
    case 0x400:
        panel->setNetworkType(0x400, 0);
        panel->setDataActive(dataActive());
        panel->setSignalQuality(device->wifiController()->state(), device->wifiSignalBars());
        break;
    default:
        panel->setNetworkType(family, 0);
        panel->setDataActive(false);
        break;
    }
    panel->setCodecMode(device->currentAudioRouting(), device->operationMode());
    panel->setSipState(1, sipState(1));
    panel->setSipState(2, sipState(2));
    refreshLinkStatus(panel, 1);
    refreshLinkStatus(panel, 2);
}

void QVantelWindow::refreshSoundIdState(int page)
{
    if (IVantelStatusPanel *panel = currentStatusPanel())
        panel->setSoundIdState(soundIdState(page));
}

// Updates one link row from one of two sources. An existing audio connection is shown as it
// stands. Without one, the row falls back to the idle description that the device allows.
void QVantelWindow::refreshLinkStatus(IVantelStatusPanel *panel, int link)
{
    if (!panel)
        return;
    TComDevice *device = comDevice();
    QVantelBanner *banner = mainPage() ? mainPage()->banner() : nullptr;
    const auto disable = [panel](int which) {
        panel->setLinkEnabled(which, false);
        panel->setLinkQuality(which, 100, 100);
    };
    const auto showQuality = [panel](int which, const TComAudioConnection *c, int stream) {
        panel->setLinkQuality(
            which, c->txStatistics(stream).netQuality, c->rxStatistics(stream).netQuality);
        panel->setLinkEnabled(which, true);
    };
    // The texts of a link on the connection page (network and coding on one line) and the banner.
    const auto showNames = [this, banner, link](const QString &interfaceText,
                                                const QString &codingText) {
        if (connectionPage())
            connectionPage()->setLinkInfo(link, interfaceText + QLatin1String(" / ") + codingText);
        if (banner)
            banner->setLinkNames(link, interfaceText, codingText);
    };
    const auto showAddress = [this, banner, link](const QString &address) {
        if (connectionPage())
            connectionPage()->setRemoteAddress(link, address, -1);
        if (banner)
            banner->setLinkDetail(link, address);
    };

    if (const TComAudioConnection *c = device->audioConnection(link)) {
        const int state = c->state();
        // An idle or ended call leaves the link state as it is.
        if (state == TComAudioConnection::StateSettingUp
            || state == TComAudioConnection::StateActive
            || state == TComAudioConnection::StateDisconnecting) {
            panel->setLinkState(link, QVantel::linkState(c, QVantel::LinkIdle));
        }
        // The network and coding names are replaced only once the received codec is known. An
        // algorithm of -1 leaves the idle texts in place.
        if (state == TComAudioConnection::StateActive && c->codecRx().algorithm != -1) {
            showNames(QVantelLocalize::interfaceName(TComDevice::networkFromString(c->network())),
                      QVantelLocalize::codingSummary(c->codecRx()));
        }
        // With stream addressing on link 1, the call's second stream takes the link 2 row. Its
        // quality is then shown, or cleared, together with link 1.
        const bool dualStream = link == 1 && c->streamAddressing();
        // Quality figures are shown only for transport 0. Any other transport disables the row,
        // even while the call is active.
        if (state == TComAudioConnection::StateActive && TComDevice::connectionTransport(c) == 0) {
            showQuality(link, c, 0);
            if (dualStream)
                showQuality(2, c, 1);
        } else {
            disable(link);
            if (dualStream)
                disable(2);
        }
        const QString remote = toQString(c->remoteAddresses());
        // An empty remote list leaves the last address on screen rather than clearing it.
        if (!remote.isEmpty())
            showAddress(remote);
        return;
    }

    // Without a call on link 2, the link 2 row may still belong to link 1's second stream. In that
    // case it keeps showing stream 1 of that call instead of being disabled.
    const TComAudioConnection *first = link == 2 ? device->audioConnection(1) : nullptr;
    if (first && first->streamAddressing())
        showQuality(2, first, 1);
    else
        disable(link);

    // Link 2 is unused unless a coordination line exists or the codec mode is 1. This return also
    // leaves its names and address unchanged.
    if (link == 2 && !device->hasCoordinationLine() && device->codecMode() != 1) {
        panel->setLinkState(2, QVantel::LinkUnused);
        return;
    }
    const QString address = rememberedAddress(link);
    QVantel::LinkState idle = QVantel::LinkUnused;
    // The row counts as idle only once the device is loaded and its default network maps to a
    // valid family. It then shows Addressed if a number is remembered, or Idle if not.
    if (device->loaded()
        && TComDevice::networkFamily(device->defaultNetwork()) != TComDevice::InvalidFamily) {
        idle = address.isEmpty() ? QVantel::LinkIdle : QVantel::LinkAddressed;
    }
    if (link == 2 && device->hasCoordinationLine()) {
        showNames(QVantelLocalize::interfaceName(TComDevice::MobileFamily),
                  QVantelLocalize::codecName(TComDevice::GsmAlgorithm));
    } else {
        showNames(idleInterfaceText(device), idleCodingText(device, link));
    }
    // This also runs with an empty address, which clears any number left from an earlier call.
    showAddress(address);
    panel->setLinkState(link, idle);
}

// Returns 1 or 2 for a registered account, depending on whether the link's transport is 0. An
// unregistered account returns 3 if it carries a cause and 0 otherwise. Any link other than 2
// reads account 1.
int QVantelWindow::sipState(int link) const
{
    TComDevice *device = comDevice();
    const SipAccount &account = device->aoipController()->account(link == 2 ? 2 : 1);
    if (account.registered())
        return device->linkTransport(link) == 0 ? 1 : 2;
    return account.cause().empty() ? 0 : 3;
}

void QVantelWindow::refreshShownSoundIdState()
{
    const int shown = shownPage();
    // A negative value means no page is shown. The settings page has no status panel, so this
    // matches the guard in stateChanged.
    if (shown >= 0 && shown != QVantel::SettingsPage)
        refreshSoundIdState(shown);
}

void QVantelWindow::audioControllerStateChanged(TComController *controller)
{
    // Nothing is redrawn until the controller is ready.
    if (!controller || controller->state() != TComController::StateReady)
        return;
    if (TComDevice::hasOption(TComDevice::OptionRecord))
        refreshShownSoundIdState();
}

void QVantelWindow::audioControllerParamChanged(TComController *controller,
                                                TAudioSettings::CtlrParam param)
{
    // Only the wave file and wave scut parameters can change soundIdState, so every other
    // parameter is ignored.
    Q_UNUSED(controller)
    if (param != TAudioSettings::WaveFile && param != TAudioSettings::WaveScut)
        return;
    if (TComDevice::hasOption(TComDevice::OptionRecord))
        refreshShownSoundIdState();
}

// Reactions to model events.

void QVantelWindow::connectionAdded(TComBaseConnection *connection)
{
    // Any connection that is not a data link, whether a call or a coordination line, marks the
    // device busy for the settings page.
    if (connection && connection->type() != TComBaseConnection::DataLink && settings())
        settings()->deviceBusy(true);
}

void QVantelWindow::connectionRemoved(TComBaseConnection *connection)
{
    if (!connection || connection->type() == TComBaseConnection::DataLink)
        return;
    refreshShownPage();
    // The device is released only when no audio connection is left. With two calls up, ending one
    // keeps it busy.
    if (!comDevice()->hasAudioConnection() && settings())
        settings()->deviceReleased(true);
}

void QVantelWindow::dataConnectionStateChanged(TComDataConnection *connection)
{
    // Only the default network's data connection feeds the data flag in refreshCurrentPage.
    // Changes on other networks cause no redraw.
    if (connection && connection->network() == comDevice()->defaultNetwork())
        refreshShownPage();
}

// call must not be null when link is 1, because its stream addressing is read to decide whether
// link 2's row is cleared too.
void QVantelWindow::disableLink(IVantelStatusPanel *panel,
                                int link,
                                const TComAudioConnection *call)
{
    panel->setLinkEnabled(link, false);
    panel->setLinkQuality(link, 100, 100);
    if (link == 1 && call->streamAddressing()) {
        panel->setLinkEnabled(2, false);
        panel->setLinkQuality(2, 100, 100);
    }
}

// Covers setting up, disconnecting and ended calls. The move to active is drawn by
// audioCallStatusChanged, where the codec and sync status are known.
void QVantelWindow::audioConnectionStateChanged(TComAudioConnection *connection)
{
    if (!connection)
        return;
    TComDevice *device = comDevice();
    TMatrixSettings *matrix = matrixSettings();
    const int link = linkOf(connection);
    const int state = connection->state();
    const bool coordinationLine = connection->type() == TComBaseConnection::CoordinationLine;
    QVantelBanner *banner = mainPage() ? mainPage()->banner() : nullptr;

    if (state == TComAudioConnection::StateActive && coordinationLine)
        matrix->coordLineStateChanged(true);
    if (state == TComAudioConnection::StateDisconnecting && connectionPage())
        connectionPage()->setLinkMessage(link, tr("Releasing call..."));
    // On the end of a call, the matrix is told that link 1 has gone back to the device's own
    // coder1 channel mode, not the ended call's codec. After that, the link's texts fall back to
    // the idle description.
    if (state == TComAudioConnection::StateEnded) {
        if (coordinationLine)
            matrix->coordLineStateChanged(false);
        else if (link == 1)
            matrix->audioCallStateChanged(device->coder1().channelMode == 2);

        const std::string &cause = connection->cause();
        const QString message
            = cause.empty() ? tr("Call released")
                            : tr("Call released (%1)").arg(localize()->localizedText(cause));
        // The link's idle description comes back.
        QString interfaceText;
        QString codingText;
        QString address;
        // While a coordination line exists, link 2's address is taken from the voice address on
        // the connection panel, not from the remembered number.
        if (link == 2 && device->hasCoordinationLine()) {
            interfaceText = QVantelLocalize::interfaceName(TComDevice::MobileFamily);
            codingText = QVantelLocalize::codecName(TComDevice::GsmAlgorithm);
            if (connectionPage())
                address = connectionPage()->panel(2)->remoteAddress(QVantelConnPanel::VoiceAddress);
        } else {
            interfaceText = idleInterfaceText(device);
            codingText = idleCodingText(device, link);
            address = rememberedAddress(link);
        }
        if (connectionPage()) {
            connectionPage()->setLinkMessage(link, message);
            connectionPage()->setLinkInfo(link, interfaceText + QLatin1Char('\n') + codingText);
            connectionPage()->setRemoteAddress(link, address, -1);
        }
        if (banner) {
            banner->setLinkNames(link, interfaceText, codingText);
            banner->setLinkDetail(link, address);
        }
    }

    // The status panel is touched only while a status page is shown. The link state follows the
    // connection, with Addressed as the fallback when a number is remembered.
    IVantelStatusPanel *panel = statusPageShown();
    if (panel
        && (state == TComAudioConnection::StateSettingUp
            || state == TComAudioConnection::StateDisconnecting
            || state == TComAudioConnection::StateEnded)) {
        const QVantel::LinkState idle
            = rememberedAddress(link).isEmpty() ? QVantel::LinkIdle : QVantel::LinkAddressed;
        panel->setLinkState(link, QVantel::linkState(connection, idle));
        // A call that is releasing or has ended loses its quality figures. For a link 1 call with
        // stream addressing, the link 2 row loses them as well.
        if (state != TComAudioConnection::StateSettingUp)
            disableLink(panel, link, connection);
    }
    // The settings page is told about every state, whether or not any page was updated here.
    if (settings())
        settings()->audioConnectionStateChanged(connection);
}

void QVantelWindow::audioCallStatusChanged(TComAudioConnection *connection)
{
    if (!connection)
        return;
    TComDevice *device = comDevice();
    const int link = linkOf(connection);
    const int state = connection->state();
    const int status = connection->status();
    const QString remote = toQString(connection->remoteAddresses());
    const QString interfaceText
        = QVantelLocalize::interfaceName(TComDevice::networkFromString(connection->network()));
    const QString codingText = QVantelLocalize::codingSummary(connection->codecRx());
    QVantelBanner *banner = mainPage() ? mainPage()->banner() : nullptr;

    // These helpers write to the connection page and banner only where those exist, so either may
    // be missing.
    const auto message = [this, link](const QString &text) {
        if (connectionPage())
            connectionPage()->setLinkMessage(link, text);
    };
    const auto showRemote = [this, banner, link, &remote] {
        if (connectionPage())
            connectionPage()->setRemoteAddress(link, remote, -1);
        if (banner)
            banner->setLinkDetail(link, remote);
    };
    const auto showNames = [this, banner, link, &interfaceText, &codingText] {
        if (connectionPage())
            connectionPage()->setLinkInfo(link, interfaceText + QLatin1Char('\n') + codingText);
        if (banner)
            banner->setLinkNames(link, interfaceText, codingText);
    };
    // Stereo routing follows the call's received codec, and only for link 1. A channel mode of 2
    // counts as stereo.
    const auto routeStereo = [connection, link] {
        if (link == 1)
            matrixSettings()->audioCallStateChanged(connection->codecRx().channelMode == 2);
    };

    if (state == TComAudioConnection::StateSettingUp) {
        if (status == TComAudioConnection::StatusRinging) {
            message(tr("Incoming call..."));
            showRemote();
        } else if (status == TComAudioConnection::StatusAutoRedial) {
            message(tr("Call redial pending..."));
        } else {
            message(tr("Call in progress..."));
        }
    } else if (state == TComAudioConnection::StateActive) {
        switch (status) {
        case TComAudioConnection::StatusActive:
            // The names and routing are updated only when the received codec is known. The remote
            // address is shown either way.
            if (connection->codecRx().algorithm != -1) {
                routeStereo();
                showNames();
            }
            message(tr("Call in progress (%1)").arg(tr("negociating")));
            showRemote();
            break;
        case TComAudioConnection::StatusNegotiating:
            message(tr("Call in progress (%1)").arg(tr("negociating")));
            break;
        case TComAudioConnection::StatusWaitingForSync:
            message(tr("Call in progress (%1)").arg(tr("waiting for sync")));
            break;
        case TComAudioConnection::StatusSync:
            // Reaching sync re-applies the routing and the codec names, because the codec can
            // settle only during negotiation.
            routeStereo();
            if (connectionPage())
                connectionPage()->setLinkInfo(link, interfaceText + QLatin1Char('\n') + codingText);
            message(tr("Call established (%1)").arg(tr("synchronized")));
            if (banner)
                banner->setLinkNames(link, interfaceText, codingText);
            break;
        case TComAudioConnection::StatusSyncLost:
            message(tr("Call established (%1)").arg(tr("sync lost")));
            break;
        default:
            break;
        }
        // This range check relies on the order of the status enum. Any status added between
        // Negotiating and SyncLost will also show the remote.
        if (status >= TComAudioConnection::StatusNegotiating
            && status <= TComAudioConnection::StatusSyncLost && !remote.isEmpty()) {
            showRemote();
        }
    }

    IVantelStatusPanel *panel = statusPageShown();
    if (panel
        && (state == TComAudioConnection::StateSettingUp
            || state == TComAudioConnection::StateActive)) {
        const QVantel::LinkState shown = QVantel::linkState(connection, QVantel::LinkIdle);
        panel->setLinkState(link, shown);
        const int previous = connection->previousStatus();
        // The codec mode and quality only when the call becomes synchronised, not on a repeated
        // report.
        if (shown == QVantel::LinkUp && previous != TComAudioConnection::StatusSync
            && previous != TComAudioConnection::StatusSyncLost) {
            panel->setCodecMode(device->currentAudioRouting(), device->operationMode());
            // Unlike refreshLinkStatus, a transport other than 0 leaves the quality row as it was
            // instead of disabling it.
            if (TComDevice::connectionTransport(connection) == 0) {
                panel->setLinkQuality(link,
                                      connection->txStatistics(0).netQuality,
                                      connection->rxStatistics(0).netQuality);
                panel->setLinkEnabled(link, true);
                if (link == 1 && connection->streamAddressing()) {
                    panel->setLinkQuality(2,
                                          connection->txStatistics(1).netQuality,
                                          connection->rxStatistics(1).netQuality);
                    panel->setLinkEnabled(2, true);
                }
            }
        }
    }
    if (settings())
        settings()->audioCallStatusChanged(connection);
}

void QVantelWindow::audioCallStatisticChanged(TComAudioConnection *connection)
{
    if (!connection)
        return;
    const int type = connection->type();
    IVantelStatusPanel *panel = statusPageShown();
    // Statistics from the coordination line are not shown. AudioLink2 goes to row 2, and any other
    // type goes to row 1.
    if (panel && type != TComBaseConnection::CoordinationLine) {
        const int link = type == TComBaseConnection::AudioLink2 ? 2 : 1;
        panel->setLinkQuality(
            link, connection->txStatistics(0).netQuality, connection->rxStatistics(0).netQuality);
        // Every report enables the row again, so a row cleared by disableLink comes back with the
        // next statistic.
        panel->setLinkEnabled(link, true);
        if (link == 1 && connection->streamAddressing()) {
            panel->setLinkQuality(
                2, connection->txStatistics(1).netQuality, connection->rxStatistics(1).netQuality);
            panel->setLinkEnabled(2, true);
        }
    }
    if (settings())
        settings()->audioCallStatisticChanged(connection);
}

void QVantelWindow::audioCallRelayChanged(TComAudioConnection *connection)
{
    // Only link 1 calls carry relays that light lamps, and only when the call marks them valid.
    if (!connection || connection->type() != TComBaseConnection::AudioLink1
        || !connection->relaysValid() || !mainPage()) {
        return;
    }
    // These are the same info lamps that frontPanelSetup sets from the relay outputs, so a call's
    // relays override what was read at setup.
    mainPage()->setInfoLamp(0, connection->relay1());
    mainPage()->setInfoLamp(1, connection->relay2());
}

void QVantelWindow::copyMonitoringClicked(int target, QWidget *source)
{
    // Target 1 to 4 selects the headphone page by offset. For example, target 3 gives
    // Headphone1Page + 2, so the headphone pages must be numbered consecutively.
    if (target < 1 || target > 4)
        return;
    auto *page
        = dynamic_cast<IVantelHeadphonePage *>(this->page(QVantel::Headphone1Page + target - 1));
    if (source && page)
        page->copySettingsFrom(source);
}

void QVantelWindow::menuItemChanges(QVantelMenuItem *item, int code)
{
    // Code 19 selects link 1 and code 20 selects link 2. Every other code, and any item without a
    // page, is ignored.
    if (!item || !item->page() || !settings() || (code != 19 && code != 20))
        return;
    const int link = code == 19 ? 1 : 2;
    // The two address texts are joined with a comma, so "a" and "b" become "a,b". An empty first
    // text stops the change even when the second is set.
    QString address = settings()->remoteAddressText(0);
    if (address.isEmpty())
        return;
    const QString second = settings()->remoteAddressText(1);
    if (!second.isEmpty())
        address += QLatin1Char(',') + second;

    TComDevice *device = comDevice();
    // The same condition that refreshLinkStatus uses for an idle row: without a loaded device on a
    // valid network, nothing is stored.
    if (!device->loaded()
        || TComDevice::networkFamily(device->defaultNetwork()) == TComDevice::InvalidFamily) {
        return;
    }
    // The kind comes from the link's transport, and storeRemoteNumber rejects -1.
    const int kind = device->linkTransport(link);
    if (connectionPage()) {
        connectionPage()->panel(link)->setRemoteAddress(address, kind);
        connectionPage()->setLinkState(link, QVantel::LinkAddressed);
    }
    storeRemoteNumber(link, address, kind);
}

void QVantelWindow::storeRemoteNumber(int link, const QString &number, int kind)
{
    // A kind of -1 skips both the device store and the banner. Callers that pass -1 update the
    // page alone.
    if (kind == -1)
        return;
    comDevice()->storeRemoteNumber(link, toStdString(number), kind);
    if (mainPage())
        mainPage()->banner()->setLinkDetail(link, number);
}

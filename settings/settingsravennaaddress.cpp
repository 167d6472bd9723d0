// The module's addressing pages (129, 130), one per interface: DHCP and the static addresses,
// staged and written together on Apply.

#include "settings/qvantelsettingspage.h"
#include "settings/settingsfields.h"
#include "settings/settingsids.h"
#include "settings/settingsravennafields.h"
#include "settings/settingsrows.h"

#include "model/comravennacontroller.h"
#include "model/modelkeys.h"
#include "model/textconversions.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"

#include <QPointer>

#include <string>
#include <vector>

using namespace RavennaFields;

namespace {

// Gives the interface index from the page id's offset from kPageRavennaAddress1: that page itself
// gives 0, and a page whose id is one above it gives 1.
int addressInterface(const QVantelMenuItems *page)
{
    return page->id() - kPageRavennaAddress1;
}

using Field = SettingsField<Controller>;
using Net = Controller::NetInterface;

// The DHCP switch: on for DHCP and ZeroConf. It is staged as the interface's mode itself, so
// that a refused Apply puts a ZeroConf interface back as ZeroConf.
Field dhcpField(int iface, const std::string &key)
{
    // The row shows a switch, but the field reads and writes the interface's mode and not a
    // yes/no, so the custom comparison below decides both whether the row differs and what value
    // gets staged.
    return Field::choice(kRowRavennaDhcp,
                         key,
                         at(&Controller::netInterface, iface, &Net::dhcp),
                         at(&Controller::setDhcpMode, iface))
        .comparedBy([iface](const Controller &c, const QVantelMenuItem *row, FieldValue &value) {
            // Fills the value to stage (DhcpOn or DhcpOff) from the switch alone; the caller
            // stages it only when the comparison returns true.
            value.number = row->isChecked() ? Controller::DhcpOn : Controller::DhcpOff;
            // Differs only when the switch disagrees with "mode is not DhcpOff". For example, a
            // ZeroConf interface with its switch left on compares equal, so nothing is staged and
            // its mode is not rewritten as DhcpOn.
            return row->isChecked() != (c.netInterface(iface).dhcp != Controller::DhcpOff);
        });
}

// The rows of an addressing page over one interface of the module, and the keys the page reads
// besides theirs.
struct AddressFields
{
    // Compared and staged first on Apply, before the address rows, whose staging depends on this
    // switch.
    Field dhcp;
    // They count only while the switch is off.
    SettingsFields<Controller> addresses;
    // The interface's hardware address, which the page only shows.
    const std::string &hwAddr;
    // Read too with a Merging module of two interfaces.
    const std::string &vlanId;
};

// Gives the fields of interface 0 or 1 from a table built once. hwAddr and vlanId refer to the key
// strings handed to the builder, so those keys must outlive the table.
const AddressFields &addressFields(int iface)
{
    // Builds one interface's entry: its mode switch plus the IP address, subnet and gateway rows,
    // each compared as its row shows it.
    const auto fields = [](int n,
                           const std::string &dhcp,
                           const std::string &ipAddr,
                           const std::string &subnet,
                           const std::string &gateway,
                           const std::string &hwAddr,
                           const std::string &vlanId) -> AddressFields {
        return {dhcpField(n, dhcp),
                {Field::text(kRowRavennaIpAddress,
                             ipAddr,
                             at(&Controller::netInterface, n, &Net::ipAddr),
                             at(&Controller::setIpAddr, n))
                     .comparedAsShown(),
                 Field::text(kRowRavennaSubnet,
                             subnet,
                             at(&Controller::netInterface, n, &Net::subnet),
                             at(&Controller::setSubnet, n))
                     .comparedAsShown(),
                 Field::text(kRowRavennaGateway,
                             gateway,
                             at(&Controller::netInterface, n, &Net::gateway),
                             at(&Controller::setGateway, n))
                     .comparedAsShown()},
                hwAddr,
                vlanId};
    };
    // A function-local static, built on the first call; later calls return the same entries, whose
    // addresses callers may keep.
    static const AddressFields interfaces[Controller::InterfaceCount] = {
        fields(0,
               kRavennaKeyRavDhcp,
               kRavennaKeyRavIpAddr,
               kRavennaKeyRavSubnet,
               kRavennaKeyRavGateway,
               kRavennaKeyRavHwAddr,
               kRavennaKeyRavVlanId),
        fields(1,
               kRavennaKeyRavDhcp1,
               kRavennaKeyRavIpAddr1,
               kRavennaKeyRavSubnet1,
               kRavennaKeyRavGateway1,
               kRavennaKeyRavHwAddr1,
               kRavennaKeyRavVlanId1),
    };
    // Masking keeps the index within the two entries: 0 and 1 map to themselves, and 2 would map
    // to 0.
    return interfaces[iface & 1];
}

} // namespace

// --- Addressing pages (129, 130) ---------------------------------------------------------------

void QVantelSettingsPage::createRavennaAddressPage(int pageId)
{
    // The page id also picks the interface, through addressInterface().
    auto *page = new QVantelMenuItems(pageId, this);
    addSettingsRow(page, kRowRavennaDhcp, QVantelMenuItem::Switch, tr("DHCP"));
    addSettingsRow(page, kRowRavennaIpAddress, QVantelMenuItem::NumericEntry, tr("IP Address"));
    addSettingsRow(page, kRowRavennaSubnet, QVantelMenuItem::NumericEntry, tr("Subnet Mask"));
    addSettingsRow(page, kRowRavennaGateway, QVantelMenuItem::NumericEntry, tr("Default Gateway"));
    // The MAC row is always read-only; only refresh sets its text.
    addSettingsRow(page, kRowRavennaMacAddress, QVantelMenuItem::NumericEntry, tr("MAC Address"))
        ->setReadOnly(true);
    // Filled before it is pushed, so the page never appears with empty rows.
    refreshRavennaAddressPage(page);
    pushPage(page);
}

void QVantelSettingsPage::refreshRavennaAddressPage(QVantelMenuItems *page)
{
    if (!page)
        return;
    Controller *c = module();
    const int iface = addressInterface(page);
    // A locked page skips the read and shows the controller's current values with every row
    // read-only.
    const bool locked = pageLocked();
    const AddressFields &fields = addressFields(iface);
    bool unread = false;
    if (!locked) {
        // If the page is destroyed while the read runs, the QPointer becomes null, and the early
        // return below then avoids touching it.
        const QPointer<QVantelMenuItems> guard = page;
        std::vector<std::string> read = {*fields.dhcp.key};
        for (const Field &field : fields.addresses)
            read.push_back(*field.key);
        read.push_back(fields.hwAddr);
        // The VLAN key is read only for a two-interface Merging module, although this page shows
        // no VLAN row.
        if (moduleMaker() == Maker::Merging && twoInterfaces())
            read.push_back(fields.vlanId);
        // On a failed read, rows are still filled from what the controller holds, and
        // showPageUnread() at the end then overrides them all.
        unread = !c->read(read);
        if (!guard)
            return;
    }
    // The address rows follow the mode just read, so they are locked exactly when the switch
    // shows DHCP or ZeroConf; a mode the module did not send leaves that open, and they are
    // locked too.
    const Net &net = c->netInterface(iface);
    const bool addressLocked
        = locked || net.dhcp != Controller::DhcpOff || !c->isKnown(*fields.dhcp.key);
    showRowByKey(page, kRowRavennaDhcp, *fields.dhcp.key);
    // With the mode unsent, the switch keeps whatever showRowByKey() just showed it as.
    if (QVantelMenuItem *row = page->findItem(kRowRavennaDhcp);
        row && c->isKnown(*fields.dhcp.key)) {
        row->setChecked(net.dhcp != Controller::DhcpOff);
        row->setReadOnly(locked);
    }
    for (const Field &field : fields.addresses) {
        // The value is set before showRowByKey(), so a key the module did not send ends as
        // "Unknown" and locked rather than showing a stale value.
        if (QVantelMenuItem *row = page->findItem(field.row); row && c->isKnown(*field.key)) {
            row->setValueText(toQString(field.getText(*c)));
            row->setReadOnly(addressLocked);
        }
        showRowByKey(page, field.row, *field.key);
    }
    // Set unconditionally; the next call replaces it with "Unknown" if the module did not send the
    // hardware address.
    setRowText(page, kRowRavennaMacAddress, toQString(net.hwAddr));
    showRowByKey(page, kRowRavennaMacAddress, fields.hwAddr);
    if (unread)
        showPageUnread(page);
}

bool QVantelSettingsPage::ravennaAddressHasChanges(QVantelMenuItems *page)
{
    if (!page)
        return false;
    // A locked switch, or one showing a note, means the page has nothing editable, so it reports
    // no changes.
    QVantelMenuItem *dhcp = editableRow(page, kRowRavennaDhcp);
    if (!dhcp)
        return false;
    const Controller &c = *module();
    const AddressFields &fields = addressFields(addressInterface(page));
    FieldValue value;
    if (fieldDiffers(c, fields.dhcp, dhcp, value))
        return true;
    // Typed addresses count only while the switch is off. For example, switching DHCP on and
    // editing the IP address reports only the switch.
    return !dhcp->isChecked() && fieldsDiffer(page, c, fields.addresses);
}

bool QVantelSettingsPage::applyRavennaAddressPage(QVantelMenuItems *page)
{
    if (!page)
        return false;
    QVantelMenuItem *dhcp = editableRow(page, kRowRavennaDhcp);
    // Nothing editable leaves nothing to write, which Apply treats as success.
    if (!dhcp)
        return true;
    Controller &c = *module();
    const AddressFields &fields = addressFields(addressInterface(page));
    StagedChanges staged;
    FieldValue value;
    // The value staged is DhcpOn or DhcpOff, as filled by dhcpField's comparison.
    if (fieldDiffers(c, fields.dhcp, dhcp, value))
        stageField(c, fields.dhcp, value, staged);
    if (!dhcp->isChecked())
        stageChangedFields(page, c, fields.addresses, staged);
    // An Apply with no changes succeeds without the power-cycle message.
    if (staged.isEmpty())
        return true;
    // On failure writeStaged() has already undone the staging and shown the failure.
    if (!writeStaged(this, c, staged))
        return false;
    showMessage(powerCycleText(), 0);
    return true;
}

void QVantelSettingsPage::commitRavennaAddressItem(QVantelMenuItems *page, QVantelMenuItem *item)
{
    // Only the DHCP switch changes which rows are editable. Its rows follow the switch at once,
    // before Apply, and rows whose key is unknown stay locked either way.
    if (item->id() != kRowRavennaDhcp)
        return;
    // An address the module did not send stays locked.
    for (const Field &field : addressFields(addressInterface(page)).addresses)
        setRowReadOnly(page, field.row, item->isChecked() || !module()->isKnown(*field.key));
}

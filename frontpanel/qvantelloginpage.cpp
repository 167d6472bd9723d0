/*
 * Runs the log-in page: three access-level switches (operator, expert, administrator) and a Log in
 * button. showEvent and switchClicked keep exactly one switch on, and that switch is disabled so
 * it cannot be turned off. buttonClicked checks the link, reads the unit's identity and firmware
 * version, and loads the passwords through the window's settings page. If the chosen level's
 * password is empty, it accepts at once. Otherwise it opens a password keyboard that carries the
 * level as a property, and keyboardClosed checks the typed text before acceptLogin sets the global
 * access level.
 */
#include "frontpanel/qvantelloginpage.h"

#include "frontpanel/firmwareversiontext.h"
#include "frontpanel/ivantelsettingspage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/cmsg.h"
#include "link/comclient.h"
#include "link/logtext.h"
#include "model/accesslevel.h"
#include "model/comdevice.h"
#include "model/firmwareversion.h"
#include "model/textconversions.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelswitch.h"
#include "widgets/qvantelvirtual.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QShowEvent>
#include <QVariant>

#include <string>

namespace {

// The firmware this program was made for; a device with newer major or minor numbers gets a
// recommendation to update the program.
constexpr char kKnownFirmware[] = "2.00.0.5197";
// Dynamic property name that carries the chosen level from askPassword to keyboardClosed, since
// the keyboard closes asynchronously.
constexpr char kLevelProperty[] = "vkb_accessLevel";

// Sets the same dark background and white text in all three colour groups, so a label looks the
// same when the window is inactive or the label is disabled.
void setLabelLook(QWidget *widget)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, QColor(50, 50, 50));
        palette.setColor(group, QPalette::WindowText, Qt::white);
    }
    widget->setPalette(palette);
}

void setPixelFont(QWidget *widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

} // namespace

QVantelLoginPage::QVantelLoginPage(QVantelWindow *window)
    : QWidget(window)
    , m_window(window)
{
    setupUi();
}

QVantelLoginPage::~QVantelLoginPage() = default;

void QVantelLoginPage::setupUi()
{
    // One entry per switch and label pair; field is the address of the member pointer to fill, so
    // the loop can set m_operatorSwitch and the others.
    struct Row
    {
        QVantelSwitch **field;
        const char *objectName;
        QString text;
        int y;
    };
    const Row rows[] = {
        {&m_operatorSwitch, "operatorSwitch", tr("Operator"), 115},
        {&m_expertSwitch, "expertSwitch", tr("Expert"), 175},
        {&m_administratorSwitch, "administratorSwitch", tr("Administrator"), 235},
    };
    // The level counts up with the row order: 0 operator, 1 expert, 2 administrator. levelSwitch()
    // and chosenLevel() rely on this order, so reordering the rows changes which switch means
    // which level.
    int level = 0;
    for (const Row &row : rows) {
        auto *levelSwitch = new QVantelSwitch(this);
        levelSwitch->setObjectName(QLatin1String(row.objectName));
        levelSwitch->setCheckable(true);
        // The chosen level's switch is disabled only so that it cannot be switched off.
        levelSwitch->setDimmedWhenDisabled(false);
        levelSwitch->setGeometry(285, row.y, 60, 34);
        // level is captured by value, so each switch reports its own index and not the loop's
        // final count.
        connect(
            levelSwitch, &QAbstractButton::clicked, this, [this, level] { switchClicked(level); });
        *row.field = levelSwitch;

        auto *label = new QLabel(row.text, this);
        // The label sits 5 pixels higher and is 44 tall against the switch's 34. Both are then
        // centred on row.y + 17, e.g. row.y 115 gives label 110..154 and switch 115..149.
        label->setGeometry(355, row.y - 5, 160, 44);
        setLabelLook(label);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setPixelFont(label, 18);
        ++level;
    }

    m_loginButton = new QVantelButton(this);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setGeometry(240, 300, 150, 66);
    m_loginButton->setText(tr("Log in"));
    m_loginButton->setBorderWidth(4);
    QPalette palette = m_loginButton->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    m_loginButton->setPalette(palette);
    setPixelFont(m_loginButton, 18);
    connect(m_loginButton, &QAbstractButton::clicked, this, &QVantelLoginPage::buttonClicked);
}

// Any level outside 0..2 gives nullptr; the callers here only loop over 0..2.
QVantelSwitch *QVantelLoginPage::levelSwitch(int level) const
{
    switch (level) {
    case 0:
        return m_operatorSwitch;
    case 1:
        return m_expertSwitch;
    case 2:
        return m_administratorSwitch;
    default:
        return nullptr;
    }
}

// The highest checked level wins. With no switch checked the result is 0, the operator.
int QVantelLoginPage::chosenLevel() const
{
    if (m_administratorSwitch->isChecked())
        return 2;
    if (m_expertSwitch->isChecked())
        return 1;
    return 0;
}

// The current level's switch is checked and disabled, and the others are unchecked and enabled. If
// accessLevel converts to a value outside 0..2, no switch is checked and chosenLevel() falls back
// to 0.
void QVantelLoginPage::showEvent(QShowEvent *event)
{
    const int current = int(accessLevel);
    for (int level = 0; level < 3; ++level) {
        QVantelSwitch *levelSwitch = this->levelSwitch(level);
        levelSwitch->setChecked(current == level);
        levelSwitch->setEnabled(current != level);
    }
    QWidget::showEvent(event);
}

// Hand-made radio behaviour: the clicked switch becomes the only checked one and is disabled, so a
// second click on it cannot leave no level chosen.
void QVantelLoginPage::switchClicked(int level)
{
    for (int other = 0; other < 3; ++other) {
        QVantelSwitch *levelSwitch = this->levelSwitch(other);
        levelSwitch->setChecked(other == level);
        levelSwitch->setEnabled(other != level);
    }
}

// The steps run in this order: link check, identity read, firmware check, password load, then
// immediate acceptance or the password keyboard. Any failure stops the login with a popup.
void QVantelLoginPage::buttonClicked()
{
    if (!m_window)
        return;
    ksm::CCom *client = comClient();
    if (client->state() != RpcConnection::Connected) {
        m_window->showMessagePopup(tr("Not connected!"), 0);
        return;
    }
    // The login's reads are one task: the operator may end the session while the unit is slow
    // to answer (Exit, Disconnect), and what the cut reads would say is then not shown.
    const ksm::CallScope login(client, [] { return true; });

    TComDevice::Identity identity;
    // A failed read shows its popup only while the login is still wanted. The message is chosen
    // from the cause the link reported.
    if (!comDevice()->readIdentity(identity)) {
        if (login.stillWanted())
            showReadFailure(tr("The unit refuses to send\nits type and version!"));
        return;
    }
    if (!identity.isQuorix()) {
        m_window->showMessagePopup(tr("Remote device is not\na Quorix!"), 0);
        return;
    }

    // An empty version is stored as the unknown-version marker, and no update check is made.
    if (identity.version.empty()) {
        firmwareVersion = kFirmwareVersionUnknown;
    } else {
        firmwareVersion = parseFirmwareVersion(identity.version);
        const quint32 known = parseFirmwareVersion(kKnownFirmware);
        // The update popup only recommends; the login carries on after it.
        if (firmwareRelease(firmwareVersion) > firmwareRelease(known)) {
            m_window->showMessagePopup(
                tr("Newer firmware detected on this\nunit (Version %1)\n\nAn update of the "
                   "\"My Quorix\" application is recommended to access all the features of the "
                   "device")
                    .arg(toQString(identity.version)),
                0);
        }
    }

    // The level is taken before the passwords are loaded, so it is the switch chosen when the
    // button was pressed.
    const int level = chosenLevel();
    IVantelSettingsPage *settings = m_window->settings();
    // Without the device's current passwords no level can be checked: the login fails rather
    // than admitting anyone against a stale or empty cache.
    if (!settings || !settings->loadPasswords()) {
        logWarning(QStringLiteral("QVantelLoginPage: the device's passwords cannot be read"));
        if (login.stillWanted())
            m_window->showMessagePopup(passwordReadFailureText(), 0);
        return;
    }
    // A level whose password is empty is entered without a prompt.
    if (settings->password(level).isEmpty()) {
        acceptLogin(level);
        return;
    }
    // The answer arrives later in keyboardClosed; this method returns at once.
    askPassword(level);
}

void QVantelLoginPage::showReadFailure(const QString &refusedText)
{
    m_window->showMessagePopup(readFailureText(refusedText), 0);
}

// NoAnswer has a fixed text, Refused uses the caller's text, and None or NotConnected both say
// "Not connected!".
QString QVantelLoginPage::readFailureText(const QString &refusedText)
{
    // The status bar may well say "Connected to device" while the unit is silent or refuses:
    // the message names the cause the link reported.
    switch (comDevice()->lastReadFailure()) {
    case TComDevice::ReadFailure::NoAnswer:
        return tr("The unit does not answer!");
    case TComDevice::ReadFailure::Refused:
        return refusedText;
    case TComDevice::ReadFailure::None:
    case TComDevice::ReadFailure::NotConnected:
        break;
    }
    return tr("Not connected!");
}

QString QVantelLoginPage::passwordReadFailureText()
{
    return readFailureText(tr("The unit refuses to send\nits passwords!"));
}

void QVantelLoginPage::askPassword(int level)
{
    // m_keyboard records the open keyboard; keyboardClosed clears it, so a second close signal
    // finds nullptr and does nothing.
    auto *keyboard = new QVantelVirtual(1, this);
    m_keyboard = keyboard;
    keyboard->setWindowModality(Qt::ApplicationModal);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // Centres the keyboard over the page in screen coordinates. For example, a page 800 wide with
    // a keyboard 600 wide puts it at the page's x plus 100.
    keyboard->move(origin.x() + (width() - keyboard->width()) / 2,
                   origin.y() + (height() - keyboard->height()) / 2);
    keyboard->titleLabel()->setText(tr("Enter Password"));
    keyboard->setStartText(QString());
    keyboard->setProperty(kLevelProperty, level);
    // The typed characters are masked on screen.
    keyboard->lineEdit()->setEchoMode(QLineEdit::Password);
    connect(keyboard, &QVantelPopup::popupClosed, this, &QVantelLoginPage::keyboardClosed);
    keyboard->show();
}

// A cancelled keyboard ends the login silently. Otherwise the level comes back from the keyboard's
// property and the text from its line edit.
void QVantelLoginPage::keyboardClosed()
{
    QVantelVirtual *keyboard = m_keyboard;
    m_keyboard = nullptr;
    if (!m_window || !keyboard || keyboard->isCancelled())
        return;
    keyboard->hide();
    const int level = keyboard->property(kLevelProperty).toInt();
    const QString typed = keyboard->lineEdit()->text();

    IVantelSettingsPage *settings = m_window->settings();
    // The passwords are forgotten when the link drops while the keyboard is open: that session
    // is gone, and nothing typed may pass against passwords no longer known.
    if (!settings || comClient()->state() != RpcConnection::Connected
        || !settings->passwordsKnown()) {
        m_window->showMessagePopup(tr("Not connected!"), 0);
        return;
    }
    // The typed text must equal the stored password exactly, case included.
    if (typed == settings->password(level)) {
        acceptLogin(level);
        return;
    }
    m_window->showMessagePopup(tr("Wrong password!"), 0);
}

// accessLevel is set before the main page is activated, because the main page's showEvent reads it
// to hide Mixing from operators.
void QVantelLoginPage::acceptLogin(int level)
{
    accessLevel = AccessLevel(level);
    m_window->pageActivated(QVantel::MainPage);
    m_window->completeLogin();
}

/*
 * Lays out the front panel's home page at fixed pixel positions: eight input buttons, seven
 * soft-key buttons, four lamps, three page buttons with captions, and the banner. Connections to
 * the routing matrix and soft-key models rewrite button texts whenever the unit reports names,
 * positions or key functions. A lamp's state lives only in its palette: red text colour is on,
 * white is off, and grey is not yet reported. isLampOn, isLampKnown and lampStateText read that
 * colour back. Codec and link changes go to the status panel first and reach the banner only when
 * they differ from what the panel already shows.
 */
#include "frontpanel/qvantelmainpage.h"

#include "frontpanel/headphonepositioninputs.h"
#include "frontpanel/qvantelbanner.h"
#include "frontpanel/qvantelsoftkeys.h"
#include "frontpanel/qvantelwindow.h"
#include "model/accesslevel.h"
#include "model/audiosettings.h"
#include "model/comdevice.h"
#include "model/matrixsettings.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantellazyicon.h"
#include "widgets/qvantelpage.h"
#include "widgets/qvantelstatuspanel.h"

#include <QIcon>
#include <QLabel>

namespace {

constexpr int kButtonWidth = 98;
constexpr int kButtonHeight = 66;
// Top edges of the four input rows, shared by both columns; the last row lines up with the
// banner's top.
constexpr int kInputRows[] = {7, 116, 225, 334};
// Left edges of the seven soft keys, about 111 pixels apart.
constexpr int kSoftkeyColumns[] = {19, 130, 242, 354, 465, 577, 689};
const char kSoundIdFile[] = "/mnt/datax/sound_ID.wav";

// A lamp whose relay the unit has not reported: neither the red of on nor the white of off.
const QColor kUnknownLampColour(127, 127, 127);

// Copies the base palette and sets the background brush and text colour for all colour groups. A
// brush made with Qt::NoBrush keeps its colour but has no fill pattern.
QPalette buttonPalette(const QPalette &base, const QBrush &window, const QColor &text)
{
    QPalette p = base;
    p.setBrush(QPalette::All, QPalette::Window, window);
    p.setBrush(QPalette::All, QPalette::WindowText, QBrush(text));
    return p;
}

} // namespace

// setupUi runs first so that every button exists before any model signal can reach a slot.
QVantelMainPage::QVantelMainPage(QVantelWindow *parent)
    : QVantelBasePage(parent)
{
    setupUi();

    TMatrixSettings *matrix = matrixSettings();
    connect(matrix,
            &TMatrixSettings::audioConfigChanged,
            this,
            &QVantelMainPage::matrixAudioConfigChanged);
    connect(
        matrix, &TMatrixSettings::inputNameChanged, this, &QVantelMainPage::matrixInputNameChanged);
    // A position or a name the unit sends, or a read that leaves one out, changes what is known.
    connect(matrix, &TMatrixSettings::rowReceived, this, &QVantelMainPage::refreshInputNames);
    connect(matrix, &TMatrixSettings::rowForgotten, this, &QVantelMainPage::refreshInputNames);
    connect(
        matrix, &TComController::controllerStateChanged, this, &QVantelMainPage::refreshInputNames);
    QVantelSoftkeys *keys = softkeys();
    connect(keys,
            &QVantelSoftkeys::softKeyFunctionChanged,
            this,
            &QVantelMainPage::softKeyFunctionChanged);
    // A write of the mode that leaves the key unknown blanks its button too.
    connect(keys,
            &QVantelSoftkeys::softKeyBehaviorChanged,
            this,
            &QVantelMainPage::softKeyFunctionChanged);
    connect(keys, &QVantelSoftkeys::infoLabelChanged, this, &QVantelMainPage::infoLabelChanged);
    connect(
        keys, &QVantelSoftkeys::contactLabelChanged, this, &QVantelMainPage::contactLabelChanged);
    connect(
        statusPanel(), &QVantelStatusPanel::soundIdClicked, this, &QVantelMainPage::soundIdClicked);
    // Fills each soft key's text once now; until a model signal arrives the buttons would
    // otherwise stay empty.
    for (int index = 0; index < kSoftkeyButtons; ++index)
        softKeyFunctionChanged(softkey(index));
}

QVantelMainPage::~QVantelMainPage() = default;

// A pixelSize of 0 keeps the page's font, as the page buttons do. squareCorners sets the radius to
// 0.
QVantelButton *QVantelMainPage::makeButton(const QRect &geometry,
                                           const QPalette &palette,
                                           int pixelSize,
                                           int borderWidth,
                                           bool squareCorners)
{
    auto *button = new QVantelButton(this);
    button->setGeometry(geometry);
    button->setPalette(palette);
    if (pixelSize > 0) {
        QFont f = font();
        f.setPixelSize(pixelSize);
        button->setFont(f);
    }
    button->setBorderWidth(borderWidth);
    if (squareCorners)
        button->setRadius(0);
    return button;
}

void QVantelMainPage::setupUi()
{
    m_banner = new QVantelBanner(this);
    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->setGeometry(130, 334, 545, 80);

    const QPalette inputPalette
        = buttonPalette(palette(), QBrush(QColor(255, 153, 204), Qt::NoBrush), Qt::white);
    // Indices 0..3 go to the left column at x 5, and 4..7 to the right one at x 696; index % 4
    // picks the row. For example, index 6 lands at x 696, y 225.
    for (int index = 0; index < kInputButtons; ++index) {
        const int x = index < 4 ? 5 : 696;
        QVantelButton *button
            = makeButton(QRect(x, kInputRows[index % 4], kButtonWidth, kButtonHeight),
                         inputPalette,
                         14,
                         2,
                         true);
        button->setObjectName(QStringLiteral("inputButton%1").arg(index));
        m_inputButtons[size_t(index)] = button;
    }

    const QPalette softkeyPalette
        = buttonPalette(palette(), QBrush(QColor(0, 204, 255), Qt::NoBrush), Qt::white);
    for (int index = 0; index < kSoftkeyButtons; ++index) {
        QVantelButton *button = makeButton(
            QRect(kSoftkeyColumns[index], 430, kButtonWidth, 45), softkeyPalette, 12, 2, true);
        button->setObjectName(QStringLiteral("softkeyButton%1").arg(index));
        m_softkeyButtons[size_t(index)] = button;
        // Lookups by index go through this map, so an index with no button gives nullptr.
        m_softkeyMap.insert(index, button);
    }

    const QPalette lampPalette
        = buttonPalette(palette(), QBrush(QColor(Qt::white), Qt::NoBrush), Qt::white);
    const auto makeLamp = [this, &lampPalette](const char *name, int x, int y) {
        QVantelButton *lamp
            = makeButton(QRect(x, y, kButtonWidth, kButtonHeight), lampPalette, 14, 4, true);
        lamp->setObjectName(QLatin1String(name));
        return lamp;
    };
    m_infoLamp1 = makeLamp("infoLamp1", 285, 116);
    m_infoLamp2 = makeLamp("infoLamp2", 418, 116);
    m_contactLamp1 = makeLamp("contactLamp1", 285, 225);
    m_contactLamp2 = makeLamp("contactLamp2", 418, 225);

    const QPalette pagePalette = buttonPalette(palette(), QBrush(Qt::white), Qt::black);
    const auto makePageButton
        = [this, &pagePalette](const char *name, const QString &icon, int x, int y) {
              QVantelButton *button
                  = makeButton(QRect(x, y, kButtonWidth, kButtonHeight), pagePalette, 0, 4, false);
              button->setObjectName(QLatin1String(name));
              button->setIcon(QVantelLazyIcon::icon(icon));
              button->setIconSize(QSize(48, 48));
              button->setProperty(QVantel::kLeavesPageProperty, true);
              return button;
          };
    m_mixingButton = makePageButton("mixingButton", QStringLiteral(":/images/mixer.png"), 146, 116);
    m_settingsButton
        = makePageButton("settingsButton", QStringLiteral(":/images/settings.png"), 555, 116);
    m_statusButton
        = makePageButton("statusButton", QStringLiteral(":/images/status.png"), 555, 225);
    // Settings opens the network settings page, Status the status page, and Mixing the audio page.
    connect(m_settingsButton, &QVantelButton::clicked, this, &QVantelMainPage::page1Clicked);
    connect(m_statusButton, &QVantelButton::clicked, this, &QVantelMainPage::page2Clicked);
    connect(m_mixingButton, &QVantelButton::clicked, this, &QVantelMainPage::page3Clicked);

    const auto makeCaption = [this](const QString &text, int x, int y) {
        auto *caption = new QLabel(text, this);
        caption->setGeometry(x, y, kButtonWidth, 20);
        caption->setAlignment(Qt::AlignCenter);
        QFont f = font();
        f.setPixelSize(14);
        caption->setFont(f);
        return caption;
    };
    m_mixingCaption = makeCaption(tr("Mixing"), 146, 190);
    m_mixingCaption->setObjectName(QStringLiteral("mixingCaption"));
    makeCaption(tr("Settings"), 555, 190);
    makeCaption(tr("Status"), 555, 299);

    // Initial state: the banner gets a starting codec mode and both info lamps show their default
    // names. forgetLamps then greys all four lamps and writes "Unknown" into the contact texts. It
    // must run after the lamps exist.
    m_banner->setCodecMode(1, 0);
    setInfoLabel(0, QString());
    setInfoLabel(1, QString());
    forgetLamps();
}

QVantelButton *QVantelMainPage::inputButton(int index) const
{
    return index >= 0 && index < kInputButtons ? m_inputButtons[size_t(index)] : nullptr;
}

QVantelButton *QVantelMainPage::softkeyButton(int index) const
{
    return m_softkeyMap.value(index, nullptr);
}

QVantelButton *QVantelMainPage::infoLamp(int index) const
{
    // Index 1 is the second lamp; every other value, negative ones included, gives the first.
    return index == 1 ? m_infoLamp2 : m_infoLamp1;
}

QVantelButton *QVantelMainPage::contactLamp(int index) const
{
    return index == 1 ? m_contactLamp2 : m_contactLamp1;
}

bool QVantelMainPage::isLampOn(const QVantelButton *lamp)
{
    // Only red text counts as on, so grey and white both read as off.
    return lamp && lamp->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

void QVantelMainPage::refreshInputNames()
{
    matrixAudioConfigChanged(QVantel::Inputs(0));
    matrixAudioConfigChanged(QVantel::Inputs(1));
}

// A configuration byte of 3 means input 2. A byte of 0 gives -1 and a blank button, as does a byte
// above InputCount.
QString QVantelMainPage::inputButtonText(int position, int row)
{
    const TMatrixSettings *matrix = matrixSettings();
    // Which input stands there, and the name the unit gave it, are the unit's: before it sent
    // them the button shows neither a start value's input nor a fixed name in place of its own.
    if (matrix->isRowMissing(TMatrixSettings::Row::Position, position))
        return tr("Unknown");
    // A configuration byte is the input plus 1; 0 (no input) and bytes beyond the matrix name
    // no input, and the button stays blank.
    const int input = int(matrix->audioConfig(position)[size_t(row)]) - 1;
    if (input < 0 || input >= QVantel::InputCount)
        return QString();
    if (matrix->isRowMissing(TMatrixSettings::Row::Input, input))
        return tr("Unknown");
    return matrix->inputName(input);
}

void QVantelMainPage::matrixAudioConfigChanged(QVantel::Inputs position)
{
    if (position != 0 && position != 1)
        return;
    // With OptionHardware2 all eight input buttons are hidden, but their texts are still kept
    // current.
    const bool hidden = TComDevice::hasOption(TComDevice::OptionHardware2);
    for (int row = 0; row < 4; ++row) {
        // position * 4 + row picks the button; for example, position 1, row 2 is button 6, the
        // right column's third.
        QVantelButton *button = m_inputButtons[size_t(position * 4 + row)];
        button->setText(inputButtonText(position, row));
        button->setVisible(!hidden);
    }
}

// Every button whose entry in headphonePositionInputs equals the renamed input gets the new name,
// or "Unknown" if the unit has not sent it.
void QVantelMainPage::matrixInputNameChanged(QVantel::Inputs input)
{
    for (int entry = 0; entry < kInputButtons; ++entry) {
        if (headphonePositionInputs[size_t(entry)] != input)
            continue;
        const TMatrixSettings *matrix = matrixSettings();
        m_inputButtons[size_t(entry)]->setText(
            matrix->isRowMissing(TMatrixSettings::Row::Input, input) ? tr("Unknown")
                                                                     : matrix->inputName(input));
    }
}

// key supplies only the index; the text comes from the softkey record for that index. An unknown
// key says "Unknown", function 0 gives a blank button, and any other function shows its name.
void QVantelMainPage::softKeyFunctionChanged(QVantelSoftkey *key)
{
    if (!key)
        return;
    QVantelButton *button = m_softkeyMap.value(key->index(), nullptr);
    if (!button)
        return;
    const QVantelSoftkey *record = softkey(key->index());
    if (!record)
        return;
    // A key the unit did not send says so rather than show an assignment, or none, that it may
    // not hold.
    if (!softkeys()->isKeyKnown(key->index()))
        button->setText(tr("Unknown"));
    else if (record->function() == 0)
        button->setText(QString());
    else
        button->setText(QVantelSoftkey::functionName(record->category(), record->function()));
}

// Any nonzero index selects the second label.
void QVantelMainPage::infoLabelChanged(int index, const QString &text)
{
    setInfoLabel(index != 0 ? 1 : 0, text);
}

void QVantelMainPage::contactLabelChanged(int index, const QString &text)
{
    setContactLabel(index != 0 ? 1 : 0, text);
}

void QVantelMainPage::setInfoLabel(int which, const QString &text)
{
    // The default name numbers lamps from 1, so which 1 becomes "Info 2".
    const int number = which == 1 ? 2 : 1;
    QVantelButton *lamp = which == 1 ? m_infoLamp2 : m_infoLamp1;
    lamp->setText(text.isEmpty() ? QStringLiteral("%1 %2").arg(tr("Info")).arg(number) : text);
}

// The stored label, or "Contact 1" or "Contact 2" when it is empty.
QString QVantelMainPage::contactName(int which) const
{
    const QString &label = which == 1 ? m_contactLabel2 : m_contactLabel1;
    if (!label.isEmpty())
        return label;
    return QStringLiteral("%1 %2").arg(tr("Contact")).arg(which == 1 ? 2 : 1);
}

QString QVantelMainPage::lampStateText(const QVantelButton *lamp)
{
    if (!isLampKnown(lamp))
        return tr("Unknown");
    return isLampOn(lamp) ? tr("On") : tr("Off");
}

// The label is stored so that later lamp changes can rebuild the two-line text, such as "Door"
// over "On".
void QVantelMainPage::setContactLabel(int which, const QString &text)
{
    QVantelButton *lamp = which == 1 ? m_contactLamp2 : m_contactLamp1;
    (which == 1 ? m_contactLabel2 : m_contactLabel1) = text;
    lamp->setText(contactName(which) + QLatin1Char('\n') + lampStateText(lamp));
}

// Greys all four lamps, then rewrites both contact texts with their stored labels so that they now
// say "Unknown".
void QVantelMainPage::forgetLamps()
{
    for (QVantelButton *lamp : {m_infoLamp1, m_infoLamp2, m_contactLamp1, m_contactLamp2})
        colourLamp(lamp, kUnknownLampColour);
    setContactLabel(0, m_contactLabel1);
    setContactLabel(1, m_contactLabel2);
}

// Grey differs from both red and white, so any reported state, on or off, counts as known.
bool QVantelMainPage::isLampKnown(const QVantelButton *lamp)
{
    return lamp && lamp->palette().color(QPalette::WindowText) != kUnknownLampColour;
}

// Background brush and text share the colour; the text colour is what the lamp state checks read
// back.
void QVantelMainPage::colourLamp(QVantelButton *lamp, const QColor &colour)
{
    QPalette p = lamp->palette();
    p.setBrush(QPalette::All, QPalette::Window, QBrush(colour, Qt::NoBrush));
    p.setBrush(QPalette::All, QPalette::WindowText, QBrush(colour));
    lamp->setPalette(p);
}

void QVantelMainPage::setInfoLamp(int index, bool on)
{
    QVantelButton *lamp = index == 1 ? m_infoLamp2 : m_infoLamp1;
    const QColor colour = on ? QColor(Qt::red) : QColor(Qt::white);
    // An unchanged colour returns early. An info lamp's text holds only its label, so nothing else
    // needs updating.
    if (lamp->palette().color(QPalette::WindowText) == colour)
        return;
    colourLamp(lamp, colour);
}

// Unlike an info lamp, a contact lamp's text includes its state, so a colour change also rewrites
// the text.
void QVantelMainPage::setContactLamp(int index, bool on)
{
    const int which = index == 1 ? 1 : 0;
    QVantelButton *lamp = which == 1 ? m_contactLamp2 : m_contactLamp1;
    const QColor colour = on ? QColor(Qt::red) : QColor(Qt::white);
    if (lamp->palette().color(QPalette::WindowText) == colour)
        return;
    colourLamp(lamp, colour);
    lamp->setText(contactName(which) + QLatin1Char('\n') + lampStateText(lamp));
}

// Does nothing unless waveScut() is true. Otherwise it toggles: with no wave file set, it sets the
// sound-ID file; with any file set, it clears it.
void QVantelMainPage::soundIdClicked()
{
    TAudioSettings *audio = audioSettings();
    if (!audio->waveScut())
        return;
    audio->setWaveFile(audio->waveFile().empty() ? std::string(kSoundIdFile) : std::string(), true);
}

void QVantelMainPage::page1Clicked()
{
    if (QVantelWindow *window = vantelWindow())
        window->pageActivated(QVantel::SettingsNetwork);
}

void QVantelMainPage::page2Clicked()
{
    if (QVantelWindow *window = vantelWindow())
        window->pageActivated(QVantel::SettingsStatus);
}

void QVantelMainPage::page3Clicked()
{
    if (QVantelWindow *window = vantelWindow())
        window->pageActivated(QVantel::AudioPage);
}

// Input names are refreshed on every show. At operator level the Mixing button and its caption are
// hidden; other levels see them.
void QVantelMainPage::showEvent(QShowEvent *event)
{
    refreshInputNames();
    const bool operatorLevel = accessLevel == AccessLevel::Operator;
    m_mixingButton->setVisible(!operatorLevel);
    m_mixingCaption->setVisible(!operatorLevel);
    QVantelBasePage::showEvent(event);
}

// The status panel holds the last values, so the banner is only updated when the panel's own
// values change.
void QVantelMainPage::setCodecMode(int routingCode, int coordinationMode)
{
    QVantelStatusPanel *panel = statusPanel();
    if (panel->codecMode() == routingCode && panel->coordinationMode() == coordinationMode)
        return;
    panel->setCodecMode(routingCode, coordinationMode);
    m_banner->setCodecMode(routingCode, coordinationMode);
}

// Link 1 is compared with the panel's link 1 and any other value with link 2. The value passed on
// to the panel and banner is link as given.
void QVantelMainPage::setLinkState(int link, int state)
{
    QVantelStatusPanel *panel = statusPanel();
    if (panel->linkState(link == 1 ? 1 : 2) == state)
        return;
    panel->setLinkState(link, state);
    m_banner->setLinkState(link, state);
}

/*
 * Builds the on-screen keyboard from 32 buttons at fixed places and relabels them from one of five
 * caption tables. A press reaches buttonClicked() by index, which types a character key's caption
 * into the entry line or carries out a function key. The starting text passes through
 * setStartText(), which decides whether the keyboard is refused; setVisible() checks that flag on
 * every show, so a refused keyboard puts up its notice and closes instead of appearing, whether
 * the refusal came before or after it was shown.
 */
#include "widgets/qvantelvirtual.h"

#include "widgets/qvantelbutton.h"
#include "widgets/qvantelmessage.h"

#include <QLabel>
#include <QShowEvent>

namespace {

using KeyTable = std::array<const char *, QVantelVirtual::kKeyCount>;

// Captions of the 32 keys, in rows of the keyboard; an empty caption hides the key. Keys 0 to 25
// and 30 type their caption.
// clang-format off
constexpr KeyTable kLowerCase = {
    "q", "w", "e", "r", "t", "y", "u", "i", "o", "p",
    "a", "s", "d", "f", "g", "h", "j", "k", "l", "z",
    "x", "c", "v", "b", "n", "m",
    "Caps", "Backspace", "Cancel", "12!?", " ", "OK"};

constexpr KeyTable kUpperCase = {
    "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P",
    "A", "S", "D", "F", "G", "H", "J", "K", "L", "Z",
    "X", "C", "V", "B", "N", "M",
    "Caps", "Backspace", "Cancel", "12!?", " ", "OK"};

constexpr KeyTable kSymbols1 = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
    "@", "&", "%", "=", "+", "-", "*", "/", "(", ")",
    ",", ":", ";", "_", "\\", ".",
    "1 / 2", "Backspace", "Cancel", "Abc", " ", "OK"};

constexpr KeyTable kSymbols2 = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
    "#", "$", "~", "[", "]", "{", "}", "<", ">", "|",
    ",", "!", "?", "'", "\"", ".",
    "2 / 2", "Backspace", "Cancel", "Abc", " ", "OK"};

constexpr KeyTable kNumericPad = {
    "", "", "", "", "@", "1", "2", "3", ".", "+",
    "", "", "", "", ":", "4", "5", "6", "*", "#",
    "", "", ",", "7", "8", "9",
    "", "Backspace", "Cancel", "Abc", "0", "OK"};
// clang-format on

constexpr int kKeyCaps = 26;
constexpr int kKeyBackspace = 27;
constexpr int kKeyCancel = 28;
constexpr int kKeyLayout = 29;
constexpr int kKeySpace = 30;
constexpr int kKeyOk = 31;

bool isCharacterKey(int index)
{
    return (index >= 0 && index <= 25) || index == kKeySpace;
}

// Keys 0-9 and 10-19 fill the first two rows at an 80-pixel pitch from x 8; keys 20-25 start at x
// 168 in the third row, between Caps and Backspace. Key 23 ("b" in lower case) lands at 168 + 80 *
// 3 = 408, y 230.
QRect keyGeometry(int index, int mode)
{
    constexpr int rowY[] = {70, 150, 230, 310};
    constexpr int height = 64;
    if (index < 10)
        return {8 + 80 * index, rowY[0], 64, height};
    if (index < 20)
        return {8 + 80 * (index - 10), rowY[1], 64, height};
    if (index < 26)
        return {168 + 80 * (index - 20), rowY[2], 64, height};
    switch (index) {
    case kKeyCaps:
        return {8, rowY[2], 144, height};
    case kKeyBackspace:
        return {648, rowY[2], 144, height};
    case kKeyCancel:
        return {8, rowY[3], 144, height};
    case kKeyLayout:
        return {168, rowY[3], 64, height};
    case kKeySpace:
        // In mode 0 Space carries the pad's "0" and sits at x 488, under the column of key 24
        // ("8"); the full keyboard's Space spans 248 to 632, between the layout key and OK.
        return mode == 0 ? QRect(488, rowY[3], 64, height) : QRect(248, rowY[3], 384, height);
    default:
        // Reached by OK and by any index the cases above do not name.
        return {648, rowY[3], 144, height};
    }
}

} // namespace

QVantelVirtual::QMyLineEdit::QMyLineEdit(QWidget *parent)
    : QLineEdit(parent)
{}

QVantelVirtual::QMyLineEdit::~QMyLineEdit() = default;

QVantelVirtual::QVantelVirtual(int mode, QWidget *parent)
    : QVantelPopup(parent)
    , m_mode(mode)
{
    // The height of 390 leaves room below the fourth key row, which ends at 310 + 64 = 374.
    setPanelLook(QSize(800, 390));

    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("vkb_title"));
    m_title->setGeometry(8, 15, 304, 40);
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(18);
    m_title->setFont(titleFont);

    QFont bigFont = font();
    bigFont.setPixelSize(22);

    m_edit = new QMyLineEdit(this);
    m_edit->setObjectName(QStringLiteral("vkb_edit"));
    m_edit->setGeometry(327, 15, 466, 40);
    m_edit->setFrame(false);
    m_edit->setFont(bigFont);
    // Dark text on a light field, whatever palette the owner's window passes on.
    QPalette editPalette = m_edit->palette();
    editPalette.setColor(QPalette::Base, Qt::white);
    editPalette.setColor(QPalette::Text, Qt::black);
    m_edit->setPalette(editPalette);

    for (int i = 0; i < kKeyCount; ++i) {
        auto *button = new QVantelButton(this);
        button->setObjectName(QStringLiteral("vkb_button%1").arg(i));
        button->setProperty("vkb_button", i);
        button->setGeometry(keyGeometry(i, mode));
        button->setFont(bigFont);
        button->setBorderWidth(2);
        button->setRadius(10.0);
        QPalette keyPalette = button->palette();
        // Character keys are a white outline on the panel; function keys are filled in the
        // panel's grey, dark enough for their white captions.
        if (isCharacterKey(i))
            keyPalette.setBrush(QPalette::Window, QBrush(Qt::white, Qt::NoBrush));
        else
            keyPalette.setBrush(QPalette::Window, QBrush(QColor(127, 127, 127)));
        keyPalette.setColor(QPalette::WindowText, Qt::white);
        button->setPalette(keyPalette);
        // Each lambda captures its own index, so buttonClicked() learns which key was pressed
        // without asking for the sender.
        connect(button, &QAbstractButton::clicked, this, [this, i] { buttonClicked(i); });
        m_keys[static_cast<size_t>(i)] = button;
    }

    // Until this call every key has no caption; captions and visibility come only from
    // selectLayout().
    selectLayout(0);
}

QVantelVirtual::~QVantelVirtual() = default;

bool QVantelVirtual::holdsText(const QString &text)
{
    // A line edit's own limit, which it keeps unless told otherwise.
    constexpr qsizetype kMostEntryChars = 32767;
    // QString::size() counts UTF-16 code units, the same unit in which a line edit's maxLength is
    // counted.
    return text.size() <= kMostEntryChars;
}

QString QVantelVirtual::tooLongText()
{
    return tr("The value is too long to be edited here.");
}

bool QVantelVirtual::setStartText(const QString &text)
{
    // Each call decides afresh, so a later text that fits lifts an earlier refusal.
    m_refused = !holdsText(text);
    // Not even part of a refused text stays in the line: whoever reads it reads nothing.
    m_edit->setText(m_refused ? QString() : text);
    // A keyboard already on screen must close now; a hidden one is stopped in setVisible() when it
    // is shown.
    if (m_refused && isVisible())
        refuseToOpen();
    return !m_refused;
}

void QVantelVirtual::setVisible(bool visible)
{
    // show() comes through here too, so no path puts a refused keyboard on screen; hiding is never
    // blocked.
    if (visible && m_refused) {
        refuseToOpen();
        return;
    }
    QVantelPopup::setVisible(visible);
}

void QVantelVirtual::refuseToOpen()
{
    // refuseToOpen() can run more than once (on each show attempt, and on each refused text while
    // visible), but this keyboard puts up the notice only the first time.
    if (!m_refusalSaid) {
        m_refusalSaid = true;
        // The panel's notice, as the settings menu gives it: no buttons, standing until it is
        // tapped, centred over the page the keyboard was to open on.
        QWidget *over = parentWidget();
        auto *notice = new QVantelMessage(tooLongText(), QVantelMessage::NoButtons, over);
        notice->setWindowModality(Qt::ApplicationModal);
        // Centres in global coordinates because the notice is a window of its own; without a
        // parent it centres over the keyboard's own frame.
        const QRect area
            = over ? QRect(over->mapToGlobal(QPoint(0, 0)), over->size()) : frameGeometry();
        notice->move(area.x() + (area.width() - notice->width()) / 2,
                     area.y() + (area.height() - notice->height()) / 2);
        notice->popup();
    }
    // Closed unopened with the cancelled flag still set: the owner's slot writes nothing.
    close();
}

QVantelButton *QVantelVirtual::key(int index) const
{
    // An out-of-range index gives null instead of reading past the array.
    if (index < 0 || index >= kKeyCount)
        return nullptr;
    return m_keys[static_cast<size_t>(index)];
}

void QVantelVirtual::selectLayout(int layout)
{
    // Any number outside 1 to 3 becomes 0, so m_layout holds only 0 to 3.
    if (layout < 1 || layout > 3)
        layout = 0;
    const KeyTable *table = &kLowerCase;
    // Mode 0 shows the numeric pad whatever page number is asked for, though the number is still
    // stored.
    if (m_mode == 0)
        table = &kNumericPad;
    else if (layout == 1)
        table = &kUpperCase;
    else if (layout == 2)
        table = &kSymbols1;
    else if (layout == 3)
        table = &kSymbols2;

    for (int i = 0; i < kKeyCount; ++i) {
        const char *caption = (*table)[static_cast<size_t>(i)];
        QVantelButton *button = m_keys[static_cast<size_t>(i)];
        button->setText(QString::fromLatin1(caption));
        // An empty caption hides its key; the numeric pad hides Caps and ten of the letter
        // positions (0-3, 10-13, 20-21).
        button->setVisible(caption[0] != '\0');
    }
    m_layout = layout;
}

void QVantelVirtual::buttonClicked(int index)
{
    if (index < 0 || index >= kKeyCount)
        return;

    if (isCharacterKey(index)) {
        // The caption is what gets typed, so one key types "q", "Q" or "1" depending on the page;
        // Space's caption is a blank.
        m_edit->insert(m_keys[static_cast<size_t>(index)]->text());
        return;
    }
    switch (index) {
    case kKeyCaps:
        // XOR with 1 swaps pages 0 and 1 and also swaps the symbol pages 2 and 3, so Caps on a
        // symbol page turns it ("1 / 2" to "2 / 2").
        selectLayout(m_layout ^ 1);
        break;
    case kKeyBackspace:
        m_edit->backspace();
        break;
    case kKeyCancel:
        hide();
        close();
        break;
    case kKeyLayout:
        // The pad widens only once: the mode becomes 1, Space moves 240 pixels left and grows to
        // 384 pixels wide, matching keyGeometry()'s mode-1 place (488 - 240 = 248), and the
        // lower-case page is shown.
        if (m_mode == 0) {
            m_mode = 1;
            QVantelButton *space = m_keys[kKeySpace];
            space->setGeometry(space->x() - 240, space->y(), 384, space->height());
            selectLayout(0);
        } else {
            // From a symbol page (2 or 3) this goes back to lower case; from a letter page it goes
            // to the first symbol page.
            selectLayout(m_layout >= 2 ? 0 : 2);
        }
        break;
    case kKeyOk:
        // Cleared before close(), so the popupClosed() slots already read the flag cleared; Cancel
        // closes the same way with the flag still set.
        clearCancelled();
        hide();
        close();
        break;
    default:
        break;
    }
}

void QVantelVirtual::showEvent(QShowEvent *event)
{
    QVantelPopup::showEvent(event);
    // Only a show the program asked for focuses the line and puts the cursor after its last
    // character without selecting; a spontaneous show from the window system leaves the cursor
    // where it was.
    if (!event->spontaneous()) {
        m_edit->setFocus();
        m_edit->end(false);
    }
}

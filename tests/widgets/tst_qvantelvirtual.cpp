/*
 * Exercises the on-screen keyboard through its keys. The helpers find a key by index or by visible
 * caption and click it with QTest, so each press takes the same path a user's tap does. Each test
 * slot checks one behaviour: the numeric pad widening into letters, typing, paging between
 * layouts, closing with OK or Cancel, ignoring out-of-range button indexes, and refusing a start
 * text the line edit cannot hold. Each keyboard is a child of a local owner widget. Tests that
 * watch popupClosed hold the keyboard through a QPointer so they can wait for it to be deleted
 * once it closes.
 */
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelmessage.h"
#include "widgets/qvantelvirtual.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gathers the captions of the unhidden keys in index order, so a whole page can be compared
// against one expected QStringList.
QStringList visibleCaptions(const QVantelVirtual &keyboard)
{
    QStringList captions;
    for (int i = 0; i < QVantelVirtual::kKeyCount; ++i) {
        QVantelButton *key = keyboard.key(i);
        // Hidden keys are skipped: the numeric pad shows only 21 of the kKeyCount keys.
        if (!key->isHidden())
            captions.append(key->text());
    }
    return captions;
}

void press(QVantelVirtual &keyboard, int index)
{
    // A real mouse click, so the press goes through the button's clicked path rather than a direct
    // call.
    QTest::mouseClick(keyboard.key(index), Qt::LeftButton);
}

// Presses the key whose caption is `caption` on the page shown.
void type(QVantelVirtual &keyboard, const QString &caption)
{
    // The first visible key with a matching caption wins, scanning from index 0.
    for (int i = 0; i < QVantelVirtual::kKeyCount; ++i) {
        QVantelButton *key = keyboard.key(i);
        if (!key->isHidden() && key->text() == caption) {
            press(keyboard, i);
            return;
        }
    }
    // QFAIL records the failure and returns from this helper only; the calling test goes on.
    QFAIL(qPrintable(QStringLiteral("no key ") + caption));
}

} // namespace

class TestQVantelVirtual : public QObject
{
    Q_OBJECT

private slots:
    void numericPadAndWidening();
    void typingThroughTheKeys();
    void layoutSwitching();
    void okAndCancel_data();
    void okAndCancel();
    void pressOutsideTheKeysIsIgnored();
    void startTextTheLineCannotHoldWhole_data();
    void startTextTheLineCannotHoldWhole();
};

// Mode 0 is the 800 x 390 numeric pad. Pressing "Abc" switches to mode 1, layout 0, where the same
// key 30 widens from 64 to 384 pixels, six key widths.
void TestQVantelVirtual::numericPadAndWidening()
{
    QWidget owner;
    QVantelVirtual keyboard(0, &owner);
    QCOMPARE(keyboard.size(), QSize(800, 390));
    // The 21 expected captions in key-index order; "Backspace", "Cancel", "Abc" and "OK" are keys
    // like any other.
    const QStringList pad = {"@", "1", "2", "3", ".", "+",         ":",      "4",   "5", "6", "*",
                             "#", ",", "7", "8", "9", "Backspace", "Cancel", "Abc", "0", "OK"};
    QCOMPARE(visibleCaptions(keyboard), pad);
    QCOMPARE(keyboard.key(30)->geometry(), QRect(488, 310, 64, 64));

    type(keyboard, QStringLiteral("Abc"));
    QCOMPARE(keyboard.mode(), 1);
    QCOMPARE(keyboard.layout(), 0);
    QCOMPARE(keyboard.key(30)->geometry(), QRect(248, 310, 384, 64));
    QCOMPARE(keyboard.key(0)->text(), QStringLiteral("q"));
    QCOMPARE(keyboard.key(26)->text(), QStringLiteral("Caps"));
    // The letter page shows 32 keys against the pad's 21.
    QCOMPARE(visibleCaptions(keyboard).size(), 32);
}

void TestQVantelVirtual::typingThroughTheKeys()
{
    QWidget owner;
    QVantelVirtual keyboard(1, &owner);
    keyboard.show();
    // The keyboard must be exposed before the clicks, so they reach a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(&keyboard));
    keyboard.lineEdit()->setText(QStringLiteral("ab"));
    // Moves the cursor to the end without selecting, so typed keys append to "ab".
    keyboard.lineEdit()->end(false);

    type(keyboard, QStringLiteral("c"));
    type(keyboard, QStringLiteral(" "));
    // Caps, and "12!?" below, insert nothing: the result "abc D@" shows only the character keys
    // landed. After Caps the letter key reads "D".
    type(keyboard, QStringLiteral("Caps"));
    type(keyboard, QStringLiteral("D"));
    type(keyboard, QStringLiteral("12!?"));
    type(keyboard, QStringLiteral("@"));
    QCOMPARE(keyboard.lineEdit()->text(), QStringLiteral("abc D@"));
    type(keyboard, QStringLiteral("Backspace"));
    QCOMPARE(keyboard.lineEdit()->text(), QStringLiteral("abc D"));

    // Typing replaces a selection.
    keyboard.lineEdit()->selectAll();
    // "7" is looked up on the symbol page still shown, and it replaces the selected text.
    type(keyboard, QStringLiteral("7"));
    QCOMPARE(keyboard.lineEdit()->text(), QStringLiteral("7"));
    keyboard.close();
}

// Walks a table of presses and checks the layout number and three sample captions after each one:
// 0 lower-case letters, 1 capitals, 2 and 3 the two symbol pages. Key 26 is the key whose caption
// changes to name the next step.
void TestQVantelVirtual::layoutSwitching()
{
    QWidget owner;
    QVantelVirtual keyboard(1, &owner);
    struct Step
    {
        const char *key;
        int layout;
        const char *key0;
        const char *key10;
        const char *key26;
    };
    // Caps toggles between 0 and 1. "1 / 2" and "2 / 2" flip between 2 and 3. "Abc" returns from
    // either symbol page to layout 0, not to capitals.
    const Step steps[] = {
        {"Caps", 1, "Q", "A", "Caps"},
        {"Caps", 0, "q", "a", "Caps"},
        {"12!?", 2, "1", "@", "1 / 2"},
        {"1 / 2", 3, "1", "#", "2 / 2"},
        {"2 / 2", 2, "1", "@", "1 / 2"},
        {"Abc", 0, "q", "a", "Caps"},
        {"12!?", 2, "1", "@", "1 / 2"},
        {"1 / 2", 3, "1", "#", "2 / 2"},
        {"Abc", 0, "q", "a", "Caps"},
    };
    for (const Step &step : steps) {
        type(keyboard, QLatin1String(step.key));
        QCOMPARE(keyboard.layout(), step.layout);
        QCOMPARE(keyboard.key(0)->text(), QLatin1String(step.key0));
        QCOMPARE(keyboard.key(10)->text(), QLatin1String(step.key10));
        QCOMPARE(keyboard.key(26)->text(), QLatin1String(step.key26));
    }
    // An unknown layout number such as 7 falls back to layout 0.
    keyboard.selectLayout(7);
    QCOMPARE(keyboard.layout(), 0);
    // Selecting a page directly sets its captions as paging to it would; for example, keys 24 and
    // 19 of page 3.
    keyboard.selectLayout(3);
    QCOMPARE(keyboard.key(24)->text(), QStringLiteral("\""));
    QCOMPARE(keyboard.key(19)->text(), QStringLiteral("|"));
}

// In letter mode, key 31 is OK and key 28 is Cancel.
void TestQVantelVirtual::okAndCancel_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("OK") << 31 << false;
    QTest::newRow("Cancel") << 28 << true;
}

void TestQVantelVirtual::okAndCancel()
{
    QFETCH(int, key);
    QFETCH(bool, cancelled);
    QWidget owner;
    QPointer<QVantelVirtual> keyboard = new QVantelVirtual(1, &owner);
    int closed = 0;
    bool seenCancelled = false;
    QString seenText;
    // Records the state at the moment popupClosed fires, while the keyboard still exists.
    connect(keyboard, &QVantelPopup::popupClosed, this, [&] {
        ++closed;
        seenCancelled = keyboard->isCancelled();
        seenText = keyboard->lineEdit()->text();
    });
    keyboard->show();
    type(*keyboard, QStringLiteral("x"));
    press(*keyboard, key);
    QCOMPARE(closed, 1);
    QCOMPARE(seenCancelled, cancelled);
    // OK and Cancel both leave the typed "x" in the line; only isCancelled tells them apart.
    QCOMPARE(seenText, QStringLiteral("x"));
    QTRY_VERIFY(keyboard.isNull());
}

// Indexes below 0 and from kKeyCount up change nothing: the text is kept, the keyboard stays
// cancelled and it does not close.
void TestQVantelVirtual::pressOutsideTheKeysIsIgnored()
{
    QWidget owner;
    QVantelVirtual keyboard(1, &owner);
    keyboard.lineEdit()->setText(QStringLiteral("keep"));
    QSignalSpy closed(&keyboard, &QVantelPopup::popupClosed);
    for (int index : {-1, QVantelVirtual::kKeyCount, 1000}) {
        keyboard.buttonClicked(index);
        QCOMPARE(keyboard.lineEdit()->text(), QStringLiteral("keep"));
        // An unconfirmed keyboard reports cancelled.
        QVERIFY(keyboard.isCancelled());
    }
    QCOMPARE(closed.count(), 0);
}

// 32767 is the longest text the line accepts, QLineEdit's default maxLength. One character more,
// or a megabyte, is refused, including when given to a keyboard already open on a short text.
void TestQVantelVirtual::startTextTheLineCannotHoldWhole_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("whileOpen");
    QTest::addColumn<bool>("held");
    QTest::newRow("as long as the line holds") << 32767 << false << true;
    QTest::newRow("one more") << 32768 << false << false;
    QTest::newRow("a megabyte") << 1024 * 1024 << false << false;
    QTest::newRow("one more, given while open") << 32768 << true << false;
}

// The keyboard never opens on part of a text: the owner hears of a cancelled keyboard with an
// empty line, so writes nothing, and the panel says why.
void TestQVantelVirtual::startTextTheLineCannotHoldWhole()
{
    QFETCH(int, length);
    QFETCH(bool, whileOpen);
    QFETCH(bool, held);
    QWidget owner;
    // The owner is shown at panel size, so the notice it receives can be checked as visible.
    owner.resize(800, 480);
    owner.show();
    QPointer<QVantelVirtual> keyboard = new QVantelVirtual(1, &owner);
    int closed = 0;
    bool seenCancelled = false;
    QString seenText;
    connect(keyboard, &QVantelPopup::popupClosed, this, [&] {
        ++closed;
        seenCancelled = keyboard->isCancelled();
        seenText = keyboard->lineEdit()->text();
    });
    const QString text(length, QLatin1Char('x'));
    if (whileOpen) {
        // The while-open rows first show the keyboard on a short text, so the refusal must also
        // close a keyboard already on screen.
        QVERIFY(keyboard->setStartText(QStringLiteral("short")));
        keyboard->show();
        QVERIFY(keyboard->isVisible());
    }
    QCOMPARE(keyboard->setStartText(text), held);
    keyboard->show();
    // The notice is looked for among the owner's children.
    const QList<QVantelMessage *> notices = owner.findChildren<QVantelMessage *>();
    if (held) {
        QVERIFY(keyboard->isVisible());
        QCOMPARE(keyboard->lineEdit()->text(), text);
        QCOMPARE(closed, 0);
        QVERIFY(notices.isEmpty());
        return;
    }
    // Refused: the keyboard is hidden, has closed once as cancelled with an empty line, and one
    // visible notice gives the reason.
    QVERIFY(keyboard->isRefused());
    QVERIFY(!keyboard->isVisible());
    QCOMPARE(closed, 1);
    QVERIFY(seenCancelled);
    QCOMPARE(seenText, QString());
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices.first()->isVisible());
    QCOMPARE(notices.first()->text(), QStringLiteral("The value is too long to be edited here."));
    QTRY_VERIFY(keyboard.isNull());
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT test class is
// declared in this .cpp.
QTEST_MAIN(TestQVantelVirtual)
#include "tst_qvantelvirtual.moc"

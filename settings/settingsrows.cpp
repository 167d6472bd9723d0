/*
 * Helpers shared by the settings pages: they build rows, fill choice rows, keep a unit word on a
 * row as a Qt dynamic property, show values that were never read, and write staged changes. A row
 * marked unread by showUnread() is locked and, for text rows, carries a note, so editableRow()
 * returns null for it and nothing unread is compared or written. showSwitchRead() brings a switch
 * back from that state before the caller sets it. writeStaged() sends the staged keys in one write
 * and then either keeps the staged values or undoes them.
 */
#include "settings/settingsrows.h"

#include "settings/settingsfields.h"

#include "link/codecconfig.h"
#include "model/comcontroller.h"
#include "model/comdevice.h"
#include "model/writereport.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuitems.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelswitch.h"
#include "widgets/qvantelwheel.h"
#include "widgets/unreadvalue.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVariant>

namespace {

// The name of the dynamic property; the word is stored as a QByteArray.
const char kUnitWordProperty[] = "unitWord";

} // namespace

QString settingsText(const char *text)
{
    // Uses the QVantelSettingsPage context, so strings marked with QT_TRANSLATE_NOOP in that
    // context find their translations.
    return QCoreApplication::translate("QVantelSettingsPage", text);
}

QVantelMenuItem *addSettingsRow(
    QVantelMenuItems *page, int id, int kind, const QString &title, int left, int top, int right)
{
    auto *row = new QVantelMenuItem(id, kind, page);
    // A negative id leaves the row without an object name.
    if (id >= 0)
        row->setObjectName(QStringLiteral("item%1").arg(id));
    // The bottom margin is always 0, whatever the caller passes.
    row->grid()->setContentsMargins(left, top, right, 0);
    if (!title.isEmpty())
        row->titleLabel()->setText(title);
    page->addItem(row);
    return row;
}

QVantelMenuItem *editableRow(const QVantelMenuItems *page, int id)
{
    QVantelMenuItem *row = page ? page->findItem(id) : nullptr;
    // "Unknown" on a text row is no value: never compared nor written, even were it unlocked.
    return row && !row->isReadOnly() && !row->showsValueNote() ? row : nullptr;
}

int fillChoiceRow(QVantelMenuItem *row,
                  const std::vector<int> &values,
                  const std::function<QString(int)> &text,
                  int value)
{
    row->clearValues();
    for (const int entry : values)
        row->addValue(entry, text(entry));
    // A value that is not listed falls back to the first entry: with values {2, 4} and value 3,
    // the row selects 2 and returns it.
    if (!values.empty() && row->findValue(value, true) < 0)
        value = values.front();
    row->selectValue(value, true, false);
    // Nothing listed: the text of what the row showed before would pass for the unit's value.
    if (values.empty())
        row->setValueText(QString());
    // Fewer than two entries leave nothing to choose, so the row is locked.
    row->setReadOnly(values.size() < 2);
    return value;
}

int fillChoiceRow(QVantelMenuItem *row, const QMap<int, QString> &entries, int value)
{
    const QList<int> keys = entries.keys();
    // QMap keys come in ascending order, so the entries are listed in key order.
    return fillChoiceRow(
        row,
        std::vector<int>(keys.cbegin(), keys.cend()),
        [&entries](int key) { return entries.value(key); },
        value);
}

void rememberUnitWord(QVantelMenuItem *row, const std::string &word)
{
    if (row)
        row->setProperty(kUnitWordProperty, QByteArray::fromStdString(word));
}

bool unitHolds(const QVantelMenuItem *row, const std::string &word)
{
    if (!row)
        return false;
    const QVariant held = row->property(kUnitWordProperty);
    // A row never given a word holds no valid property and matches no word.
    return held.isValid() && held.toByteArray().toStdString() == word;
}

std::string unitWord(const QVantelMenuItem *row)
{
    return row ? row->property(kUnitWordProperty).toByteArray().toStdString() : std::string();
}

// Algorithms 0–2 give 8000, 3–6 give 16000, and any other value gives 0.
int telephoneBandRate(int algorithm)
{
    if (algorithm >= 0 && algorithm <= 2)
        return 8000;
    if (algorithm >= 3 && algorithm <= 6)
        return 16000;
    return 0;
}

void showUnread(QVantelMenuItem *row)
{
    if (!row)
        return;
    const QString unknown = settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Unknown"));
    switch (row->kind()) {
    case QVantelMenuItem::Switch:
        // Both positions read "Unknown", and the switch that would show one is hidden.
        row->clearValues();
        row->addValue(0, unknown);
        row->addValue(1, unknown);
        row->setChecked(false);
        if (QVantelSwitch *control = row->switchButton())
            control->hide();
        break;
    case QVantelMenuItem::Choice:
    case QVantelMenuItem::WheelOnRelease:
    case QVantelMenuItem::WheelOnStep:
        row->clearValues();
        // A single -1 entry is the mark that showsUnreadChoice() recognises.
        row->addValue(-1, unknown);
        row->selectValue(-1, true, false);
        // Nor does a wheel point at a start it would be read as (clearValues() ends the mark).
        QVantel::setUnreadValue(row->wheel(), true);
        break;
    default:
        // Said, not left empty: an empty row would pass for a value the unit has not set.
        row->setValueNote(unknown);
        break;
    }
    // Every kind of row ends locked.
    row->setReadOnly(true);
}

void showUnreadKeepingChoices(QVantelMenuItem *row)
{
    // Only a Choice row keeps its entries; every other kind is fully reset by showUnread().
    if (!row || row->kind() != QVantelMenuItem::Choice) {
        showUnread(row);
        return;
    }
    row->setValueText(settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Unknown")), true);
    row->setReadOnly(true);
}

bool showsUnreadChoice(const QVantelMenuItem *row)
{
    // True only for the lone -1 entry that showUnread() leaves.
    return row && row->values().size() == 1 && row->values().first().value == -1;
}

void showWriteFailed(QVantelMenuWidget *menu,
                     QVantelMenuItem *row,
                     const WriteWatch &watch,
                     const std::function<void(QVantelMenuItem *)> &putBack)
{
    // If the failed write left the value unknown, the row shows "Unknown" instead of being put
    // back.
    if (row && watch.leftUnknown())
        showUnread(row);
    else if (row)
        putBack(row);
    menu->showMessage(
        settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to apply changes!")), 0);
}

void showSwitchRead(QVantelMenuItem *row)
{
    if (!row || row->kind() != QVantelMenuItem::Switch)
        return;
    // Removes the two "Unknown" entries showUnread() added, then shows the switch again.
    row->clearValues();
    if (QVantelSwitch *control = row->switchButton())
        control->show();
}

bool writeStaged(QVantelMenuWidget *menu, TComController &target, StagedChanges &staged)
{
    // Nothing staged means no progress message and no write.
    if (staged.isEmpty())
        return true;
    menu->showProgress(
        settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Applying changes...")), kApplyingMs);
    // All staged keys go out in one write, and on success the staged values are kept.
    if (target.write(staged.keys())) {
        staged.written();
        return true;
    }
    // On a failed write, the staged values are reverted before the failure message is shown.
    staged.undo();
    menu->showMessage(
        settingsText(QT_TRANSLATE_NOOP("QVantelSettingsPage", "Failed to apply changes!")), 0);
    return false;
}

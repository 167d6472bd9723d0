#include "shell/dialogrunner.h"

#include "widgets/qvantelpage.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>

#include <utility>

namespace {
DialogHandler &handler()
{
    static DialogHandler h;
    return h;
}
} // namespace

void setDialogHandler(DialogHandler h)
{
    handler() = std::move(h);
}

int runDialog(QDialog &dialog)
{
    // A copy, so that a handler that replaces itself stays alive while it runs.
    const DialogHandler h = handler();
    if (h)
        return h(dialog);
    return dialog.exec();
}

bool askYesCancel(QWidget *parent, const QString &title, const QString &text)
{
    return askYesCancel(parent, title, text, {});
}

bool askYesCancel(QWidget *parent,
                  const QString &title,
                  const QString &text,
                  const std::function<void()> &onYes)
{
    QMessageBox box(
        QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Cancel);
    bool acted = false;
    const auto act = [&acted, &onYes] {
        if (acted || !onYes)
            return;
        acted = true;
        onYes();
    };
    if (onYes) {
        box.setProperty(QVantel::kAnswersDuringWaitProperty, true);
        // A click, a key or its shortcut: every way to Yes goes through the button.
        QObject::connect(
            &box, &QMessageBox::buttonClicked, &box, [&box, &act](QAbstractButton *button) {
                if (box.standardButton(button) == QMessageBox::Yes)
                    act();
            });
    }
    const bool yes = runDialog(box) == QMessageBox::Yes;
    // A handler answers without a click.
    if (yes)
        act();
    return yes;
}

void showCritical(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    runDialog(box);
}

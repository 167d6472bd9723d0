#pragma once

#include "widgets/qvantelpopup.h"

#include <QLineEdit>

#include <array>

class QLabel;
class QShowEvent;
class QVantelButton;

// The on-screen keyboard: a popup of 32 touch keys, a title and an entry line.
//
// Mode 0 opens it as a numeric pad, which widens once into the full keyboard (mode 1) when the
// user presses "Abc"; any other mode is the full keyboard with four pages (0 lower case, 1 upper
// case, 2 and 3 symbols). The owner sets the title and the starting text (setStartText()), opens
// it and, in its slot for popupClosed(), takes lineEdit()->text() when isCancelled() is false.
// A starting text the entry line cannot hold whole is refused, and the keyboard then never opens
// (see setStartText()), so that no owner edits or writes back part of a value. "OK" clears the
// cancelled flag and closes; "Cancel" closes with the flag set. Each key button carries its index
// in the dynamic property "vkb_button" and the object name "vkb_button<index>".
class QVantelVirtual : public QVantelPopup
{
    Q_OBJECT

public:
    // The entry line; it behaves as any line edit.
    class QMyLineEdit : public QLineEdit
    {
    public:
        explicit QMyLineEdit(QWidget *parent = nullptr);
        ~QMyLineEdit() override;
    };

    static constexpr int kKeyCount = 32;

    QVantelVirtual(int mode, QWidget *parent = nullptr);
    ~QVantelVirtual() override;

    int mode() const { return m_mode; }
    int layout() const { return m_layout; }

    // Shows the key captions of a page: the numeric pad in mode 0, else page 1, 2 or 3, and page 0
    // for any other number.
    void selectLayout(int layout);

    QLabel *titleLabel() const { return m_title; }
    QMyLineEdit *lineEdit() const { return m_edit; }
    QVantelButton *key(int index) const;

    // Whether the entry line holds text whole (a line edit takes at most 32767 characters); a
    // longer value cannot be edited here, which tooLongText() says.
    [[nodiscard]] static bool holdsText(const QString &text);
    static QString tooLongText();

    // Puts the text an edit starts from into the entry line, whole; returns whether it did. A
    // text the line cannot hold whole is refused: the line is emptied and the keyboard stays
    // refused until it is given a text it holds. A refused keyboard does not open: shown, it
    // puts a notice with tooLongText() over its parent instead and closes at once with the
    // cancelled flag set, so that its owner writes nothing. Owners give every starting text
    // through here, never through lineEdit(), which would keep the first 32767 characters.
    bool setStartText(const QString &text);
    [[nodiscard]] bool isRefused() const { return m_refused; }

    void setVisible(bool visible) override;

    // What a press of the key with this index does; other indexes are ignored.
    void buttonClicked(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The notice in place of a refused keyboard, then its closing.
    void refuseToOpen();

    int m_mode;
    int m_layout = 0;
    QLabel *m_title = nullptr;
    QMyLineEdit *m_edit = nullptr;
    std::array<QVantelButton *, kKeyCount> m_keys{};
    bool m_refused = false;
    bool m_refusalSaid = false;

    Q_DISABLE_COPY_MOVE(QVantelVirtual)
};

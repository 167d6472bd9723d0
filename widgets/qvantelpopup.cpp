/*
 * Implements the popup base: the constructor makes a self-deleting Qt::Popup frame, the helpers
 * give subclasses the shared panel look and a Cancel/OK row, and closeEvent() reports the closing
 * once while keeping two file-wide counters that the static queries read. answersRunning counts
 * popupClosed() emissions in progress, and answersDone counts the ones that have returned. Key
 * presses and releases are handed to forwardKey() with a false third argument.
 */
#include "widgets/qvantelpopup.h"

#include "widgets/qvantelbutton.h"
#include "widgets/qvantelevent.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// Depth of popupClosed() emissions now running; a slot that closes another popup raises it to 2,
// so a count rather than a flag keeps isAnswerRunning() true until the outer emission returns.
int answersRunning = 0;
// Only ever incremented, once per returned emission; comparing two readings shows whether an
// answer ended between them.
quint64 answersDone = 0;

} // namespace

QVantelPopup::QVantelPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    // Lets the popup, a separate window, take its parent's font and palette as a child widget
    // would.
    setAttribute(Qt::WA_WindowPropagation);
    // Qt schedules the deletion with deleteLater() after the close handler has returned.
    setAttribute(Qt::WA_DeleteOnClose);
}

QVantelPopup::~QVantelPopup() = default;

bool QVantelPopup::isAnswerRunning()
{
    return answersRunning > 0;
}

quint64 QVantelPopup::answersEnded()
{
    return answersDone;
}

void QVantelPopup::setPanelLook(const QSize &size)
{
    setFixedSize(size);
    setFrameStyle(QFrame::Panel | QFrame::Plain);
    setLineWidth(4);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(50, 50, 50));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

QVantelButton *QVantelPopup::makePanelButton(const QString &text)
{
    auto *button = new QVantelButton(this);
    button->setText(text);
    button->setFixedHeight(60);
    QPalette pal = button->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    button->setPalette(pal);
    return button;
}

QVantelPopup::CancelOk QVantelPopup::layOutAboveCancelOk(QWidget *content, Qt::Alignment alignment)
{
    // The braces construct Cancel before OK, and the row adds them in that order.
    const CancelOk buttons{makePanelButton(tr("Cancel")), makePanelButton(tr("OK"))};
    QFont font = QApplication::font();
    font.setPixelSize(18);
    buttons.cancel->setFont(font);
    buttons.ok->setFont(font);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    column->addWidget(content, 1, alignment);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(20);
    row->addWidget(buttons.cancel);
    row->addWidget(buttons.ok);
    column->addLayout(row);
    return buttons;
}

void QVantelPopup::closeEvent(QCloseEvent *event)
{
    // A second close() before the deferred deletion must not report the closing again.
    if (!m_closeSignalled) {
        m_closeSignalled = true;
        // Raised before the emission and lowered after it, so the connected slots see
        // isAnswerRunning() true; answersDone moves only once the count is back down.
        ++answersRunning;
        emit popupClosed();
        --answersRunning;
        ++answersDone;
    }
    // The base handler lets the close go ahead, after which WA_DeleteOnClose schedules the
    // deletion.
    QFrame::closeEvent(event);
}

void QVantelPopup::keyPressEvent(QKeyEvent *event)
{
    forwardKey(event->key(), QVantelEvent::KeyPress, false);
}

void QVantelPopup::keyReleaseEvent(QKeyEvent *event)
{
    forwardKey(event->key(), QVantelEvent::KeyRelease, false);
}

#include "pages/matrixrowlock.h"

#include "frontpanel/busyinputgate.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "model/comdevice.h"
#include "widgets/qvantelimage.h"
#include "widgets/qvantellocalize.h"
#include "widgets/unreadvalue.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace {

bool sameRow(const TMatrixSettings::RowId &a, const TMatrixSettings::RowId &b)
{
    return a.row == b.row && a.index == b.index;
}

// Lies over a held control: draws it dimmed, as a disabled control is drawn, and passes taps
// and wheel steps on to its parent instead of the control (so a swipe still starts on it).
class Veil : public QWidget
{
public:
    explicit Veil(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("rowVeil"));
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, int(255 * (1.0 - kQVantelDisabledOpacity))));
    }
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            event->ignore();
            return false;
        default:
            return QWidget::event(event);
        }
    }
};

} // namespace

MatrixRowLock::MatrixRowLock(QWidget *page, QLabel *notice, Describe describe)
    : QObject(page)
    , m_page(page)
    , m_notice(notice)
    , m_describe(std::move(describe))
{
    m_notice->hide();
    m_page->installEventFilter(this);
    TMatrixSettings *matrix = matrixSettings();
    connect(matrix, &TComController::controllerStateChanged, this, &MatrixRowLock::refresh);
    connect(matrix, &TMatrixSettings::rowReceived, this, &MatrixRowLock::refresh);
    connect(matrix, &TMatrixSettings::rowForgotten, this, &MatrixRowLock::refresh);
    connect(matrix, &TMatrixSettings::readFailed, this, &MatrixRowLock::refresh);
    TAudioSettings *audio = audioSettings();
    connect(audio, &TComController::controllerStateChanged, this, &MatrixRowLock::refresh);
    connect(audio, &TAudioSettings::paramKnownChanged, this, &MatrixRowLock::refresh);
    connect(audio, &TAudioSettings::readFailed, this, &MatrixRowLock::refresh);
}

MatrixRowLock::~MatrixRowLock() = default;

QLabel *MatrixRowLock::makeNotice(QWidget *page, const QRect &geometry)
{
    auto *notice = new QLabel(page);
    notice->setObjectName(QStringLiteral("rowNotice"));
    notice->setGeometry(geometry);
    notice->setAlignment(Qt::AlignCenter);
    notice->setTextFormat(Qt::PlainText);
    notice->setWordWrap(true);
    QFont font = notice->font();
    font.setPixelSize(kNoticePixels);
    notice->setFont(font);
    QPalette palette = notice->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 176, 0));
    notice->setPalette(palette);
    notice->hide();
    return notice;
}

QString MatrixRowLock::listText(const QStringList &parts)
{
    if (parts.size() < 2)
        return parts.join(QString());
    return tr("%1 and %2")
        .arg(parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")), parts.last());
}

QString MatrixRowLock::audioValueText(AudioParam param)
{
    const auto input = [](int index) { return QVantelLocalize::inputName(index); };
    const QString aoip
        = TComDevice::hasOption(TComDevice::OptionRavenna2) ? tr("DANTE") : tr("RAVENNA");
    switch (param) {
    case TAudioSettings::Input1Gain:
        return tr("its %1 gain").arg(input(0));
    case TAudioSettings::Input2Gain:
        return tr("its %1 gain").arg(input(1));
    case TAudioSettings::Input3Gain:
        return tr("its %1 gain").arg(input(2));
    case TAudioSettings::Input4Gain:
        return tr("its %1 gain").arg(input(3));
    case TAudioSettings::Input3Level:
    case TAudioSettings::Input4Level:
        return tr("its %1 line level").arg(input(param == TAudioSettings::Input3Level ? 2 : 3));
    case TAudioSettings::Input1Power:
    case TAudioSettings::Input2Power:
    case TAudioSettings::Input3Power:
        return tr("its %1 phantom power").arg(input((param - TAudioSettings::Input1Power) / 3));
    case TAudioSettings::Input1Limiter:
    case TAudioSettings::Input2Limiter:
        return tr("its %1 limiter").arg(input((param - TAudioSettings::Input1Limiter) / 3));
    case TAudioSettings::Input3Limiter:
    case TAudioSettings::Input4Limiter:
        return tr("its %1 limiter").arg(input(param == TAudioSettings::Input3Limiter ? 2 : 3));
    case TAudioSettings::Input3Filter:
    case TAudioSettings::Input4Filter:
        return tr("its %1 filter").arg(input(param == TAudioSettings::Input3Filter ? 2 : 3));
    case TAudioSettings::Input3Pad:
    case TAudioSettings::Input4Pad:
        return tr("its %1 mic/line setting").arg(input(param == TAudioSettings::Input3Pad ? 2 : 3));
    case TAudioSettings::Input2Pair:
        return tr("its INPUT 1/2 pair");
    case TAudioSettings::Input4Pair:
        return tr("its INPUT 3/4 pair");
    case TAudioSettings::AuxPair:
        return tr("its AUX 1/2 pair");
    case TAudioSettings::AesPair:
        return tr("its AES 1/2 pair");
    case TAudioSettings::RavInPair:
    case TAudioSettings::RavOuPair:
        return tr("its %1 1/2 pair").arg(aoip);
    case TAudioSettings::LineOutputLevel:
        return tr("its LINE 1 level");
    case TAudioSettings::LineOutput2Level:
        return tr("its LINE 2 level");
    case TAudioSettings::LinePair:
        return tr("its LINE 1/2 pair");
    default:
        return tr("its %1 setting").arg(QString::fromStdString(TAudioSettings::paramKey(param)));
    }
}

void MatrixRowLock::addControl(QWidget *control,
                               std::vector<RowId> rows,
                               std::vector<AudioParam> params)
{
    if (!control)
        return;
    if (Control *known = find(control)) {
        known->rows.insert(known->rows.end(), rows.begin(), rows.end());
        known->params.insert(known->params.end(), params.begin(), params.end());
        refresh();
        return;
    }
    m_controls.push_back(Control{control, std::move(rows), std::move(params), nullptr});
    control->installEventFilter(this);
    connect(control, &QObject::destroyed, this, [this](QObject *gone) {
        m_controls.erase(std::remove_if(m_controls.begin(),
                                        m_controls.end(),
                                        [gone](const Control &c) { return c.widget == gone; }),
                         m_controls.end());
    });
    refresh();
}

MatrixRowLock::Control *MatrixRowLock::find(const QObject *widget)
{
    const auto found = std::find_if(m_controls.begin(),
                                    m_controls.end(),
                                    [widget](const Control &c) { return c.widget == widget; });
    return found == m_controls.end() ? nullptr : &*found;
}

bool MatrixRowLock::isHeld(const QWidget *control) const
{
    return std::any_of(m_controls.begin(), m_controls.end(), [control](const Control &c) {
        return c.widget == control && c.veil;
    });
}

std::vector<MatrixRowLock::RowId> MatrixRowLock::missingRows(bool shownOnly) const
{
    const TMatrixSettings *matrix = matrixSettings();
    std::vector<RowId> missing;
    for (const Control &control : m_controls) {
        if (shownOnly && !control.widget->isVisibleTo(m_page))
            continue;
        for (const RowId &id : control.rows) {
            const auto same = [&id](const RowId &other) { return sameRow(id, other); };
            if (matrix->isRowMissing(id.row, id.index)
                && std::none_of(missing.begin(), missing.end(), same)) {
                missing.push_back(id);
            }
        }
    }
    return missing;
}

std::vector<MatrixRowLock::AudioParam> MatrixRowLock::missingParams(bool shownOnly) const
{
    const TAudioSettings *audio = audioSettings();
    std::vector<AudioParam> missing;
    for (const Control &control : m_controls) {
        if (shownOnly && !control.widget->isVisibleTo(m_page))
            continue;
        for (const AudioParam param : control.params) {
            if (audio->isMissing(param)
                && std::find(missing.begin(), missing.end(), param) == missing.end()) {
                missing.push_back(param);
            }
        }
    }
    return missing;
}

bool MatrixRowLock::isMissing(const Control &control)
{
    const TMatrixSettings *matrix = matrixSettings();
    const TAudioSettings *audio = audioSettings();
    return std::any_of(control.rows.begin(),
                       control.rows.end(),
                       [matrix](const RowId &id) { return matrix->isRowMissing(id.row, id.index); })
           || std::any_of(control.params.begin(), control.params.end(), [audio](AudioParam param) {
                  return audio->isMissing(param);
              });
}

void MatrixRowLock::placeVeil(const Control &control)
{
    control.veil->setGeometry(control.widget->geometry());
    control.veil->setVisible(control.widget->isVisibleTo(control.widget->parentWidget()));
    control.veil->raise();
}

void MatrixRowLock::hold(Control &control, bool held)
{
    if (held == (control.veil != nullptr))
        return;
    // What a held control writes is what it shows: the unit has not sent it.
    QVantel::setUnreadValue(control.widget, held);
    if (!held) {
        delete control.veil;
        control.veil = nullptr;
        return;
    }
    // A held control keeps no focus, so no key or front-panel knob turns it either.
    if (control.widget->hasFocus())
        control.widget->clearFocus();
    control.veil = new Veil(control.widget->parentWidget());
    placeVeil(control);
}

void MatrixRowLock::refresh()
{
    for (Control &control : m_controls)
        hold(control, isMissing(control));
    showNotice();
}

void MatrixRowLock::showNotice()
{
    const std::vector<RowId> rows = missingRows(true);
    const std::vector<AudioParam> params = missingParams(true);
    if (rows.empty() && params.empty()) {
        m_notice->hide();
        return;
    }
    // Before the first read of the matrix or the audio settings has come back, after it failed,
    // or when it was never made, none of it is the unit's: the notice names it as a whole. So
    // does a notice whose list of rows and values its line cannot hold.
    const auto unreadWhole = [](const TComController *controller, bool failed) {
        return failed || controller->state() != TComController::StateReady;
    };
    const bool wholeMatrix = unreadWhole(matrixSettings(), matrixSettings()->readHasFailed());
    const bool wholeAudio = unreadWhole(audioSettings(), audioSettings()->readHasFailed());
    const auto text = [&](bool brief) {
        QStringList parts;
        if (!rows.empty()) {
            if (brief || wholeMatrix)
                parts << tr("its routing matrix");
            else
                parts << m_describe(rows);
        }
        if (!params.empty()) {
            if (brief || wholeAudio) {
                parts << tr("its audio settings");
            } else {
                for (const AudioParam param : params)
                    parts << audioValueText(param);
            }
        }
        return tr("The unit did not send %1.").arg(listText(parts));
    };
    if (!fitNotice(m_notice, text(false)))
        fitNotice(m_notice, text(true));
    m_notice->show();
    m_notice->raise();
}

bool MatrixRowLock::fitNotice(QLabel *notice, const QString &text)
{
    // The notice's own size first, then smaller ones down to a size still read at a glance; the
    // text wraps within the label, which is as tall as the page can spare.
    const QRect area = notice->contentsRect();
    const int flags = int(Qt::AlignCenter | Qt::TextWordWrap);
    QFont font = notice->font();
    bool fits = false;
    for (int pixels = kNoticePixels; pixels >= kSmallestNoticePixels && !fits; --pixels) {
        font.setPixelSize(pixels);
        const QRect needed = QFontMetrics(font).boundingRect(area, flags, text);
        fits = needed.width() <= area.width() && needed.height() <= area.height();
    }
    notice->setFont(font);
    notice->setText(text);
    return fits;
}

void MatrixRowLock::readMissingLater()
{
    if (m_readPending || (missingRows().empty() && missingParams().empty()))
        return;
    m_readPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_readPending = false;
            readMissing();
        },
        Qt::QueuedConnection);
}

void MatrixRowLock::readMissing()
{
    // The page goes on the screen before the reads wait for the unit. The paint its show asked
    // for is queued behind this call, and the nested loop of a read does not always deliver
    // what was queued before it (nor would a pass of the event loop from here): a slow unit
    // would leave the page it replaced on the screen until the last answer came.
    if (!missingRows().empty() || !missingParams().empty())
        m_page->repaint();
    // Reads the page chose, not the operator: input held during one of them (a tap on the page,
    // or one that leaves it) ends the rest after the answer in flight, and the page left wants
    // none. What is still missing is asked for the next time the page is shown.
    ksm::CCom *client = comClient();
    const QPointer<MatrixRowLock> self(this);
    const QPointer<BusyInputGate> gate = qobject_cast<BusyInputGate *>(client->inputGate());
    const ksm::CallScope own(client, [self, gate] {
        return self && self->m_page->isVisible() && (!gate || !gate->holdsOperatorInput());
    });
    const std::vector<RowId> rows = missingRows();
    if (!rows.empty() && own.stillWanted())
        matrixSettings()->readMissingRows(rows);
    if (!self)
        return;
    const std::vector<AudioParam> params = missingParams();
    if (!params.empty() && own.stillWanted())
        audioSettings()->readMissing(params);
    if (self)
        refresh();
}

bool MatrixRowLock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page) {
        if (event->type() == QEvent::Show) {
            showNotice();
            readMissingLater();
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        // A control the page brings in or takes away changes what the notice names. Not while
        // the page is hidden: it says nothing then, and a page being destroyed hides its
        // controls after its own part (which names the rows) is gone; its show says it afresh.
        if (m_page->isVisible())
            showNotice();
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
        if (Control *control = find(watched); control && control->veil)
            placeVeil(*control);
        break;
    case QEvent::FocusIn:
        // Focus that reaches a held control by other means than a tap is given up at once.
        if (Control *control = find(watched); control && control->veil)
            control->widget->clearFocus();
        break;
    default:
        break;
    }
    return false;
}

/*
 * Shows two banner rows, one per link. The left column gives the role the codec routing assigns to
 * the link. The right column gives the link's interface and coding over its state and detail. The
 * setters store values in the link's LinkRecord and rebuild the label only when something changed.
 * setCodecMode rewrites the role texts and hides the second link's text when link 2 is unused.
 */
#include "frontpanel/qvantelbanner.h"

#include "widgets/qvantelelidedlabel.h"

#include <QGridLayout>
#include <QLabel>

QVantelBanner::QVantelBanner(QWidget *parent)
    : QWidget(parent)
{
    // Each record carries its own link number, so updateLinkText can find the matching label from
    // the record alone.
    m_link1.link = 1;
    m_link2.link = 2;
    setAutoFillBackground(true);
    setupUi();
}

QVantelBanner::~QVantelBanner() = default;

void QVantelBanner::setupUi()
{
    QPalette p = palette();
    // Dark grey background with white text. The autoFillBackground set in the constructor is what
    // makes the Window brush get painted.
    p.setBrush(QPalette::All, QPalette::Window, QColor(50, 50, 50));
    p.setBrush(QPalette::All, QPalette::WindowText, QColor(Qt::white));
    setPalette(p);
    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(QFont::Normal);
    setFont(f);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 2, 10, 2);
    grid->setHorizontalSpacing(10);
    grid->setColumnStretch(0, 0);
    // Column 1 takes all spare width, so link texts get everything beyond the role column. The two
    // rows share the height equally.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    grid->setAlignment(Qt::AlignTop);

    const auto makeLabel = [this, grid](const char *name, int row, int column) {
        // A text too long for the banner ends in an ellipsis, and costs no more than what is
        // shown of it.
        auto *label = new QVantelElidedLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        // Remote parties and interface names come from the device and the user: shown as they
        // are, never read as markup.
        label->setTextFormat(Qt::PlainText);
        grid->addWidget(label, row, column);
        return label;
    };
    m_role1 = makeLabel("roleLabel1", 0, 0);
    m_role2 = makeLabel("roleLabel2", 1, 0);
    m_text1 = makeLabel("linkLabel1", 0, 1);
    m_text2 = makeLabel("linkLabel2", 1, 1);
}

const QVantelBanner::LinkRecord &QVantelBanner::record(int link) const
{
    // Any number other than 1 maps to link 2. roleLabel and linkLabel follow the same rule.
    return link == 1 ? m_link1 : m_link2;
}

QLabel *QVantelBanner::roleLabel(int row) const
{
    return row == 1 ? m_role1 : m_role2;
}

QLabel *QVantelBanner::linkLabel(int link) const
{
    return link == 1 ? m_text1 : m_text2;
}

void QVantelBanner::setCodecMode(int routingCode, int coordinationMode)
{
    // Traces: routing 1 gives "Program" with row 2 shown as a centred "- - -". Routing 2 or 4
    // gives "Program / Coord" for coordination mode 0, otherwise "Prog. L/R", and link 2 is also
    // unused. Routing 32 or 64 with a non-zero mode gives "Prog. L/R" over "Coord". Anything else
    // gives "Program" over "Coord".
    const bool stereo = routingCode == 2 || routingCode == 4;
    QString row1 = tr("Program");
    bool link2Used = true;
    if (routingCode == 1) {
        link2Used = false;
    } else if (stereo) {
        row1 = coordinationMode == 0 ? tr("Program / Coord") : tr("Prog. L/R");
        link2Used = false;
    } else if (coordinationMode != 0 && (routingCode == 32 || routingCode == 64)) {
        row1 = tr("Prog. L/R");
    }
    m_role1->setText(row1);
    if (link2Used) {
        m_role2->setText(tr("Coord"));
        m_role2->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    } else {
        m_role2->setText(QStringLiteral("- - -"));
        m_role2->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    }
    m_text2->setVisible(link2Used);
}

void QVantelBanner::setLinkState(int link, int state)
{
    LinkRecord &record = recordOf(link);
    // An unchanged state returns early, so the label text is not rebuilt.
    if (record.state == state)
        return;
    record.state = state;
    updateLinkText(record.link);
}

void QVantelBanner::setLinkNames(int link, const QString &interfaceText, const QString &codingText)
{
    LinkRecord &record = recordOf(link);
    if (record.interfaceText == interfaceText && record.codingText == codingText)
        return;
    record.interfaceText = interfaceText;
    record.codingText = codingText;
    updateLinkText(record.link);
}

void QVantelBanner::setLinkDetail(int link, const QString &detailText)
{
    LinkRecord &record = recordOf(link);
    if (record.detailText == detailText)
        return;
    record.detailText = detailText;
    updateLinkText(record.link);
}

void QVantelBanner::updateLinkText(int link)
{
    const LinkRecord &record = recordOf(link);
    QString state;
    // State 3 shows Connecting, 4 and 5 show Connected, 6 shows Releasing, and every other value
    // shows Idle.
    switch (record.state) {
    case 3:
        state = tr("Connecting");
        break;
    case 4:
    case 5:
        state = tr("Connected");
        break;
    case 6:
        state = tr("Releasing");
        break;
    default:
        state = tr("Idle");
        break;
    }
    // For example, interface "A", coding "B", state 4 and detail "C" give "A / B" on the first
    // line and "Connected / C" on the second. An empty detail drops the " / C" part.
    QString text = record.interfaceText + QLatin1String(" / ") + record.codingText
                   + QLatin1Char('\n') + state;
    if (!record.detailText.isEmpty())
        text += QLatin1String(" / ") + record.detailText;
    linkLabel(record.link)->setText(text);
}

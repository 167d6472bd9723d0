#pragma once

#include "model/audiosettings.h"
#include "model/matrixsettings.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QRect;
class QWidget;

// Keeps a page from writing matrix rows (TMatrixSettings::isRowMissing) and audio settings
// (TAudioSettings::isMissing) the unit has not sent: each control that writes such a row or
// value is held under a veil that dims it and takes its taps, and a notice on the page says
// which rows and values are missing. The veil leaves the control's own state (enabled, shown,
// value) to the page, so the page's rules go on as before underneath. Each time the page is shown
// the missing rows and values are read again; the controls come alive as soon as they arrive,
// from that read or from the unit's own change reports.
//
// A child of the page; the controls are the page's, the veils the lock's. GUI thread only.
class MatrixRowLock : public QObject
{
    Q_OBJECT

public:
    using RowId = TMatrixSettings::RowId;
    using AudioParam = TAudioSettings::CtlrParam;
    // What the notice names for the missing rows of the page ("its settings of INPUT 1"); the
    // notice says "The unit did not send" these and the missing audio values. When the matrix
    // could not be read at all the notice names it instead.
    using Describe = std::function<QStringList(const std::vector<RowId> &missing)>;

    // The notice is a label of the page, hidden while nothing is missing.
    MatrixRowLock(QWidget *page, QLabel *notice, Describe describe);
    // A notice label for the page at geometry: centred, in amber, wrapped within geometry and
    // made smaller where its text needs it (fitNotice()).
    static QLabel *makeNotice(QWidget *page, const QRect &geometry);
    // Sets text on notice in the largest size from kNoticePixels down to kSmallestNoticePixels
    // in which it fits the label, wrapped; false when it fits in none (the smallest is kept).
    static bool fitNotice(QLabel *notice, const QString &text);
    static constexpr int kNoticePixels = 14;
    static constexpr int kSmallestNoticePixels = 11;
    // "a", "a and b", "a, b and c".
    static QString listText(const QStringList &parts);
    ~MatrixRowLock() override;
    Q_DISABLE_COPY_MOVE(MatrixRowLock)

    // control writes rows and audio values; it is held while one of them is missing. A control
    // added again writes those of both additions.
    void addControl(QWidget *control, std::vector<RowId> rows, std::vector<AudioParam> params = {});
    [[nodiscard]] bool isHeld(const QWidget *control) const;
    // The rows of the page's controls that are missing now, each once; with shownOnly, only
    // those of controls the page shows.
    [[nodiscard]] std::vector<RowId> missingRows(bool shownOnly = false) const;
    // The same for the audio values.
    [[nodiscard]] std::vector<AudioParam> missingParams(bool shownOnly = false) const;
    // What the notice names for a missing audio value: "its INPUT 1 gain".
    [[nodiscard]] static QString audioValueText(AudioParam param);

    // Holds and releases the controls and shows the notice as the matrix and the audio settings
    // stand now. Runs on every change of their states and on every row or value that arrives or
    // is forgotten.
    void refresh();
    // Asks the unit for the missing rows and values once the event loop is back (a read blocks
    // in a nested loop; the page's show is no place for it), after painting the page, so that a
    // slow answer is waited for on it. The reads yield to the operator: input held during one of
    // them, or the page left, ends the rest (ksm::CallScope).
    void readMissingLater();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Control
    {
        QWidget *widget = nullptr;
        std::vector<RowId> rows;
        std::vector<AudioParam> params;
        // Over the control while it is held; null while it is not.
        QWidget *veil = nullptr;
    };

    // The reads of readMissingLater().
    void readMissing();
    Control *find(const QObject *widget);
    [[nodiscard]] static bool isMissing(const Control &control);
    void hold(Control &control, bool held);
    // Shows the notice for the missing rows of the controls shown, or hides it. A list of rows and
    // values that does not fit the notice gives way to the names of the wholes they belong to
    // ("its routing matrix", "its audio settings").
    void showNotice();
    static void placeVeil(const Control &control);

    QWidget *m_page;
    QLabel *m_notice;
    Describe m_describe;
    std::vector<Control> m_controls;
    bool m_readPending = false;
};

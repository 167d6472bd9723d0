#pragma once

#include "widgets/qvantelelidedlabel.h"

class QPaintEvent;

// A label that keeps its real text (text() returns it) and paints one "*" per character, on one
// line, in its font, foreground colour and alignment; stars beyond its width end in an ellipsis.
// Unmasked (setMasked(false)), it paints its text as a plain label does: a word about the value
// (such as "Unknown") rather than the value. A text longer than the label can show is measured
// and drawn by what is laid out of it, as an elided label's.
class QPwdLabel : public QVantelElidedLabel
{
    Q_OBJECT

public:
    explicit QPwdLabel(QWidget *parent = nullptr);
    ~QPwdLabel() override;

    [[nodiscard]] bool isMasked() const { return m_masked; }
    void setMasked(bool masked);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_masked = true;

    Q_DISABLE_COPY_MOVE(QPwdLabel)
};

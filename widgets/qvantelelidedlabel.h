#pragma once

#include <QLabel>

#include <memory>

class QPaintEvent;

// A one-line plain-text label that never asks for more width than it is given: a text too long
// for its width is drawn cut short with an ellipsis at its end, and its minimum width is that of
// the ellipsis, so a long text cannot widen the row or page around it. text() keeps the whole
// text; a text that fits is drawn exactly as a plain QLabel draws it. Of a text longer than
// kMostLaidOutChars only that many characters are measured and drawn (laidOutText()), so that
// a text of any length costs the window no more than a short one. A subclass may cut the text
// another way (shownText()).
class QVantelElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit QVantelElidedLabel(QWidget *parent = nullptr);
    ~QVantelElidedLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
    // The text as drawn at the label's width: whole, or cut short with an ellipsis.
    virtual QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Where the text is drawn: the contents less the margin.
    QRect textArea() const;
    // Whether the text is longer than what is laid out of it.
    [[nodiscard]] bool isLongText() const;

private:
    // A label never shown that holds what is laid out of a long text, set up as this one, so
    // that the measures of a long text are those a plain QLabel takes of that part.
    const QLabel &measure() const;

    mutable std::unique_ptr<QLabel> m_measure;

    Q_DISABLE_COPY_MOVE(QVantelElidedLabel)
};

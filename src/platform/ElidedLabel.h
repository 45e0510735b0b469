#pragma once

#include <QLabel>

namespace kavro {

// A one-line label for a text of any length that never widens its window: a text longer
// than the label's room is shown shortened in the middle with an ellipsis ("…"), and the
// whole text is then the label's tooltip. The label asks its layout for the whole text's
// width and can do with a dozen characters around the ellipsis; a text shorter than that
// is never shortened. In a row of labels, the one with a stretch factor is shortened
// first: the others keep their whole width while there is room for them. Set the text through this class (not through
// a QLabel pointer): text() is what the label shows, wholeText() what was set.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& wholeText() const { return m_whole; }
    bool isElided() const { return text() != m_whole; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int extraWidth() const;
    void showWhatFits();

    QString m_whole;
    // The tooltip is the label's own only while it shows the whole text of a shortened one.
    bool m_wholeTextTip = false;
};

} // namespace kavro

#pragma once

#include <QLabel>

// The overwrite question's text: plain text wrapped over the label's lines, where a path too
// long for them is shortened in its middle ("…"), so that the sentences around it always show
// whole and the window keeps its size. text() and the tool tip hold the whole question.
class QuestionLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)

public:
    explicit QuestionLabel(QWidget* parent = nullptr);

    // The question: before + path + after; only the path is ever shortened.
    void setQuestion(const QString& before, const QString& path, const QString& after);
    // The text as it is drawn at the label's present size.
    QString shownText() const;
    // The height of text wrapped at width in the label's font.
    int heightOf(const QString& text, int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString before_, path_, after_;
};

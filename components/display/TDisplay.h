#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <array>

// TDisplay shows one character like one cell of an electronic display: a seven-segment or a
// sixteen-segment figure, or a 5 x 7 matrix of square dots or round bulbs, lit segments in
// OnColor and unlit ones in OffColor on BackColor. The figure is composed in an off-screen
// bitmap one pixel inside the control and copied in one piece, so a changing digit does not
// flicker; the outermost pixel ring shows the parent.
//
// Colours are colour numbers 0x00BBGGRR (0x0000FF is red). A property write that changes
// nothing does not repaint; one that changes the value repaints at once. The geometry is
// recomputed when SegWidth, Margin or DigitStyle change and, at the next paint, when the size
// has changed. A size too small for the figure (a segment length of zero or less, dots that
// would overlap, a SegWidth below 1) shows the background only.
class TDisplay : public QWidget {
    Q_OBJECT

public:
    enum TDigitStyle : quint8 { ds7Seg = 0, ds16Seg = 1, ds5x7Dot = 2, ds5x7Bulb = 3 };
    Q_ENUM(TDigitStyle)

private:
    Q_PROPERTY(char Digit READ Digit WRITE setDigit)
    Q_PROPERTY(qint32 OnColor READ OnColor WRITE setOnColor)
    Q_PROPERTY(qint32 OffColor READ OffColor WRITE setOffColor)
    Q_PROPERTY(qint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int SegWidth READ SegWidth WRITE setSegWidth)
    Q_PROPERTY(int Margin READ Margin WRITE setMargin)
    Q_PROPERTY(TDigitStyle DigitStyle READ DigitStyle WRITE setDigitStyle)
    Q_PROPERTY(qint32 PenOnColor READ PenOnColor WRITE setPenOnColor)
    Q_PROPERTY(qint32 PenOffColor READ PenOffColor WRITE setPenOffColor)

public:
    // The computed figure: h, the lengths L and V, and 35 points, in bitmap coordinates. In the
    // segment styles the points are the segments' anchors in bit order (the sixteen-segment
    // style adds the second end points of its four diagonals at 16 to 19); in the matrix styles
    // the top-left corners of the dots, row by row.
    struct Geometry {
        TDigitStyle style = ds7Seg;
        int segWidth = 0;
        int h = 0;
        int L = 0;
        int V = 0;
        std::array<QPoint, 35> points{};
        // False when the style is unknown or the figure does not fit.
        bool drawable = false;
    };
    static Geometry computeGeometry(TDigitStyle style, int width, int height, int segWidth,
                                    int margin);

    explicit TDisplay(QWidget* owner = nullptr);

    char Digit() const { return digit_; }
    void setDigit(char digit);
    qint32 OnColor() const { return onColor_; }
    void setOnColor(qint32 color);
    qint32 OffColor() const { return offColor_; }
    void setOffColor(qint32 color);
    qint32 BackColor() const { return backColor_; }
    void setBackColor(qint32 color);
    int SegWidth() const { return segWidth_; }
    void setSegWidth(int width);
    int Margin() const { return margin_; }
    void setMargin(int margin);
    TDigitStyle DigitStyle() const { return style_; }
    void setDigitStyle(TDigitStyle style);
    qint32 PenOnColor() const { return penOnColor_; }
    void setPenOnColor(qint32 color);
    qint32 PenOffColor() const { return penOffColor_; }
    void setPenOffColor(qint32 color);

    // The geometry as last computed, and the size it was computed for.
    const Geometry& geometryFigure() const { return geometry_; }
    QSize geometrySize() const { return geometrySize_; }

    // The off-screen bitmap of the current character: (Width - 2) x (Height - 2) pixels.
    QImage composeBitmap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setColor(qint32& field, qint32 color);
    void recomputeGeometry();

    char digit_ = 0;
    qint32 onColor_ = 0x0000FF;
    qint32 offColor_ = 0x808080;
    qint32 backColor_ = 0x000000;
    int segWidth_ = 15;
    int margin_ = 10;
    TDigitStyle style_ = ds7Seg;
    qint32 penOnColor_ = 0x000000;
    qint32 penOffColor_ = 0x000000;
    Geometry geometry_;
    QSize geometrySize_;
};

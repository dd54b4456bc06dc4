#pragma once

#include <QColor>

// A group's colour as text on a background: lighter or darker until it keeps
// a contrast of 4.5:1 with it (the common guideline for normal text), with
// the group's hue and saturation. A colour that keeps it stays as it is.
class ReadableColor
{
public:
    static constexpr double minimumContrast = 4.5;

    static QColor on(const QColor &color, const QColor &background);
    // The ratio of the relative luminances, 1 to 21.
    static double contrast(const QColor &a, const QColor &b);

private:
    static double luminance(const QColor &color);
};

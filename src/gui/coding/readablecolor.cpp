/*
 * Measures contrast by relative luminance and moves a colour that falls short through HSL
 * lightness towards white or black. The first step that reaches the minimum wins, which keeps the
 * result near the given colour.
 */
#include "gui/coding/readablecolor.h"

#include <QtMath>

namespace {

constexpr int lightnessSteps = 200;

double linear(double channel)
{
    // Undoes the sRGB gamma of a channel from 0 to 1, since luminance adds up linear light.
    return channel <= 0.04045 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double ReadableColor::luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double ReadableColor::contrast(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // The larger luminance goes on top, so the order of the arguments doesn't matter; white and
    // black give 1.05 / 0.05 = 21.
    return (qMax(first, second) + 0.05) / (qMin(first, second) + 0.05);
}

// Away from the background's lightness first: lighter on a dark background,
// darker on a light one; the other way only where that cannot reach the
// contrast (a background of middle grey).
QColor ReadableColor::on(const QColor &color, const QColor &background)
{
    if (!color.isValid() || contrast(color, background) >= minimumContrast)
        return color;
    const QColor hsl = color.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    const float start = hsl.lightnessF();
    // Near 0.18 white and black contrast about equally: 1.05 / 0.23 is 4.57, 0.23 / 0.05 is 4.6.
    const bool lighterFirst = luminance(background) < 0.18;
    QColor best = color;
    for (const bool lighter : {lighterFirst, !lighterFirst}) {
        for (int step = 1; step <= lightnessSteps; ++step) {
            // The last step lands on white or black. From 0.4, step 50 gives 0.55 lighter or 0.3
            // darker.
            const float lightness = lighter ? start + (1.0F - start) * float(step) / lightnessSteps
                                            : start - start * float(step) / lightnessSteps;
            const QColor candidate = QColor::fromHslF(hue, saturation, lightness).toRgb();
            if (contrast(candidate, background) > contrast(best, background))
                best = candidate;
            if (contrast(candidate, background) >= minimumContrast)
                return candidate;
        }
    }
    return best;
}

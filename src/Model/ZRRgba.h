#pragma once
// A colour as plain numbers, so the core can hold colours without the GUI library.

struct ZRRgba
{
    double red = 0.0;   // each 0 to 1
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    bool operator==(const ZRRgba &) const = default;
};

#pragma once
// The one look of the program on every desktop: the Fusion style with a light palette, set once
// at start-up, and the tooltip delay read from the setting "NSInitialToolTipDelay". A closed
// pop-up ignores the mouse wheel (it scrolls what holds the pop-up instead).

class QApplication;

namespace ZRAppearance {

inline constexpr const char *kToolTipDelayKey = "NSInitialToolTipDelay";
inline constexpr int kToolTipDelayMs = 300;

// Sets the style and palette; call once, after the QApplication is made.
void apply(QApplication &app);

// The tooltip wake-up delay the style now answers, in milliseconds.
int toolTipDelay();
// Changes it (start-up sets it from the setting).
void setToolTipDelay(int milliseconds);

} // namespace ZRAppearance

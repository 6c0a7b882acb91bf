#pragma once
// One switch for the fades and slides of popovers and overlays. When instant, each lasts a single
// frame: it still ends after the event that started it, through the same steps and blocks as a
// full one, but tests wait for that state for milliseconds instead of for the length of a fade.
// Test mains turn it on; the program never does.

class ZRAnimation
{
public:
    static bool isInstant() { return s_instant; }
    static void setInstant(bool instant) { s_instant = instant; }

    // How long an animation of `ms` milliseconds runs.
    static int durationMs(int ms) { return s_instant ? 1 : ms; }

private:
    static inline bool s_instant = false;
};

#pragma once

#include <QString>

class ZRImageButton;
class ZRNoiseGradientView;

// The grey, lightly grained bar under a table that holds its delete, add and edit buttons.
namespace zrcommandbar {

void style(ZRNoiseGradientView *bar);

// A 23×23 button on `bar`: images "<stem>N", "<stem>R" and "<stem>H" when normal, under the
// mouse and pressed; `inactive` while disabled or while the window is not the key window.
ZRImageButton *makeButton(ZRNoiseGradientView *bar, const QString &objectName, const QString &stem,
                          const QString &inactive, const QString &toolTip);

} // namespace zrcommandbar

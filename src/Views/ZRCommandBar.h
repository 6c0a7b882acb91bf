#pragma once

#include <QString>

class QToolButton;
class QWidget;
class ZRImageButton;
class ZRNoiseGradientView;

// The grey, lightly grained bar under a table that holds its delete, add and edit buttons.
namespace zrcommandbar {

// The bar's height, the same under every table.
constexpr int kHeight = 41;

void style(ZRNoiseGradientView *bar);

// Gives the texts of a bar of fixed height (a check box beside its buttons) the pixel size its
// buttons have, so a large desktop font does not cut them where the bar is narrow.
void keepTextPixelSize(QWidget *bar);

// A 23×23 button on `bar`: images "<stem>N", "<stem>R" and "<stem>H" when normal, under the
// mouse and pressed; `inactive` while disabled or while the window is not the key window.
ZRImageButton *makeButton(ZRNoiseGradientView *bar, const QString &objectName, const QString &stem,
                          const QString &inactive, const QString &toolTip);

// A checkable arrow button over a table that flips its sort order: up and "Ascending" when
// checked, down and "Descending" when not (the initial state).
QToolButton *makeSortOrderToggle(QWidget *parent, const char *objectName);

} // namespace zrcommandbar

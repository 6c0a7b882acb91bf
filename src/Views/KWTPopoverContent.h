#pragma once
// The common frame of the text popovers (confirmations and messages): a 300-point wide column
// with 14-point margins holding wrapped labels and a row of buttons.

#include <Qt>

class QFontMetrics;
class QLabel;
class QString;
class QVBoxLayout;
class QWidget;

namespace kwtcontent {

constexpr int kWidth = 300;
constexpr int kMargin = 14;

// A label wrapped to the column's width (a wrapped label needs a width to size by).
QLabel *wrappedLabel(QWidget *parent, const QString &objectName, Qt::TextInteractionFlags flags);

// `text` with places where a wrapped label may break a line that has no blank: after each path
// separator, and between the characters of a run too long for a line (a long file name). The
// places are zero-width spaces, so the text reads the same.
QString breakableText(const QString &text);
// The same for a label of another width: a run breaks where it is wider than `width`.
QString breakableText(const QString &text, const QFontMetrics &metrics, int width);

// The column's layout on `owner`, with its margins and `spacing` between rows.
QVBoxLayout *columnLayout(QWidget *owner, int spacing);

} // namespace kwtcontent

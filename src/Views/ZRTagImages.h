#pragma once
// The pictures that stand for a tag's colour in the widgets: one name per use, so every picker
// and filter shows the same colour the same way.

#include <QString>

namespace zrtags {

// A tag's colour in the tag pickers: "BLUE" → "blueTag"; "whiteTag" for a colour that is none of
// the eight.
QString pickerImageName(const QString &hexColorString);

// The chosen tag's colour beside a tag filter: "BLUE" → "blueBtnS"; "whiteBtnN" for no tag or a
// colour that is none of the eight.
QString filterButtonImageName(const QString &hexColorString);

} // namespace zrtags

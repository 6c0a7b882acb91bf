#pragma once
// The program's named images ("EmptyImage", "Empty", "UnknownContact"): drawn for it as SVG or PNG
// files under ":/images". An empty or unknown name gives a null image.

#include <QImage>
#include <QString>

QImage zrImageNamed(const QString &name);

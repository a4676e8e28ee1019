#pragma once

#include <QImage>
#include <QSize>
#include <string>

namespace quendalrix {
struct TriangleFile;
}

namespace quendalrix::ui {

// The shipped pictures drawn for a screen of more pixels than the files have (a device pixel ratio above
// 1), from the picture sources built into the program, so that lines, texts and edges stay sharp. Each
// gives a null image where the file on screen must stay: at a ratio of 1 (the file is exact), and where
// the drawing would not be the picture of the file (another size, other triangles: a data folder of its
// own), or the sources cannot be drawn. Drawn once per picture, style and ratio, and kept.
QImage SharpIllustration(const std::string& name, int illustrationStyle, double ratio, QSize size,
                         const TriangleFile& triangles);
// "map" or "intro".
QImage SharpPicture(const std::string& name, double ratio, QSize size);
QImage SharpIconGrid(double ratio, QSize size);

}  // namespace quendalrix::ui

// The shipped pictures in a test's program folder, and what a widget shows of them as images
// that compare pixel by pixel.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <filesystem>
#include <gtest/gtest.h>

// data/Img and data/img copied into the program folder, as the build puts them beside the
// program.
void CopyShippedPictures(const std::filesystem::path& ProgramDir);

// The picture in one pixel format, transparency kept; a null image stays null.
QImage PictureImage(const QPixmap& Picture);
// The icon's picture of mode Mode at Size.
QImage IconImage(const QIcon& Icon, QSize Size, QIcon::Mode Mode = QIcon::Normal);

// Shown is the picture of Source as the program's loaders must give it: the same size, each
// magenta pixel of Source transparent and every other one opaque in Source's colour.
testing::AssertionResult ShowsKeyedPicture(const QImage& Shown, const QImage& Source);

// The program's own pictures from its folder: magenta marks what shows the widget behind, and
// a strip holds a row of square images side by side, as an image list does.
#pragma once

#include <QPixmap>
#include <string>
#include <vector>

// The picture in File with its magenta pixels transparent; a null pixmap when it cannot be read.
QPixmap LoadKeyedPicture(const std::string& File);

// The Size x Size images of the strip in File, left to right, each keyed as above; an image cut
// short by the strip's end is left out, and an unreadable file gives none.
std::vector<QPixmap> LoadPictureStrip(const std::string& File, int Size);

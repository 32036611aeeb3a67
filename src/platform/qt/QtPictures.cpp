/*
 * Loads pictures from disk, masks out their magenta pixels, and cuts strips into square images;
 * failed loads yield a null pixmap or an empty vector.
 */
#include "platform/qt/QtPictures.h"

#include <QBitmap>
#include <QColor>
#include <QString>

namespace {

const QColor Transparent(255, 0, 255);

void Key(QPixmap& Picture) {
    Picture.setMask(Picture.createMaskFromColor(Transparent));
}

} // namespace

QPixmap LoadKeyedPicture(const std::string& File) {
    QPixmap picture(QString::fromStdString(File));
    if (!picture.isNull()) {
        Key(picture);
    }
    return picture;
}

std::vector<QPixmap> LoadPictureStrip(const std::string& File, int Size) {
    std::vector<QPixmap> images;
    const QPixmap strip(QString::fromStdString(File));
    if (strip.isNull() || Size <= 0 || strip.height() < Size) {
        return images;
    }
    // A strip 70 wide with Size 16 gives images at 0, 16, 32 and 48; the last 6 pixels are
    // dropped.
    for (int x = 0; x + Size <= strip.width(); x += Size) {
        images.push_back(strip.copy(x, 0, Size, Size));
        Key(images.back());
    }
    return images;
}

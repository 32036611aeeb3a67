/*
 * Puts the shipped picture folders beside a test's program and reduces what pixmaps and icons show
 * to ARGB32 images. ShowsKeyedPicture holds such an image against its source and stops at the
 * first pixel that differs.
 */
#include "support/Pictures.h"

void CopyShippedPictures(const std::filesystem::path& ProgramDir) {
    for (const char* folder : {"Img", "img"}) {
        // Called without options, the copy throws when a file is already there and leaves out
        // nested folders, so each program folder can be filled once.
        std::filesystem::copy(std::filesystem::path(LUMENARCH_SOURCE_DIR) / "data" / folder,
                              ProgramDir / folder);
    }
}

QImage PictureImage(const QPixmap& Picture) {
    return Picture.isNull() ? QImage() : Picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage IconImage(const QIcon& Icon, QSize Size, QIcon::Mode Mode) {
    return PictureImage(Icon.pixmap(Size, Mode));
}

testing::AssertionResult ShowsKeyedPicture(const QImage& Shown, const QImage& Source) {
    if (Shown.isNull() || Source.isNull() || Shown.size() != Source.size()) {
        return testing::AssertionFailure() << "sizes " << Shown.width() << "x" << Shown.height()
                                           << " and " << Source.width() << "x" << Source.height();
    }
    const QColor key(255, 0, 255);
    for (int y = 0; y < Source.height(); ++y) {
        for (int x = 0; x < Source.width(); ++x) {
            const QColor want = Source.pixelColor(x, y);
            const QColor got = Shown.pixelColor(x, y);
            const bool keyed = want.rgb() == key.rgb();
            // For a keyed pixel just the alpha counts, whatever colour lies beneath; rgb() leaves
            // alpha out, hence its own test for the others.
            if (keyed ? got.alpha() != 0 : got.alpha() != 255 || got.rgb() != want.rgb()) {
                return testing::AssertionFailure() << "pixel " << x << "," << y << " shows "
                                                   << got.name(QColor::HexArgb).toStdString()
                                                   << " for " << want.name().toStdString();
            }
        }
    }
    return testing::AssertionSuccess();
}

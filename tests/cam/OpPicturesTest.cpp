// The operation dialogs with the shipped pictures: the contour's side, the fill's type and the
// surfacing's edge mode each show the picture of the choice as the user makes it.
#include "cam/ContourDg.h"
#include "cam/ContourFixture.h"
#include "cam/FillDg.h"
#include "cam/SurfaceDg.h"
#include "support/Pictures.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One step on a dialog that stays open: Check applies the buttons, then compares the label's
// picture with the shipped file. Buttons a step leaves out keep their state from earlier steps, so
// the order of the steps matters.
struct TChoice {
    std::vector<std::pair<const char*, bool>> Buttons; // set in this order, as clicks would
    const char* Picture;
};

class OpPicturesTest : public ContourToolTest {
protected:
    void SetUp() override {
        ContourToolTest::SetUp();
        // Runs before a test body builds its dialog; Check reads its expected images from the same
        // ProgramDir.
        CopyShippedPictures(ProgramDir);
    }

    void Check(QDialog& Dialog, const char* Label, const std::vector<TChoice>& Choices) {
        // show() returns at once, unlike exec(), so the clicks below can be made from here.
        Dialog.show();
        for (const TChoice& c : Choices) {
            SCOPED_TRACE(c.Picture);
            for (const auto& [name, on] : c.Buttons) {
                auto* b = Dialog.findChild<QAbstractButton*>(name);
                ASSERT_NE(b, nullptr) << name;
                // Clicking a check box toggles it, so one already in the wanted state must be left
                // alone.
                if (b->isChecked() != on) {
                    b->click();
                }
            }
            auto* picture = Dialog.findChild<QLabel*>(Label);
            ASSERT_NE(picture, nullptr);
            // QImage equality also compares the pixel format, hence the conversion.
            const QImage want =
                QImage(QString::fromStdString((ProgramDir / "Img" / c.Picture).string()))
                    .convertToFormat(QImage::Format_ARGB32);
            // A file that fails to load gives a null image, which would equal an empty picture and
            // let the step pass.
            ASSERT_FALSE(want.isNull());
            EXPECT_EQ(PictureImage(picture->pixmap()), want);
        }
        Dialog.reject();
    }
};

TEST_F(OpPicturesTest, ContourShowsItsSideAndTheIslandsSide) {
    TContourDialog d(nullptr);
    // The fifth step clicks only RBtnOutside: ChBoxInsideRevers is still on from the fourth, so
    // ImgContour3 stays. The last step unchecks it after the side is chosen, so the check box
    // alone must bring ImgContour1.
    Check(d, "ImgContour",
          {
              {{{"ChBoxInsideRevers", false}, {"RBtnOutside", true}}, "ImgContour1.png"},
              {{{"RBtnInside", true}}, "ImgContour2.png"},
              {{{"RBtnBoth", true}}, "ImgContour4.png"},
              // Islands from the other side: one picture for either side, and none for both.
              {{{"ChBoxInsideRevers", true}, {"RBtnInside", true}}, "ImgContour3.png"},
              {{{"RBtnOutside", true}}, "ImgContour3.png"},
              {{{"RBtnBoth", true}}, "ImgContour4.png"},
              {{{"RBtnOutside", true}, {"ChBoxInsideRevers", false}}, "ImgContour1.png"},
          });
}

TEST_F(OpPicturesTest, FillShowsItsType) {
    TFillDialog d(nullptr);
    // The third step relies on RBtnOffset staying selected from the second.
    Check(d, "ImgPocket",
          {
              {{{"RBtnMeandr", true}}, "ImgPocket1.png"},
              {{{"ChBoxCrossing", false}, {"RBtnOffset", true}}, "ImgPocket2.png"},
              {{{"ChBoxCrossing", true}}, "ImgPocket3.png"},
              {{{"RbtnSpiral", true}}, "ImgPocket4.png"},
          });
}

TEST_F(OpPicturesTest, SurfaceShowsItsEdgeMode) {
    TSurfaceDialog d(nullptr);
    // Object names match case-sensitively, so the mixed RBtn and Rbtn spellings matter.
    Check(d, "ImgSurface",
          {
              {{{"RBtnInside", true}}, "ImgSurface0.png"},
              {{{"RbtnEdge", true}}, "ImgSurface1.png"},
              {{{"RbtnOutside", true}}, "ImgSurface2.png"},
          });
}

} // namespace

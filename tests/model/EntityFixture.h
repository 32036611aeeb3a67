// A view for entity tests: 100 x 100 mm at 2 pixels per millimetre (pixel x = 2 x, pixel y =
// 200 - 2 y), every layer shown in a colour of its own, and a recording canvas installed as the
// main form's canvas.
#pragma once

#include "mainwin/FormState.h"
#include "model/Entity.h"
#include "model/Global.h"
#include "platform/RecordingCanvas.h"
#include "support/Fixture.h"
#include "tools/ToolData.h"

#include <string>
#include <vector>

class EntityFixture : public DrawingListTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        Glob.ZoomMin = {0, 0};
        Glob.ZoomMax = {100, 100};
        Glob.BoduNaMm = 2;
        Glob.Okno = {200, 200};
        Glob.OknoStart = {0, 0};
        for (int i = 0; i < LayerCount; ++i) {
            Glob.TabLayer[static_cast<std::size_t>(i)].Show = true;
            Glob.TabLayer[static_cast<std::size_t>(i)].Color = LayerColor(i);
        }
        MainForm.ViewCanvas = &Form;
    }

    static int LayerColor(int layer) { return 0x010100 + layer; }

    static std::vector<Primitive> OfKind(const RecordingCanvas& c, PrimitiveKind k) {
        std::vector<Primitive> out;
        for (const Primitive& p : c.Drawn) {
            if (p.Kind == k) {
                out.push_back(p);
            }
        }
        return out;
    }

    // Layer 1's tool: a 90 degree cone on a flat bottom of 1.35 mm, at its deepest pass 0.4 mm
    // deep its radius is 0.675 + 0.4 mm: tool width 2.15 mm, 4.3 pixels at 2 pixels per mm. Its
    // lower diameter 1.35 mm gives 2.7 pixels.
    static void UseConeToolOnLayer1() {
        if (Glob.MillToolType.empty()) {
            InitToolType();
        }
        TTool& t = Glob.Tool[1];
        t.ToolType = 0;
        t.SpodniPrumer = 1.35L;
        t.HorniPrumer = 10;
        t.UhelSpicky = 90;
        ClearPasses(t.Pruchod);
        t.Pruchod[1].Hloubka = 0.4L;
    }

    // The rapid-move line of the order view from pixel From to pixel To.
    static void ExpectRapid(const RecordingCanvas::Stroke& s, TPoint From, TPoint To) {
        EXPECT_EQ(s.From, From);
        EXPECT_EQ(s.To, To);
        EXPECT_EQ(s.State.PenWidth, Glob.RapidsWidth);
        EXPECT_FLOAT_EQ(s.State.Opacity, Glob.RapidsOpac);
    }

    // The one order-number box of the canvas, its left edge at Left, centred on pixel row Y,
    // with Text in Color on the background.
    static void ExpectOrderNumber(const RecordingCanvas& c, int Left, int Y,
                                  const std::string& Text, int Color) {
        const auto boxes = OfKind(c, PrimitiveKind::Rectangle);
        const auto texts = OfKind(c, PrimitiveKind::Text);
        ASSERT_EQ(boxes.size(), 1u);
        ASSERT_EQ(texts.size(), 1u);
        const TPoint size = c.TextExtent(Text);
        const int top = Y - size.Y / 2 - 1;
        EXPECT_EQ(boxes[0].Points[0], (TPoint{Left, top}));
        EXPECT_EQ(boxes[0].Points[1], (TPoint{Left + size.X + 4, top + size.Y + 2}));
        EXPECT_EQ(boxes[0].State.PenColor, Color);
        EXPECT_EQ(boxes[0].State.BrushColor, Glob.BackColor);
        EXPECT_EQ(boxes[0].State.Brush, BrushStyle::Solid);
        EXPECT_EQ(texts[0].Text, Text);
        EXPECT_EQ(texts[0].Points[0], (TPoint{Left + 2, top + 1}));
        EXPECT_EQ(texts[0].State.FontColor, Color);
    }

    RecordingCanvas Form; // the main form's canvas
    RecordingCanvas Canv; // a canvas handed to Draw
};

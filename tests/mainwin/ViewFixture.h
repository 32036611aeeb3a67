// The main-window tests' fixture: a recording form host and a view of a given pixel size and
// world window, with the panels out of the way.
#pragma once

#include "mainwin/FormHost.h"
#include "mainwin/FormState.h"
#include "mainwin/Redraw.h"
#include "model/Global.h"
#include "platform/RecordingCanvas.h"
#include "support/Fixture.h"

#include <string>
#include <vector>

// Records what the plain units ask of the window; a view repaint draws into Canvas.
class RecordingHost : public TFormHost {
public:
    std::vector<std::string> Calls;
    RecordingCanvas Canvas;
    std::vector<bool> NotCmdAtPaint; // MainForm.NotCmd at each PaintForm
    std::vector<std::string> Styles;
    int Repaints = 0;

    void RepaintView() override {
        ++Repaints;
        Calls.push_back("RepaintView");
        Canvas.Clear();
        ComRedraw(Canvas);
    }
    void PaintForm() override {
        Calls.push_back("PaintForm");
        NotCmdAtPaint.push_back(MainForm.NotCmd);
    }
    void Maximise() override { Calls.push_back("Maximise"); }
    bool ApplyStyle(const std::string& Name) override {
        Styles.push_back(Name);
        return true;
    }
};

class ViewTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        SetFormHost(&Host);
    }
    void TearDown() override {
        SetFormHost(nullptr);
        LumenarchTest::TearDown();
    }

    // A ready form whose view is width x height pixels at the client's top-left corner, showing
    // the world from min at scale pixels per millimetre.
    static void SetView(int width, int height, Osy min, Extended scale) {
        MainForm.Ready = true;
        MainForm.ClientWidth = width;
        MainForm.ClientHeight = height;
        MainForm.OpsPanel.Visible = false;
        MainForm.LayPanel.Visible = false;
        MainForm.IconsPanel.Visible = false;
        MainForm.ComPanelHeight = 0;
        RecalcOkno();
        Glob.ZoomMin = min;
        Glob.BoduNaMm = scale;
        Glob.ZoomMax = {min.x + width / scale, min.y + height / scale};
    }

    RecordingHost Host;
};

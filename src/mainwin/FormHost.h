// What the plain units ask of the main window that only the window itself can do: paint the view,
// maximise, apply a GUI style. The Qt main form installs itself; tests install a recording host.
#pragma once

#include <array>
#include <string>

class TFormHost {
public:
    virtual ~TFormHost() = default;
    // A full repaint of the view: the host paints its canvas with ComRedraw(Canvas&).
    virtual void RepaintView() = 0;
    // The form's own paint, at once; its paint handler draws nothing while NotCmd is set.
    virtual void PaintForm() = 0;
    // Window state normal, then maximised; the client size in MainForm is measured again.
    virtual void Maximise() = 0;
    // Applies the GUI style of that name; false (and no message) when there is none.
    virtual bool ApplyStyle(const std::string& Name) = 0;
    // The program font (family, height in pixels) on every form.
    virtual void ApplyFont(const std::string& /*Name*/, int /*Size*/) {}
    // The object-snap buttons' images (Per, End, Int, Cen, Tan, Mid) from these files; a file
    // that does not load leaves its button's caption.
    virtual void SetOsnapGlyphs(const std::array<std::string, 6>& /*Files*/) {}
    // The view's background picture from the file; false when it does not load.
    virtual bool LoadBackgroundPicture(const std::string& /*File*/) { return false; }
    // The download panel shown from its plain state (DownloadPanel).
    virtual void SyncDownloadPanel() {}
    // Closes the main window the normal way, with its question about an unsaved drawing.
    virtual void CloseWindow() {}
};

// The installed host, or null (start-up before the form exists, most tests).
TFormHost* FormHost();
void SetFormHost(TFormHost* host);

// The three global records: configuration and job (Glob), working state (TMainVars) and the
// operation list (TOpList), with their reset to start-up defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cam/CamOp.h"
#include "mainwin/LayerTable.h"
#include "model/Entity.h"
#include "model/PlineBuild.h"
#include "model/Types.h"

enum TView : std::uint8_t { vLayer, vDir, vToolUp, vToolDn, vSort };
enum TSelectMode : std::uint8_t { selWin, selCross, selPick };

enum TMouseMove : std::uint8_t {
    mmNone,
    mmSel,
    mmCross,
    mmWin,
    mmLine,
    mmLineTg,
    mmArc,
    mmArcTg,
    mmCircle,
    mmRect,
    mmDragEnv,
    mmRotEnv,
    mmMirEnv,
    mmScalEnv,
    mmSizeEnv
};
enum TMouseDown : std::uint8_t { mdNone, mdCoord, mdSel, mdScale, mdSize };
enum TDimLinMode : std::uint8_t { Horizontal, Vertical, Rotated };

struct TOsnapAuto {
    bool osNone = true;
    bool osEnd = false;
    bool osMid = false;
    bool osInt = false;
    bool osCen = false;
    bool osPer = false;
    bool osTan = false;
    bool PointFound = false;
    bool Search = false;
    bool Enabled = false;
    std::uint8_t Index = 0;
    std::uint8_t LastIndex = 0;
    Osy LastPoint;
};

struct TMouseMode {
    TMouseMove Move = mmCross;
    TMouseMove NextMove = mmCross;
    TMouseDown Down = mdNone;
    TMouseDown NextDown = mdNone;
    TOsnapAuto OsnapAuto;
};

constexpr int LayerCount = 69; // rows 0..68
constexpr int ToolLayerCount = 64;
constexpr std::uint8_t LayerMat = 65;
constexpr std::uint8_t LayerUpin = 66;
constexpr std::uint8_t LayerKoty = 67;
constexpr std::uint8_t LayerOrig = 68;

struct TGlobRec {
    // View window and history
    Osy ZoomMin, ZoomMax;
    Osy Okno, OknoStart;
    Extended BoduNaMm = 1;
    std::uint8_t ZoomIndex = 0;
    std::array<Extended, 72> ZoomArr{};
    std::uint8_t PxPerInch = 96;

    // Limits and grid
    Osy MinLim{0, 0};
    Osy MaxLim{300, 200};
    Osy GridStart{0, 0};
    Osy GridDist{10, 10};
    int GridType = 0;
    int GridColor = 0x0000FF;
    int RasterWidth = 1;
    float RasterOpac = 1.0f;

    // Snap and ratios
    Osy SnapStart{0, 0};
    Osy SnapDist{1, 1};
    Extended SnapRatio = 10;
    Extended ASnapDist = 1;
    Extended ZoomInRatio = 2;
    Extended WheelRatio = 1.5L;
    Extended PanRatio = 0.1L;
    bool ZoomCenter = false;
    std::string DecNum = "0.000";
    std::uint8_t SelectSize = 7;
    std::uint8_t OsnapSize = 17;
    std::uint8_t OsnapSymbSize = 10;

    // Display mode and layers
    TView View = vLayer;
    std::array<TLayer, LayerCount> TabLayer{};
    std::uint8_t LayerDraw = LayerOrig;
    std::array<TDirStyle, 5> Direct{};
    TSort Sort;
    bool Arrow = true;
    bool ViewHighLayer = false;
    bool TextEnv = true;

    // Colours, widths and opacities of drawing (0x00BBGGRR)
    int BackColor = 0x000000;
    int OutLimColor = 0x505048;
    int CrossHairColor = 0xFFFFFF;
    int CrossHairWidth = 1;
    float CrossHairOpac = 1.0f;
    std::uint8_t CursorType = 0;
    int SelObjColor = 0xF0CAA6;
    int SelObjWidth = 5;
    float SelObjOpac = 0.5f;
    int PrevObjColor = 0xC0DCC0;
    int PrevObjWidth = 5;
    float PrevObjOpac = 0.5f;
    int RapidsWidth = 1;
    float RapidsOpac = 0.5f;
    int OSnapColor = 0x00FFFF;
    int OsnapWidth = 2;
    float OSnapOpac = 1.0f;
    int PrevSelContColor = 0xF0CAA6;
    int PrevSelSurfColor = 0xF0CAA6;
    int PrevSelContWidth = 5;
    float PrevSelContOpac = 0.7f;
    float PrevSelSurfOpac = 0.4f;
    int ObjWidth = 1;
    float ObjOpac = 1.0f;

    // Selection preview and highlights
    bool SelPreview = true;
    TSelectMode SelPreviewType = selWin;
    bool ManipShowObj = false;
    std::vector<Adresa> HighLightAdrArr;
    std::uint8_t DrawHighLight = 0;

    // Background picture
    bool BitmapUse = false;
    Extended BitmapSize = 100;
    std::string BitmapFile;

    // Panels (0 hidden, 1 shown, 2 auto-hide)
    std::uint8_t ViewPanelOps = 0;
    std::uint8_t ViewPanelLays = 1;
    std::uint8_t ViewPanelIcons = 1;
    std::uint8_t ViewPanelMenu = 1;

    // Geometry and input settings
    Extended JoinTol = 0.01L;
    Extended MinOffsArc = 0.26179938779914943653855361527329190701643L; // pi / 12
    Extended InputFiltr = 0.1L;

    // Hatching and dimensions
    bool HatchGroup = false;
    bool HatchLayerKot = false;
    bool DimGroup = true;
    bool DimLayerKot = true;
    std::string DimDecForm = "0.0";
    Extended DimArrowLen = 3.0L;

    // Program
    std::string ProgramDir;
    int MaxShowLogCount = 800;
};

struct TMainVarsRec {
    Adresa DataStart = nullptr, DataEnd = nullptr;
    Adresa SaveStart = nullptr, SaveEnd = nullptr;
    Adresa ViewStart = nullptr, ViewEnd = nullptr;
    Adresa AreaStart = nullptr, AreaEnd = nullptr;

    Osy PosMouse, SavedPosMouse, PickPoint, TmpPickPoint, SavePick, LastPos;
    Osy SelEnv1, SelEnv2, SelEnv3, SelEnv4;
    Osy ArcStart, ArcEnd;
    Extended Tangent = 0;
    TPoint MovePt, NewPosPix;
    std::array<std::string, 11> Command;
    int ComCnt = -1;
    bool FileSaved = true;
    TDimLinMode DimLinearMode = Horizontal;
    TMouseMode Mouse;

    // The polyline build buffer (base and write cursor in one; see PlineBuild.h).
    TPlineBuffer PlineBuf;
};

struct TOpListRec {
    std::array<TCamOp, CamOpCapacity> Cam{};
    int CamCnt = 0;
    int CadCnt = 0;
    int Index = 0;
    int LastHintIndex = -1;
    int LastLa = 1;
    int LastTID = -1;
};

// The records are known by these names everywhere; their types carry the Rec suffix.
extern TGlobRec Glob;
extern TMainVarsRec TMainVars;
extern TOpListRec TOpList;

// Frees the drawing and every list the records own, then puts all three records (and the state
// kept beside them) back to their start-up defaults. Every test starts from it.
void ResetGlobals();

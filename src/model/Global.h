// The three global records: configuration and job (Glob), working state (TMainVars) and the
// operation list (TOpList), with their reset to start-up defaults.
#pragma once

#include "cam/CamOp.h"
#include "formats/UniBezier.h"
#include "mainwin/LayerTable.h"
#include "model/Entity.h"
#include "model/PlineBuild.h"
#include "model/Types.h"
#include "model/UniPline.h"
#include "tools/ToolRec.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TEntIndex;
class TListBoxes;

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
    // ---- Wheel zoom: rolling towards the user zooms in (the settings dialog's CheckBoxWheel).
    bool WheelCheck = false;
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

    // Operation list: the modes of the CAM generators, their saved copies, the automatic
    // options and the edit tables of the editing commands.
    bool OpCamOp = true;
    bool OpNew = false;
    bool OpEdit = false;
    bool OpRegen = false;
    bool SavOpNew = false;
    bool SavOpEdit = false;
    bool SavOpRegen = false;
    bool AutoLayNum = false;
    bool AutoRegen = false;
    std::vector<TEditAdr> OpEditAdr;
    int OpEditAdrCnt = 0;
    std::vector<TEditAdr> OpTextAdr;
    int OpTextAdrCnt = 0;

    // ---- Start-up settings: the values of a first start without a settings file, and the
    // fallback of every key that the settings file or a drawing's settings block omits.
    std::string GCodeEd;        // external editor run after a G-code export
    std::string IniDirOpenSave; // start folders of the file dialogs: the working folder at start
    std::string IniDirExpImp;
    Extended OSExplode = 0.00625L;
    int AutoSave = 5; // minutes
    int ToolLoc = 0;  // where the tool dialog opens and saves tools: 0 ask, 1 library, 2 file
    int SmallTool = 1;
    int MID = 0; // the job's material: the material slot of every library entry
    bool CheckUpdates = true;
    bool ContGroup = false;
    bool ShowNewFileDg = false;
    bool AutoApplyToolOpen = false;
    bool AutoLayRecalc = false;
    bool CopyCamOps = false;
    bool SaveBakFiles = true;
    std::string BakFilesDir; // empty: the drawing's folder
    bool ReadMdfCfg = true;
    bool DefMatToNewTool = true;
    bool OpShowContours = true;
    bool OpShowPockets = true;
    bool OpShowSurfaces = true;
    bool OpShowDrill = true;
    std::string GuiStyle = "Windows";
    std::string ProgramFont = "Tahoma";
    int ProgramFontSize = 15;
    int MaxUndo = 4; // undo slots in use
    int MaxFileHist = 10;

    // Job and machine output
    int JobType = 0; // 3 or less: a milling job
    int StockShape = 0;
    int StockOrigin = 1;
    Osy3D StockSize;
    int SinumStopMode = 0;
    int SinumVer = 0;
    int SinumProgStopType = 0;
    bool SinumProgStopUse = false;
    bool SinumLineCountUse = false;
    int SinumLineCountInc = 10;
    Extended SinumArcErr = 0.01L;
    bool SinumArcToLines = false;
    int SinumTChange = 0;
    Extended ErrorConv = 0.01L;

    // Tools, materials and the library (their start values are made by ResetToolData)
    TToolArr Tool;                        // Tool[k] is the tool of layer k
    std::vector<TMaterial> Material;      // entry 0 is the default material
    std::vector<TToolLib> ToolLib;        // file "ToolLib.mlf"
    std::vector<TToolType> MillToolType;  // file "TTypeDef.mtf"
    std::vector<TToolType> LatheToolType; // only their number is used
    TSpolParObr SpolParObr;

    // ---- Main window: the open drawing's name, without folder and extension.
    std::string JmSouboru;
    // Its extension as its file has it (".MDF" stays upper case), so that SAVE writes that very
    // file where names are case-sensitive; ".mdf" for a new drawing.
    std::string JmSouboruExt = ".mdf";

    // ---- File commands: where imported entities are placed.
    Osy Dest;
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

    // ---- Screen polygons of polylines (TEnPline::GetPoints): entries [0, PolyIndex) are
    // filled; the caller resets PolyIndex before a new series.
    std::vector<RPolyPoints> PolyPoints;
    int PolyIndex = 0;

    // ---- Start-up state of the command line: the last command, the colour drawn last and the
    // command history ArrList[1..100] with its current line.
    std::string LastCom;
    int LastColor = 0; // the background colour at start
    std::array<std::string, 101> ArrList;
    int IndexList = 1;

    // ---- Main window: the GUI style is light (true) or dark; images load in the matching variant.
    bool StyleType = true;

    // ---- Curve conversion (UniBezier): the box of every point produced and the last point
    // appended; the EPS import resets and reads them.
    TEpsBox EpsBox;
    Osy EpsLastPoint;

    // ---- Command line and undo: the last input as typed (Command holds it upper-cased), the
    // ring slot the next undo snapshot goes into and how many snapshots can be undone. The
    // slots themselves are UndoTab (commands/UndoRing.h).
    std::string OrigText;
    int UndoIndex = 0;
    int UndoCount = 0;

    // ---- Polyline command: the segment mode (both false: normal segments).
    bool UseTangArc = false;
    bool UseTangLine = false;

    // ---- Object snap: the count of drawing changes (DrawingChanged) and the index of the
    // drawing's entity boxes that the snap search builds; it is rebuilt when the count or the
    // drawing list's ends differ from those it was built from.
    std::uint64_t DrawingChange = 0;
    std::shared_ptr<TEntIndex> SnapIndex;
    // The boxes of the drawing's entities that the repaint culls the view with, kept the same way.
    std::shared_ptr<TListBoxes> ViewBoxes;
};

// The operation list. The defaults are those of a cleared list (InitCamOps), except that the
// link lists of the records are sized only when the list is cleared.
struct TOpListRec {
    int CamCnt = 0;
    int CadCnt = 0;
    std::array<TCamOp, CamOpCapacity> Cam{};
    std::array<TCadOp, CamOpCapacity> Cad{};
    int Index = -1;
    int LastLa = 1;
    int LastTID = -1;
    int LastHintIndex = -1;
};

// The records are known by these names everywhere; their types carry the Rec suffix.
extern TGlobRec Glob;
extern TMainVarsRec TMainVars;
extern TOpListRec TOpList;

// Frees the drawing and every list the records own, then puts all three records (and the state
// kept beside them) back to their start-up defaults. Every test starts from it.
void ResetGlobals();

// To be called by whatever changes the drawing list or an entity in it (adds, deletes, moves,
// edits): the entity index of the snap search is then rebuilt before its next use.
inline void DrawingChanged() {
    ++TMainVars.DrawingChange;
}

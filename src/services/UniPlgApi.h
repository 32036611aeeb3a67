// The user plug-in interface: what a customer's library exports and what the program hands it.
// A plug-in is C++ built against the program's headers with the same compiler; it reaches the
// program only through the seven tables of function addresses and the records passed to
// "LoadVarAdr", and works on the program's records and entity lists directly.
//
// Exports, each optional, with C linkage:
//   void LoadFunctionAdr(void* const* T1, ..., void* const* T7)  once after loading; the tables
//       exist only during the call, so the library copies the entries it needs
//   void LoadVarAdr(TMainVarsRec* MainVars, TGlobRec* Glob, Canvas** ViewCanvas,
//                   std::string* ComLine2)  once after LoadFunctionAdr; *ViewCanvas holds the
//       view's canvas only during a repaint
//   void UserCmd()  run by the command USER (and USER0 .. USER99) at each input step; it ends
//       the command by setting MainVars->ComCnt to -1
//
// Entry k of table n is the program's function of that name (PlgTableN::Name), called with the
// arguments its header declares; an entry the program does not offer is null. The operations of
// tables 2 to 6 are those of TEnPoint, TEnPline, TEnGroup, TEnText and TEnSpace; the point and
// vertex accessors of table 1 are null, as the records are read through their headers.
#pragma once

#include <string>

class Canvas;
struct TGlobRec;
struct TMainVarsRec;

extern "C" {
using TLoadFunctionAdr = void (*)(void* const*, void* const*, void* const*, void* const*,
                                  void* const*, void* const*, void* const*);
using TLoadVarAdr = void (*)(TMainVarsRec*, TGlobRec*, Canvas**, std::string*);
using TUserCmd = void (*)();
}

constexpr const char* PlgLoadFunctionAdr = "LoadFunctionAdr";
constexpr const char* PlgLoadVarAdr = "LoadVarAdr";
constexpr const char* PlgUserCmd = "UserCmd";
constexpr int PlgTableCount = 7;

// Table 1: 66 entries.
namespace PlgTable1 {
constexpr int Size = 66;
enum : int {
    FloatToTrimText = 0,
    UpperAscii = 1,
    EvalExpr = 2,
    ParseCoordInput = 3,
    GetOsy = 4,
    SetOsy = 5,
    GetVertex = 6,
    SetVertex = 7,
    GetOsy3D = 8,
    SetOsy3D = 9,
    GetVertex3D = 10,
    SetVertex3D = 11,
    DirAngle = 12,
    SamePoint = 13,
    Dist = 14,
    Dist3D = 15,
    NormalizeAngle = 16,
    AddOsy = 17,
    ArcCenter = 18,
    ArcStartAngle = 19,
    ArcEndAngle = 20,
    ArcMidPoint = 21,
    ListRemove = 22,
    EntDelete = 23,
    ListAppend = 24,
    ListReplace = 25,
    ListSwap = 26,
    NestContours = 27,
    GroupFromList = 28,
    ListReverse = 29,
    ListFree = 30,
    ListConcat = 31,
    PlineBegin = 32,
    PlineAddVertex = 33,
    PlineAddPointFiltered = 34,
    PlineEnd = 35,
    SpaceBegin = 36,
    SpaceAddVertex = 37,
    SpaceEnd = 38,
    ProjectToLine = 39,
    ProjectToArc = 40,
    IntersectLineLine = 41,
    IntersectLineArc = 42,
    IntersectArcLine = 43,
    IntersectArcArc = 44,
    IntersectSegments = 45,
    ArcEnvelope = 46,
    ClipSegmentToWindow = 47,
    DrawPointSymbol = 48,
    DrawSegment = 49,
    DrawArc = 50,
    DrawCircle = 51,
    DrawRectFrame = 52,
    MarkSelectedRec = 53,
    UnmarkSelectedRec = 54,
    RenumberLayerRec = 55,
    LayerIsFreeRec = 56,
    DeleteLayerRec = 57,
    SelectEntities = 58,
    SaveSelection = 59,
    SelectionXorSaved = 60,
    CountSelected = 61,
    SelectionEnvelope = 62,
    CopySelectedRec = 63,
    FindDirAll = 64,
    HasKindOnLayerRec = 65,
};
} // namespace PlgTable1

// Table 2 (TEnPoint): 12 entries.
namespace PlgTable2 {
constexpr int Size = 12;
enum : int {
    Draw = 1,
    Select = 2,
    Move = 3,
    Copy = 4,
    CopyIdent = 5,
    Rotate = 6,
    Scale = 7,
    NpropScale = 8,
    Mirror = 9,
    Offset = 10,
    Add = 11,
};
} // namespace PlgTable2

// Table 3 (TEnPline): 57 entries.
namespace PlgTable3 {
constexpr int Size = 57;
enum : int {
    Draw = 1,
    Select = 2,
    LineAdd = 3,
    ArcAdd = 4,
    CircleAdd = 5,
    RectangleAdd = 6,
    Move = 7,
    Copy = 8,
    CopyIdent = 9,
    Rotate = 10,
    Scale = 11,
    NpropScale = 12,
    Mirror = 13,
    ChangeDir = 14,
    ChangeStart = 15,
    Explode = 16,
    Envelope = 17,
    Length = 18,
    HalfPoint = 19,
    LoopTest = 20,
    CrossTest = 21,
    CrossTestSect = 22,
    OpenPline = 23,
    IsCircle = 24,
    FindDir = 25,
    DistOnPline = 26,
    DistPoint = 27,
    PointRight = 28,
    PointInside = 29,
    PlineInside = 30,
    Trim = 31,
    BreakPlineOnPoint = 32,
    BreakPline = 33,
    Extend = 34,
    Divide = 35,
    OffsPlineJoin = 36,
    SpecOffsPlineJoin = 37,
    GenOffsetClose = 38,
    GenOffsetOpen = 39,
    GenFillet = 40,
    FilletOne = 41,
    FilletAll = 42,
    PlineTrunc = 43,
    ArcToLine = 44,
    Axis = 45,
    Join = 46,
    StartPt = 47,
    EndPt = 48,
    TanStart = 49,
    TanEnd = 50,
    SelectBorder = 51,
    SelectArea = 52,
    Duplicity = 53,
    Weld = 54,
    AreaJoin = 55,
    Mark = 56,
};
} // namespace PlgTable3

// Table 4 (TEnGroup): 22 entries.
namespace PlgTable4 {
constexpr int Size = 22;
enum : int {
    StartPt = 0,
    EndPt = 1,
    Contents = 2,
    Draw = 4,
    Select = 5,
    Envelope = 6,
    Delete = 7,
    Move = 8,
    Copy = 9,
    CopyIdent = 10,
    Rotate = 11,
    Scale = 12,
    NpropScale = 13,
    Mirror = 14,
    ChangeLayer = 15,
    DimHor = 16,
    DimVert = 17,
    DimRot = 18,
    DimAngle = 19,
    DimLeader = 20,
    Hatch = 21,
};
} // namespace PlgTable4

// Table 5 (TEnText): 21 entries.
namespace PlgTable5 {
constexpr int Size = 21;
enum : int {
    FontFreeMem = 0,
    LoadFont = 1,
    ReadParamText = 2,
    WriteParamText = 3,
    Draw = 4,
    Select = 6,
    Envelope = 7,
    ChangeLayer = 8,
    Move = 9,
    Copy = 10,
    CopyIdent = 11,
    Rotate = 12,
    Scale = 13,
    NpropScale = 14,
    Mirror = 15,
    Explode = 16,
    Length = 17,
    EditTextParam = 18,
    Add = 19,
    StartEndPt = 20,
};
} // namespace PlgTable5

// Table 6 (TEnSpace): 17 entries.
namespace PlgTable6 {
constexpr int Size = 17;
enum : int {
    Draw = 1,
    Select = 2,
    Envelope = 3,
    Length = 4,
    Move = 5,
    Copy = 6,
    CopyIdent = 7,
    Rotate = 8,
    Scale = 9,
    NpropScale = 10,
    Mirror = 11,
    ChangeDir = 12,
    OpenPline = 13,
    Only2D = 14,
    FindDir = 15,
    To2D = 16,
};
} // namespace PlgTable6

// Table 7: 10 entries.
namespace PlgTable7 {
constexpr int Size = 10;
enum : int {
    ComRedraw = 0,
};
} // namespace PlgTable7

// An entry as the function type the program declares for it.
template <typename F>
F PlgEntry(void* const* Table, int Index) {
    return reinterpret_cast<F>(Table[Index]);
}

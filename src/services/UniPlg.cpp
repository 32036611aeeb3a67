/*
 * Finds an optional user library in the program's folder, hands it the program's functions and
 * main variables, and makes its command callable. LoadUserPlugin picks one library, fills seven
 * tables of function addresses, passes them to the library's entry functions and registers
 * RunUserCmd last. The state is one record behind Plugin(), shared by loading, unloading, the
 * command and the two queries. A library knows a function only by table number and position, so
 * existing entries have to keep their places.
 */
#include "services/UniPlg.h"

#include "commands/Dispatcher.h"
#include "mainwin/FormState.h"
#include "mainwin/Redraw.h"
#include "mainwin/ViewPrim.h"
#include "model/Area.h"
#include "model/Dims.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Hatch.h"
#include "model/Intersect.h"
#include "model/Nesting.h"
#include "model/PlineBuild.h"
#include "model/PlineCross.h"
#include "model/PlineDir.h"
#include "model/PlineFillet.h"
#include "model/PlineFlat.h"
#include "model/PlineJoin.h"
#include "model/PlineOffset.h"
#include "model/PlineTrim.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniGroup.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "model/UniSpace.h"
#include "model/UniText.h"
#include "platform/SharedLib.h"
#include "services/UniPlgApi.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Compared with path::extension(), which includes the dot. The comparison is exact, so "user.SO"
// and "user.so.1", whose extension is ".1", are not candidates.
constexpr const char* LibExtension = ".so";
// Must be in upper case, as it is searched for in the upper-cased file name. It may stand anywhere
// in the name: "libuser.so" qualifies.
constexpr const char* NameMark = "USER";
// In the order of the tables, since LoadUserPlugin pairs both by index. Each size must exceed the
// highest index its fill function writes, for example at least 66 for the first table, because the
// vector's index operator does not check.
constexpr std::array<int, PlgTableCount> TableSizes = {
    PlgTable1::Size, PlgTable2::Size, PlgTable3::Size, PlgTable4::Size,
    PlgTable5::Size, PlgTable6::Size, PlgTable7::Size};

using TPlgTable = std::vector<void*>;

// Handle tells whether a library is loaded. UserCmd can be null even then, when the library does
// not export that symbol, so it needs a test of its own.
struct TPlugin {
    TLibHandle Handle = nullptr;
    TUserCmd UserCmd = nullptr;
    std::string Name;
};

TPlugin& Plugin() {
    static TPlugin plugin;
    return plugin;
}

// Drops the function's type, so the compiler no longer checks the signature: changing the
// parameters of a listed function breaks libraries built for the old ones. The parameter F*
// accepts free functions and static methods; a pointer to a non-static method would not compile.
template <typename F>
void* Address(F* f) {
    return reinterpret_cast<void*>(f);
}

// The table's entry is the form with points and angles; the prepared-segment form is the
// program's own.
int IntersectSegmentsOfPoints(const Osy& P1, const Osy& P2, Extended Alfa1, const Osy& P3,
                              const Osy& P4, Extended Alfa2, Osy& I1, Osy& I2) {
    return IntersectSegments(P1, P2, Alfa1, P3, P4, Alfa2, I1, I2);
}

// Positions that are not assigned, here 4 to 11, keep the null that LoadUserPlugin put there. A
// library has to test such entries before calling them.
void FillTable1(TPlgTable& t) {
    t[0] = Address(&FloatToTrimText);
    t[1] = Address(&UpperAscii);
    t[2] = Address(&EvalExpr);
    t[3] = Address(&ParseCoordInput);
    t[12] = Address(&DirAngle);
    t[13] = Address(&SamePoint);
    t[14] = Address(&Dist);
    t[15] = Address(&Dist3D);
    t[16] = Address(&NormalizeAngle);
    t[17] = Address(&AddOsy);
    t[18] = Address(&ArcCenter);
    t[19] = Address(&ArcStartAngle);
    t[20] = Address(&ArcEndAngle);
    t[21] = Address(&ArcMidPoint);
    t[22] = Address(&ListRemove);
    t[23] = Address(&EntDelete);
    t[24] = Address(&ListAppend);
    t[25] = Address(&ListReplace);
    t[26] = Address(&ListSwap);
    t[27] = Address(&NestContours);
    t[28] = Address(&GroupFromList);
    t[29] = Address(&ListReverse);
    t[30] = Address(&ListFree);
    t[31] = Address(&ListConcat);
    t[32] = Address(&PlineBegin);
    t[33] = Address(&PlineAddVertex);
    t[34] = Address(&PlineAddPointFiltered);
    t[35] = Address(&PlineEnd);
    t[36] = Address(&SpaceBegin);
    t[37] = Address(&SpaceAddVertex);
    t[38] = Address(&SpaceEnd);
    t[39] = Address(&ProjectToLine);
    t[40] = Address(&ProjectToArc);
    t[41] = Address(&IntersectLineLine);
    t[42] = Address(&IntersectLineArc);
    t[43] = Address(&IntersectArcLine);
    t[44] = Address(&IntersectArcArc);
    t[45] = Address(IntersectSegmentsOfPoints);
    t[46] = Address(&ArcEnvelope);
    t[47] = Address(&ClipSegmentToWindow);
    t[48] = Address(&DrawPointSymbol);
    t[49] = Address(&DrawSegment);
    t[50] = Address(&DrawArc);
    t[51] = Address(&DrawCircle);
    t[52] = Address(&DrawRectFrame);
    t[53] = Address(&MarkSelectedRec);
    t[54] = Address(&UnmarkSelectedRec);
    t[55] = Address(&RenumberLayerRec);
    t[56] = Address(&LayerIsFreeRec);
    t[57] = Address(&DeleteLayerRec);
    t[58] = Address(&SelectEntities);
    t[59] = Address(&SaveSelection);
    t[60] = Address(&SelectionXorSaved);
    t[61] = Address(&CountSelected);
    t[62] = Address(&SelectionEnvelope);
    t[63] = Address(&CopySelectedRec);
    t[64] = Address(&FindDirAll);
    t[65] = Address(&HasKindOnLayerRec);
}

// Entry 0 stays null and the methods start at 1. The tables for TEnPline and TEnSpace leave entry
// 0 null in the same way.
void FillTable2(TPlgTable& t) {
    t[1] = Address(&TEnPoint::Draw);
    t[2] = Address(&TEnPoint::Select);
    t[3] = Address(&TEnPoint::Move);
    t[4] = Address(&TEnPoint::Copy);
    t[5] = Address(&TEnPoint::CopyIdent);
    t[6] = Address(&TEnPoint::Rotate);
    t[7] = Address(&TEnPoint::Scale);
    t[8] = Address(&TEnPoint::NpropScale);
    t[9] = Address(&TEnPoint::Mirror);
    t[10] = Address(&TEnPoint::Offset);
    t[11] = Address(&TEnPoint::Add);
}

void FillTable3(TPlgTable& t) {
    t[1] = Address(&TEnPline::Draw);
    t[2] = Address(&TEnPline::Select);
    t[3] = Address(&TEnPline::LineAdd);
    t[4] = Address(&TEnPline::ArcAdd);
    t[5] = Address(&TEnPline::CircleAdd);
    t[6] = Address(&TEnPline::RectangleAdd);
    t[7] = Address(&TEnPline::Move);
    t[8] = Address(&TEnPline::Copy);
    t[9] = Address(&TEnPline::CopyIdent);
    t[10] = Address(&TEnPline::Rotate);
    t[11] = Address(&TEnPline::Scale);
    t[12] = Address(&TEnPline::NpropScale);
    t[13] = Address(&TEnPline::Mirror);
    t[14] = Address(&TEnPline::ChangeDir);
    t[15] = Address(&TEnPline::ChangeStart);
    t[16] = Address(&TEnPline::Explode);
    t[17] = Address(&TEnPline::Envelope);
    t[18] = Address(&TEnPline::Length);
    t[19] = Address(&TEnPline::HalfPoint);
    t[20] = Address(&TEnPline::LoopTest);
    t[21] = Address(&TEnPline::CrossTest);
    t[22] = Address(&TEnPline::CrossTestSect);
    t[23] = Address(&TEnPline::OpenPline);
    t[24] = Address(&TEnPline::IsCircle);
    t[25] = Address(&TEnPline::FindDir);
    t[26] = Address(&TEnPline::DistOnPline);
    t[27] = Address(&TEnPline::DistPoint);
    t[28] = Address(&TEnPline::PointRight);
    t[29] = Address(&TEnPline::PointInside);
    t[30] = Address(&TEnPline::PlineInside);
    t[31] = Address(&TEnPline::Trim);
    t[32] = Address(&TEnPline::BreakPlineOnPoint);
    t[33] = Address(&TEnPline::BreakPline);
    t[34] = Address(&TEnPline::Extend);
    t[35] = Address(&TEnPline::Divide);
    t[36] = Address(&TEnPline::OffsPlineJoin);
    t[37] = Address(&TEnPline::SpecOffsPlineJoin);
    t[38] = Address(&TEnPline::GenOffsetClose);
    t[39] = Address(&TEnPline::GenOffsetOpen);
    t[40] = Address(&TEnPline::GenFillet);
    t[41] = Address(&TEnPline::FilletOne);
    t[42] = Address(&TEnPline::FilletAll);
    t[43] = Address(&TEnPline::PlineTrunc);
    t[44] = Address(&TEnPline::ArcToLine);
    t[45] = Address(&TEnPline::Axis);
    t[46] = Address(&TEnPline::Join);
    t[47] = Address(&TEnPline::StartPt);
    t[48] = Address(&TEnPline::EndPt);
    t[49] = Address(&TEnPline::TanStart);
    t[50] = Address(&TEnPline::TanEnd);
    t[51] = Address(&TEnPline::SelectBorder);
    t[52] = Address(&TEnPline::SelectArea);
    t[53] = Address(&TEnPline::Duplicity);
    t[54] = Address(&TEnPline::Weld);
    t[55] = Address(&TEnPline::AreaJoin);
    t[56] = Address(&TEnPline::Mark);
}

// Unlike the point and polyline tables, this one uses entry 0; its gap is entry 3.
void FillTable4(TPlgTable& t) {
    t[0] = Address(&TEnGroup::StartPt);
    t[1] = Address(&TEnGroup::EndPt);
    t[2] = Address(&TEnGroup::Contents);
    t[4] = Address(&TEnGroup::Draw);
    t[5] = Address(&TEnGroup::Select);
    t[6] = Address(&TEnGroup::Envelope);
    t[7] = Address(&TEnGroup::Delete);
    t[8] = Address(&TEnGroup::Move);
    t[9] = Address(&TEnGroup::Copy);
    t[10] = Address(&TEnGroup::CopyIdent);
    t[11] = Address(&TEnGroup::Rotate);
    t[12] = Address(&TEnGroup::Scale);
    t[13] = Address(&TEnGroup::NpropScale);
    t[14] = Address(&TEnGroup::Mirror);
    t[15] = Address(&TEnGroup::ChangeLayer);
    t[16] = Address(&TEnGroup::DimHor);
    t[17] = Address(&TEnGroup::DimVert);
    t[18] = Address(&TEnGroup::DimRot);
    t[19] = Address(&TEnGroup::DimAngle);
    t[20] = Address(&TEnGroup::DimLeader);
    t[21] = Address(&TEnGroup::Hatch);
}

// Entry 5 is the gap here; the numbering goes on at 6, so the methods after Draw must not be moved
// up.
void FillTable5(TPlgTable& t) {
    t[0] = Address(&TEnText::FontFreeMem);
    t[1] = Address(&TEnText::LoadFont);
    t[2] = Address(&TEnText::ReadParamText);
    t[3] = Address(&TEnText::WriteParamText);
    t[4] = Address(&TEnText::Draw);
    t[6] = Address(&TEnText::Select);
    t[7] = Address(&TEnText::Envelope);
    t[8] = Address(&TEnText::ChangeLayer);
    t[9] = Address(&TEnText::Move);
    t[10] = Address(&TEnText::Copy);
    t[11] = Address(&TEnText::CopyIdent);
    t[12] = Address(&TEnText::Rotate);
    t[13] = Address(&TEnText::Scale);
    t[14] = Address(&TEnText::NpropScale);
    t[15] = Address(&TEnText::Mirror);
    t[16] = Address(&TEnText::Explode);
    t[17] = Address(&TEnText::Length);
    t[18] = Address(&TEnText::EditTextParam);
    t[19] = Address(&TEnText::Add);
    t[20] = Address(&TEnText::StartEndPt);
}

void FillTable6(TPlgTable& t) {
    t[1] = Address(&TEnSpace::Draw);
    t[2] = Address(&TEnSpace::Select);
    t[3] = Address(&TEnSpace::Envelope);
    t[4] = Address(&TEnSpace::Length);
    t[5] = Address(&TEnSpace::Move);
    t[6] = Address(&TEnSpace::Copy);
    t[7] = Address(&TEnSpace::CopyIdent);
    t[8] = Address(&TEnSpace::Rotate);
    t[9] = Address(&TEnSpace::Scale);
    t[10] = Address(&TEnSpace::NpropScale);
    t[11] = Address(&TEnSpace::Mirror);
    t[12] = Address(&TEnSpace::ChangeDir);
    t[13] = Address(&TEnSpace::OpenPline);
    t[14] = Address(&TEnSpace::Only2D);
    t[15] = Address(&TEnSpace::FindDir);
    t[16] = Address(&TEnSpace::To2D);
}

void FillTable7(TPlgTable& t) {
    // The cast picks the form of ComRedraw without parameters, which is the signature a library
    // has to call. Both entries hold the same address.
    t[0] = Address(static_cast<void (*)()>(&ComRedraw));
    t[1] = Address(static_cast<void (*)()>(&ComRedraw));
}

std::string UpperName(const std::string& s) {
    std::string u;
    UpperAscii(s, u);
    return u;
}

// The first candidate in name order: the order the file system lists them in is arbitrary.
std::string FindLibrary() {
    std::vector<std::string> names;
    std::error_code ec;
    // The error-code forms of the constructor and of increment keep a file system error from
    // throwing; it ends the loop through ec.
    for (fs::directory_iterator it(Glob.ProgramDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->path().extension() == LibExtension &&
            UpperName(name).find(NameMark) != std::string::npos) {
            names.push_back(name);
        }
    }
    // The order is by character code, so "MyUser.so" comes before "auser.so". Only the first name
    // is ever tried; if that library fails to load, the next one does not take its place.
    std::sort(names.begin(), names.end());
    return names.empty() ? std::string() : names.front();
}

// The program calls this function and not the library's own, so the pointer is looked up at each
// call. After an unload it is null, and no call goes into code that is gone.
void RunUserCmd() {
    if (Plugin().UserCmd == nullptr) {
        // Taken when the library has no command function or is no longer loaded. Otherwise the
        // library's command has TMainVars within reach through the address it may have received at
        // loading.
        TMainVars.ComCnt = -1;
    } else {
        Plugin().UserCmd();
    }
    // Runs on both paths, because the command may have changed what the layer panel shows.
    RefreshPanel(PanelHooks().UpdateLayPanel);
}

} // namespace

void LoadUserPlugin() {
    const std::string name = FindLibrary();
    // A second call while a library is loaded does nothing; the handle in the record would
    // otherwise be overwritten and could no longer be unloaded.
    if (name.empty() || Plugin().Handle != nullptr) {
        return;
    }
    std::string error;
    TLibHandle lib = LoadSharedLib((fs::path(Glob.ProgramDir) / name).string(), error);
    // The record is still empty here and RunUserCmd is not registered, so a failed load leaves a
    // line in the log and nothing else.
    if (lib == nullptr) {
        LogAdd("Err:User library not loaded (" + name + "): " + error);
        return;
    }
    Plugin() = {lib, reinterpret_cast<TUserCmd>(SharedLibSymbol(lib, PlgUserCmd)), name};
    LogAdd("Sys:User library loaded (" + name + ")");
    // The tables live only until this function returns. A library that wants the addresses later
    // must copy them during the call below.
    std::array<TPlgTable, PlgTableCount> tables;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // Fills each table to its full size with null first, so the fill functions can assign by
        // index and the gaps are recognisable.
        tables[i].assign(static_cast<std::size_t>(TableSizes[i]), nullptr);
    }
    FillTable1(tables[0]);
    FillTable2(tables[1]);
    FillTable3(tables[2]);
    FillTable4(tables[3]);
    FillTable5(tables[4]);
    FillTable6(tables[5]);
    FillTable7(tables[6]);
    // Both entry functions are optional: a library without this symbol simply gets no tables. The
    // call passes no sizes, so the library must know them from the shared interface.
    if (auto load = reinterpret_cast<TLoadFunctionAdr>(SharedLibSymbol(lib, PlgLoadFunctionAdr))) {
        load(tables[0].data(), tables[1].data(), tables[2].data(), tables[3].data(),
             tables[4].data(), tables[5].data(), tables[6].data());
    }
    if (auto load = reinterpret_cast<TLoadVarAdr>(SharedLibSymbol(lib, PlgLoadVarAdr))) {
        // Passes the addresses of the program's live objects. What the library writes there takes
        // effect at once, and it has to be built with the same layout of these types.
        load(&TMainVars, &Glob, &MainForm.ViewCanvas, &MainForm.ComLine2);
    }
    // Comes last, so the user command cannot be started before the library has received its
    // functions and variables.
    RegisterUserComProc(RunUserCmd);
}

void UnloadUserPlugin() {
    if (Plugin().Handle == nullptr) {
        return;
    }
    UnloadSharedLib(Plugin().Handle);
    // Clears the handle, the command and the name together. RunUserCmd then finds no pointer into
    // the unloaded library, and LoadUserPlugin can load one again.
    Plugin() = {};
}

bool UserPluginLoaded() {
    return Plugin().Handle != nullptr;
}

// The file name without its folder, or an empty string while no library is loaded.
std::string UserPluginName() {
    return Plugin().Name;
}

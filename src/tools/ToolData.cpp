/*
 * Fills the global tables with built-in defaults and holds the working copies that the tool dialog
 * edits before they are committed. The makers build on one another: the default material has to
 * exist first, because the library tools and the layer tools copy Glob.Material[0]. Each Init
 * function logs a line and runs one maker, while ResetToolData clears the working state and runs
 * the four makers without those lines. Small accessors choose between the committed tools and the
 * working copy, or return a library entry after a bounds check.
 */
#include "tools/ToolData.h"

#include "mainwin/Texts.h"
#include "model/UniLog.h"
#include "tools/ToolLibPick.h"
#include "tools/ToolMatLib.h"

#include <string>

TToolArr ToolCopy;
std::array<TLayer, LayerCount> LayerCopy;
std::vector<TToolLib> LibCopy;
int MillTypeMax = 0;
int LatheTypeMax = 0;
int LastToolTab = 0;
int PlungeTab = 0;
std::filesystem::path ToolLibKeptFile;
std::filesystem::path ToolTypeKeptFile;

namespace {

constexpr const char* DefaultMaterialName = "Výchozí materiál";
constexpr const char* CarbideToolMaterial = "Slinutý karbid";
constexpr const char* LibToolNamePrefix = "Fréza válc. ";
constexpr int LibToolCount = 5;
constexpr int LibToolSmallestDiameter = 2;
constexpr const char* LayerToolName = "???";
constexpr Extended LayerToolDiameterStep = 0.2L; // T1 0.2 mm up to T64 12.8 mm
constexpr Extended LayerToolFirstPassDepth = 0.2L;

// The cutting data shared by the default material and a fresh layer tool; Edge differs.
TToolTech DefaultTech(std::uint8_t edge) {
    TToolTech t;
    t.N = 8000;
    t.MaxN = 8000;
    t.MaxPwr = 1000;
    t.Vc = 100;
    t.Vf = 100;
    t.Fz = 0.01L;
    t.Fn = 0.01L;
    // With the percent flags set below, Ap and Ae are shares of the tool diameter: for a 2 mm
    // tool, 10 % is 0.2 mm and 25 % is 0.5 mm.
    t.Ap = 10;
    t.Ae = 25;
    t.Method = 0;
    t.Edge = edge;
    t.ApPercent = true;
    t.AePercent = true;
    return t;
}

// The plunge values of the default material and of a fresh layer tool; they differ in the ramp,
// the helix angle and the tangential radius. RampPercent, SpiralDownStep and IgnoreDepthDiv are
// not set: a layer tool keeps those of material 0.
void SetPlungeDefaults(TToolPlunge& p, Extended rampAngle, Extended rampLength,
                       Extended spiralAngle, Extended tangRad) {
    p.Method = pmVert;
    p.FeedTime = 1;
    p.FeedPct = 20;
    p.FeedPercent = true;
    p.RampAngle = rampAngle;
    p.RampLength = rampLength;
    p.SpiralPitch = 1;
    p.SpiralRad = 30;
    p.SpiralRadPercent = true;
    p.SpiralAngle = spiralAngle;
    p.SpiralLeft = false;
    p.SpiralOuter = false;
    p.TangAngle = 45;
    p.TangRad = tangRad;
    p.TangRadPercent = true;
    p.TangEntry = false;
    p.TangExit = false;
    p.TangCenter = false;
}

// Leaves exactly one material, at index 0, whatever the list held before. The job's material index
// and name are set along with it, so that they do not point at an entry that is gone.
void MakeDefaultMaterials() {
    TMaterial m;
    m.Jmeno = DefaultMaterialName;
    m.MID = 0;
    m.TID = -1;
    m.Tech = DefaultTech(0);
    for (TToolPlunge& p : m.Zapich) {
        SetPlungeDefaults(p, 10, 0, 0, 100);
    }
    Glob.Material.assign(1, m);
    Glob.SpolParObr.MatIndex = 0;
    Glob.SpolParObr.MatPolot = m.Jmeno;
}

// Entry i gets the diameter i + 2, so the five entries run from 2 to 6 mm. Each takes its own copy
// of material 0; if there is no material, the tools are still made but their material lists stay
// empty.
void MakeDefaultToolLib() {
    Glob.ToolLib.assign(LibToolCount, TToolLib{});
    for (int i = 0; i < LibToolCount; ++i) {
        const int d = i + LibToolSmallestDiameter;
        TTool& t = Glob.ToolLib[static_cast<std::size_t>(i)].Tool;
        t.JmNastroje = LibToolNamePrefix + std::to_string(d) + "mm";
        t.MatNastroje = CarbideToolMaterial;
        t.SpodniPrumer = d;
        t.HorniPrumer = d;
        t.VyskaKuzele = 10;
        t.DelkaBritu = 10;
        t.PocetBritu = 2;
        ClearPasses(t.Pruchod);
        if (!Glob.Material.empty()) {
            Glob.ToolLib[static_cast<std::size_t>(i)].Material.assign(1, Glob.Material[0]);
        }
    }
}

// Reads Glob.Material[0] without a check, so the caller must make sure that a material exists, as
// MakeDefaultTools does. The diameter is 0.2 mm times k: T5 gets 1 mm.
void MakeLayerTool(int k, TTool& t) {
    t = TTool{};
    t.JmNastroje = LayerToolName;
    t.MatNastroje = CarbideToolMaterial;
    t.SpodniPrumer = LayerToolDiameterStep * k;
    t.UhelSpicky = 45;
    t.VyskaKuzele = 4;
    t.HorniPrumer = 3;
    t.DelkaBritu = 1;
    t.PocetBritu = 1;
    t.VretTime = 2;
    t.OfukCount = 1;
    t.Chlaz = Zadne;
    t.VyjezdZapichem = Rychloposuv;
    t.Obrob = CelyPruchod;
    ClearPasses(t.Pruchod);
    // The only pass in use. ClearPasses has to run before this line, as it marks the whole table
    // unused.
    t.Pruchod[1].Hloubka = LayerToolFirstPassDepth;
    // The material is copied whole and then partly replaced by the lines below; copied after them,
    // it would wipe out their values.
    t.Material = Glob.Material[0];
    t.TID = -1;
    t.Material.Tech = DefaultTech(1);
    t.Material.Vystup = TToolOutputs{};
    for (TToolPlunge& p : t.Material.Zapich) {
        SetPlungeDefaults(p, 5, 5, 5, 5);
    }
}

// Without a material it returns false before touching a tool or a common parameter, so a failure
// leaves the old state whole.
bool MakeDefaultTools() {
    if (Glob.Material.empty()) {
        return false;
    }
    for (int k = TToolArr::Lowest; k <= TToolArr::Highest; ++k) {
        MakeLayerTool(k, Glob.Tool[k]);
    }
    Glob.SpolParObr.Rychloposuv = 50;
    Glob.SpolParObr.PrejezdNadMat = 1;
    Glob.SpolParObr.PrejezdNadUpin = 10;
    Glob.SpolParObr.DepthToPlunge = 0.5L;
    return true;
}

// Goes through two lists of member pointers, one for the flags and one for the values. A new Ena
// or Val field of TToolType has to be added here too, or the default types keep its initial value.
void SetAllTypeFields(TToolType& t, bool ena, Extended val) {
    for (bool TToolType::*f :
         {&TToolType::GeoEnaDSpodni, &TToolType::GeoEnaR, &TToolType::GeoEnaU, &TToolType::GeoEnaV,
          &TToolType::GeoEnaDHorni, &TToolType::GeoEnaBrit, &TToolType::GeoEnaPocetBritu,
          &TToolType::TechEnaMaxSpPw, &TToolType::TechEnaMaxSpRev, &TToolType::TechEnaN,
          &TToolType::TechEnaVc, &TToolType::TechEnaFz, &TToolType::TechEnaFn,
          &TToolType::TechEnaVf, &TToolType::TechEnaAp, &TToolType::TechEnaAe}) {
        t.*f = ena;
    }
    for (Extended TToolType::*f :
         {&TToolType::GeoValDSpodni, &TToolType::GeoValR, &TToolType::GeoValU, &TToolType::GeoValV,
          &TToolType::GeoValDHorni, &TToolType::GeoValBrit, &TToolType::GeoValPocetBritu,
          &TToolType::TechValMaxSpPw, &TToolType::TechValMaxSpRev, &TToolType::TechValN,
          &TToolType::TechValVc, &TToolType::TechValFz, &TToolType::TechValFn,
          &TToolType::TechValVf, &TToolType::TechValAp, &TToolType::TechValAe}) {
        t.*f = val;
    }
}

// Without a tool-type file no plunge method is allowed: the PlunEna flags stay false.
void MakeDefaultToolTypes() {
    MillTypeMax = MillTTypeCount - 1;
    Glob.MillToolType.assign(MillTTypeCount, TToolType{});
    for (int i = 0; i < MillTTypeCount; ++i) {
        TToolType& t = Glob.MillToolType[static_cast<std::size_t>(i)];
        t.Name = StrMillTType[static_cast<std::size_t>(i)];
        t.JobID = 0;
        SetAllTypeFields(t, true, UnusedDepth);
    }
}

} // namespace

TToolArr& ToolTable(bool TmpCopy) {
    return TmpCopy ? ToolCopy : Glob.Tool;
}

void ClearPasses(TToolPasses& P) {
    P.Items.fill({UnusedDepth, UnusedDepth, DefaultPassFeed, DefaultPassSpeed});
}

void InitMaterial() {
    LogAdd("Sys:Init Materials");
    MakeDefaultMaterials();
}

void InitToolLib() {
    LogAdd("Sys:Init ToolLib");
    MakeDefaultToolLib();
}

void InitTool() {
    LogAdd("Sys:Init Tools");
    if (!MakeDefaultTools()) {
        LogAdd("Err:FAILED init Tools, no materials");
    }
}

void InitToolType() {
    LogAdd("Sys:Init Tool types");
    MakeDefaultToolTypes();
}

// The result points into the vector's storage, so it is valid only until LibCopy is resized,
// cleared or reassigned.
TToolLib* LibCopyTool(int LibIndex) {
    if (LibIndex < 0 || static_cast<std::size_t>(LibIndex) >= LibCopy.size()) {
        return nullptr;
    }
    return &LibCopy[static_cast<std::size_t>(LibIndex)];
}

TMaterial* LibCopyMaterial(int LibIndex, int LibMatIndex) {
    TToolLib* lib = LibCopyTool(LibIndex);
    if (lib == nullptr || LibMatIndex < 0 ||
        static_cast<std::size_t>(LibMatIndex) >= lib->Material.size()) {
        return nullptr;
    }
    return &lib->Material[static_cast<std::size_t>(LibMatIndex)];
}

// The order of the last four calls matters: the library and the layer tools copy the material made
// just before them. MillTypeMax is zeroed here and gets its real value again from
// MakeDefaultToolTypes.
void ResetToolData() {
    // Filled in place: a whole table is too large for a temporary on the stack.
    ToolCopy.Items.fill(TTool{});
    LayerCopy = {};
    LibCopy.clear();
    MatCopy.clear();
    MillTypeMax = 0;
    LatheTypeMax = 0;
    LastToolTab = 0;
    PlungeTab = 0;
    ToolLibKeptFile.clear();
    ToolTypeKeptFile.clear();
    ResetLibPick();
    MakeDefaultMaterials();
    MakeDefaultToolLib();
    MakeDefaultTools();
    MakeDefaultToolTypes();
}

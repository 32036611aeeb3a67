// The tool data of the job: layer tools with their pass tables, materials with their cutting
// data, plunge strategies and outputs, library entries, tool types and the common parameters.
#pragma once

#include "model/Types.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A fixed table indexed Low..High, as the tool tables are numbered (layers 1..64, passes 1..255).
// An index outside the table is a programmer error: every caller checks user numbers first.
template <typename T, int Low, int High>
struct TRangeArray {
    static constexpr int Lowest = Low;
    static constexpr int Highest = High;
    std::array<T, High - Low + 1> Items{};

    static constexpr bool InRange(int i) { return i >= Low && i <= High; }
    T& operator[](int i) {
        assert(InRange(i));
        return Items[static_cast<std::size_t>(i - Low)];
    }
    const T& operator[](int i) const {
        assert(InRange(i));
        return Items[static_cast<std::size_t>(i - Low)];
    }
    auto begin() { return Items.begin(); }
    auto end() { return Items.end(); }
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }
    friend bool operator==(const TRangeArray&, const TRangeArray&) = default;
};

constexpr int ToolPassCount = 255;
constexpr int PlungeKindCount = 6;
constexpr int PlungeMethodCount = 4;

// Hloubka and Zapich of an unused pass; a depth value of -1 is "not set".
constexpr Extended UnusedDepth = -1;
// What an unused pass holds in Posuv and Otacky: "the same as the previous pass".
constexpr Extended SameFeedMarker = 0.888L;
constexpr Extended SameSpeedMarker = 8888;
// Feed and speed of every pass of a freshly made tool.
constexpr Extended DefaultPassFeed = 5.0L;
constexpr Extended DefaultPassSpeed = 10000.0L;

// Mill tool types with a fixed meaning.
constexpr int CylindricalToolType = 1;
constexpr int ThreadMillToolType = 6;

enum TChlaz : std::uint8_t { Zadne, Vzduch, Mlha, Proud };
constexpr int ChlazCount = 4;
enum TObrob : std::uint8_t { CelyObjekt, CelyPruchod };
enum TVyjezd : std::uint8_t { Rychloposuv, Zapich, Revers, CyklG63 };
enum TVelUnit : std::uint8_t { MmPerSec, MmPerMin };

// Object kinds (index of TPlungeObjects) and plunge methods (TToolPlunge::Method).
enum TPlungeKind : std::uint8_t { pkPoint, pkOpen, pkCont, pkPockRough, pkPockFin, pkSurf };
enum TPlungeMethod : std::uint8_t { pmVert, pmTang, pmRamp, pmHeli };

struct TToolPass {
    Extended Hloubka = 0; // depth below the surface, positive downwards; -1 unused
    Extended Zapich = 0;  // plunge feed, mm/s; -1: from the material's plunge entry
    Extended Posuv = 0;   // feed, mm/s
    Extended Otacky = 0;  // spindle speed, 1/min
    friend bool operator==(const TToolPass&, const TToolPass&) = default;
};

using TToolPasses = TRangeArray<TToolPass, 1, ToolPassCount>;

struct TToolTech {
    int N = 0;
    int MaxN = 0;
    int MaxPwr = 0;
    Extended Vc = 0;
    Extended Vf = 0;
    Extended Fz = 0;
    Extended Fn = 0;
    Extended Ae = 0; // mm, or % of the lower diameter with AePercent
    Extended Ap = 0; // mm, or % of the lower diameter with ApPercent
    std::uint8_t Method = 0;
    std::uint8_t Edge = 0;
    bool ApPercent = false;
    bool AePercent = false;
    friend bool operator==(const TToolTech&, const TToolTech&) = default;
};

struct TToolPlunge {
    std::uint8_t Method = 0;
    Extended FeedTime = 0;
    Extended FeedPct = 0;
    bool FeedPercent = false;
    Extended RampAngle = 0;
    Extended RampLength = 0;
    bool RampPercent = false;
    Extended SpiralPitch = 0;
    Extended SpiralRad = 0;
    Extended SpiralAngle = 0;
    bool SpiralRadPercent = false;
    bool SpiralLeft = false;
    bool SpiralDownStep = false;
    bool SpiralOuter = false;
    Extended TangAngle = 0;
    Extended TangRad = 0;
    bool TangEntry = false;
    bool TangExit = false;
    bool TangCenter = false;
    bool TangRadPercent = false;
    bool IgnoreDepthDiv = false;
    friend bool operator==(const TToolPlunge&, const TToolPlunge&) = default;
};

using TPlungeObjects = std::array<TToolPlunge, PlungeKindCount>;

struct TToolOutputs {
    bool LaserUse = false;
    Extended LaserTime = 0;
    TChlaz CoolantType = Zadne;
    Extended CoolantTime = 0;
    bool CoolantRapid = false;
    bool OfukUse = false;
    int OfukCount = 0;
    Extended OfukTime = 0;
    friend bool operator==(const TToolOutputs&, const TToolOutputs&) = default;
};

struct TMaterial {
    std::string Jmeno;
    int MID = 0;
    int TID = 0;
    TToolTech Tech;
    TPlungeObjects Zapich{};
    TToolOutputs Vystup;
    friend bool operator==(const TMaterial&, const TMaterial&) = default;
};

struct TTool {
    std::string JmNastroje;
    std::string MatNastroje;
    int Tnum = 0;
    int Dnum = 0;
    int ToolType = 0;
    Extended SpodniPrumer = 0;
    Extended Radius = 0;
    Extended UhelSpicky = 0;
    Extended VyskaKuzele = 0;
    Extended HorniPrumer = 0;
    Extended DelkaBritu = 0;
    int PocetBritu = 0;
    std::string Poznamka;
    Extended VretTime = 0;
    Extended LaserTime = 0;
    Extended LaserTime2 = 0;
    Extended ChlazTime = 0;
    Extended OfukTime = 0;
    int OfukCount = 0;
    TChlaz Chlaz = Zadne;
    bool ChlazPrejezd = false;
    bool UseLaser = false;
    bool UseOfuk = false;
    TVyjezd VyjezdZapichem = Rychloposuv;
    bool BezVyjezdu = false;
    TObrob Obrob = CelyObjekt;
    Extended HloubkaRychloposuvem = 0;
    TToolPasses Pruchod{};
    Extended AngleA = 0;
    int TID = 0;
    TMaterial Material;
    friend bool operator==(const TTool&, const TTool&) = default;
};

using TToolArr = TRangeArray<TTool, 1, 64>;

struct TToolLib {
    TTool Tool;
    std::vector<TMaterial> Material; // slot Glob.MID is the current material
    friend bool operator==(const TToolLib&, const TToolLib&) = default;
};

// Which fields a tool of this type uses (…Ena…) and what the tool dialog imposes (…Val…: >= 0 the
// value, <= -2 "not applicable", between nothing).
struct TToolType {
    std::string Name;
    int TTID = 0;
    int JobID = 0;
    bool GeoEnaDSpodni = false, GeoEnaR = false, GeoEnaU = false, GeoEnaV = false;
    bool GeoEnaDHorni = false, GeoEnaBrit = false, GeoEnaPocetBritu = false;
    Extended GeoValDSpodni = 0, GeoValR = 0, GeoValU = 0, GeoValV = 0;
    Extended GeoValDHorni = 0, GeoValBrit = 0, GeoValPocetBritu = 0;
    bool TechEnaMaxSpPw = false, TechEnaMaxSpRev = false, TechEnaN = false;
    bool TechEnaVc = false, TechEnaFz = false, TechEnaFn = false;
    bool TechEnaVf = false, TechEnaAp = false, TechEnaAe = false;
    Extended TechValMaxSpPw = 0, TechValMaxSpRev = 0, TechValN = 0;
    Extended TechValVc = 0, TechValFz = 0, TechValFn = 0;
    Extended TechValVf = 0, TechValAp = 0, TechValAe = 0;
    bool PlunEnaPointVert = false, PlunEnaOpenVert = false, PlunEnaContVert = false;
    bool PlunEnaPockRoughVert = false, PlunEnaPockFinVert = false, PlunEnaSurfVert = false;
    bool PlunEnaPointTang = false, PlunEnaOpenTang = false, PlunEnaContTang = false;
    bool PlunEnaPockRoughTang = false, PlunEnaPockFinTang = false, PlunEnaSurfTang = false;
    bool PlunEnaPointRamp = false, PlunEnaOpenRamp = false, PlunEnaContRamp = false;
    bool PlunEnaPockRoughRamp = false, PlunEnaPockFinRamp = false, PlunEnaSurfRamp = false;
    bool PlunEnaPointHeli = false, PlunEnaOpenHeli = false, PlunEnaContHeli = false;
    bool PlunEnaPockRoughHeli = false, PlunEnaPockFinHeli = false, PlunEnaSurfHeli = false;
    friend bool operator==(const TToolType&, const TToolType&) = default;
};

// The PlunEna… flag of an object kind and a plunge method: PlunEnaField[kind][method].
inline constexpr std::array<std::array<bool TToolType::*, PlungeMethodCount>, PlungeKindCount>
    PlunEnaField = {{
        {&TToolType::PlunEnaPointVert, &TToolType::PlunEnaPointTang, &TToolType::PlunEnaPointRamp,
         &TToolType::PlunEnaPointHeli},
        {&TToolType::PlunEnaOpenVert, &TToolType::PlunEnaOpenTang, &TToolType::PlunEnaOpenRamp,
         &TToolType::PlunEnaOpenHeli},
        {&TToolType::PlunEnaContVert, &TToolType::PlunEnaContTang, &TToolType::PlunEnaContRamp,
         &TToolType::PlunEnaContHeli},
        {&TToolType::PlunEnaPockRoughVert, &TToolType::PlunEnaPockRoughTang,
         &TToolType::PlunEnaPockRoughRamp, &TToolType::PlunEnaPockRoughHeli},
        {&TToolType::PlunEnaPockFinVert, &TToolType::PlunEnaPockFinTang,
         &TToolType::PlunEnaPockFinRamp, &TToolType::PlunEnaPockFinHeli},
        {&TToolType::PlunEnaSurfVert, &TToolType::PlunEnaSurfTang, &TToolType::PlunEnaSurfRamp,
         &TToolType::PlunEnaSurfHeli},
    }};

struct TSpolParObr {
    TVelUnit VelUnit = MmPerSec;
    Extended Rychloposuv = 0;
    Extended PrejezdNadMat = 0;
    Extended PrejezdNadUpin = 0;
    Extended DepthToPlunge = 0;
    bool OsaZdoluPlus = false;
    std::string PocatekXY;
    std::string RozmerPolot;
    std::string MatPolot;
    int MatIndex = 0;
    std::string Poznamka;
    friend bool operator==(const TSpolParObr&, const TSpolParObr&) = default;
};

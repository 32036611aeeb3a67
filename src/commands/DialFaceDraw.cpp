// The dial-face generator: the loaded protocol turned into tick rectangles, centre lines,
// labels and zones, the zones cut back to the clearance B around every tick and earlier zone.
#include "commands/DialFace.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/Entity.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineCross.h"
#include "model/PlineFillet.h"
#include "model/PlineOffset.h"
#include "model/SegIndex.h"
#include "model/TextParams.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniText.h"
#include "platform/Ui.h"

#include <cmath>
#include <vector>

namespace {

constexpr int MsgBadParams = 54;
constexpr std::uint8_t JustifyMiddleCentre = 4;
// Far more than the Epsilon by which the test of a zone's pieces reaches beyond its sector.
constexpr Extended SectorBoxMargin = 1;
// The built-in font, under the name the labels have always carried.
constexpr const char* LabelFont = "MF01.shp";

// An entity list of the run, freed unless handed on.
struct TList {
    Adresa First = nullptr;
    Adresa Last = nullptr;
    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    ~TList() { ListFree(First, Last); }
};

// An angle past a full turn brought back into it; a full turn itself stays.
Extended WithinTurn(Extended A) {
    return A > TwoPi ? std::fmod(A, TwoPi) : A;
}

// The angular part of a zone, clockwise from 12 o'clock: from S over Sweep.
struct TSector {
    Extended S = 0;
    Extended Sweep = 0;
    Extended Ri = 0;
    Extended Ro = 0;

    // A ring round the whole dial.
    bool Full() const { return Sweep >= TwoPi - Epsilon; }

    // Whether the direction Theta (clockwise from 12 o'clock, in [0, 2pi)) lies in the sector;
    // a sector past 12 o'clock wraps, a full ring holds every direction.
    bool Holds(Extended Theta) const {
        if (Full()) {
            return true;
        }
        const Extended e = S + Sweep;
        if (e <= TwoPi) {
            return S - Epsilon <= Theta && Theta <= e + Epsilon;
        }
        return Theta >= S - Epsilon || Theta <= e - TwoPi + Epsilon;
    }
};

class TDialFace {
public:
    explicit TDialFace(const TVelmoraState& Dial) : Dial_(Dial), C_{Dial.CX, Dial.CY} {}

    void Run() {
        MainTicks();
        for (Adresa r = Outlines_.First; r != nullptr; r = r->Next) {
            AddObstacle(r);
        }
        for (const DialZone& z : Dial_.ZoneTable) {
            if (!(z.StartAngle > -Epsilon && z.EndAngle > -Epsilon)) {
                break;
            }
            Zone(z, static_cast<int>(&z - Dial_.ZoneTable.data()));
        }
        Hand();
    }

    // Whether the run appended anything to the drawing.
    bool Added() const { return Added_; }

private:
    // The polar angle of a protocol angle Phi (clockwise from 12 o'clock) on the turned dial.
    Extended Polar(Extended Phi) const { return HalfPi - Phi - Dial_.US; }

    void MainTicks() {
        Extended prevA = 0; // the positive X axis, before the first main tick
        for (const Carka& t : Dial_.TickTable) {
            if (!(t.A > -Epsilon)) {
                break;
            }
            const Extended a = Polar(t.A);
            Tick(a, Dial_.D, t.L, t.W, t.Lay);
            Label(a, t);
            for (int j = 1; j <= t.N; ++j) {
                const Extended aj = prevA + (a - prevA) * j / (t.N + 1);
                Tick(aj, Dial_.DM, t.LM, t.WM, t.LayMezi);
            }
            prevA = a;
        }
    }

    // A tick at polar angle a ending outward on the circle of diameter Dia: its rectangle and,
    // on layer Lay, its centre line, half a width short of both ends so that a cutter of
    // diameter W following it cuts the rectangle. A rectangle with no width or no length would
    // be a line walked there and back: it is left out, and the centre line alone engraves.
    void Tick(Extended a, Extended Dia, Extended L, Extended W, std::uint8_t Lay) {
        const Osy o = PolarOsy(C_, Dia / 2, a);
        const Osy i = PolarOsy(C_, Dia / 2 - L, a);
        if (L > Epsilon && W > Epsilon) {
            const Osy start = PolarOsy(o, W / 2, a - HalfPi);
            Adresa r = EntNewPline(LayerOrig, start,
                                   {{0, PolarOsy(o, W / 2, a + HalfPi)},
                                    {0, PolarOsy(i, W / 2, a + HalfPi)},
                                    {0, PolarOsy(i, W / 2, a - HalfPi)},
                                    {0, start}});
            ListAppend(r, Outlines_.First, Outlines_.Last);
            TEnPline::FindDir(r);
        }
        if (Lay > 0) {
            TEnPline::LineAdd(PolarOsy(C_, Dia / 2 - W / 2, a),
                              PolarOsy(C_, Dia / 2 - L + W / 2, a), Lay, Centres_.First,
                              Centres_.Last);
        }
    }

    // The tick's label, centred on the label circle; a tick without one gets no text.
    void Label(Extended a, const Carka& t) {
        WorkText.Rotate = 0;
        WorkText.MirrorY = false;
        WorkText.Vyska = t.HT;
        WorkText.WidthFactor = 1;
        WorkText.Zkos = 0;
        WorkText.Origin = PolarOsy(C_, Dial_.DT / 2, a);
        WorkText.JmFontu = LabelFont;
        WorkText.Text = t.T;
        WorkText.Justify = JustifyMiddleCentre;
        WorkText.AdrGroup = nullptr;
        if (!t.T.empty()) {
            TEnText::Add(Dial_.LT, Labels_.First, Labels_.Last, true);
        }
    }

    // The outward offset of the closed polyline by the clearance, reversed, as an obstacle: a
    // zone's pieces then join onto it end to start.
    void AddObstacle(Adresa Contour) {
        TList offs;
        TEnPline::GenOffsetClose(Contour, Dial_.B, false, true, Glob.LayerDraw, offs.First,
                                 offs.Last);
        Adresa first = offs.First;
        if (first == nullptr) {
            return;
        }
        ListRemove(first, offs.First, offs.Last);
        TEnPline::ChangeDir(first);
        ListAppend(first, Obstacles_.First, Obstacles_.Last);
        Osy lo;
        Osy hi;
        TEnPline::Envelope(first, lo, hi);
        ObstacleIndex_.Insert({lo, hi}, ObstacleRecs_.size());
        ObstacleRecs_.push_back(first);
    }

    // The sector of a zone on the turned dial. False for a zone with no area.
    bool SectorOf(const DialZone& z, TSector& Out) const {
        Out.Sweep = z.EndAngle - z.StartAngle;
        if (Out.Sweep < 0) {
            Out.Sweep += TwoPi;
        }
        // Angles more than a turn apart: more than a turn is a full ring, less than none is
        // what is left of it.
        if (Out.Sweep > TwoPi) {
            Out.Sweep = TwoPi;
        } else if (Out.Sweep < 0) {
            Out.Sweep = std::fmod(Out.Sweep, TwoPi) + TwoPi;
        }
        Out.S = WithinTurn(z.StartAngle + Dial_.US);
        Out.Ro = z.Diameter / 2;
        Out.Ri = Out.Ro - z.Width;
        return Out.Sweep > Epsilon && z.Width > Epsilon && Out.Ri > Epsilon;
    }

    // The closed outline of the sector, counter-clockwise: in along the start edge, clockwise
    // round the inner arc, out along the end edge and back round the outer arc. A full ring
    // has no edges: walked that way its two edges would lie on each other, so it is the outer
    // circle and the inner one reversed, and has no corners to round.
    Adresa SectorOutline(const TSector& s, Adresa& First, Adresa& Last) const {
        if (s.Full()) {
            Adresa outer = TEnPline::CircleAdd(C_, s.Ro, LayerOrig, First, Last);
            TEnPline::ChangeDir(TEnPline::CircleAdd(C_, s.Ri, LayerOrig, First, Last));
            return outer;
        }
        const auto v = [this](Extended r, Extended t) { return PolarOsy(C_, r, HalfPi - t); };
        const Extended mid = s.S + s.Sweep / 2;
        const Extended e = s.S + s.Sweep;
        const Osy p1 = v(s.Ro, s.S);
        Adresa r = EntNewPline(LayerOrig, p1,
                               {{0, v(s.Ri, s.S)},
                                {-s.Sweep / 2, v(s.Ri, mid)},
                                {-s.Sweep / 2, v(s.Ri, e)},
                                {0, v(s.Ro, e)},
                                {s.Sweep / 2, v(s.Ro, mid)},
                                {s.Sweep / 2, p1}});
        ListAppend(r, First, Last);
        TEnPline::FindDir(r);
        return r;
    }

    // Whether every segment of the piece has its midpoint within the sector's ring and angles.
    bool PieceInSector(Adresa Piece, const TSector& s) const {
        const TPlineRec& p = *AsPline(Piece);
        for (TSegRef k = 0; k < p.V.size(); ++k) {
            Osy m;
            ArcMidPoint(TEnPline::SegmentStart(p, k), p.V[k].P, p.V[k].Angle, m);
            const Extended d = Dist(C_, m);
            Extended theta = HalfPi - DirAngle(C_, m);
            if (theta < 0) {
                theta += TwoPi;
            }
            if (d < s.Ri - Epsilon || d > s.Ro + Epsilon || !s.Holds(theta)) {
                return false;
            }
        }
        return true;
    }

    // Whether the midpoint of the piece's first segment lies inside an obstacle, farther than
    // Epsilon from its border. Only the obstacles whose box holds the point can.
    bool PieceInObstacle(Adresa Piece) const {
        const TPlineRec& p = *AsPline(Piece);
        if (p.V.empty()) {
            return false;
        }
        Osy m;
        ArcMidPoint(p.Start, p.V[0].P, p.V[0].Angle, m);
        std::vector<std::size_t> near;
        ObstacleIndex_.Query({m, m}, near);
        for (const std::size_t k : near) {
            Adresa o = ObstacleRecs_[k];
            TSegRef seg = 0;
            if (TEnPline::PointInside(o, m) && TEnPline::DistPoint(o, m, seg) > Epsilon) {
                return true;
            }
        }
        return false;
    }

    void Zone(const DialZone& z, int Number) {
        TSector s;
        if (!SectorOf(z, s)) {
            LogAdd("Err:Velmora Z" + std::to_string(Number) + ": zone has no area, skipped");
            return;
        }
        TList pieces;
        Adresa outline = SectorOutline(s, pieces.First, pieces.Last);
        Osy lo;
        Osy hi;
        TEnPline::Envelope(outline, lo, hi);
        if (z.Radius > Epsilon && !s.Full()) {
            if (Adresa rounded = TEnPline::FilletAll(outline, z.Radius, false)) {
                EntDelete(outline, pieces.First, pieces.Last);
                ListAppend(rounded, pieces.First, pieces.Last);
            }
        }
        for (Adresa r = pieces.First; r != nullptr; r = r->Next) {
            TEnPline::Draw(r, EntityStyle::FormCanvas());
        }
        // An obstacle off the sector's box could only add pieces, and cuts, that lie outside
        // the sector, all of which go again at once.
        std::vector<std::size_t> near;
        ObstacleIndex_.Query({{lo.x - SectorBoxMargin, lo.y - SectorBoxMargin},
                              {hi.x + SectorBoxMargin, hi.y + SectorBoxMargin}},
                             near);
        for (const std::size_t k : near) {
            TEnPline::CopyIdent(ObstacleRecs_[k], pieces.First, pieces.Last);
        }
        TEnPline::PlineTrunc(pieces.First, pieces.Last);
        for (Adresa r = pieces.First; r != nullptr;) {
            Adresa next = r->Next;
            r->Layer = LayerOrig;
            if (!PieceInSector(r, s) || PieceInObstacle(r)) {
                EntDelete(r, pieces.First, pieces.Last);
            }
            r = next;
        }
        TList contours;
        TEnPline::SpecOffsPlineJoin(pieces.First, pieces.Last, contours.First, contours.Last);
        for (Adresa c = contours.First; c != nullptr; c = c->Next) {
            TEnPline::CopyIdent(c, Zones_.First, Zones_.Last);
            AddObstacle(c);
        }
    }

    // The groups and labels go to the drawing; the obstacles are freed with the run.
    void Hand() {
        for (TList* l : {&Zones_, &Outlines_, &Centres_}) {
            if (Adresa g = GroupFromList(true, l->First, l->Last)) {
                ListAppend(g, TMainVars.DataStart, TMainVars.DataEnd);
                Added_ = true;
            }
        }
        Added_ = Added_ || Labels_.First != nullptr;
        ListConcat(TMainVars.DataStart, TMainVars.DataEnd, Labels_.First, Labels_.Last);
    }

    const TVelmoraState& Dial_;
    const Osy C_;
    TList Outlines_, Centres_, Labels_, Obstacles_, Zones_;
    // The obstacles in list order, and their boxes keyed by that order.
    std::vector<Adresa> ObstacleRecs_;
    TBoxIndex ObstacleIndex_;
    bool Added_ = false;
};

// Every dial parameter the generator measures from is there and not negative.
bool ParamsValid(const TVelmoraState& s) {
    return s.D >= 0 && s.DM >= 0 && s.B >= 0 && s.CX >= 0 && s.CY >= 0 && s.US >= 0;
}

} // namespace

bool VelmoraGenerate() {
    if (!ParamsValid(VelmoraDial)) {
        TheUi().ShowMessage(Msg[MsgBadParams]);
        return false;
    }
    TDialFace face(VelmoraDial);
    face.Run();
    if (face.Added()) {
        TMainVars.FileSaved = false;
    }
    ComRedraw();
    return true;
}

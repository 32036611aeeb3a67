// The HPGL export: up to eight plotter files of up to eight pens, each pen drawing one tool
// layer in whole plotter steps, arcs as HP-GL arcs or as chords within half a step.
#include "formats/HPOut.h"
#include "formats/HpglNum.h"
#include "formats/UniDXF.h"
#include "formats/UniHPGL.h"
#include "mainwin/Texts.h"
#include "model/Entity.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniSpace.h"
#include "model/UniText.h"
#include "platform/SafeFile.h"
#include "platform/Ui.h"
#include "services/SetDgCfg.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string_view>

namespace {

constexpr const char* LineEnd = "\r\n";
// A skew beyond it writes arcs as chords: a sheared arc is no circle.
constexpr Extended ChordSkewLimit = 1e-15L;
constexpr Extended DegreesPerRadian = 180 / Pi;

struct TSteps {
    long X = 0;
    long Y = 0;
    friend bool operator==(const TSteps&, const TSteps&) = default;
};

// The layer of each pen row of one column (0: the row writes nothing).
using TPenLayers = std::array<std::uint8_t, HpPens + 1>;

struct TWriterSetup {
    bool All = true;
    Extended ScaleX = 1;
    Extended ScaleY = 1;
    Extended Skew = 0;
    bool ArcsToLines = false;
    Extended ChordTol = 0;
};

// One file's text. A coordinate whose steps do not fit 32 bits stops the writing (Overflow).
class THpglWriter {
public:
    explicit THpglWriter(const TWriterSetup& S) : S_(S), TanSkew_(std::tan(S.Skew)) {}

    void Header() {
        Cmd("NX0;");
        Cmd("NY0;");
        Cmd("KX" + FloatTrimmed(S_.ScaleX) + ";");
        Cmd("KY" + FloatTrimmed(S_.ScaleY) + ";");
        Cmd("ES" + FloatTrimmed(S_.ChordTol) + ";");
    }
    void Pens(const TPenLayers& Layers);
    bool Overflow() const { return Overflow_; }
    const std::string& Text() const { return Out_; }

private:
    void Cmd(std::string_view s) {
        Out_ += s;
        Out_ += LineEnd;
    }
    // Steps without the skew: the pen position the writer compares with.
    bool Plain(const Osy& p, TSteps& s) {
        if (HpglSteps(p.x, S_.ScaleX, s.X) && HpglSteps(p.y, S_.ScaleY, s.Y)) {
            return true;
        }
        Overflow_ = true;
        return false;
    }
    // Steps as written: x sheared by the skew.
    bool Sheared(const Osy& p, TSteps& s) {
        if (HpglSteps(p.x + p.y * TanSkew_, S_.ScaleX, s.X) && HpglSteps(p.y, S_.ScaleY, s.Y)) {
            return true;
        }
        Overflow_ = true;
        return false;
    }
    void PenUpMove(const Osy& p);
    void PenDownTo(const Osy& p);
    void Segment(const Osy& s, const TVertex& v);
    void Chords(const TVertex& v, const TArcGeom& g);
    void Entity(Adresa a);
    void Point(Adresa a);
    void Pline(Adresa a);
    void Group(Adresa a);
    void Text(Adresa a);
    void Space(Adresa a);

    const TWriterSetup& S_;
    Extended TanSkew_;
    std::string Out_;
    std::uint8_t CurLayer_ = 0;
    TSteps Last_;
    bool ForceMove_ = true;
    bool Overflow_ = false;
};

void THpglWriter::Pens(const TPenLayers& Layers) {
    ForceMove_ = true;
    for (int pen = 1; pen <= HpPens && !Overflow_; ++pen) {
        CurLayer_ = Layers[static_cast<std::size_t>(pen)];
        if (CurLayer_ == 0) {
            continue;
        }
        Cmd("PU;");
        ForceMove_ = true;
        Cmd("SP" + std::to_string(pen) + ";");
        for (Adresa a = TMainVars.DataStart; a != nullptr && !Overflow_; a = a->Next) {
            if (S_.All || EntityOps::IsSelected(a)) {
                Entity(a);
            }
        }
    }
    Cmd("PU;");
}

void THpglWriter::PenUpMove(const Osy& p) {
    TSteps at;
    if (!Plain(p, at)) {
        return;
    }
    if (at != Last_ || ForceMove_) {
        TSteps w;
        if (!Sheared(p, w)) {
            return;
        }
        Cmd("PU;");
        Cmd(HpglPa(w.X, w.Y));
        Cmd("PD;");
    }
    Last_ = at;
}

// A straight stroke, written only when it moves the pen by a step.
void THpglWriter::PenDownTo(const Osy& p) {
    TSteps at;
    if (!Plain(p, at) || at == Last_) {
        return;
    }
    TSteps w;
    if (!Sheared(p, w)) {
        return;
    }
    Cmd(HpglPa(w.X, w.Y));
    Last_ = at;
}

void THpglWriter::Segment(const Osy& s, const TVertex& v) {
    // An arc between coincident ends has no circle: it is drawn as the point it is.
    if (IsStraight(v.Angle) || SamePoint(s, v.P)) {
        PenDownTo(v.P);
        return;
    }
    const TArcGeom g = ArcGeomOf(s, v.P, v.Angle);
    if (S_.ArcsToLines || std::fabs(S_.Skew) > ChordSkewLimit) {
        Chords(v, g);
    } else {
        TSteps c;
        if (!Plain(g.C, c)) {
            return;
        }
        // A centre on the pen position gives the plotter no radius: the arc is left out.
        if (c != Last_) {
            Cmd("AA" + std::to_string(c.X) + "," + std::to_string(c.Y) + "," +
                DxfNumber(v.Angle * DegreesPerRadian) + ";");
        }
    }
    Plain(v.P, Last_);
}

// Chords that stay within ChordTol of the arc: each spans at most 2 arccos((R - tol) / R),
// taken as 4 arcsin(sqrt(tol / 2R)), which keeps its precision where (R - tol) / R rounds to 1.
void THpglWriter::Chords(const TVertex& v, const TArcGeom& g) {
    Extended n = 1;
    if (g.R > S_.ChordTol) {
        const Extended maxStep = 4 * std::asin(std::sqrt(S_.ChordTol / (2 * g.R)));
        n = std::trunc(std::fabs(v.Angle / maxStep)) + 1;
    }
    // More chords than a 32-bit plotter field can place apart are a radius beyond its range.
    if (!(n <= static_cast<Extended>(std::numeric_limits<std::int32_t>::max()))) {
        Overflow_ = true;
        return;
    }
    const long count = static_cast<long>(n);
    for (long i = 1; i <= count && !Overflow_; ++i) {
        // The last chord ends on the segment's own end, not on its round-off.
        PenDownTo(i == count ? v.P
                             : PolarOsy(g.C, g.R,
                                        g.S + v.Angle * static_cast<Extended>(i) /
                                                  static_cast<Extended>(count)));
    }
}

void THpglWriter::Entity(Adresa a) {
    switch (a->Kind) {
    case ekPoint:
        Point(a);
        break;
    case ekPline:
        Pline(a);
        break;
    case ekGroup:
        Group(a);
        break;
    case ekText:
        Text(a);
        break;
    case ekSpace:
        Space(a);
        break;
    default:
        break;
    }
}

// The pen stays down: the point is a dot.
void THpglWriter::Point(Adresa a) {
    if (a->Layer != CurLayer_) {
        return;
    }
    PenUpMove(AsPoint(a)->P);
    ForceMove_ = false;
}

// The pen is lifted only by the next move, so entities that join in whole steps are drawn as
// one stroke.
void THpglWriter::Pline(Adresa a) {
    if (a->Layer != CurLayer_) {
        return;
    }
    const TPlineRec* p = AsPline(a);
    PenUpMove(p->Start);
    Osy s = p->Start;
    for (const TVertex& v : p->V) {
        if (Overflow_) {
            return;
        }
        Segment(s, v);
        s = v.P;
    }
    ForceMove_ = false;
}

// Entered whatever its own layer; each child is written when it lies on the pen's layer.
void THpglWriter::Group(Adresa a) {
    for (Adresa c = AsGroup(a)->First; c != nullptr && !Overflow_; c = c->Next) {
        Entity(c);
    }
}

void THpglWriter::Text(Adresa a) {
    TEnText::ForEachPolyline(a, [this](Adresa c) {
        if (!Overflow_) {
            Entity(c);
        }
    });
}

// Its horizontal segments, as the 2-D polyline (or point) they make.
void THpglWriter::Space(Adresa a) {
    TEnSpace::WithOnly2D(a, [this](Adresa flat) { Entity(flat); });
}

// Which tool layers hold an entity, groups included, asked once per export and layer.
class TUsedLayers {
public:
    TUsedLayers() { Used_.fill(Unknown); }
    bool Used(std::uint8_t k) {
        if (Used_[k] == Unknown) {
            Used_[k] = LayerIsFreeRec(TMainVars.DataStart, k) ? Free : Holds;
        }
        return Used_[k] == Holds;
    }

private:
    enum : signed char { Unknown = -1, Free = 0, Holds = 1 };
    std::array<signed char, LayerCount> Used_{};
};

// The layers the column's pen rows name that are shown and hold an entity; false when none.
bool WritableLayers(int Column, TUsedLayers& Used, TPenLayers& Layers) {
    bool any = false;
    for (int r = 1; r <= HpPens; ++r) {
        const std::uint8_t k = HPOutDgCellLayer(
            HPOutputDialog.Cells[static_cast<std::size_t>(Column)][static_cast<std::size_t>(r)]);
        const bool ok = k != 0 && Glob.TabLayer[k].Show && Used.Used(k);
        Layers[static_cast<std::size_t>(r)] = ok ? k : 0;
        any = any || ok;
    }
    return any;
}

std::filesystem::path ColumnTarget(const std::string& FileName, int Column) {
    const std::filesystem::path p(FileName);
    if (HPOutputDialog.ChBoxOnlyOne) {
        return p;
    }
    return p.parent_path() /
           (p.stem().string() + static_cast<char>('A' + Column - 1) + p.extension().string());
}

// False when the export is to stop: the file was not written.
bool WriteColumn(const TWriterSetup& Setup, const TPenLayers& Layers,
                 const std::filesystem::path& Target) {
    THpglWriter w(Setup);
    if (HPOutputDialog.ChBoxInfoToPlt) {
        w.Header();
    }
    w.Pens(Layers);
    if (w.Overflow()) {
        LogAdd("Err:FAILED Save HPGL, a coordinate does not fit 32-bit steps (" + Target.string() +
               ")");
        TheUi().ShowMessage(Msg[MsgNumberNotSaved]);
        return false;
    }
    const WriteResult r = WriteFileViaTemp(Target, w.Text(), Glob.ProgramDir);
    if (r.Failure == WriteFailure::NoSpace) {
        LogAdd("Err:FAILED Save HPGL, not enough free disk space");
        TheUi().ShowMessage(Msg[MsgNoSpace]);
        return false;
    }
    if (!r) {
        LogAdd("Err:FAILED Save HPGL (" + Target.string() + "): " + r.Message);
        TheUi().ShowMessage(Msg[MsgNotWritten]);
        return false;
    }
    return true;
}

} // namespace

bool SaveHPGL(const std::string& FileName, bool All) {
    LogAdd("sys:Save HPGL Start (" + FileName + ")");
    TWriterSetup s;
    s.All = All;
    Extended degrees = 0;
    s.Skew = EvalExpr(HPOutputDialog.EditPexlin, degrees, false) ? degrees * Pi / 180 : 0;
    bool written = HpglDialogValue(HPOutputCtl.EditXscale, "scale X", true, s.ScaleX) &&
                   HpglDialogValue(HPOutputCtl.EditYscale, "scale Y", true, s.ScaleY);
    if (written) {
        s.ArcsToLines = HPOutputDialog.ChBoxExplodeArc || std::fabs(s.ScaleX - s.ScaleY) > Epsilon;
        s.ChordTol = 1 / (2 * std::sqrt(s.ScaleX * s.ScaleY));
        TUsedLayers used;
        TPenLayers layers{};
        for (int column = 1; column <= HpFiles; ++column) {
            if (!WritableLayers(column, used, layers)) {
                continue;
            }
            written = WriteColumn(s, layers, ColumnTarget(FileName, column));
            if (!written || HPOutputDialog.ChBoxOnlyOne) {
                break;
            }
        }
    }
    LogAdd("Sys:Save HPGL End");
    return written;
}

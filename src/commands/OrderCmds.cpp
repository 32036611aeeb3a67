// The machining order commands TOSTART, TOEND, ONETOSTART, ONETOEND and TOPOS: the selected
// records change their place in the drawing list, whose order is the machining order. Records
// keep their identity, so operation links stay valid.
#include "commands/DrawCmds.h"
#include "commands/EditCmds.h"
#include "commands/EditRelink.h"
#include "mainwin/FormState.h"
#include "model/EntityOps.h"
#include "model/Global.h"
#include "model/UniGroup.h"
#include "model/UniLog.h"

#include <charconv>

namespace {

constexpr int PositionPrompt = 47;

constexpr const char* ToStartLog = "ComToStart";
constexpr const char* ToEndLog = "ComToEnd";
constexpr const char* OneToStartLog = "ComOneToStart";
constexpr const char* OneToEndLog = "ComOneToEnd";
constexpr const char* ToPosLog = "ComToPos";

void LogEnd(const char* name) {
    LogAdd(std::string("Sys:") + name + " End");
}

Adresa& First() {
    return TMainVars.DataStart;
}
Adresa& Last() {
    return TMainVars.DataEnd;
}

// A top-level record on the active layer, or a group holding an entity on it at any depth.
bool OnActiveLayer(Adresa a) {
    const auto layer = static_cast<std::uint8_t>(Glob.LayerDraw);
    return a->Kind == ekGroup ? TEnGroup::Contents(layer, a) : a->Layer == layer;
}

// What every command here does to a selected record before it moves it.
void TakeSelected(Adresa a) {
    EntityOps::ClearSelected(a);
    DrawNew(a);
}

void ToStart() {
    for (Adresa a = First(); a != nullptr;) {
        Adresa next = a->Next;
        if (EntityOps::IsSelected(a)) {
            TakeSelected(a);
            if (a->Prev != nullptr) {
                AddEditEntry(a, nullptr, {a});
                ListRemove(a, First(), Last());
                ListInsertAfter(nullptr, a, First(), Last());
            }
        }
        a = next;
    }
}

void ToEnd() {
    for (Adresa a = First(); a != nullptr;) {
        Adresa next = a->Next;
        if (EntityOps::IsSelected(a)) {
            TakeSelected(a);
            AddEditEntry(a, nullptr, {a});
            if (a->Next != nullptr) {
                ListRemove(a, First(), Last());
                ListAppend(a, First(), Last());
            }
        }
        a = next;
    }
}

Adresa NearestOnActiveLayer(Adresa from, bool forwards) {
    for (Adresa b = from; b != nullptr; b = forwards ? b->Next : b->Prev) {
        if (OnActiveLayer(b)) {
            return b;
        }
    }
    return nullptr;
}

// ONETOSTART walks from the start and exchanges each selected record with the nearest object
// of the active layer before it; ONETOEND is its mirror, walking from the end, so that two
// adjacent selected records each move one place and do not exchange back.
void OneStep(bool towardsEnd) {
    for (Adresa a = towardsEnd ? Last() : First(); a != nullptr;) {
        Adresa next = towardsEnd ? a->Prev : a->Next;
        if (EntityOps::IsSelected(a)) {
            TakeSelected(a);
            AddEditEntry(a, nullptr, {a});
            Adresa partner = NearestOnActiveLayer(towardsEnd ? a->Next : a->Prev, towardsEnd);
            if (partner != nullptr) {
                ListSwap(a, partner, First(), Last());
            }
        }
        a = next;
    }
}

void Act(const char* logName, void (*move)()) {
    ComFinishStep();
    ClearEditTable();
    move();
    RelinkMovedRecords();
    LogEnd(logName);
}

// ---- TOPOS

// The input as a whole integer; false for anything else.
bool ReadPosition(const std::string& input, long& p) {
    const char* end = input.data() + input.size();
    const auto [ptr, ec] = std::from_chars(input.data(), end, p);
    return ec == std::errc() && ptr == end;
}

int CountOnActiveLayer() {
    int n = 0;
    for (Adresa a = First(); a != nullptr; a = a->Next) {
        n += OnActiveLayer(a);
    }
    return n;
}

// The object of the active layer after which the moved ones go for position p: the (p-1)-th,
// else the last there is; none for position 1 or when none is left.
Adresa Anchor(long p) {
    Adresa anchor = nullptr;
    long seen = 0;
    for (Adresa a = First(); a != nullptr && seen < p - 1; a = a->Next) {
        if (OnActiveLayer(a)) {
            anchor = a;
            ++seen;
        }
    }
    return anchor;
}

void ToPos() {
    const std::string input = ComInput();
    ComFinishStep();
    long p = 0;
    // A position counts from 1; none below it names a place.
    if (!ReadPosition(input, p) || p < 1) {
        LogAdd("Err:Wrong position (" + input + ")");
        LogEnd(ToPosLog);
        return;
    }
    const int n = CountOnActiveLayer();
    if (n < 2) {
        LogAdd("Sys:Low objects count, nothing to change");
        LogEnd(ToPosLog);
        return;
    }
    p = std::min<long>(p, n);
    ClearEditTable();
    Adresa movedFirst = nullptr;
    Adresa movedLast = nullptr;
    for (Adresa a = First(); a != nullptr;) {
        Adresa next = a->Next;
        if (EntityOps::IsSelected(a) && OnActiveLayer(a)) {
            AddEditEntry(a, nullptr, {a});
            EntityOps::ClearSelected(a);
            ListRemove(a, First(), Last());
            ListAppend(a, movedFirst, movedLast);
        }
        a = next;
    }
    Adresa anchor = Anchor(p);
    while (movedFirst != nullptr) {
        Adresa a = movedFirst;
        ListRemove(a, movedFirst, movedLast);
        ListInsertAfter(anchor, a, First(), Last());
    }
    LogEnd(ToPosLog);
}

// The shared steps: start line and selection, then the act (or TOPOS's position prompt).
void RunOrderCommand(const char* logName, void (*move)()) {
    switch (TMainVars.ComCnt) {
    case 0:
        LogAdd(std::string("Sys:") + logName + " Start");
        AskSelection();
        break;
    default:
        if (SelectionStep()) {
            Act(logName, move);
        }
        break;
    }
}

} // namespace

void ComToStart() {
    RunOrderCommand(ToStartLog, ToStart);
}

void ComToEnd() {
    RunOrderCommand(ToEndLog, ToEnd);
}

void ComOneToStart() {
    RunOrderCommand(OneToStartLog, [] { OneStep(false); });
}

void ComOneToEnd() {
    RunOrderCommand(OneToEndLog, [] { OneStep(true); });
}

void ComToPos() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogAdd(std::string("Sys:") + ToPosLog + " Start");
        AskSelection();
        break;
    case 1:
        if (SelectionStep()) {
            AskNext(PositionPrompt, mmCross, mdNone);
        }
        break;
    default:
        ToPos();
        break;
    }
}

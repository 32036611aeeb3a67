// The CAM operation list: its records, the links of operations to their source and toolpath
// entities, the queries over them and the removal of an operation with its tool layers.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TOpListRec;

constexpr int CamOpCapacity = 100;    // records of TOpList.Cam
constexpr int CamLinkCapacity = 1000; // entries of each Parents and Childs list

// TCamOp::OpType. Types 3, 4 and 6 are sub-operations that go with their main operation.
constexpr int OpTypeContour = 1;
constexpr int OpTypePocket = 2;
constexpr int OpTypePocketRough = 3;
constexpr int OpTypePocketFin = 4;
constexpr int OpTypeSurface = 5;
constexpr int OpTypeSurfaceRough = 6;

constexpr bool IsSubOp(int opType) {
    return opType == OpTypePocketRough || opType == OpTypePocketFin || opType == OpTypeSurfaceRough;
}

// TCamOp::Status, indexes of the operation-state texts.
constexpr std::uint8_t OpStatusOk = 0;
constexpr std::uint8_t OpStatusSourcesEdited = 1;
constexpr std::uint8_t OpStatusWithErrors = 2;
constexpr std::uint8_t OpStatusFailed = 3;
constexpr std::uint8_t OpStatusPathsEdited = 4;

// A link list: the used entries are the first ParCnt (ChilCnt); the rest have no meaning.
using TLinkList = std::vector<Adresa>;

// One operation. A default record is a cleared one whose link lists are not yet sized.
struct TCamOp {
    std::string Name;
    std::uint8_t Status = 0;
    int MasterOp = 0; // -1 for a main operation, else the number of its main operation
    int OpType = 0;
    int La1 = 0;
    int La2 = 0;
    int TID = 0;
    TLinkList Parents;
    TLinkList Childs;
    int ParCnt = 0;
    int ChilCnt = 0;
    bool Inside = false;
    bool Outside = false;
    bool Revers = false;
    bool Sousledne = false;
    bool TgIn = false;
    bool TgOut = false;
    Extended TgUhel = 0;
    Extended TgPolomer = 0;
    Extended Pridavek = 0;
    bool Fillet = false;
    bool Corner3D = false;
    Extended Corner3DUhel = 0;
    std::uint8_t FillType = 0;
    std::uint8_t Strategy = 0;
    std::uint8_t EdgeMode = 0;
    Extended ThinError = 0;
    Extended AllError = 0;
    bool Crossing = false;
    Extended MFillUhel = 0;
    Extended MFillPresah = 0;
    Extended MfillPridavek = 0;
    Extended RFillUhel = 0;
    Extended RFillPresah = 0;
    Extended RFillPridavek = 0;
    bool OnePassFin = false;
    Extended Depth = -1;

    // Not saved: a full link list was reported to the user, so that a generator adding many
    // entities beyond it shows one message, not one per entity.
    bool LinkFullShown = false;
};

// Reserved for CAD-side operations; nothing fills it.
struct TCadOp {
    std::string Name;
    TLinkList Parents;
    TLinkList Childs;
    int Index = 0;
};

// An editing command replaced Orig by the entities in New; Temp is the last entity of the
// drawing list when the command began to append the replacements.
struct TEditAdr {
    Adresa Orig = nullptr;
    Adresa Temp = nullptr;
    std::vector<Adresa> New;
};

// Operation numbers, e.g. the operations to regenerate.
using TOpsArray = std::vector<int>;

// One byte per operation number, as AdrInCamOps and OpsOfLayer fill them.
using TOpMarks = std::array<std::uint8_t, CamOpCapacity>;
constexpr std::uint8_t MarkNone = 0;
constexpr std::uint8_t MarkParent = 1;
constexpr std::uint8_t MarkChild = 2;
constexpr std::uint8_t NoOpOfLayer = 255;

// Clears op; its link lists get linkEntries entries (0 releases them).
void ClearCamOpRec(TCamOp& op, int linkEntries);
// Clears the whole list with full-sized link lists; current, last-hint operation none.
void InitCamOps();

// Refuses (Err line and message) when the list has no slot for operation opNum; the generators
// ask before they record a new operation at CamCnt.
bool CamOpSlotFree(int opNum);

// Record the parameters of operation Index (sub-operations: of opNum). A number without a slot
// is refused and nothing is written.
void RecordOpContour(const std::string& name, int la, Extended depth, bool inside, bool outside,
                     bool revers, bool sousledne, bool tgIn, bool tgOut, Extended tgUhel,
                     Extended tgPolomer, Extended pridavek, bool fillet, bool corner3D,
                     Extended corner3DUhel);
void RecordOpPocket(std::uint8_t fillType, std::uint8_t strategy, bool sousledne,
                    Extended thinError, Extended allError, Extended mFillUhel, Extended mFillPresah,
                    Extended mfillPridavek, Extended rFillUhel, Extended rFillPresah,
                    Extended rFillPridavek, Extended corner3DUhel, bool crossing, bool corner3D,
                    int la1, int la2, const std::string& name, Extended depth, bool onePassFin);
void RecordOpSurface(bool sousledne, int la, const std::string& name, std::uint8_t edgeMode,
                     Extended depth, Extended mfillPridavek, Extended mFillPresah,
                     Extended mFillUhel, Extended thinError);
void RecordOpSubOp(int opNum, int opType, const std::string& name, int la, int masterOp);

// Link one entity to operation opNum. Nothing happens for a null entity or a negative number;
// a link already there is not added twice; a full list refuses the entity.
void CamOpAddParent(Adresa adr, int opNum);
void CamOpAddChild(Adresa adr, int opNum);
void CamOpRemoveParent(Adresa adr, int opNum);
void CamOpRemoveChild(Adresa adr, int opNum);
// Deletes the operation's toolpaths from the drawing (wherever in it they are held, group
// members included) and empties its child list.
void CamOpDeleteChilds(int opNum);

// One link of an entity: the operation's number and whether the entity is one of its toolpaths
// (else one of its sources).
struct TCamLink {
    int Op = 0;
    bool Path = false;
    bool operator==(const TCamLink&) const = default;
};

// The links of adr in the live operation list by operation number, a source before a path.
std::vector<TCamLink> CamOpLinksOf(Adresa adr);

// While one exists, the live operation list's links are also held in an index entity ->
// (operation, role) that the link services keep, so that AdrInCamOps, CamOpLinksOf and
// CamOpsEraseEntities find an entity's links at once instead of scanning every operation's
// lists. An editing command opens one around an edit of many entities; scopes nest. Nothing may
// write the link lists directly while one exists (a file read, the undo restore, a generator);
// the removal of records (DeleteCamOp, CamOpDeleteChilds, InitCamOps) rebuilds it on demand.
class TCamLinkIndex {
public:
    TCamLinkIndex();
    ~TCamLinkIndex();
    TCamLinkIndex(const TCamLinkIndex&) = delete;
    TCamLinkIndex& operator=(const TCamLinkIndex&) = delete;
};

// Marks of adr in the operations of ops: MarkParent, else MarkChild, else MarkNone; entries from
// CamCnt on are MarkNone.
void AdrInOpList(const TOpListRec& ops, Adresa adr, TOpMarks& marks);
void AdrInCamOps(Adresa adr, TOpMarks& marks);
// First position of adr in the parents (children) of operation opNum of ops; 0 when absent,
// which is also the first position: a caller learns from AdrInOpList whether adr is there. (The
// undo copies move every link, repeated ones too, through a map of their own and use neither.)
int OpListParentIndex(const TOpListRec& ops, Adresa adr, int opNum);
int OpListChildIndex(const TOpListRec& ops, Adresa adr, int opNum);
int CamOpParentIndex(Adresa adr, int opNum);
int CamOpChildIndex(Adresa adr, int opNum);

// The text that the pocket command exploded into the outline adr (the latest entry wins).
Adresa OrigOfTextAdr(Adresa adr);
int CountSubOps(int opNum);
// Replaces Glob.HighLightAdrArr with the source entities of operation opNum (none for a number
// outside the list).
void CamOpParentsToHighlight(int opNum);
// list[k] = k for each operation k with the layer as La1 or La2, NoOpOfLayer elsewhere.
void OpsOfLayer(int layer, TOpMarks& list);
bool LayerHasOps(int layer);
// Operations with the layer as La1 plus those with it as La2.
int OpsCountOfLayer(int layer);
// The highest La1 or La2 of all operations, at least 1.
int MaxOpLayer();
void SetOpsDepthOfLayer(std::uint8_t layer, Extended depth);

// Removes operation opNum (its toolpaths must have been deleted); later records move down.
// With AutoLayNum also removes the tool layers that only this operation used.
void DeleteCamOp(int opNum);

// Deletes operation opNum whole: its sub-operations, highest number first, then its own
// toolpaths (CamOpDeleteChilds) and its record (DeleteCamOp). A sub-operation's toolpaths go with
// it: they are members of the main operation's paths or lie beside them.
void CamOpDeleteWhole(int opNum);

// Erases entities from the drawing and keeps the operation list true: every erased entity (and
// every member of an erased group) leaves the sources and toolpaths of the operations; each
// operation thereby left without sources or without toolpaths is deleted whole, a sub-operation
// counting for its main operation; then the entities are deleted from the list that holds each
// of them, top level or group. Shared by every command that erases entities.
void CamOpsEraseEntities(const std::vector<Adresa>& ents);

void SaveOpFlags();
void RestoreOpFlags();

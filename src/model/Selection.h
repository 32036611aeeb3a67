// Passes over whole entity lists: selecting by pick or window, the highlight of what a pick or
// window would select, the selection's count and box, the previous selection, copies of the
// selected records, layer renumbering and deletion, and the direction fix after reading a file.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <cstdint>

// Modes of SelectEntities and CollectHighlight.
constexpr std::uint8_t SelModeWindow = 0;
constexpr std::uint8_t SelModeCrossing = 1;
// Pick changes at most one entity: the one nearest to the box's centre among those it hits.
constexpr std::uint8_t SelModePick = 2;

void SelectEntities(const Osy& Min, const Osy& Max, std::uint8_t Mode);
void CollectHighlight(const Osy& Min, const Osy& Max, std::uint8_t Mode);
void HighlightAdd(Adresa Adr);
bool HighlightContains(Adresa Adr);

void MarkSelectedRec(Adresa First);
void UnmarkSelectedRec(Adresa First);
void SaveSelection();
void SelectionXorSaved();
void CountSelected();
void SelectionEnvelope();

void CopySelectedRec(Adresa First, bool All, bool Points, bool Explode, Adresa& DstFirst,
                     Adresa& DstLast);
void CopyMarkedRec(Adresa First, Adresa& DstFirst, Adresa& DstLast);

void RenumberLayerRec(Adresa First, std::uint8_t OldLayer, std::uint8_t NewLayer);
bool LayerIsFreeRec(Adresa First, std::uint8_t Layer);
void DeleteLayerRec(Adresa& First, Adresa& Last, std::uint8_t Layer);
bool HasKindOnLayerRec(std::uint8_t Kind, std::uint8_t Layer, Adresa First);
void FindDirAll(Adresa First);

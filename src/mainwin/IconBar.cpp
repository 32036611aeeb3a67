/*
 * Describes the icon toolbar as constant data and answers two questions about a pressed item. A
 * set is known by its index from 0, an item by its button number from 1, and both rules below
 * depend on these positions. Image names are put together from the words in the table, while menu
 * items are named by their object names. Reordering the table therefore changes behaviour as well
 * as looks.
 */
#include "mainwin/IconBar.h"

#include <algorithm>

namespace {

// Button numbers counted from 1 in the view set: 8 is "grid", 9 "ortho", 10 "snapon" and 13
// "anglesnapon". An item put in ahead of them shifts these numbers, and this list must follow.
constexpr std::array<int, 4> ViewToggles = {8, 9, 10, 13};

// The order is fixed from two sides: IconViewSet and IconInfoSet are indexes into it, and the
// toolbar gives set s the hint of the menu at position s. A set may hold at most IconItemButtons
// items, a limit that the edit set reaches with 19. The set word and the item word differ only for
// "cams": its own image is IcoBtnMNUcams.bmp, its first item's is IcoBtnMNUcamparam.bmp.
const std::array<TIconSet, IconSetCount> Sets = {{
    {"SbtnMNUSelectFile",
     "file",
     "file",
     {{"new", "NewMnu"},
      {"open", "OpenMnu"},
      {"import", "ImportMnu"},
      {"save", "SaveMnu"},
      {"saveas", "SaveAsMnu"},
      {"export", "ExportMnu"},
      {"exportsel", "ExportSelMnu"},
      {"settings", "SetMnu"},
      {"print", "PrintMnu"},
      {"exit", "ExitMnu"}}},
    // The object-snap switch has no icon; it has its own button on the command panel. The
    // zoom-out icon takes the previous view, as the wheel rolled back does.
    {"SbtnMNUSelectView",
     "view",
     "view",
     {{"redraw", "RedrawMnu"},
      {"window", "ZoomWindowMnu"},
      {"zoomin", "ZoomInMnu"},
      {"zoomout", "ZoomPreviewMnu"},
      {"objects", "ZoomObjectMnu"},
      {"limits", "ZoomLimitsMnu"},
      {"layerdir", "LayerMnu"},
      {"grid", "GridOnMnu"},
      {"ortho", "OrthoOnMnu"},
      {"snapon", "SnapOnMnu"},
      {"snapplus", "SnapUpMnu"},
      {"snapminus", "SnapDnMnu"},
      {"anglesnapon", "ASnapOnMnu"},
      {"anglesnapplus", "ASnapUpMnu"},
      {"anglesnapminus", "ASnapDnMnu"}}},
    {"SbtnMNUSelectInfo",
     "info",
     "info",
     {{"info", "InfoMnu"}, {"distance", "DistMnu"}, {"history", "HistoryMnu"}}},
    {"SbtnMNUSelectDraw",
     "draw",
     "draw",
     {{"point", "PointMnu"},
      {"pointcircle", "PointToCircleMnu"},
      {"line", "LineMnu"},
      {"arc", "ArcMnu"},
      {"circle", "CircleMnu"},
      {"rectangle", "RectangleMnu"},
      {"polyline", "PolylineMnu"},
      {"newdimstyle", "DimStyleMnu"},
      {"horizontaldim", "DimHorMnu"},
      {"verticaldim", "DimVertMnu"},
      {"angleddim", "DimRotMnu"},
      {"angledim", "DimAngleMnu"},
      {"infodim", "DimLeaderMnu"},
      {"hatch", "HatchMnu"},
      {"ihatch", "InteliHatchMnu"}}},
    {"SbtnMNUSelectEdit",
     "edit",
     "edit",
     {{"undo", "UndoMnu"},
      {"clipcut", "ClipCutMnu"},
      {"clipcopy", "ClipCopyMnu"},
      {"clippaste", "ClipPasteMnu"},
      {"delete", "DeleteMnu"},
      {"move", "MoveMnu"},
      {"movecenter", "MoveToCenMnu"},
      {"align", "AlignMnu"},
      {"copy", "CopyMnu"},
      {"copylay", "CopyToActiveMnu"},
      {"arrayrect", "ArrayRectMnu"},
      {"arraypolar", "ArrayPolarMnu"},
      {"rotate", "RotateMnu"},
      {"mirror", "MirrorMnu"},
      {"scale", "ScaleMnu"},
      {"size", "SizeMnu"},
      {"changelayer", "ChangeLayerMnu"},
      {"group", "GroupMnu"},
      {"ungroup", "UnGroupMnu"}}},
    {"SbtnMNUSelectPoly",
     "poly",
     "poly",
     {{"changestart", "ChangeStartMnu"},
      {"changedir", "ChangeDirMnu"},
      {"filter", "FiltrMnu"},
      {"divide", "DivideMnu"},
      {"trim", "TrimMnu"},
      {"break", "BreakMnu"},
      {"extend", "ExtendMnu"},
      {"filletone", "FilletOneMnu"},
      {"filletall", "FilletAllMnu"},
      {"filletoff", "FilletOffsMnu"},
      {"chamferone", "ChamferOneMnu"},
      {"chamferall", "ChamferAllMnu"},
      {"offset", "OffsetMnu"},
      {"weld", "WeldMnu"},
      {"mark", "MarkMnu"},
      {"join", "JoinMnu"},
      {"explode", "ExplodeMnu"}}},
    {"SbtnMNUSelectText",
     "text",
     "text",
     {{"style", "StyleMnu"},
      {"new", "NewTextMnu"},
      {"edit", "EditTextMnu"},
      {"topoly", "ExplodeTextMnu"},
      {"change", "ChangeTextsMnu"},
      {"addtofonts", "AddCharMnu"},
      {"reread", "ReloadFontsMnu"}}},
    {"SbtnMNUSelectCams",
     "cams",
     "cam",
     {{"param", "ToolMnu"},
      {"toollib", "Knihovnanstroj1"},
      {"stats", "LengthMnu"},
      {"editop", "OpEditMNU"},
      {"surface", "SurfaceMNU"},
      {"contour", "ContourMnu"},
      {"pocket", "MeandrMnu"},
      {"ipocket", "InteliMeandrMnu"},
      {"bridge", "BridgeMnu"},
      {"onetostart", "OneToStartMnu"},
      {"tostart", "ToStartMnu"},
      {"onetoend", "OneToEndMnu"},
      {"toend", "ToEndMnu"},
      {"topos", "ToPosMnu"},
      {"origtofront", "OrigToFrontMnu"},
      {"sort", "SortMnu"}}},
}};

} // namespace

// The table holds vectors and is built at program start, so it must not be asked for from another
// file's static initialiser.
const std::array<TIconSet, IconSetCount>& IconSets() {
    return Sets;
}

// Gives the bare file name; the caller adds the folder. "file" and "exportsel" joined by the
// caller give IcoBtnMNUfileexportsel.bmp.
std::string IconFileName(const std::string& name) {
    return "IcoBtnMNU" + name + ".bmp";
}

// The set is tested as well because the numbers repeat in other sets: (1, 8) is the grid toggle,
// while (0, 8) is "settings" and gives false.
bool IconIsToggle(int set, int button) {
    return set == IconViewSet &&
           std::find(ViewToggles.begin(), ViewToggles.end(), button) != ViewToggles.end();
}

// The view set's step items do cancel: (1, 11), "snapplus", gives true, while (1, 10), "snapon",
// and everything in set 2 give false. The button number is not checked against the set's length.
bool IconCancelsCommand(int set, int button) {
    return set != IconInfoSet && !IconIsToggle(set, button);
}

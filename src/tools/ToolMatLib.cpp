/*
 * Holds the library dialog's editing logic without any widgets. MakeLibCopies takes the tools and
 * materials of Glob into LibCopy and MatCopy, the functions here read and change those copies, and
 * CommitLibCopies writes both back; without the commit Glob stays as it was. BuildLibNodes
 * flattens the copies into a tree in one of two views, and its nodes carry indexes into the
 * copies. After an entry is added or deleted the nodes must be built again, as the indexes may
 * have moved.
 */
#include "tools/ToolMatLib.h"

#include "model/Global.h"
#include "model/TypedInput.h"
#include "tools/ToolData.h"
#include "tools/ToolLibEdit.h"

#include <algorithm>
#include <filesystem>

std::vector<TMaterial> MatCopy;

namespace {

constexpr const char* StrGeo = "Geometrie";
constexpr const char* StrTech = "Řezné pod.";
constexpr const char* StrPlunge = "Zápich";
constexpr const char* StrOuts = "Výstupy";
constexpr const char* StrMatPrefix = "Mat.:";
constexpr const char* StrAddMat = "[ Přidat materiál ]";
constexpr const char* StrNewMat = "[  Nový materiál  ]";
constexpr const char* StrNewTool = "[ Nový nástroj ]";
constexpr const char* StrDefaults = "Výchozí hodnoty";

// Node images: not selected, selected.
struct TImages {
    int Image;
    int Sel;
};
constexpr TImages ImgMaterial{0, 1};
constexpr TImages ImgTool{2, 3};
constexpr TImages ImgGeo{4, 5};
constexpr TImages ImgTech{6, 7};
constexpr TImages ImgPlunge{8, 9};
constexpr TImages ImgOuts{10, 11};
constexpr TImages ImgNew{12, 12};
constexpr TImages ImgDefTech{13, 14};
constexpr TImages ImgDefPlunge{15, 16};
constexpr TImages ImgDefOuts{17, 18};
constexpr TImages ImgDefaults{19, 20};

// Indexed by the page number of the selection in LibStateText, so the order here must follow the
// page numbers.
constexpr std::array<const char*, 5> PageWords = {" Par:Tool", " Par:Geo", " Par:Tech",
                                                  " Par:Plunge", " Par:Outs"};

std::size_t At(int i) {
    return static_cast<std::size_t>(i);
}

// A type outside the filter's range is listed, since no flag exists that could hide it.
bool Listed(const TLibTypeFilter& Filter, int type) {
    return type < 0 || type >= LibTypeFilterCount || Filter[At(type)];
}

std::string Upper(const std::string& s) {
    std::string r;
    UpperAscii(s, r);
    return r;
}

// Appends to the caller's vector in tree order: a node's children follow it directly with a depth
// one greater, so the order of the Add calls is the shape of the tree.
class TNodeAdder {
public:
    explicit TNodeAdder(std::vector<TLibNode>& nodes) : Nodes(nodes) {}
    void Add(std::string caption, int depth, int tool, int mat, int page, TImages img) {
        Nodes.push_back({std::move(caption), depth, tool, mat, page, img.Image, img.Sel});
    }

private:
    std::vector<TLibNode>& Nodes;
};

// Mat in these nodes is an index into the tool's own material list, unlike in the material view. A
// listed tool with two materials gives 2 + 2 * 4 + 2 = 12 nodes; the new-tool node comes once,
// after the last tool.
void ToolViewNodes(const TLibTypeFilter& Filter, TNodeAdder& add) {
    for (std::size_t t = 0; t < LibCopy.size(); ++t) {
        const TToolLib& lib = LibCopy[t];
        if (!Listed(Filter, lib.Tool.ToolType)) {
            continue;
        }
        const int ti = static_cast<int>(t);
        add.Add(lib.Tool.JmNastroje, 0, ti, -1, lpTool, ImgTool);
        add.Add(StrGeo, 1, ti, -1, lpGeo, ImgGeo);
        for (std::size_t j = 0; j < lib.Material.size(); ++j) {
            const int mj = static_cast<int>(j);
            add.Add(StrMatPrefix + lib.Material[j].Jmeno, 1, ti, mj, lpTech, ImgMaterial);
            add.Add(StrTech, 2, ti, mj, lpTech, ImgTech);
            add.Add(StrPlunge, 2, ti, mj, lpPlunge, ImgPlunge);
            add.Add(StrOuts, 2, ti, mj, lpOuts, ImgOuts);
        }
        add.Add(StrAddMat, 1, ti, -1, lpAddMat, ImgNew);
        add.Add(StrNewMat, 1, ti, -1, lpNewMat, ImgNew);
    }
    add.Add(StrNewTool, 0, -1, -1, lpNewTool, ImgNew);
}

// Mat in the nodes under a material is its index in MatCopy, also below a tool. A material with
// one matching tool gives 1 + 5 + 4 + 1 = 11 nodes.
void MaterialViewNodes(const TLibTypeFilter& Filter, TNodeAdder& add) {
    for (std::size_t i = 0; i < MatCopy.size(); ++i) {
        const int mi = static_cast<int>(i);
        const int mid = MatCopy[i].MID;
        add.Add(MatCopy[i].Jmeno, 0, -1, mi, lpTech, ImgMaterial);
        for (std::size_t t = 0; t < LibCopy.size(); ++t) {
            const TToolLib& lib = LibCopy[t];
            if (!Listed(Filter, lib.Tool.ToolType)) {
                continue;
            }
            const int ti = static_cast<int>(t);
            for (const TMaterial& m : lib.Material) {
                if (m.MID != mid) {
                    continue;
                }
                add.Add(lib.Tool.JmNastroje, 1, ti, mi, lpTool, ImgTool);
                add.Add(StrGeo, 2, ti, mi, lpGeo, ImgGeo);
                add.Add(StrTech, 2, ti, mi, lpTech, ImgTech);
                add.Add(StrPlunge, 2, ti, mi, lpPlunge, ImgPlunge);
                add.Add(StrOuts, 2, ti, mi, lpOuts, ImgOuts);
            }
        }
        // Tool is -1 in the default nodes, which makes LibPageMaterial return the entry of MatCopy
        // instead of a tool's own data.
        add.Add(StrDefaults, 1, -1, mi, lpTech, ImgDefaults);
        add.Add(StrTech, 2, -1, mi, lpTech, ImgDefTech);
        add.Add(StrPlunge, 2, -1, mi, lpPlunge, ImgDefPlunge);
        add.Add(StrOuts, 2, -1, mi, lpOuts, ImgDefOuts);
        add.Add(StrNewTool, 1, -1, mi, lpNewTool, ImgNew);
    }
    add.Add(StrAddMat, 0, -1, 0, lpAddMat, ImgNew);
}

} // namespace

// An unknown view leaves the list empty, since the old nodes are cleared first.
void BuildLibNodes(int View, const TLibTypeFilter& Filter, std::vector<TLibNode>& Nodes) {
    Nodes.clear();
    TNodeAdder add(Nodes);
    if (View == lvToolMat) {
        ToolViewNodes(Filter, add);
    } else if (View == lvMatTool) {
        MaterialViewNodes(Filter, add);
    }
}

std::string LibStateText(int View, const TLibSelection& Sel) {
    std::string s = View == lvMatTool ? "Mat-Tool" : "Tool-Mat";
    if (Sel.Page >= 0 && At(Sel.Page) < PageWords.size()) {
        s += PageWords[At(Sel.Page)];
    }
    return s + " TID:" + std::to_string(Sel.Tool) + " MID:" + std::to_string(Sel.Mat) +
           " PID:" + std::to_string(Sel.Plunge);
}

int MaxLibToolTID() {
    int m = -1;
    for (const TToolLib& lib : LibCopy) {
        m = std::max(m, lib.Tool.TID);
    }
    return LibCopy.empty() ? -1 : m;
}

int MaxLibMatMID() {
    int m = -1;
    for (const TMaterial& mat : MatCopy) {
        m = std::max(m, mat.MID);
    }
    return MatCopy.empty() ? -1 : m;
}

void MakeLibCopies() {
    LibCopy = Glob.ToolLib;
    MatCopy = Glob.Material;
}

// Replaces both lists whole, so MakeLibCopies must have run before; otherwise old or empty copies
// would overwrite the library.
void CommitLibCopies() {
    Glob.ToolLib = LibCopy;
    Glob.Material = MatCopy;
}

// Translates the Mat of a node into an index in the tool's own list. In the tool view it is that
// index already and is just checked against the size. In the material view it is a place in
// MatCopy, so the MID links the two: if MatCopy[3] has MID 7, the tool's list is searched for 7,
// not read at 3.
int LibToolMaterialIndex(int Tool, int Mat, int View) {
    const TToolLib* lib = LibCopyTool(Tool);
    if (lib == nullptr) {
        return -1;
    }
    if (View == lvToolMat) {
        return Mat >= 0 && At(Mat) < lib->Material.size() ? Mat : -1;
    }
    if (View != lvMatTool || Mat < 0 || At(Mat) >= MatCopy.size()) {
        return -1;
    }
    return MaterialIndexOfMID(lib->Material, MatCopy[At(Mat)].MID);
}

// Finds the data a page edits: a tool's own values for the material when Tool is given, else the
// material's defaults, which exist in the material view alone. A pointer into MatCopy is lost once
// materials are added or deleted, so it should not be kept across such a change.
TMaterial* LibPageMaterial(int Tool, int Mat, int View) {
    if (Tool >= 0) {
        return LibCopyMaterial(Tool, LibToolMaterialIndex(Tool, Mat, View));
    }
    if (View == lvMatTool && Mat >= 0 && At(Mat) < MatCopy.size()) {
        return &MatCopy[At(Mat)];
    }
    return nullptr;
}

// Choice is an index into MatCopy. The tool gets its own copy of the defaults, so later edits on
// either side do not affect the other. Duplicates are found by name through Upper, not by MID.
TLibMatPick AddLibMaterialToTool(int Tool, int Choice) {
    TToolLib* lib = LibCopyTool(Tool);
    if (lib == nullptr || Choice < 0 || At(Choice) >= MatCopy.size()) {
        return TLibMatPick::NotChosen;
    }
    const TMaterial& chosen = MatCopy[At(Choice)];
    const std::string name = Upper(chosen.Jmeno);
    for (const TMaterial& m : lib->Material) {
        if (Upper(m.Jmeno) == name) {
            return TLibMatPick::AlreadyThere;
        }
    }
    lib->Material.push_back(chosen);
    return TLibMatPick::Added;
}

TLibNameCheck CheckNewMaterialName(const std::string& Name) {
    if (Name.empty()) {
        return TLibNameCheck::Empty;
    }
    const std::string name = Upper(Name);
    for (const TMaterial& m : MatCopy) {
        if (Upper(m.Jmeno) == name) {
            return TLibNameCheck::Taken;
        }
    }
    return TLibNameCheck::Ok;
}

// With no materials the maximum is -1 and the result 1; with a highest MID of 7 it is 8.
int NewLibMaterialMID() {
    return std::max(MaxLibMatMID() + 1, 1);
}

// Returns the index of the new tool, which is the last one. The TID of Geo is replaced: 1 in an
// empty library, 8 after a highest TID of 7. Geo and Materials are copied before LibCopy grows, so
// they may refer to entries of LibCopy itself.
int AppendLibTool(const TTool& Geo, const std::vector<TMaterial>& Materials) {
    // The new entry, with TID 0 until it is set, takes part in the maximum.
    const int tid = std::max(MaxLibToolTID(), 0) + 1;
    TToolLib lib;
    lib.Tool = Geo;
    lib.Tool.TID = tid;
    ClearPasses(lib.Tool.Pruchod);
    lib.Material = Materials;
    LibCopy.push_back(std::move(lib));
    return static_cast<int>(LibCopy.size()) - 1;
}

// Tools behind the deleted one move down by one: after deleting tool 2, the former tool 3 is tool
// 2. An index out of range should come back as null from LibCopyTool, and then nothing is erased.
void DeleteLibTool(int Tool) {
    if (LibCopyTool(Tool) != nullptr) {
        LibCopy.erase(LibCopy.begin() + Tool);
    }
}

// Mat counts in the tool's own list; an index from the material view has to go through
// LibToolMaterialIndex first.
void DeleteLibToolMaterial(int Tool, int Mat) {
    if (LibCopyMaterial(Tool, Mat) != nullptr) {
        auto& list = LibCopy[At(Tool)].Material;
        list.erase(list.begin() + Mat);
    }
}

// Tools lose the material by name, whatever its MID there, while MatCopy loses just the entry at
// Mat. The name is taken before the erasing, as the entry is gone afterwards.
void DeleteLibMaterialEverywhere(int Mat) {
    if (Mat < 0 || At(Mat) >= MatCopy.size()) {
        return;
    }
    const std::string name = Upper(MatCopy[At(Mat)].Jmeno);
    for (TToolLib& lib : LibCopy) {
        std::erase_if(lib.Material, [&name](const TMaterial& m) { return Upper(m.Jmeno) == name; });
    }
    MatCopy.erase(MatCopy.begin() + Mat);
}

// Ext is given in lower case without a dot. With Ext "abc", both "tool" and "tool." become
// "tool.abc", "tool.ABC" is kept as typed, and "tool.txt" returns false with File unchanged.
bool LibExportFileName(const std::string& Chosen, const std::string& Ext, std::string& File) {
    const std::filesystem::path p(Chosen);
    std::string ext = p.extension().string();
    if (ext.empty() || ext == ".") {
        File = (ext.empty() ? Chosen + "." : Chosen) + Ext;
        return true;
    }
    ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (ext != Ext) {
        return false;
    }
    File = Chosen;
    return true;
}

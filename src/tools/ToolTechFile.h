// The tool geometry section GEO of a library tool, the technology section TECH (the cutting data
// of the 64 layer tools in a drawing, or of a library tool's materials), and the tool file
// (".tool") that holds a library tool whole.
#pragma once

#include "tools/ToolRec.h"
#include "tools/ToolSection.h"

#include <string>
#include <string_view>

// The eleven geometry lines of a tool, each Indent + key + "=" + value, shared by the GEO section
// and the tool geometry files.
void WriteToolGeoLines(std::string& Out, const TTool& Tool, std::string_view Indent);
// How a reader of those lines compares keys and reads the integer fields.
struct TGeoKeyRules {
    bool IgnoreCase = false;
    bool RoundIntegers = false; // else their integer part
};
// Takes one line's value when Key is one of the eleven; other keys are passed over.
void ReadToolGeoKey(TTool& Tool, std::string_view Key, const std::string& Value,
                    TGeoKeyRules Rules);

// GEO of library tool LibIndex of LibCopy.
void ToolGeoToText(std::string& Out, const std::string& FileName, int LibIndex);
// Creates or empties the file and writes the section; false when it was not written.
bool ToolGeoToFile(const std::string& FileName, int LibIndex);
void LinesToToolGeo(const TFileLines& Lines, const std::string& FileName, int LibIndex);
void FileToToolGeo(const std::string& FileName, int LibIndex);

// TECH: LibIndex -1 writes the job form of the table chosen by TmpCopy, else the library form of
// library tool LibIndex of LibCopy, for its material LibMatIndex or, with -1, for all of them.
void ToolTechToText(std::string& Out, const std::string& FileName, bool TmpCopy, int LibIndex,
                    int LibMatIndex);
// Appends to the file when Append is set, else creates or empties it first.
bool ToolTechToFile(const std::string& FileName, bool TmpCopy, bool Append, int LibIndex,
                    int LibMatIndex);
// Reads the first TECH section: the job form into the table chosen by TmpCopy when LibIndex is
// -1, else the library form into material LibMatIndex of library tool LibIndex of LibCopy.
void LinesToToolTech(const TFileLines& Lines, const std::string& FileName, bool TmpCopy,
                     int LibIndex, int LibMatIndex);
void FileToToolTech(const std::string& FileName, bool TmpCopy, int LibIndex, int LibMatIndex);

// The whole library tool: GEO, then the library forms of TECH, PLUNGES and OUTS of all its
// materials.
bool ToolToFile(const std::string& FileName, int LibIndex);

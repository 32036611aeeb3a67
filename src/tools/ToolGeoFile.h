// Tool geometry files (".geo"): the names, numbers, type and geometry of one layer tool, which
// the tool dialog saves and loads when tools are kept in files (default folder "TOOL" of the
// program folder). The tool dialog forwards its OpenToolGeo and SaveToolGeo here: it takes its
// edits into ToolCopy before saving and shows the tool again after loading.
#pragma once

#include <string>

// The folder "TOOL" of the program folder, where tool files and parameter sets are kept.
std::string ToolFolder();
// A chosen file name with its extension forced: the text after the last "." of the name replaced
// by Ext; "." + Ext appended to a name without ".".
std::string ForcedExtension(const std::string& Chosen, const std::string& Ext);
// The name a geometry file is saved under (extension "geo").
std::string GeoFileName(const std::string& Chosen);

// Reads the file into the tool of layer La (1..64) of ToolCopy; TID becomes -1. False when the
// file does not exist (logged).
bool FileToToolGeoLa(const std::string& FileName, int La);
// Writes the tool of layer La of ToolCopy; false when it was not written (logged).
bool ToolGeoLaToFile(const std::string& FileName, int La);

// The dialog steps: pick a file in the folder "TOOL" and load it; pick a name, confirm an
// overwrite and save. True when a file was loaded or saved.
bool OpenToolGeo(int La);
bool SaveToolGeo(int La);

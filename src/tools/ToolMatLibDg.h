// The tool and material library dialog TToolMatLibDialog ("Knihovna materiálu a nástrojů"): the
// library tools and materials in a tree of two views, with pages for a tool's geometry and for
// a material's cutting data, plunge strategies and outputs, edited in LibCopy and MatCopy and
// committed by OK.
#pragma once

#include "platform/qt/WidgetPool.h"
#include "tools/ToolMatLib.h"
#include "tools/ToolPagesDg.h"

#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <array>
#include <vector>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

class TToolMatLibDialog : public QDialog {
    Q_OBJECT
public:
    explicit TToolMatLibDialog(QWidget* owner);

    // Rebuilds the tree in View; without NoKeep the nodes keep their expanded state by index
    // (the first count + Offset of them for a negative Offset).
    void FillLibList(int View, bool NoKeep, int Offset);
    int NodeCount() const { return static_cast<int>(nodes_.size()); }

    // The pages: showing one from the working copies, and storing it back (false, after the
    // message, when a number is wrong; nothing is then changed).
    void ToolGeoToEdit(int t);
    bool EditToToolGeo(int t);
    void TechToEdit(int t, int m, int View);
    bool EditToTech(int t, int m, int View);
    void PlunToEdit(int t, int m, int View, int k);
    void PlunTmpToEdit(int t, int k);
    bool EditToPlunTmp(int k);
    void PlunTmpToMaterial(int t, int m, int View);
    void OutsToEdit(int t, int m, int View);
    bool EditToOuts(int t, int m, int View);
    void SetToolType(int ToolType);
    void SetPlungeControls(int t, int k);
    void SetPlungeType(int k, int Method);
    void NewGeo();
    void NewTech();
    void HoleFromSpiral();
    void SpiralFromHole();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildTree(QWidget& parent);
    void BuildFilter(QWidget& box);
    void BuildPages();
    void Connect();

    void FormShow();
    void TrVLibListChange(QTreeWidgetItem* item);
    void ShowSelectedPage();
    bool StorePage();
    void SbtnSaveNewClick();
    bool SaveNewMaterial();
    void SbtnDeleteClick();
    void SbtnExportClick();
    void SbtnImportClick();
    void SbtnOkClick();
    void SbtnCancelClick();
    void RgRSortByClick();
    void ChBoxTTypeMouseUp(int box);
    void SbtnShowAllClick();
    void CboxTTypeChange();
    void AddLibMaterialToTool(int ToolIndex);
    void ResetLibSelection();
    // ToolLibImgList from the program folder; none when its picture cannot be read.
    void LoadNodeImages();
    QIcon NodeIcon(const TLibNode& n) const;
    void SetCaptions(const char* word);
    void EnableCommands(bool on);
    void UnitsClick(bool ap);
    // The edit's value between millimetres and percent of d, by the unit button's caption;
    // false, changing nothing, for no number or a switch to percent without a diameter.
    bool SwitchUnits(const char* Edit, const char* Button, Extended d,
                     std::string (*Format)(Extended), bool& Percent);
    void SbtnSpiralRadUnitsClick();
    void SetPlunge();
    void TabControlPlungeChange(int index);
    void RecalcRezPod(int field);
    void RecalcRezPodAll();

    // Reading the pages into records: every number checked first, the record written only when
    // all are valid. The tool type decides which fields are read (-1: all).
    bool ReadGeoPage(TTool& tool);
    bool ReadTechPage(TToolTech& tech, int toolType);
    bool ReadPlungePage(TToolPlunge& p);
    bool ReadOutsPage(TToolOutputs& o);
    void GeoToControls(const TTool& t);
    void ShowPage(int page);
    TMaterial* PageMaterial(int t, int m, int View) const;
    // The lower diameter of the selected library tool; false without one.
    bool SelectedToolDia(Extended& d) const;

    TWidgetPool pool_;
    QTreeWidget* tree_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QTabBar* plungeTabs_ = nullptr;
    std::array<QCheckBox*, 13> types_{};
    std::array<QRadioButton*, 2> views_{};
    QPushButton* saveNew_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* import_ = nullptr;

    int view_ = lvToolMat;
    TLibSelection sel_;
    int selNode_ = -1;
    bool newMode_ = false;                // LibNewMode: a node for a new entry is selected
    TLibTypeFilter filter_{};             // TypeFilter
    bool showAll_ = true;                 // the state the next "Všechny / žádný" click toggles
    std::vector<TLibNode> nodes_;         // LibNodeMap, by absolute node index
    std::vector<QTreeWidgetItem*> items_; // the tree's items in the same order
    std::vector<QPixmap> nodeImages_;     // ToolLibImgList, by image index
    TPlungeObjects plunTmp_{};            // PlunTmp
    int plunEntry_ = 0;                   // the entry the next EditToPlunTmp stores into
    bool filling_ = false;                // the tree or the controls being filled: handlers quiet
    Extended helixDia_ = 0;               // the lower diameter the helix coupling read last
    TRezPodBinding rezPod_;
};

// Creates the dialog for the main window and installs it for the CAM menu's library item.
void InstallToolMatLibDialog(QWidget* mainWindow);

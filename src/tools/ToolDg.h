// The tool dialog TToolDialog ("Parametry obrábění"): the 64 layer tools of the job with their
// layer settings, pass tables, cutting data, plunge strategies and outputs, edited in ToolCopy
// and committed by OK, which marks or regenerates the operations whose tool changed.
#pragma once

#include "platform/qt/WidgetPool.h"
#include "tools/ToolLocDg.h"
#include "tools/ToolPagesDg.h"
#include "tools/ToolPassGrid.h"
#include "tools/UniRezPod.h"

#include <QDialog>

class QTabBar;
class QTabWidget;
class QTableWidget;
class QLineEdit;
class QLabel;

class TToolDialog : public QDialog {
    Q_OBJECT
public:
    explicit TToolDialog(QWidget* owner);

    // The layer whose tool the controls show (the tab index + 1).
    int CurrentLayer() const;
    // Shows tab La - 1 at the next showing (and now, when shown).
    void SelectLayer(int La);

    void ToolToEdit(int Num, bool LayPar);
    void EditToTool(int Num, bool LayPar);
    void PruchodToEdit(int num);
    void EditToPruchod(int Num);
    void TechToEdit(int Tindex);
    void EditToToolTech(int Tindex);
    void OutsToEdit(int Tindex);
    void EditToToolOuts(int Tindex);
    // "Použít": the page of layer La into ToolCopy, the outputs into the layer's controls, the
    // pass table rebuilt for its depth, and the layer's operations regenerated with AutoRegen.
    void ApplyToolToLay(int La, int Par, int Plun);
    // The cutting-conditions calculator on this dialog's controls, for all eight fields in turn.
    void RecalcRezPodAll();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildInfoGeoPage(QWidget& page);
    void BuildTechPage(QWidget& page);
    void BuildPlungePage(QWidget& page);
    void BuildOutputsPage(QWidget& page);
    void BuildLayerPanel(QWidget& panel);
    void BuildGrid(QWidget& parent);
    void Connect();

    void FormShow();
    void TabControlChange(int index);
    void BitBtnOKClick();
    void BitBtnCancelClick();
    void BtnApplyClick();
    void BtnCopyToolClick();
    void BtnGeneralParamClick();
    void BtnToolTestClick();
    void BtnReportClick();
    void BtnSaveSetClick();
    void BtnOpenSetClick();
    void BtnOpenToolClick(bool shift);
    void BtnSaveToolClick(bool shift);
    void SaveToolToLib(int La);
    void OpenGeoKeepingPasses(int La);
    TToolLocSteps LocSteps(int La);
    void ObrobClick();
    void UnitsClick(bool ap);
    void CboxToolTTypeChange();
    void ToolTypeToEdit(int t);
    void BtnToolCalculateAngleClick();
    void BtnLayConstIncrementClick();
    void BtnLayClearTabClick();

    // Plunge page.
    void TabControlToolPlungeChange(int index);
    void SetPlunge();
    void ShowToolPlungeImage(int kind, int method);
    void EnablePlungeMethods();
    void HelixDiaToHoleDia();
    void HoleDiaToHelixDia();
    void SbtnToolSpiralRadUnitsClick();
    void FeedButtonClick(bool percent);

    void RecalcRezPod(int field);
    void PaintPageFlags();
    void GridToCells(const TPassGrid& grid);
    TPassGrid CellsToGrid() const;
    void ShowPicture(const char* label, const std::string& file);

    template <typename T>
    T& Find(const char* name) const;
    QString Text(const char* edit) const;
    void SetText(const char* edit, const std::string& text);
    void SetLabelRed(const char* label, bool red);

    TWidgetPool pool_;
    QTabBar* tabs_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTabBar* plungeTabs_ = nullptr;
    QTableWidget* grid_ = nullptr;
    bool filling_ = false;      // controls being filled: their change handlers stay quiet
    int selectLayer_ = 0;       // the layer to show at the next showing; 0 keeps the tab
    Extended helixToolDia_ = 0; // the lower diameter the helix coupling read last
    std::array<bool, RezPodPageCount> pageFlags_{}; // the calculator's pages to draw red
    TRezPodBinding rezPod_;                         // the calculator on this dialog's controls
};

// The dialog of the run (made by InstallToolDialog); null before.
TToolDialog* ToolDialogForm();
// Shows the dialog modally on layer La (1..64; another value keeps its tab); the ModalResult.
int ShowToolDialog(int La);
// Creates the dialog for the main window and installs it for TOOL.
void InstallToolDialog(QWidget* mainWindow);

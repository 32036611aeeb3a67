// The new-job wizard TNewFileDialog: job type or a recent drawing, material and stock, page by
// page in PageControl1.
#pragma once

#include "formats/NewFileDgState.h"
#include "platform/qt/WidgetPool.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <array>

class TNewFileDialog : public QDialog {
    Q_OBJECT
public:
    explicit TNewFileDialog(QWidget* owner);
    ~TNewFileDialog() override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // A group of radio buttons Name0, Name1 ... with the choices' captions; choosing one runs
    // Click with its index.
    template <std::size_t N>
    QGroupBox& RadioGroup(QWidget& Page, const char* Name, const char* Title,
                          const std::array<TNewFileChoice, N>& Choices,
                          std::array<QRadioButton*, N>& Buttons, void (*Click)(int));
    QWidget& BuildJobPage();
    QWidget& BuildMatPage();
    QWidget& BuildStockPage();
    QGroupBox& BuildSizeBox(QWidget& Page);
    QGroupBox& BuildOriginBox(QWidget& Page);
    // A handler of the plain side run on a user's change, then the controls shown as it left
    // them; the changes made while they are shown run no handler.
    template <typename F>
    void OnChange(F handler);
    void StateToControls();

    QTabWidget pageControl1_;
    QLabel labTemplate_;
    QComboBox cBoxTemplate_;
    QPushButton bitBtnBack_, bitBtnOk_;
    // The pages' controls live in the pool, each made after the page or group that holds it.
    TWidgetPool pool_;
    std::array<QRadioButton*, NewFileJobTypeCount> jobTypes_{};
    std::array<QRadioButton*, NewFileStockShapeCount> stockShapes_{};
    std::array<QRadioButton*, NewFileOriginCount> origins_{};
    QLabel *imgJobType_ = nullptr, *imgStockSizeNone_ = nullptr, *imgStockShape_ = nullptr,
           *imgStockOrig_ = nullptr;
    std::array<QLabel*, 3> labXyz_{};
    QLabel* labUnitZ_ = nullptr;
    QListWidget *lBoxFileHist_ = nullptr, *lBoxMat_ = nullptr;
    QCheckBox* chBoxFullpath_ = nullptr;
    QPlainTextEdit* memoTools_ = nullptr;
    QGroupBox *grBoxStockSizeNone_ = nullptr, *grBoxStockSizeBox_ = nullptr;
    std::array<QLineEdit*, 3> editStock_{};
    bool syncing_ = false;
};

// Makes NEW and the start-up show the wizard, owned by mainWindow.
void InstallNewFileDialog(QWidget* mainWindow);

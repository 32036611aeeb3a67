// The OK and Cancel buttons of a form (BitBtnOK, the default, and BitBtnCancel), right-aligned
// in a row appended to the form's layout.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <functional>

inline void AddOkCancelRow(TWidgetPool& pool, QDialog& form, QBoxLayout& layout,
                           const std::function<void()>& onOk,
                           const std::function<void()>& onCancel) {
    auto& ok = pool.Make<QPushButton>(QStringLiteral("OK"), &form);
    ok.setObjectName("BitBtnOK");
    ok.setDefault(true);
    auto& cancel = pool.Make<QPushButton>(QStringLiteral("Storno"), &form);
    cancel.setObjectName("BitBtnCancel");
    auto& buttons = pool.Make<QHBoxLayout>();
    buttons.addStretch(1);
    buttons.addWidget(&ok);
    buttons.addWidget(&cancel);
    layout.addLayout(&buttons);
    QObject::connect(&ok, &QPushButton::clicked, &form, onOk);
    QObject::connect(&cancel, &QPushButton::clicked, &form, onCancel);
}

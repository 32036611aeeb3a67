// Ownership of the controls a form builds at run time: each is held here and freed with the
// form, children before their parents (the reverse of their making), so that Qt's own freeing
// of a parent's children never meets one that is already gone.
#pragma once

#include <QObject>
#include <memory>
#include <utility>
#include <vector>

class TWidgetPool {
public:
    TWidgetPool() = default;
    TWidgetPool(const TWidgetPool&) = delete;
    TWidgetPool& operator=(const TWidgetPool&) = delete;
    ~TWidgetPool() {
        while (!Items.empty()) {
            Items.pop_back();
        }
    }

    template <typename T, typename... Args>
    T& Make(Args&&... args) {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *item;
        Items.push_back(std::move(item));
        return ref;
    }

private:
    std::vector<std::unique_ptr<QObject>> Items;
};

/*
 * Keeps show functions in a map by name; registering a name again replaces the earlier function.
 */
#include "platform/Forms.h"

#include "model/UniLog.h"
#include "platform/Ui.h"

#include <map>

namespace {

std::map<std::string, TFormShow>& Registry() {
    static std::map<std::string, TFormShow> forms;
    return forms;
}

} // namespace

void RegisterForm(const std::string& name, TFormShow show) {
    Registry()[name] = std::move(show);
}

void ClearForms() {
    Registry().clear();
}

int ShowForm(const std::string& name) {
    const auto it = Registry().find(name);
    // An empty function counts as missing, since calling an empty std::function would throw.
    if (it == Registry().end() || !it->second) {
        LogAdd("Err:no form " + name);
        return mrCancel;
    }
    return it->second();
}

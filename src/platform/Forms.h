// The program's modal forms by name, so that plain units can show one: the Qt side registers
// each form's show function when it creates the form; tests register their own.
#pragma once

#include <functional>
#include <string>

// Shows the form modally and returns its modal result (mrOk, mrCancel ...).
using TFormShow = std::function<int()>;

void RegisterForm(const std::string& name, TFormShow show);
// Forgets every registered form (the window that created them is gone).
void ClearForms();
// The form's modal result; mrCancel, with an Err log line, when no such form exists.
int ShowForm(const std::string& name);

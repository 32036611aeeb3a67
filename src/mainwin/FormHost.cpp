/*
 * Holds one host pointer without owning it; null until set.
 */
#include "mainwin/FormHost.h"

namespace {

TFormHost* InstalledHost = nullptr;

} // namespace

TFormHost* FormHost() {
    return InstalledHost;
}

void SetFormHost(TFormHost* host) {
    InstalledHost = host;
}

/*
 * Holds a pointer it does not own, null until set.
 */
#include "platform/HttpClient.h"

namespace {

THttpClient* Installed = nullptr;

} // namespace

THttpClient* HttpClient() {
    return Installed;
}

void SetHttpClient(THttpClient* Client) {
    Installed = Client;
}

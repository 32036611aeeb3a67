// The HTTP client of the update check: a HEAD request and a GET whose body is collected, both
// asynchronous, with progress and cancel. The program installs the Qt client; none is installed
// in tests that do not start one.
#pragma once

#include <functional>
#include <memory>
#include <string>

enum class THttpOutcome {
    Ok,           // status 200, the whole body
    NoConnection, // refused, no such host, timed out
    Status,       // an answer other than 200
    Broken,       // the transfer broke off, came short or grew beyond its limit
    Cancelled,
};

struct THttpResult {
    THttpOutcome Outcome = THttpOutcome::NoConnection;
    int Status = 0;
    std::string StatusText;
    std::string Error; // the reason, for the log
};

class THttpClient {
public:
    using TDone = std::function<void(const THttpResult&)>;
    // Content length (-1 when the server gives none) and the bytes read so far.
    using TProgress = std::function<void(long long, long long)>;
    using TBodyDone = std::function<void(const THttpResult&, std::string&& Body)>;

    virtual ~THttpClient() = default;
    virtual void Head(const std::string& Url, TDone Done) = 0;
    // A body (or an announced length) beyond MaxBytes is not collected: the transfer is broken
    // off and reported Broken, so that no server can fill the memory.
    virtual void Get(const std::string& Url, long long MaxBytes, TProgress Progress,
                     TBodyDone Done) = 0;
    // Cancels the running request; its Done then reports Cancelled.
    virtual void Cancel() = 0;
    // No data for this long ends a request as NoConnection (a HEAD) or Broken (a GET).
    virtual void SetTimeout(int Ms) = 0;
};

THttpClient* HttpClient();
void SetHttpClient(THttpClient* Client);

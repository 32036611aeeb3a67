// The HTTP client on Qt Network: one request at a time, redirects not followed.
#pragma once

#include "platform/HttpClient.h"

#include <QNetworkAccessManager>
#include <QPointer>

class QNetworkReply;

class TQtHttpClient : public THttpClient {
public:
    TQtHttpClient();
    ~TQtHttpClient() override;
    void Head(const std::string& Url, TDone Done) override;
    void Get(const std::string& Url, long long MaxBytes, TProgress Progress,
             TBodyDone Done) override;
    void Cancel() override;
    void SetTimeout(int Ms) override { timeoutMs_ = Ms; }

private:
    QNetworkReply* Start(const std::string& Url, bool Head);
    THttpResult Result(QNetworkReply& Reply, bool Complete) const;

    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> running_;
    bool cancelled_ = false;
    long long tooLarge_ = -1; // the limit the running body went beyond, -1 while within it
    int timeoutMs_ = 15000;
};

/*
 * Runs HEAD and GET requests asynchronously and reports each through a callback. Start clears the
 * flags of the previous run and remembers the reply; the finished handler has Result turn the
 * reply and those flags into an outcome, then calls Done. Cancel and the size limit work by
 * setting their flag and aborting, which leads to the same finished handler.
 */
#include "platform/qt/QtHttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <string>

namespace {

constexpr int StatusOk = 200;

} // namespace

TQtHttpClient::TQtHttpClient() = default;

TQtHttpClient::~TQtHttpClient() {
    // The QPointer becomes null once the reply is deleted, so an old reply is not touched here.
    if (running_) {
        running_->abort();
    }
}

QNetworkReply* TQtHttpClient::Start(const std::string& Url, bool Head) {
    QNetworkRequest request(QUrl(QString::fromStdString(Url)));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs_);
    cancelled_ = false;
    tooLarge_ = -1;
    running_ = Head ? manager_.head(request) : manager_.get(request);
    return running_;
}

THttpResult TQtHttpClient::Result(QNetworkReply& Reply, bool Complete) const {
    THttpResult r;
    r.Status = Reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.StatusText =
        Reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    r.Error = Reply.errorString().toStdString();
    // The client's own reasons come first: a reply aborted after its 200 header arrived would
    // otherwise be reported as Broken.
    if (cancelled_) {
        r.Outcome = THttpOutcome::Cancelled;
    } else if (tooLarge_ >= 0) {
        r.Outcome = THttpOutcome::Broken;
        r.Error = "answer larger than " + std::to_string(tooLarge_) + " bytes";
    } else if (r.Status == 0) {
        // The status attribute is unset until an HTTP answer arrives, and toInt() makes that 0.
        r.Outcome = THttpOutcome::NoConnection;
    } else if (r.Status != StatusOk) {
        // Redirects such as 301 end here too, since Start does not let Qt follow them.
        r.Outcome = THttpOutcome::Status;
    } else if (Reply.error() != QNetworkReply::NoError || !Complete) {
        r.Outcome = THttpOutcome::Broken;
    } else {
        r.Outcome = THttpOutcome::Ok;
    }
    return r;
}

void TQtHttpClient::Head(const std::string& Url, TDone Done) {
    QNetworkReply* reply = Start(Url, true);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, Done] {
        const THttpResult r = Result(*reply, true);
        // The reply is still emitting its signal, so it is deleted later from the event loop.
        reply->deleteLater();
        Done(r);
    });
}

void TQtHttpClient::Get(const std::string& Url, long long MaxBytes, TProgress Progress,
                        TBodyDone Done) {
    QNetworkReply* reply = Start(Url, false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [this, reply, MaxBytes, Progress](qint64 read, qint64 total) {
                         // With a limit of 1000, an announced total of 5000 stops at the first
                         // report. An unknown total is -1, and then only the bytes read count.
                         if (read > MaxBytes || total > MaxBytes) {
                             // Set before abort(), which emits finished and so reaches Result
                             // before returning.
                             tooLarge_ = MaxBytes;
                             reply->abort();
                             return;
                         }
                         Progress(total, read);
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, Done] {
        std::string body = reply->readAll().toStdString();
        // A body shorter than the length the server announced came short.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool complete =
            !length.isValid() || length.toLongLong() == static_cast<long long>(body.size());
        const THttpResult r = Result(*reply, complete);
        reply->deleteLater();
        Done(r, std::move(body));
    });
}

void TQtHttpClient::Cancel() {
    if (running_ && running_->isRunning()) {
        cancelled_ = true;
        running_->abort();
    }
}

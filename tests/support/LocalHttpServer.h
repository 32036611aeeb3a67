// A small HTTP/1.1 server on 127.0.0.1 for the update check's tests: each path answers with
// its status, body and misbehaviour (no length, a body cut short, no answer at all, a body
// sent slowly); every other path is a 404 with an HTML page. Never the internet.
#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

class TLocalHttpServer {
public:
    struct TRoute {
        int Status = 200;
        std::string Reason = "OK";
        std::string Body;
        bool NoLength = false;   // no Content-Length; the end of the connection ends the body
        long long CutAfter = -1; // the connection closes after this many bytes of the body
        bool Stall = false;      // the request is read and never answered
        int SlowChunk = 0;       // the body in chunks of this size, one every SlowMs
        int SlowMs = 20;
    };

    TLocalHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { Read(*s); });
            }
        });
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
    // Closes the port: the next request is refused.
    void Close() { server_.close(); }

    std::map<std::string, TRoute> Routes;
    std::vector<std::string> Requests; // "HEAD /path", "GET /path"

private:
    void Read(QTcpSocket& s) {
        QByteArray& buf = pending_[&s];
        buf += s.readAll();
        const int end = buf.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QList<QByteArray> words = buf.left(buf.indexOf("\r\n")).split(' ');
        pending_.erase(&s);
        if (words.size() < 2) {
            s.disconnectFromHost();
            return;
        }
        const std::string method = words[0].toStdString();
        const std::string path = words[1].toStdString();
        Requests.push_back(method + " " + path);
        TRoute route;
        if (auto it = Routes.find(path); it != Routes.end()) {
            route = it->second;
        } else {
            route = {404, "Not Found", "<html><body><h1>404 Not Found</h1></body></html>"};
        }
        if (route.Stall) {
            return;
        }
        std::string head = "HTTP/1.1 " + std::to_string(route.Status) + " " + route.Reason + "\r\n";
        if (!route.NoLength) {
            head += "Content-Length: " + std::to_string(route.Body.size()) + "\r\n";
        }
        head += "Connection: close\r\n\r\n";
        s.write(head.data(), static_cast<qint64>(head.size()));
        if (method != "GET") {
            s.disconnectFromHost();
            return;
        }
        std::string body = route.Body;
        if (route.CutAfter >= 0) {
            body.resize(static_cast<std::size_t>(route.CutAfter));
        }
        if (route.SlowChunk > 0) {
            SendSlowly(&s, std::move(body), route.SlowChunk, route.SlowMs);
            return;
        }
        s.write(body.data(), static_cast<qint64>(body.size()));
        s.disconnectFromHost();
    }

    void SendSlowly(QTcpSocket* s, std::string rest, int chunk, int ms) {
        const std::string part = rest.substr(0, static_cast<std::size_t>(chunk));
        s->write(part.data(), static_cast<qint64>(part.size()));
        rest.erase(0, part.size());
        if (rest.empty()) {
            s->disconnectFromHost();
            return;
        }
        QTimer::singleShot(ms, s, [this, s, rest = std::move(rest), chunk, ms]() mutable {
            SendSlowly(s, std::move(rest), chunk, ms);
        });
    }

    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> pending_;
};

#include "platform/qt/QtParallelPort.h"

#include <QFile>

namespace {

constexpr const char* FirstParallelPort = "/dev/lp0";

} // namespace

bool QtParallelPort::Send(std::string_view Bytes, std::string& Error) {
    QFile port(QString::fromLatin1(FirstParallelPort));
    // A device is written as it is: no truncation, no temporary file.
    if (!port.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Error = FirstParallelPort + std::string(": ") + port.errorString().toStdString();
        return false;
    }
    const qint64 size = static_cast<qint64>(Bytes.size());
    qint64 done = 0;
    while (done < size) {
        const qint64 n = port.write(Bytes.data() + done, size - done);
        if (n <= 0) {
            Error = FirstParallelPort + std::string(": ") + port.errorString().toStdString();
            return false;
        }
        done += n;
    }
    port.close();
    return true;
}

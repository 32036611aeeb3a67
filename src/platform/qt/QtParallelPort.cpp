#include "platform/qt/QtParallelPort.h"

#include <QFile>

bool QtParallelPort::Send(std::string_view Bytes, std::string& Error) {
    QFile port(QString::fromStdString(device_));
    const auto failed = [&] {
        Error = device_ + ": " + port.errorString().toStdString();
        return false;
    };
    // A device is written as it is, no temporary file; without the device no file of its name
    // is made, so that a missing port is a failure and not a send.
    if (!port.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        return failed();
    }
    const auto size = static_cast<qint64>(Bytes.size());
    qint64 done = 0;
    while (done < size) {
        const qint64 n = port.write(Bytes.data() + done, size - done);
        if (n <= 0) {
            return failed();
        }
        done += n;
    }
    port.close();
    return true;
}

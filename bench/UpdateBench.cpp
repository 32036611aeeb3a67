// The update check's largest transfer: a 50 MB installer fetched from a server on 127.0.0.1,
// stored, its detached signature fetched and verified, the verified bytes started. Reported with
// it: the longest the event loop went without running (the window's responsiveness).
#include "BenchApp.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/QtHttpClient.h"
#include "services/UniUpdate.h"
#include "support/LocalHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The shift binds to an unsigned 50 and gives 52,428,800 bytes, which fits a 32-bit unsigned
// value.
constexpr std::size_t InstallerBytes = 50u << 20;
// The timer's own interval is part of every measured gap, so a loop that is never held up still
// reports about 5 ms.
constexpr int TickMs = 5;

// Says Yes to the download question.
class YesUi : public Ui {
public:
    void ShowMessage(const std::string&) override {}
    // Any question is answered at once, so no dialog can hold up the timed loop.
    int MessageDlg(const std::string&, DlgType, DlgButtons) override { return mrYes; }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool OpenFileDialog(const std::string&, const std::string&, std::string&) override {
        return false;
    }
    bool SaveFileDialog(const std::string&, const std::string&, std::string&) override {
        return false;
    }
};

std::string PublicPem(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PUBKEY(bio.get(), key);
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, which has no terminating null and goes with the
    // BIO; hence the copy by length before returning.
    const long n = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(n));
}

std::string Sign(EVP_PKEY* key, const std::string& data) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 takes no separate digest, so the digest argument is null, and the data must be
    // signed in one call. The first EVP_DigestSign below only asks for the signature's size.
    EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key);
    std::size_t n = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    EVP_DigestSign(ctx.get(), nullptr, &n, in, data.size());
    std::string sig(n, '\0');
    EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &n, in, data.size());
    sig.resize(n);
    return sig;
}

void BM_DownloadAndVerifyInstaller(benchmark::State& state) {
    App();
    ResetGlobals();
    LogSetClock([] { return TimeOfDay{12, 34, 56, 7}; });
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string.
    std::string pattern = (fs::temp_directory_path() / "lumenarch-bench-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    Glob.ProgramDir = dir.string();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free);
    std::string installer = "#!/bin/sh\nexit 0\n";
    // The padding starts on a new line after "exit 0", so a shell running the script stops before
    // it.
    installer.resize(InstallerBytes, '#');
    TLocalHttpServer server;
    server.Routes[VerInfoUrlPath] = {200, "OK", "9.0"};
    server.Routes[InstallerUrlPath] = {200, "OK", installer};
    server.Routes[std::string(InstallerUrlPath) + SignatureSuffix] = {200, "OK",
                                                                      Sign(key.get(), installer)};
    // Each temporary stream is closed at the end of its statement, so both files are complete
    // before the check starts.
    std::ofstream(dir / "Publisher.pem") << PublicPem(key.get());
    std::ofstream(dir / UpdateCfgName) << "Server=" << server.Base() << "\n";
    TQtHttpClient client;
    SetHttpClient(&client);
    YesUi ui;
    SetUi(&ui);
    // Declared outside the loop, so the counter reports the worst gap of all iterations, not of
    // the last one.
    qint64 longestGap = 0;
    for (auto _ : state) {
        bool ended = false;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticks;
        // restart() returns the milliseconds since the previous tick and begins the next
        // measurement in the same call.
        QObject::connect(&ticks, &QTimer::timeout,
                         [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        ticks.start(TickMs);
        RunUpdateCheck([&ended] { ended = true; });
        // The callback writes to a local of this iteration, so the loop must not be left before it
        // has run.
        while (!ended) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        benchmark::DoNotOptimize(ended);
    }
    state.counters["longest_loop_gap_ms"] = static_cast<double>(longestGap);
    // The globals point at locals of this function and are cleared before those are destroyed.
    SetUi(nullptr);
    SetHttpClient(nullptr);
    fs::remove_all(dir);
    ResetGlobals();
}
BENCHMARK(BM_DownloadAndVerifyInstaller)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

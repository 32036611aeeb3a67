// The update check against a server of the test's own on 127.0.0.1: the version file's answers,
// the failures that lead to the switch-off question, the switch-off in "Default.cfg", and the
// installer downloaded, verified with a publisher key made here and started.
#include "services/UniUpdate.h"

#include "mainwin/FormHost.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "platform/SafeFile.h"
#include "platform/Signature.h"
#include "platform/qt/QtHttpClient.h"
#include "services/ServiceTexts.h"
#include "services/SetDgCfg.h"
#include "support/Fixture.h"
#include "support/LocalHttpServer.h"
#include "tools/ToolSection.h"

#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

namespace fs = std::filesystem;

// Runs the update check from end to end: the Qt client fetches from a local server, the user's
// replies are queued in Ui.Answers, and the outcome is read from the messages, the status and
// download panels, the log, the files in ProgramDir and the number of window closes counted here.
// Routes and answers have to be in place before the check starts. It finishes asynchronously, so a
// test waits in the event loop for its callback. Client and host are registered globally by
// pointer for the length of one test. The tests that walk a case table reset the check, the
// messages and the routes before each row.
class ClosingHost : public TFormHost {
public:
    // A count and not a flag, so that a window asked to close twice would show as 2.
    int Closes = 0;
    void RepaintView() override {}
    void PaintForm() override {}
    void Maximise() override {}
    bool ApplyStyle(const std::string&) override { return false; }
    void CloseWindow() override { ++Closes; }
};

// A publisher's key pair, made for the test.
class TPublisher {
public:
    // The generated key belongs to this object and is freed with it. Each instance makes a new
    // pair, so a second publisher's signature can't match the first one's key.
    TPublisher() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free) {}
    std::string PublicPem() const {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
        PEM_write_bio_PUBKEY(bio.get(), key_.get());
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio.get(), &data);
        // The pointer leads into the memory BIO's own buffer, so the text is copied out before the
        // BIO is freed on return.
        return std::string(data, static_cast<std::size_t>(n));
    }
    std::string Sign(const std::string& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    EVP_MD_CTX_free);
        // No digest is named, because Ed25519 does its own hashing and OpenSSL refuses one here.
        // For the same reason the data is signed in one call and not fed in pieces.
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get());
        std::size_t n = 0;
        const auto* in = reinterpret_cast<const unsigned char*>(data.data());
        // With no output buffer the call only reports the length needed, 64 bytes for Ed25519. The
        // second call writes the signature and sets n to the length used.
        EVP_DigestSign(ctx.get(), nullptr, &n, in, data.size());
        std::string sig(n, '\0');
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &n, in,
                       data.size());
        sig.resize(n);
        return sig;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

// Public: the case tables set the server up through the fixture.
class UniUpdateTest : public LumenarchTest {
public:
    void SetUp() override {
        // The base class comes first, since the files below are written into its ProgramDir.
        LumenarchTest::SetUp();
        InitLanguage();
        SetHttpClient(&client);
        SetFormHost(&host);
        WriteUpdateCfg(server.Base(), 2000);
        // The settings written above name no PublisherKey, so the check has to find the key under
        // this name by default.
        std::ofstream(ProgramDir / "Publisher.pem") << publisher.PublicPem();
    }
    void TearDown() override {
        // Both pointers lead to members of this fixture, which is destroyed after TearDown. Left
        // registered, they would dangle into the next test.
        SetFormHost(nullptr);
        SetHttpClient(nullptr);
        LumenarchTest::TearDown();
    }
    void WriteUpdateCfg(const std::string& base, int timeoutMs) {
        std::ofstream(ProgramDir / UpdateCfgName)
            << "Server=" << base << "\nTimeoutMs=" << timeoutMs << "\n";
    }
    // Runs the check to its end, as the event loop of the window would.
    bool Check() {
        bool ended = false;
        // The call can return before the check has ended; the callback marks the end. qWaitFor
        // keeps the event loop running, without which the network replies would never be
        // delivered. False means that the end was not reached within 10 seconds, which the callers
        // assert against.
        RunUpdateCheck([&ended] { ended = true; });
        return QTest::qWaitFor([&ended] { return ended; }, 10000);
    }
    // Replaces the whole route, so special settings such as NoLength have to be made after this
    // call.
    void Version(const std::string& body) { server.Routes[VerInfoUrlPath] = {200, "OK", body}; }
    // An installer that writes its arguments next to the program folder's files.
    std::string Installer() const {
        // The arguments are joined by "$*" and written without a line end. The path stands in
        // single quotes so that a blank in it does not split it. That the output file exists at
        // all shows that the installer was run.
        return "#!/bin/sh\nprintf '%s' \"$*\" > '" + (ProgramDir / "installer-args").string() +
               "'\n";
    }
    void OfferInstaller(const std::string& body, const std::string& signature) {
        // 3.0 is above the installed 2.593, so the check gets as far as the download question.
        Version("3.0");
        server.Routes[InstallerUrlPath] = {200, "OK", body};
        server.Routes[std::string(InstallerUrlPath) + SignatureSuffix] = {200, "OK", signature};
    }
    bool Has(const std::string& line) const {
        const std::vector<std::string> log = LogMessages();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    // The server is running before SetUp asks for its address. Members are destroyed in reverse
    // order, so the client goes before the server it talks to.
    TLocalHttpServer server;
    TQtHttpClient client;
    ClosingHost host;
    TPublisher publisher;
};

const std::string SwitchOffQuestion =
    "Není možné zkontrolovat aktualizace.\r\n\r\nChcete vypnout kontrolu aktualizace?";

TEST_F(UniUpdateTest, TheVersionFileDecidesWhetherToAsk) {
    struct TCase {
        const char* Name;
        std::function<void(UniUpdateTest&)> Serve;
        std::vector<std::string> Messages; // the questions, each answered No
        const char* Status;
        int Color;
        bool VersionKept; // only a whole answer of status 200 is kept as the version file
    };
    // The returned function owns its copy of the text, because it is called long after the table
    // was built.
    const auto version = [](std::string v) {
        return [v = std::move(v)](UniUpdateTest& t) { t.Version(v); };
    };
    // Versions compare as decimal numbers: 2.593 is below 2.6, although 593 is more than 6 when
    // taken part by part. The comma of "2,6 beta" is read as a decimal point and the word after it
    // is dropped.
    const std::string newer = "Aktualizace dostupná\r\nNa webu je dostupná novější verze.\r\n\r\n"
                              "Instalovaná verze:2.593\r\nVerze aktualizace:2.6\r\n\r\n"
                              "Chcete stáhnout a nainstalovat novější verzi?";
    // Text without a number leaves the state unknown but asks nothing, while an empty file leads
    // to the switch-off question. The limit is tested from both sides: "2.5\r\n" is 5 bytes, so
    // with VerInfoMaxBytes - 5 more the file is exactly as long as allowed, and the next row is 5
    // bytes over.
    const std::vector<TCase> cases = {
        {"current", version("2.5\r\n"), {}, "Aktuální", UpdateGreen, true},
        {"same", version("2.593"), {}, "Aktuální", UpdateGreen, true},
        {"newer beta", version("2,6 beta\r\n"), {newer}, "NEAKTUÁLNÍ", UpdateRed, true},
        {"no number", version("abc"), {}, "Nezjištěno", UpdateYellow, true},
        {"empty", version(""), {SwitchOffQuestion}, "Nezjištěno", UpdateYellow, true},
        // No server may fill the memory: a version file beyond its limit is refused, with or
        // without an announced length; one just within it is read.
        {"within the limit",
         version("2.5\r\n" + std::string(VerInfoMaxBytes - 5, '#')),
         {},
         "Aktuální",
         UpdateGreen,
         true},
        {"too large",
         version("9.0\r\n" + std::string(VerInfoMaxBytes, '#')),
         {SwitchOffQuestion},
         "Nezjištěno",
         UpdateYellow,
         false},
        {"too large without length",
         [](UniUpdateTest& t) {
             // With no length announced the excess can't be known beforehand, so the client has to
             // count the bytes as they arrive.
             t.Version("9.0\r\n" + std::string(4 * VerInfoMaxBytes, '#'));
             t.server.Routes[VerInfoUrlPath].NoLength = true;
         },
         {SwitchOffQuestion},
         "Nezjištěno",
         UpdateYellow,
         false},
        {"404 page", [](UniUpdateTest&) {}, {SwitchOffQuestion}, "Nezjištěno", UpdateYellow, false},
        {"refused",
         [](UniUpdateTest& t) { t.server.Close(); },
         {SwitchOffQuestion},
         "Nezjištěno",
         UpdateYellow,
         false},
        {"stalled",
         [](UniUpdateTest& t) {
             t.WriteUpdateCfg(t.server.Base(), 300);
             t.server.Routes[VerInfoUrlPath] = {200, "OK", "9.0", false, -1, true};
         },
         {SwitchOffQuestion},
         "Nezjištěno",
         UpdateYellow,
         false},
    };
    for (const TCase& c : cases) {
        ResetUpdateCheck();
        Ui.Messages.clear();
        // One No for each expected question.
        Ui.Answers.assign(c.Messages.size(), mrNo);
        // With no routes left, the row "404 page", whose Serve does nothing, gets the server's
        // answer for an unknown path.
        server.Routes.clear();
        c.Serve(*this);
        ASSERT_TRUE(Check()) << c.Name;
        EXPECT_EQ(Ui.Messages, c.Messages) << c.Name;
        EXPECT_EQ(UpdateStatus().Text, c.Status) << c.Name;
        EXPECT_EQ(UpdateStatus().Color, c.Color) << c.Name;
        // Answering No must leave the check switched on for the next start.
        EXPECT_TRUE(Glob.CheckUpdates) << c.Name;
        // The rows share one folder, so the file kept by "within the limit" has to be gone after
        // "too large".
        EXPECT_EQ(fs::exists(ProgramDir / VerInfoFileName), c.VersionKept) << c.Name;
        EXPECT_EQ(LogMessages().back(), "Sys:Check updates End") << c.Name;
    }
    // Left by the "newer beta" row: both versions are logged as the numbers compared, not as the
    // text received.
    EXPECT_TRUE(Has("Sys:AktVer:2.593 UpdtVer:2.6"));
}

TEST_F(UniUpdateTest, AServerWithoutSchemeIsReachedOverHttps) {
    std::ofstream(ProgramDir / UpdateCfgName) << "Server=updates.example.com/\r\n"
                                                 "PublisherKey=keys/pub.pem\r\nTimeoutMs=abc\r\n";
    // Only the settings are read, nothing is fetched. A server without a scheme gets https, its
    // closing slash goes because the paths are appended to it, and a timeout that is no number
    // falls back to the default.
    const TUpdateSettings s = ReadUpdateSettings();
    EXPECT_EQ(s.Server, "https://updates.example.com");
    EXPECT_EQ(s.PublisherKey, "keys/pub.pem");
    EXPECT_EQ(s.TimeoutMs, TUpdateSettings{}.TimeoutMs);
}

TEST_F(UniUpdateTest, WithTheCheckOffOrNoServerNothingIsFetched) {
    // A newer version is on offer, so a fetch made in spite of the switch would show in the
    // requests and in the status.
    Version("9.0");
    Glob.CheckUpdates = false;
    ASSERT_TRUE(Check());
    EXPECT_TRUE(server.Requests.empty());
    EXPECT_EQ(UpdateStatus().Text, "Nezjištěno");

    // Switched on again, so that in this half the missing settings file is the only reason not to
    // fetch.
    Glob.CheckUpdates = true;
    fs::remove(ProgramDir / UpdateCfgName);
    ASSERT_TRUE(Check());
    EXPECT_TRUE(server.Requests.empty());
    EXPECT_EQ(UpdateStatus().Text, "Nezjištěno");
    EXPECT_TRUE(Ui.Messages.empty());
}

// Yes to the switch-off changes only CheckUpdates in the block of "Default.cfg": settings a
// drawing brought in since the start stay out of it.
TEST_F(UniUpdateTest, SwitchingOffChangesOnlyCheckUpdatesInDefaultCfg) {
    std::ofstream(ProgramDir / DefaultCfgName) << "Ver=2.5 beta 12\r\nSETUP\r\n  PACKED\r\n"
                                                  "  MaxUndo=7\r\n  CheckUpdates=TRUE\r\n"
                                                  "  AutoSave=3\r\nENDSETUP\r\n";
    // Differs from the 7 in the file. Saving the current settings as a whole would write 9 there
    // and fail the comparison below.
    Glob.MaxUndo = 9;
    Ui.Answers.push_back(mrYes);
    ASSERT_TRUE(Check()); // the 404 of the version file
    EXPECT_FALSE(Glob.CheckUpdates);
    TFileLines lines;
    ASSERT_TRUE(LoadFileLines((ProgramDir / DefaultCfgName).string(), lines));
    EXPECT_EQ(lines, (TFileLines{"Ver=2.5 beta 12", "SETUP", "  PACKED", "  MaxUndo=7",
                                 "  CheckUpdates=FALSE", "  AutoSave=3", "ENDSETUP"}));
    // After the reset, a CheckUpdates of false can come only from the file. ProgramDir has to be
    // set again before the load, because it is a global as well.
    ResetGlobals();
    Glob.ProgramDir = ProgramDir.string();
    LoadDefaultCfg();
    EXPECT_FALSE(Glob.CheckUpdates);

    // A file without the key, or none at all, gets it.
    std::ofstream(ProgramDir / DefaultCfgName) << "Ver=2.5 beta 12\r\nSETUP\r\nENDSETUP\r\n";
    ASSERT_TRUE(DisableUpdateCheckInDefaultCfg());
    ASSERT_TRUE(LoadFileLines((ProgramDir / DefaultCfgName).string(), lines));
    // The missing key is added as the last line of the block, just before ENDSETUP, since only
    // lines inside the block are settings.
    EXPECT_EQ(lines, (TFileLines{"Ver=2.5 beta 12", "SETUP", "  CheckUpdates=FALSE", "ENDSETUP"}));
    fs::remove(ProgramDir / DefaultCfgName);
    ASSERT_TRUE(DisableUpdateCheckInDefaultCfg());
    ASSERT_TRUE(LoadFileLines((ProgramDir / DefaultCfgName).string(), lines));
    EXPECT_EQ(lines.front(), "Ver=2.5 beta 12");
}

TEST_F(UniUpdateTest, AVerifiedInstallerIsStartedSilentAndTheWindowCloses) {
    const std::string installer = Installer();
    OfferInstaller(installer, publisher.Sign(installer));
    Ui.Answers.push_back(mrYes);
    ASSERT_TRUE(Check());
    const fs::path args = ProgramDir / "installer-args";
    // The installer is a process of its own and may still be running when the check ends. The
    // shell creates the output file before printf fills it, so the size is awaited as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(args) && fs::file_size(args) > 0; }, 5000));
    std::string recorded;
    std::getline(std::ifstream(args), recorded);
    // The one argument the installer is given.
    EXPECT_EQ(recorded, "/silent");
    EXPECT_EQ(host.Closes, 1);
    EXPECT_FALSE(DownloadPanel().Visible);
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(ProgramDir / InstallerFileName, kept));
    EXPECT_EQ(kept, installer);
}

TEST_F(UniUpdateTest, AnInstallerThatDoesNotVerifyOrArriveWholeIsNotStarted) {
    const std::string installer = Installer();
    TPublisher stranger;
    struct TCase {
        const char* Name;
        std::function<void(UniUpdateTest&)> Serve;
        std::vector<std::string> Messages;
        const char* LogStart;
    };
    // The lambdas refer to the locals above, which outlive the table. In the first four rows the
    // installer arrives but its signature fails, which ends in the not-verified message. In the
    // last two the installer itself can't be fetched, which ends in the switch-off question.
    const std::vector<TCase> cases = {
        {"foreign signature",
         [&](UniUpdateTest& t) { t.OfferInstaller(installer, stranger.Sign(installer)); },
         {UpdateNotVerifiedMsg},
         "Err:Setup installer not verified, the signature does not"},
        {"altered installer",
         [&](UniUpdateTest& t) { t.OfferInstaller(installer + "#", publisher.Sign(installer)); },
         {UpdateNotVerifiedMsg},
         "Err:Setup installer not verified, the signature does not"},
        {"no signature",
         [&](UniUpdateTest& t) {
             t.OfferInstaller(installer, "");
             // Erased after OfferInstaller, which always sets this route; the request for the
             // signature then finds nothing.
             t.server.Routes.erase(std::string(InstallerUrlPath) + SignatureSuffix);
         },
         {UpdateNotVerifiedMsg},
         "Err:Setup installer not verified, no signature"},
        {"huge signature",
         [&](UniUpdateTest& t) {
             // Begins with the right signature, so a reader that cut the answer off at its limit
             // could still accept it. The excess has to refuse it as a whole.
             t.OfferInstaller(installer,
                              publisher.Sign(installer) + std::string(SignatureMaxBytes, '#'));
         },
         {UpdateNotVerifiedMsg},
         "Err:Setup installer not verified, no signature (answer larger than"},
        {"truncated",
         [&](UniUpdateTest& t) {
             // The signature is right for the complete installer, so the failure comes from the
             // download and not from the verification.
             t.OfferInstaller(installer, publisher.Sign(installer));
             t.server.Routes[InstallerUrlPath].CutAfter = 10;
         },
         {SwitchOffQuestion},
         "Err:Check update FAILED, cannot download new version"},
        {"error page",
         [&](UniUpdateTest& t) {
             t.OfferInstaller(installer, publisher.Sign(installer));
             t.server.Routes.erase(InstallerUrlPath);
         },
         {SwitchOffQuestion},
         "Err:Check update FAILED, cannot download new version"},
    };
    for (const TCase& c : cases) {
        ResetUpdateCheck();
        Ui.Messages.clear();
        // Yes to the download, then No for a switch-off question if one follows.
        Ui.Answers = {mrYes, mrNo};
        server.Routes.clear();
        c.Serve(*this);
        ASSERT_TRUE(Check()) << c.Name;
        // The first message is the download question.
        ASSERT_FALSE(Ui.Messages.empty()) << c.Name;
        EXPECT_EQ(std::vector<std::string>(Ui.Messages.begin() + 1, Ui.Messages.end()), c.Messages)
            << c.Name;
        const std::vector<std::string> log = LogMessages();
        // Only the start is compared, since the line may go on with a reason.
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return l.rfind(c.LogStart, 0) == 0;
        })) << c.Name;
        // The counter is not reset between the rows, so it has to stay 0 through all of them.
        EXPECT_EQ(host.Closes, 0) << c.Name;
        EXPECT_FALSE(fs::exists(ProgramDir / "installer-args")) << c.Name;
    }
    EXPECT_FALSE(fs::exists(ProgramDir / InstallerFileName)); // the last two left none
}

TEST_F(UniUpdateTest, ACancelledDownloadIsOnlyLogged) {
    const std::string installer = Installer() + std::string(200000, '#');
    OfferInstaller(installer, publisher.Sign(installer));
    // The padding makes the body a little over 200000 bytes, about 49 pieces of 4096, so the
    // download lasts long enough to be cancelled on the way.
    server.Routes[InstallerUrlPath].SlowChunk = 4096;
    Ui.Answers.push_back(mrYes);
    // Check() can't be used here, as it returns only at the end, and the cancel has to come in the
    // middle.
    bool ended = false;
    RunUpdateCheck([&ended] { ended = true; });
    // The installer's download: the panel is shown while it runs.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return DownloadPanel().Visible && DownloadPanel().BtnDownCancelEnabled; }, 5000));
    // Pressed only once the panel is shown and its button enabled, as a user would.
    BtnDownCancelClick();
    ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended; }, 5000));
    EXPECT_TRUE(Has("Usr:Download cancelled"));
    EXPECT_EQ(Ui.Messages.size(), 1u); // the download question only
    EXPECT_FALSE(DownloadPanel().Visible);
    EXPECT_FALSE(fs::exists(ProgramDir / InstallerFileName));
    EXPECT_EQ(host.Closes, 0);
}

TEST_F(UniUpdateTest, ProgressShowsPercentAndSpeed) {
    // The arguments are the total size, the bytes received and the milliseconds passed. 500000 of
    // 2000000 is 25 percent; 500000 bytes in 2 seconds are 250000 a second, and divided by 1024
    // that is 244.
    ReceiveDataEvent(2000000, 500000, 2000);
    EXPECT_EQ(DownloadPanel().ProgressBar1, 25);
    EXPECT_EQ(DownloadPanel().LabProgress, "Speed: 244 KB/s");
    // Without a length the bar keeps its place.
    ReceiveDataEvent(-1, 900000, 3000);
    EXPECT_EQ(DownloadPanel().ProgressBar1, 25);
    // 900000 bytes in 3 seconds are 300000 a second, or 292.97 KB, which is cut to 292 and not
    // rounded.
    EXPECT_EQ(DownloadPanel().LabProgress, "Speed: 292 KB/s");
    // Reports closer together than the panel is shown are left out, but not the last.
    ReceiveDataEvent(2000000, 1000000, 3010);
    // Half has arrived, but only 10 ms after the report before, so the bar stays at 25.
    EXPECT_EQ(DownloadPanel().ProgressBar1, 25);
    ReceiveDataEvent(2000000, 2000000, 3020);
    // Also just 10 ms later, yet shown because received equals the total; otherwise the bar would
    // stop short of the end.
    EXPECT_EQ(DownloadPanel().ProgressBar1, 100);
}

} // namespace

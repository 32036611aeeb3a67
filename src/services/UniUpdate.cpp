/*
 * RunUpdateCheck starts a chain in which each step is the callback of the download before it:
 * version file, installer, signature, then verification and start. The steps share one TUpdateRun,
 * one status and one download panel, all held in function statics, so only one check can be under
 * way at a time. Once a download has begun, the chain ends through Finish, which hides the panel
 * and calls the caller's Then. HttpClient is tested for null before the first download, and
 * DownloadFile relies on that. Installer and signature travel between the steps as bytes in
 * memory; the copies saved in the program folder are not read back.
 */
#include "services/UniUpdate.h"

#include "mainwin/FormHost.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/HttpClient.h"
#include "platform/Process.h"
#include "platform/SafeFile.h"
#include "platform/Signature.h"
#include "platform/Ui.h"
#include "services/ServiceTexts.h"
#include "services/SetDgCfg.h"
#include "tools/ToolSection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr long long MsPerSecond = 1000;
constexpr long long BytesPerKb = 1024;
// The download panel is shown again at most this often: a fast transfer reports every packet.
constexpr long long ProgressEveryMs = 50;
constexpr const char* CheckUpdatesKey = "CHECKUPDATES";
constexpr const char* CheckUpdatesOff = "  CheckUpdates=FALSE";
constexpr const char* InstallerFolderPattern = ".installer-XXXXXX";
constexpr const char* DefaultScheme = "https://";

using TClock = std::chrono::steady_clock;

struct TUpdateRun {
    TUpdateSettings Settings;
    std::function<void()> Then;
    TClock::time_point Started; // FGlobalStart
    // Starts one interval below zero so that a report at 0 ms already passes the throttle in
    // ReceiveDataEvent: 0 - (-50) = 50 is not less than 50.
    long long LastShownMs = -ProgressEveryMs;
};

TUpdateRun& Run() {
    static TUpdateRun run;
    return run;
}

TUpdateStatus& Status() {
    static TUpdateStatus status;
    return status;
}

void SetStatus(const std::string& Text, int Color) {
    Status() = {Text, Color};
}

void SyncPanel() {
    if (TFormHost* host = FormHost()) {
        host->SyncDownloadPanel();
    }
}

// An absolute name replaces the program folder, as the path operator / does, so PublisherKey may
// also name a file elsewhere.
fs::path ProgramFile(const std::string& name) {
    return fs::path(Glob.ProgramDir) / name;
}

// The error code overload keeps a missing or locked file from throwing; the result is dropped.
void RemoveFile(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

// Then is moved out and the member cleared before the call, so it runs once and may itself start a
// new check, which overwrites Run().
void Finish() {
    LogAdd("Sys:Check updates End");
    DownloadPanel().Visible = false;
    SyncPanel();
    std::function<void()> then = std::move(Run().Then);
    Run().Then = nullptr;
    if (then) {
        then();
    }
}

using TDownloaded = std::function<void(const THttpResult&, const std::string& Body)>;

// HEAD, then GET; only a whole answer of status 200 of at most MaxBytes is stored in the file,
// anything else leaves no file.
void DownloadFile(const std::string& Url, const fs::path& File, long long MaxBytes,
                  TDownloaded Done) {
    TDownloadPanel& panel = DownloadPanel();
    panel.ProgressBar1 = 0;
    LogAdd("Sys:Download Start (" + Url + ")");
    // The old copy goes before the request, so a failure at HEAD or GET cannot leave an earlier
    // download under this name.
    RemoveFile(File);
    THttpClient& client = *HttpClient();
    client.Head(Url, [Url, File, MaxBytes, Done = std::move(Done)](const THttpResult& head) {
        char label[160];
        std::snprintf(label, sizeof label, "Head response: %d - %s", head.Status,
                      head.StatusText.c_str());
        DownloadPanel().LabProgress = std::string("Download Start (") + label;
        SyncPanel();
        // A failed HEAD ends the download here; Done gets the HEAD result and an empty body, and
        // no GET is sent.
        if (head.Outcome != THttpOutcome::Ok) {
            Done(head, {});
            return;
        }
        // The clock starts after HEAD, so the time spent waiting for that answer does not lower
        // the speed shown.
        Run().Started = TClock::now();
        Run().LastShownMs = -ProgressEveryMs;
        DownloadPanel().BtnDownCancelEnabled = true;
        SyncPanel();
        HttpClient()->Get(
            Url, MaxBytes,
            [](long long length, long long read) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    TClock::now() - Run().Started)
                                    .count();
                ReceiveDataEvent(length, read, ms);
            },
            [File, Done](const THttpResult& r, std::string&& body) {
                DownloadPanel().BtnDownCancelEnabled = false;
                SyncPanel();
                THttpResult result = r;
                if (result.Outcome == THttpOutcome::Ok) {
                    const WriteResult written =
                        WriteFileViaTemp(File, body, fs::path(Glob.ProgramDir));
                    if (!written) {
                        // A body that arrived but could not be stored is turned into a failed
                        // result, so Done has a single outcome to test.
                        result.Outcome = THttpOutcome::Broken;
                        result.Error = "not written: " + written.Message;
                    }
                }
                Done(result, body);
            });
    });
}

// Cuts at the first line feed and drops a carriage return before it: "2.6\r\nnotes" gives "2.6".
// Text without a line feed is taken whole, and empty text stays empty.
std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

std::string FailureText(const THttpResult& r) {
    return r.Outcome == THttpOutcome::Status ? "status " + std::to_string(r.Status) : r.Error;
}

// The window closes only when a process id came back; on 0 the program stays open and RunAndGetPid
// has already logged the reason.
void StartInstaller(const std::string& Installer) {
    const int pid = RunAndGetPid(Installer, InstallerParam);
    if (pid > 0) {
        LogAdd("Sys:Setup installer started (pid " + std::to_string(pid) + ")");
        if (TFormHost* host = FormHost()) {
            host->CloseWindow();
        }
    }
}

void VerifyAndStart(const std::string& Installer, const THttpResult& SigResult,
                    const std::string& Signature) {
    std::string key;
    std::string error;
    const fs::path keyFile = ProgramFile(Run().Settings.PublisherKey);
    // A signature that could not be downloaded is reported like one that does not verify; unlike a
    // failed version or installer download, it does not lead to the offer to switch the check off.
    if (SigResult.Outcome != THttpOutcome::Ok) {
        error = "no signature (" + FailureText(SigResult) + ")";
    } else if (!ReadWholeFile(keyFile, key)) {
        error = "no publisher key (" + keyFile.string() + ")";
    } else if (VerifyDetachedSignature(Installer, Signature, key, error)) {
        error.clear();
    }
    if (!error.empty()) {
        LogAdd("Err:Setup installer not verified, " + error);
        TheUi().MessageDlg(UpdateNotVerifiedMsg, DlgType::Error, DlgButtons::Ok);
        Finish();
        return;
    }
    StartInstaller(Installer);
    Finish();
}

void InstallerDownloaded(const THttpResult& r, const std::string& Installer) {
    LogAdd("Sys:Download End");
    DownloadPanel().Visible = false;
    SyncPanel();
    // Cancelling has to be tested before the general failure, or a user who pressed Cancel would
    // be told that the check failed and asked to switch it off.
    if (r.Outcome == THttpOutcome::Cancelled) {
        LogAdd("Usr:Download cancelled");
        Finish();
        return;
    }
    if (r.Outcome != THttpOutcome::Ok) {
        LogAdd("Err:Check update FAILED, cannot download new version (" + FailureText(r) + ")");
        AskDisableUpdateCheck();
        Finish();
        return;
    }
    const std::string url = Run().Settings.Server + InstallerUrlPath + SignatureSuffix;
    DownloadFile(url, ProgramFile(std::string(InstallerFileName) + SignatureSuffix),
                 SignatureMaxBytes,
                 [Installer](const THttpResult& sig, const std::string& Signature) {
                     VerifyAndStart(Installer, sig, Signature);
                 });
}

void VersionDownloaded(const THttpResult& r, const std::string& Body) {
    LogAdd("Sys:Download End");
    if (r.Outcome != THttpOutcome::Ok) {
        LogAdd("Err:Check update FAILED, no connection (" + FailureText(r) + ")");
        AskDisableUpdateCheck();
        Finish();
        return;
    }
    // AskNewerVersion does its own asking and status setting, so a false answer only needs the
    // chain closed.
    if (!AskNewerVersion(FirstLine(Body))) {
        Finish();
        return;
    }
    DownloadPanel().Visible = true;
    SyncPanel();
    // The signature of an earlier installer is removed before the new installer is fetched; if
    // that download stops early, no old signature is left beside it.
    RemoveFile(ProgramFile(std::string(InstallerFileName) + SignatureSuffix));
    DownloadFile(Run().Settings.Server + InstallerUrlPath, ProgramFile(InstallerFileName),
                 InstallerMaxBytes, InstallerDownloaded);
}

// The block's CheckUpdates line made FALSE, or one added before its end.
void SwitchOffInBlock(TFileLines& lines) {
    std::size_t setup = 0;
    while (setup < lines.size() && lines[setup] != "SETUP") {
        ++setup;
    }
    if (setup == lines.size()) {
        lines.insert(lines.end(), {"SETUP", CheckUpdatesOff, "ENDSETUP"});
        return;
    }
    // The scan stops at ENDSETUP or at the end of the lines, and i is then the insertion point.
    // With SETUP at 1 and ENDSETUP at 3 the new line goes in at 3, just before ENDSETUP; in an
    // unclosed block it becomes the last line.
    std::size_t i = setup + 1;
    for (; i < lines.size() && lines[i] != "ENDSETUP"; ++i) {
        const std::size_t eq = lines[i].find('=');
        std::string key;
        UpperAscii(TrimBlanksAndControls(lines[i].substr(0, eq)), key);
        // Without a '=' the substr above takes the whole line, so the npos test keeps a bare
        // "CheckUpdates" from counting as the setting.
        if (eq != std::string::npos && key == CheckUpdatesKey) {
            lines[i] = CheckUpdatesOff;
            return;
        }
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), CheckUpdatesOff);
}

} // namespace

TUpdateSettings ReadUpdateSettings() {
    TUpdateSettings s;
    TFileLines lines;
    // Without the file the defaults are returned; their empty Server makes RunUpdateCheck end
    // without a request.
    if (!LoadFileLines(ProgramFile(UpdateCfgName).string(), lines)) {
        return s;
    }
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        std::string key;
        UpperAscii(TrimBlanksAndControls(line.substr(0, eq)), key);
        const std::string value = TrimBlanksAndControls(line.substr(eq + 1));
        Extended ms = 0;
        if (key == "SERVER") {
            // A server named without its scheme is reached over HTTPS.
            s.Server = value.empty() || value.find("://") != std::string::npos
                           ? value
                           : std::string(DefaultScheme) + value;
            while (!s.Server.empty() && s.Server.back() == '/') {
                s.Server.pop_back();
            }
        } else if (key == "PUBLISHERKEY") {
            s.PublisherKey = value;
        } else if (key == "TIMEOUTMS" && EvalExpr(value, ms, false) && ms >= 1) {
            s.TimeoutMs = static_cast<int>(std::min<Extended>(ms, 600000));
        }
    }
    return s;
}

TUpdateStatus& UpdateStatus() {
    return Status();
}

TDownloadPanel& DownloadPanel() {
    static TDownloadPanel panel;
    return panel;
}

void RunUpdateCheck(std::function<void()> Then) {
    Run() = {};
    Run().Then = std::move(Then);
    Run().Settings = ReadUpdateSettings();
    // With nothing to check, Then is called directly and not through Finish, which would log the
    // end of a check that never started.
    if (!Glob.CheckUpdates || Run().Settings.Server.empty() || HttpClient() == nullptr) {
        SetStatus(StrUnknown, UpdateYellow);
        std::function<void()> then = std::move(Run().Then);
        Run().Then = nullptr;
        if (then) {
            then();
        }
        return;
    }
    HttpClient()->SetTimeout(Run().Settings.TimeoutMs);
    RemoveFile(ProgramFile(VerInfoFileName));
    LogAdd("Sys:Check updates Start");
    DownloadFile(Run().Settings.Server + VerInfoUrlPath, ProgramFile(VerInfoFileName),
                 VerInfoMaxBytes, VersionDownloaded);
}

void ReceiveDataEvent(long long ContentLength, long long ReadCount, long long ElapsedMs) {
    // Bytes per second; the elapsed time is raised to at least 1 ms to avoid dividing by zero.
    // 204800 bytes in 400 ms give 512000, shown as 500 KB/s.
    const long long speed = ReadCount * MsPerSecond / std::max(ElapsedMs, 1LL);
    const bool last = ContentLength > 0 && ReadCount >= ContentLength;
    // After a report shown at 0 ms, one at 20 ms is skipped and one at 50 ms is shown. The last
    // report passes regardless, so the bar can reach its end; with an unknown length no report
    // counts as last.
    if (!last && ElapsedMs - Run().LastShownMs < ProgressEveryMs) {
        return;
    }
    Run().LastShownMs = ElapsedMs;
    ShowDownloadProgress(ContentLength, ReadCount, speed);
}

void ShowDownloadProgress(long long ContentLength, long long ReadCount, long long Speed) {
    TDownloadPanel& panel = DownloadPanel();
    // An unknown length leaves the bar where it was and updates only the speed; 300 of 1200 bytes
    // set it to 25.
    if (ContentLength > 0) {
        panel.ProgressBar1 =
            static_cast<int>(RoundHalfEven(static_cast<Extended>(ReadCount) / ContentLength * 100));
    }
    char label[64];
    std::snprintf(label, sizeof label, "Speed: %lld KB/s", Speed / BytesPerKb);
    panel.LabProgress = label;
    SyncPanel();
}

// Nothing is finished here: the Cancelled outcome is handled in InstallerDownloaded, which closes
// the chain.
void BtnDownCancelClick() {
    DownloadPanel().BtnDownCancelEnabled = false;
    SyncPanel();
    if (THttpClient* client = HttpClient()) {
        client->Cancel();
    }
}

bool AskNewerVersion(const std::string& VerStr) {
    if (VerStr.empty()) {
        AskDisableUpdateCheck();
        return false;
    }
    Extended server = 0;
    if (!EvalExpr(VerStr, server, false)) {
        return false;
    }
    const std::string own = FloatToGeneralText(ProgramVersionNumber);
    const std::string theirs = FloatToGeneralText(server);
    LogAdd("Sys:AktVer:" + own + " UpdtVer:" + theirs);
    // Versions are compared as plain numbers, not part by part: 2.6 is newer than 2.593, but 2.10
    // counts as older.
    if (ProgramVersionNumber >= server) {
        SetStatus(StrUpToDate, UpdateGreen);
        return false;
    }
    LogAdd("Sys:Newer version aviable, download?");
    const std::string text = Msg[119] + "\r\n" + Msg[120] + "\r\n\r\n" + Msg[121] + own + "\r\n" +
                             Msg[122] + theirs + "\r\n\r\n" + Msg[125];
    if (TheUi().MessageDlg(text, DlgType::Information, DlgButtons::YesNo) == mrYes) {
        LogAdd("Usr:Yes");
        return true;
    }
    LogAdd("Usr:No");
    SetStatus(StrOutOfDate, UpdateRed);
    return false;
}

void AskDisableUpdateCheck() {
    LogAdd("Err:FAILED Check updates, set checking off?");
    // Set before the question, so the status is unknown whichever way the user answers.
    SetStatus(StrUnknown, UpdateYellow);
    if (TheUi().MessageDlg(Msg[123] + "\r\n\r\n" + Msg[124], DlgType::Error, DlgButtons::YesNo) !=
        mrYes) {
        LogAdd("Usr:No");
        return;
    }
    LogAdd("Usr:Yes");
    // Clearing the flag as well as the file's line makes a further RunUpdateCheck in this session
    // end without a request.
    Glob.CheckUpdates = false;
    DisableUpdateCheckInDefaultCfg();
}

bool DisableUpdateCheckInDefaultCfg() {
    const std::string file = DefaultCfgFileName();
    TFileLines lines;
    if (!LoadFileLines(file, lines)) {
        // A file that could not be loaded is started from its version line, to which
        // SwitchOffInBlock then adds a whole SETUP block.
        lines = {DefaultCfgVersionLine};
    }
    SwitchOffInBlock(lines);
    std::string text;
    for (const std::string& line : lines) {
        AddSectionLine(text, line);
    }
    return WriteSectionFile(file, text, false);
}

int RunAndGetPid(const std::string& VerifiedBytes, const std::string& Parameters) {
    // A folder only this user may enter, so that the file started is the one just written.
    std::string pattern = ProgramFile(InstallerFolderPattern).string();
    // mkdtemp writes the folder's real name over the X characters in pattern, so the path below
    // must be built after this call.
    if (mkdtemp(pattern.data()) == nullptr) {
        LogAdd("Err:Setup installer not started, no private folder");
        return 0;
    }
    const fs::path program = fs::path(pattern) / InstallerFileName;
    const WriteResult written = WriteFileViaTemp(program, VerifiedBytes, Glob.ProgramDir);
    // The execute bit is needed for the file to be started as a program.
    if (!written || chmod(program.c_str(), S_IRWXU) != 0) {
        LogAdd("Err:Setup installer not started, " + written.Message);
        return 0;
    }
    std::string error;
    int pid = 0;
    if (!StartProgram(program.string(), {Parameters}, Glob.ProgramDir, error, &pid)) {
        LogAdd("Err:Setup installer not started, " + error);
        return 0;
    }
    return pid;
}

// A pending Then is dropped without being called, and the status word becomes StrUnknown rather
// than the empty text it has at program start.
void ResetUpdateCheck() {
    Run() = {};
    Status() = {StrUnknown, UpdateYellow};
    DownloadPanel() = {};
}

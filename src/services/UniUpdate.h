// The update check at start: the version file of the update server compared with the program's
// version, the installer downloaded with its detached signature, verified and started, and the
// switch-off offered when the check fails. One chain of callbacks on the UI thread; the start-up
// goes on (the news) when it ends.
#pragma once

#include "model/Types.h"

#include <functional>
#include <string>

constexpr Extended ProgramVersionNumber = 2.593L;
constexpr const char* VerInfoUrlPath = "/verinfo/lumenarchwin32b.txt";
constexpr const char* InstallerUrlPath = "/download/software/SetupLumenarch.exe";
constexpr const char* VerInfoFileName = "verinfo.txt";
constexpr const char* InstallerFileName = "SetupLumenarch.exe";
constexpr const char* SignatureSuffix = ".sig";
constexpr const char* InstallerParam = "/silent";
// The most each download may bring: the version file and the signature are a line or a few
// bytes, the installer a program; a larger answer is refused as broken.
constexpr long long VerInfoMaxBytes = 64 * 1024;
constexpr long long SignatureMaxBytes = 64 * 1024;
constexpr long long InstallerMaxBytes = 1024LL * 1024 * 1024;
// The update settings of the program folder (never of a drawing): "Server=" the base URL of
// the update server (none: no check; without a scheme it is reached over HTTPS), "PublisherKey="
// the PEM file of the publisher's public key (relative to the program folder), "TimeoutMs=" how
// long a silent server is waited for.
constexpr const char* UpdateCfgName = "Update.cfg";

// Status colours of the help dialog (0x00BBGGRR).
constexpr int UpdateGreen = 0x00FF00;
constexpr int UpdateRed = 0x0000FF;
constexpr int UpdateYellow = 0x00FFFF;

struct TUpdateSettings {
    std::string Server;
    std::string PublisherKey = "Publisher.pem";
    int TimeoutMs = 15000;
};
TUpdateSettings ReadUpdateSettings();

// The help dialog's status word and its colour; no word before the first check.
struct TUpdateStatus {
    std::string Text;
    int Color = UpdateYellow;
};
TUpdateStatus& UpdateStatus();

// The main window's download panel.
struct TDownloadPanel {
    bool Visible = false;
    std::string LabProgress;
    int ProgressBar1 = 0; // 0..100
    bool BtnDownCancelEnabled = false;
};
TDownloadPanel& DownloadPanel();

// Runs the check when CheckUpdates is set and a server is named; Then runs when it has ended,
// whichever way (at once when there is nothing to check).
void RunUpdateCheck(std::function<void()> Then);
// A progress report of the running download, ElapsedMs after it started; shown at most every
// few milliseconds, and always at its end.
void ReceiveDataEvent(long long ContentLength, long long ReadCount, long long ElapsedMs);
void ShowDownloadProgress(long long ContentLength, long long ReadCount, long long Speed);
void BtnDownCancelClick();
// True when the server's version (the version file's first line) is newer and the user wants it.
bool AskNewerVersion(const std::string& VerStr);
// The failed check reported; Yes switches the check off in "Default.cfg".
void AskDisableUpdateCheck();
// Sets CheckUpdates to FALSE in the settings block of "Default.cfg" and changes nothing else of
// it; a file without one gets one. False when it was not written.
bool DisableUpdateCheckInDefaultCfg();
// Starts exactly these bytes, the verified installer, from a private copy; its process id, 0
// when it could not be started.
int RunAndGetPid(const std::string& VerifiedBytes, const std::string& Parameters);

void ResetUpdateCheck();

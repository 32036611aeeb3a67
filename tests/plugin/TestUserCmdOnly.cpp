// A plug-in that exports only UserCmd: it has no tables or records, and counts its runs where the
// test can read them.
extern "C" {

int UserCmdRuns = 0;

void UserCmd() {
    ++UserCmdRuns;
}
}

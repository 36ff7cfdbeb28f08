#pragma once

#include "graphics.h"

#include <string>

// What the shell request was asked, and what the program looked like at that moment.
struct RecordedRequest {
    std::string address;
    int showCommand = 0;
    TCursor cursor = crDefault;        // Screen's
    TCursor shownCursor = crDefault;   // the platform's
    bool terminated = false;
};

extern RecordedRequest LastRequest;
extern int Requests;
extern int NextResult;  // what the request returns: above 32 is success
extern bool ThrowOnRequest;

// Nothing asked yet, and the next request succeeds.
void ResetRecordingShell();

#pragma once

// The program's steps, as its entry takes them: the release file's main and the benchmark's
// phase build (bench/phases-win32.cpp) run the same ones.

// Shows the notice that this setup is out of date until the user leaves it; the exit code. An
// error is shown to the user and ends it with 1. `stepDone`, where given, is told after
// "Application->Initialize" and "Application->CreateForm", before the loop.
int RunProgram(void (*stepDone)(const char* step) = nullptr);

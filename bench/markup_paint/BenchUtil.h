// BenchUtil.h: helpers the benchmark's figures share: the message pump, medians, repeated texts
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// Dispatches every message waiting for this thread.
void Pump();
// The middle value (0 for none).
double Median(std::vector<double> values);
// s repeated until the text is at least nBytes long.
std::string Repeat(const std::string& s, size_t nBytes);

// Playing a show with no window and no display: Orvantis5_3 --play FILE.
#pragma once

#include <string>

// Plays the show file (named byte for byte); returns the process's exit status.
int playUnattended(int argc, char** argv, const std::string& file);

// Playing a show with no window and no display: Orvantis5_3 --play FILE.
#pragma once

// Returns the process's exit status.
int playUnattended(int argc, char** argv);

/*
 * Picks four levels from an eight-step pattern, turns a stored tempo into a beat interval, and
 * moves one automaton on by a step. advance() settles pass, direction and step in that order, so
 * the levels belong to the new step.
 */
#include "effects/Automaton.h"

namespace orv {

namespace {

// 'B' bright, 'D' dark, for L1..L4 at each step.
constexpr const char* ProgramTable[AutomatonPrograms][AutomatonSteps] = {
    {"BDDD", "DBDD", "DDBD", "DDDB", "BDDD", "DBDD", "DDBD", "DDDB"},  // one running light
    {"BBDD", "DBBD", "DDBB", "BDDB", "BBDD", "DBBD", "DDBB", "BDDB"},  // two running lights
    {"BBDD", "DDBB", "BBDD", "DDBB", "DBBD", "BDDB", "DBBD", "BDDB"},  // running shadow
    {"BDDD", "BBDD", "BBBD", "BBBB", "DBBB", "DDBB", "DDDB", "DDDD"},  // fill and empty
};

}  // namespace

AutomatonLevels programLevels(int program, std::uint8_t step, std::uint8_t bright, std::uint8_t dark) {
    // A program outside 1..4 runs as program 1.
    const int index = program >= 1 && program <= AutomatonPrograms ? program - 1 : 0;
    const char* row = ProgramTable[index][step % AutomatonSteps];
    AutomatonLevels out{};
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = row[k] == 'B' ? bright : dark;
    return out;
}

int automatonIntervalMs(std::uint8_t storedTemp) {
    const int t = storedTemp == 0 ? 20 : storedTemp;
    return t * t;
}

// With passLimit 20 and reverseFrom 10, passes 0 to 9 run forwards and 10 to 20 backwards.
void AutomatonRun::advance(const AutomatonSettings& s, int program, std::uint8_t bright, std::uint8_t dark) {
    if (step == 3) ++pass;
    if (pass > s.passLimit) pass = 0;
    backwards = pass >= s.reverseFrom;
    // Adding AutomatonSteps - 1 keeps the sum from going negative: step 0 gives 7.
    step = backwards ? static_cast<std::uint8_t>((step + AutomatonSteps - 1) % AutomatonSteps)
                     : static_cast<std::uint8_t>((step + 1) % AutomatonSteps);
    levels = programLevels(program, step, bright, dark);
}

}  // namespace orv

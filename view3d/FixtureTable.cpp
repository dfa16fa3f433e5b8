/*
 * Copies fixture placement between the table and the rows of the colour data; both directions walk
 * one list of field and row pairs, so an entry added there is loaded and stored alike.
 */
#include "view3d/FixtureTable.h"

namespace orv {

namespace {
struct Placement {
    Dev field;
    // A pointer to member, so the same entry works on whichever data object is passed in.
    ColorEditData::FixtureRow ColorEditData::*row;
};
constexpr Placement Saved[] = {
    {Dev::Type, &ColorEditData::DevType}, {Dev::X, &ColorEditData::DevX},       {Dev::Y, &ColorEditData::DevY},
    {Dev::Z, &ColorEditData::DevZ},       {Dev::Wide, &ColorEditData::DevWide}, {Dev::RotX, &ColorEditData::DevRotX},
    {Dev::RotY, &ColorEditData::DevRotY},
};
}  // namespace

void FixtureTable::loadPlacement(const ColorEditData& data) {
    for (const Placement& p : Saved)
        for (std::size_t i = 0; i < FixtureCount; ++i) set(i, p.field, (data.*p.row)[i]);
}

void FixtureTable::storePlacement(ColorEditData& data) const {
    for (const Placement& p : Saved)
        for (std::size_t i = 0; i < FixtureCount; ++i) (data.*p.row)[i] = get(i, p.field);
}

}  // namespace orv

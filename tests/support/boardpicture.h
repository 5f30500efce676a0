#pragma once

// What the board must look like with these stones: the board picture with each stone composited
// from the tile sheet. Header-only, for the window tests and the end-to-end tests alike.

#include "rules/game.h"
#include "view/pictures.h"

#include <QImage>

namespace testing_support {

inline QImage expectedBoard(const rules::Grid& board)
{
    return view::makeBoardPicture(board);
}

} // namespace testing_support
